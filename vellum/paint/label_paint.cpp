// Labels and their descendants (sequences, footnotes, endnotes, note references): the caption
// in its text style, on the field highlight where the style sheet asks for it.
#include "vellum/document/label_item_info.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "vellum/paint/item_paint_util.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

bool FieldHighlighted(const TRVStyle& style, ItemDrawState state)
{
    if (state.Contains(idsSelected))
        return false;
    return style.FieldHighlightType == rvfhAlways ||
           (style.FieldHighlightType == rvfhCurrent && state.Contains(idsControlFocused) &&
            state.Contains(idsCurrent));
}

} // namespace

void PaintLabel(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo&, TRVStyle& style, ItemDrawState state,
                platform::Canvas& canvas)
{
    auto& label = static_cast<TRVLabelItemInfo&>(item);
    // 2. Font, then colours.
    style.ApplyStyle(canvas, label.CaptionStyleNo, false, std::nullopt, state.Contains(idsStylePixelsPerInch),
                     rvbdUnspecified);
    style.ApplyStyleColor(canvas, label.CaptionStyleNo, rvcmColor, state.Contains(idsPrinting), RunStatesOf(state));
    // 1. A caption changed since it was last laid out is measured in the font just applied.
    if (!label.CaptionMeasured) {
        const platform::FontMetrics metrics = canvas.GetFontMetrics();
        label.Width = std::max(canvas.TextExtent(label.Caption).cx, label.MinCaptionWidth);
        label.Height = metrics.height;
        label.Descent = metrics.descent;
        label.CaptionMeasured = true;
    }
    const int32_t boxWidth = std::max(label.Width, label.MinCaptionWidth);
    const platform::Rect box{x, y, Saturate(int64_t(x) + boxWidth),
                             Saturate(int64_t(y) + label.Height)};
    // 3-4. The highlight or the run's own background.
    if (FieldHighlighted(style, state))
        canvas.SetBrush(style.FieldHighlightColor);
    if (canvas.Brush() != clNone)
        canvas.FillRect(box, canvas.Brush());
    // 5. One line at the top, aligned left, right or centred, not clipped.
    const int32_t textWidth = canvas.TextExtent(label.Caption).cx;
    int64_t left = x;
    if (label.CaptionAlign == 1)
        left = int64_t(box.right) - textWidth;
    else if (label.CaptionAlign == 2)
        left = int64_t(x) + (int64_t(box.Width()) - textWidth) / 2;
    canvas.SetTextBackground(clNone);
    canvas.TextOut(Saturate(left), y, label.Caption);
    // 6. The brush is left clear.
    canvas.SetBrush(clNone);
}

} // namespace vellum
