// What the items that are not text share when they paint themselves: the selection colour of
// the focus state, frames given by 64-bit corners, and the canvas clip as a visible window.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "vellum/style/style_types.h"

namespace vellum {

class TRVStyle;

// S: SelColor when the control has the focus, else InactiveSelColor (either may be clNone).
platform::Color ItemSelectionColor(const TRVStyle& style, ItemDrawState state);

// A one-pixel frame with corners (LEFT, TOP) and (RIGHT, BOTTOM), right and bottom exclusive,
// computed in 64 bits and clamped to the coordinate limit. clNone draws nothing.
void FrameCorners(platform::Canvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  platform::Color color);

// The selection frame (in S) on the box's edge and the current-item frame (in CurrentItemColor)
// GROW pixels outside it, each drawn only when its bit is set.
struct ItemBox {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};
void FrameSelected(platform::Canvas& canvas, const TRVStyle& style, ItemDrawState state, const ItemBox& box);
void FrameCurrent(platform::Canvas& canvas, const TRVStyle& style, ItemDrawState state, const ItemBox& box,
                  int grow);

// The canvas's clip narrowed to CLIP, in canvas coordinates.
platform::Rect VisibleWindow(const platform::Canvas& canvas, const platform::Rect& clip);

// The text draw states an item passes to ApplyStyleColor: selected, focused and hover.
TRVTextDrawStates RunStatesOf(ItemDrawState state);

} // namespace vellum
