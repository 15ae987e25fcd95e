/*
 * Helpers shared by the painters of items that are not text. They pick the selection colour by
 * focus, frame a box given by 64-bit corners, narrow the canvas clip to a rectangle, and turn item
 * draw states into text draw states. FrameSelected and FrameCurrent both go through FrameCorners,
 * so clNone in either colour draws nothing.
 */
#include "vellum/paint/item_paint_util.h"

#include "platform/checked_math.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

platform::Color ItemSelectionColor(const TRVStyle& style, ItemDrawState state)
{
    // Only the focus bit decides; the selected bit is not checked here, since callers such as
    // FrameSelected test it first.
    return state.Contains(idsControlFocused) ? style.SelColor : style.InactiveSelColor;
}

void FrameCorners(platform::Canvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  platform::Color color)
{
    if (color == clNone)
        return;
    // Each corner is clamped on its own by Saturate before FrameRect, so a box that runs past the
    // coordinate limit is framed at the limit rather than wrapping around.
    canvas.FrameRect({Saturate(left), Saturate(top), Saturate(right),
                      Saturate(bottom)},
                     color);
}

void FrameSelected(platform::Canvas& canvas, const TRVStyle& style, ItemDrawState state, const ItemBox& box)
{
    if (state.Contains(idsSelected))
        FrameCorners(canvas, box.left, box.top, box.right, box.bottom, ItemSelectionColor(style, state));
}

void FrameCurrent(platform::Canvas& canvas, const TRVStyle& style, ItemDrawState state, const ItemBox& box,
                  int grow)
{
    if (state.Contains(idsCurrent))
        FrameCorners(canvas, box.left - grow, box.top - grow, box.right + grow, box.bottom + grow,
                     style.CurrentItemColor);
}

platform::Rect VisibleWindow(const platform::Canvas& canvas, const platform::Rect& clip)
{
    return platform::IntersectRects(canvas.ClipBox(), clip);
}

TRVTextDrawStates RunStatesOf(ItemDrawState state)
{
    // Only the selected, focused and hover bits are copied; other item states such as idsCurrent
    // or idsPrinting are not set here.
    TRVTextDrawStates states;
    states.Set(rvtsSelected, state.Contains(idsSelected));
    states.Set(rvtsControlFocused, state.Contains(idsControlFocused));
    states.Set(rvtsHover, state.Contains(idsHover));
    return states;
}

} // namespace vellum
