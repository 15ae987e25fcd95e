// What an item kind does in the layers above the document: how the formatter measures it, how
// it paints and what RTF it writes. The document layer keeps only this table, keyed by StyleNo;
// the layer that holds a behaviour fills in its fields for the built-in kinds the first time it
// needs them, and tables fill in theirs when they register their kind. A kind without an entry
// measures as its class does, paints nothing and writes no RTF.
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

// The entry of STYLENO, made empty at first; entries stay where they are once made.
ItemKindHooks& ItemKindHooksFor(int32_t styleNo);
// The entry of STYLENO, or none.
const ItemKindHooks* FindItemKindHooks(int32_t styleNo);

} // namespace vellum
