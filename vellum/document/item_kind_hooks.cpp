#include "vellum/document/item_kind_hooks.h"

#include <map>

namespace vellum {
namespace {

// A map, so that an entry a layer holds on to never moves when another kind is added.
std::map<int32_t, ItemKindHooks>& Table()
{
    static std::map<int32_t, ItemKindHooks> table;
    return table;
}

} // namespace

ItemKindHooks& ItemKindHooksFor(int32_t styleNo)
{
    return Table()[styleNo];
}

const ItemKindHooks* FindItemKindHooks(int32_t styleNo)
{
    const auto found = Table().find(styleNo);
    return found == Table().end() ? nullptr : &found->second;
}

} // namespace vellum
