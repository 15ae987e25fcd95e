/*
 * A function-local once_flag runs the painter, RTF writer and table registrations once per
 * process, however many threads call it.
 */
#include "vellum/table/item_kinds.h"

#include "vellum/export/rtf_context.h"
#include "vellum/paint/item_painters.h"
#include "vellum/table/table_item_info.h"

#include <mutex>

namespace vellum {

void RegisterItemKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterItemPainters();
        RegisterRtfItemWriters();
        RegisterTableItems();
    });
}

} // namespace vellum
