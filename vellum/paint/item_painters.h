// How the item kinds that are not text paint themselves. Each kind's painter is its entry in
// the table of item_kind_hooks.h; PaintItem and PaintItemFullWidth look it up, so that painting
// reaches a kind registered by a higher layer (tables) the same way as the built-in ones.
#pragma once

#include "vellum/document/custom_item_info.h"
#include "vellum/style/style_types.h"

namespace platform {
class Canvas;
struct Rect;
}

namespace vellum {

class TRVStyle;
struct TRVDrawLineInfo;

// Puts the painters of the built-in kinds into the table, and the layout's measures they are
// formatted with (RegisterItemMeasures). Called at start-up, before any document is painted, on
// one thread; calling it again changes nothing.
void RegisterItemPainters();

// X and Y are the box's top-left corner on CANVAS; kinds without a painter paint nothing.
void PaintItem(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
               ItemDrawState state, platform::Canvas& canvas);
// Full-line items paint across LEFT to RIGHT; CLIP is the canvas area being painted.
void PaintItemFullWidth(TCustomRVItemInfo& item, int left, int right, int y, const TRVDrawLineInfo& drawItem,
                        const platform::Rect& clip, TRVStyle& style, ItemDrawState state, platform::Canvas& canvas);

// The painters of the built-in kinds, each given an item of its kind.
void PaintBreakFullWidth(TCustomRVItemInfo& item, int left, int right, int y, const TRVDrawLineInfo& drawItem,
                         const platform::Rect& clip, TRVStyle& style, ItemDrawState state, platform::Canvas& canvas);
void PaintPicture(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                  ItemDrawState state, platform::Canvas& canvas);
void PaintBullet(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                 ItemDrawState state, platform::Canvas& canvas);
void PaintControl(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                  ItemDrawState state, platform::Canvas& canvas);
void PaintLabel(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                ItemDrawState state, platform::Canvas& canvas);
void PaintMarker(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
                 ItemDrawState state, platform::Canvas& canvas);
void PaintTab(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
              ItemDrawState state, platform::Canvas& canvas);

} // namespace vellum
