// What an item kind does in the layers above the document: how the formatter measures it, how
// it paints and what RTF it writes. The document layer keeps only this table, keyed by StyleNo;
// each layer fills in its fields in its own registration (RegisterItemMeasures,
// RegisterItemPainters, RegisterRtfItemWriters, RegisterTableItems), all run by
// RegisterItemKinds (vellum/table/item_kinds.h) once at start-up. Lookups only read the table,
// so that documents are laid out, painted and written on any thread after that. A kind without
// an entry measures as its class does, paints nothing and writes no RTF.
#pragma once

#include <cstdint>

#include "vellum/document/custom_item_info.h"

namespace vellum {

struct ItemKindHooks {
    using Measure = ItemLayoutSize (*)(TCustomRVItemInfo& item, const ItemLayoutContext& context);
    // X and Y are the box's top-left corner on CANVAS.
    using Paint = void (*)(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                           ItemDrawState state, platform::Canvas& canvas);
    // Full-line items paint across LEFT to RIGHT; CLIP is the canvas area being painted.
    using PaintFullWidth = void (*)(TCustomRVItemInfo& item, int left, int right, int y,
                                    const TRVDrawLineInfo& drawItem, const platform::Rect& clip, TRVStyle& style,
                                    ItemDrawState state, platform::Canvas& canvas);
    using WriteRtf = void (*)(const TCustomRVItemInfo& item, RtfItemTarget& target);
    // Adds the colours the item's RTF refers to.
    using AddRtfColors = void (*)(const TCustomRVItemInfo& item, RtfWriteContext& context);

    Measure measure = nullptr;
    Paint paint = nullptr;
    PaintFullWidth paintFullWidth = nullptr;
    WriteRtf writeRtf = nullptr;
    AddRtfColors addRtfColors = nullptr;
};

// The entry of STYLENO, made empty at first; entries stay where they are once made. Only for
// registration, at start-up, on one thread.
ItemKindHooks& ItemKindHooksFor(int32_t styleNo);
// The entry of STYLENO, or none.
const ItemKindHooks* FindItemKindHooks(int32_t styleNo);

} // namespace vellum
