// Tabs: their background, the decorations of their text style across them, the arrow shown
// with special characters and the leader written along them.
#include "vellum/document/tab_item_info.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/paint/item_paint_util.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/line_pattern.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

struct TabBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
};

// Step 4: underline, overline and strike-out of the applied font across the box.
void DrawDecorations(platform::Canvas& canvas, const TFontInfo& info, const TabBox& box, ItemDrawState state)
{
    const platform::FontSpec& font = canvas.Font();
    const bool underlined = (font.style & platform::fsUnderline) != 0;
    const bool struck = (font.style & platform::fsStrikeOut) != 0;
    const bool overline = info.StyleEx.Contains(rvfsOverline);
    if (!underlined && !struck && !overline)
        return;
    const int32_t height = box.bottom - box.top;
    const UnderlinePlace place = PlaceUnderline(canvas, info, box.top, height);
    const platform::Color fontColor = canvas.TextColor();
    if (underlined) {
        platform::Color color = fontColor;
        if (!state.Contains(idsSelected)) {
            color = info.UnderlineColor != clNone ? info.UnderlineColor : info.Color;
            if (state.Contains(idsHover) && info.HoverUnderlineColor != clNone)
                color = info.HoverUnderlineColor;
        }
        DrawUnderline(canvas, info.UnderlineType, Saturate(int64_t(box.left) - 1), Saturate(int64_t(box.right) + 1),
                      place.centre, place.thickness, color);
    }
    if (overline)
        DrawSolidLine(canvas, box.left, box.right, box.top - place.thickness / 2, place.thickness, fontColor);
    platform::OutlineMetrics outline;
    if (struck && canvas.GetOutlineMetrics(outline)) {
        const int size = std::max(1, outline.strikeoutSize);
        const int32_t y =
            Saturate(int64_t(box.top) + canvas.GetFontMetrics().ascent - outline.strikeoutPosition + size / 2);
        canvas.SetPen({fontColor, size, platform::PenStyle::Solid});
        canvas.Line({Saturate(int64_t(box.left) - 1), y}, {Saturate(int64_t(box.right) + 1), y});
    }
}

// Step 5: an arrow 5 to 10 pixels long centred in the box, pointing along the paragraph.
void DrawArrow(platform::Canvas& canvas, const TabBox& box, bool rightToLeft)
{
    const int32_t a = std::clamp(box.Width(), 5, 10);
    const int32_t xr = Saturate((int64_t(box.left) + box.right + a) / 2);
    const int32_t ym = Saturate((int64_t(box.top) + box.bottom) / 2);
    canvas.SetPen({canvas.TextColor(), 1, platform::PenStyle::Solid});
    canvas.Line({xr - a, ym}, {xr, ym});
    const int reach[3] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const int32_t x = rightToLeft ? xr - a + 1 + i : xr - 1 - i;
        canvas.Line({x, ym - reach[i]}, {x, ym + reach[i] + 1});
    }
}

// Step 6: copies of the leader at x + w, x + 2w, ... while a copy's left edge plus 2w stays
// inside the box; only the copies that reach into the visible window are written.
void DrawLeader(platform::Canvas& canvas, const std::u16string& leader, const TabBox& box)
{
    const int32_t w = canvas.TextExtentW(leader).cx;
    if (w <= 0)
        return;
    const platform::Rect visible = canvas.ClipBox();
    const int64_t start = int64_t(box.left) + w;
    const int64_t length = int64_t(box.Width()) - 2 * int64_t(w);
    for (const LineSegment& s :
         RepeatedSegments(w, w, length, visible.left - start, visible.right - start, true))
        canvas.TextOutW(Saturate(start + s.start), box.top, leader);
}

} // namespace

void PaintTab(TCustomRVItemInfo& item, int x, int y, const TRVDrawLineInfo& drawItem, TRVStyle& style,
              ItemDrawState state, platform::Canvas& canvas)
{
    const auto& tab = static_cast<const TRVTabItemInfo&>(item);
    // 1. The tab's own text style, or its paragraph's default.
    int32_t styleNo = tab.TabTextStyle;
    if (styleNo == rvsDefStyle)
        styleNo = std::max(0, style.ParaStyles()[tab.ParaNo].DefStyleNo);
    // 2. Colours, then the font.
    const bool ppi = state.Contains(idsStylePixelsPerInch);
    style.ApplyStyleColor(canvas, styleNo, rvcmColor, state.Contains(idsPrinting), RunStatesOf(state));
    style.ApplyStyle(canvas, styleNo, false, std::nullopt, ppi, rvbdUnspecified);
    const TabBox box{x, y, Saturate(int64_t(x) + drawItem.Width), Saturate(int64_t(y) + drawItem.Height)};
    // 3. The background.
    if (canvas.Brush() != clNone)
        canvas.FillRect({box.left, box.top, box.right, box.bottom}, canvas.Brush());
    const TFontInfo& info = style.TextStyles()[styleNo];
    DrawDecorations(canvas, info, box, state);
    if (state.Contains(idsSpecialCharacters))
        DrawArrow(canvas, box, state.Contains(idsRightToLeft));
    if (tab.Leader.empty())
        return;
    style.ApplyStyle(canvas, styleNo, false, std::nullopt, ppi, rvbdUnspecified);
    DrawLeader(canvas, tab.Leader, box);
}

} // namespace vellum
