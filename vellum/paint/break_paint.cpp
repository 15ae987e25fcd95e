// Horizontal lines: five kinds drawn across the line between the margins.
#include "vellum/document/break_item_info.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "vellum/paint/item_paint_util.h"
#include "vellum/paint/item_painters.h"
#include "vellum/style/line_pattern.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// Where the line runs, in 64 bits so that no margin or width overflows.
struct LineGeometry {
    int64_t xs = 0; // start
    int64_t xe = 0; // end (exclusive)
    int64_t yc = 0; // centre
    int t = 0;      // thickness
    int64_t Top() const { return yc - t / 2; }
};

// Kind 2: shadow up the left edge and across the top, face down the right and along the bottom.
void DrawSunken(platform::Canvas& canvas, const LineGeometry& g)
{
    const int32_t left = Saturate(g.xs), top = Saturate(g.Top());
    const int32_t right = Saturate(g.xe - 1), bottom = Saturate(g.Top() + g.t - 1);
    canvas.SetPen({clBtnShadow, 1, platform::PenStyle::Solid});
    canvas.MoveTo(left, bottom);
    canvas.LineTo(left, top);
    canvas.LineTo(right, top);
    if (bottom - top < 1)
        return;
    canvas.SetPen({clBtnFace, 1, platform::PenStyle::Solid});
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
}

// Kind 3: round dots of diameter T every 2T pixels (squares up to T = 2), whole dots only.
// Kind 4: dashes 2T long every 3T pixels, the last one cut at the end. Only the copies that
// reach into the visible window are drawn; their phase stays the line's.
void DrawRepeated(platform::Canvas& canvas, const LineGeometry& g, bool dots, platform::Color color,
                  const platform::Rect& visible)
{
    if (g.t <= 0)
        return;
    const int64_t period = dots ? 2 * g.t : 3 * g.t;
    const int64_t piece = dots ? g.t : 2 * g.t;
    const std::vector<LineSegment> segments = RepeatedSegments(period, piece, g.xe - g.xs, visible.left - g.xs,
                                                               visible.right - g.xs, dots);
    const bool round = dots && g.t > 2;
    const platform::Color oldBrush = canvas.Brush();
    if (round) {
        canvas.SetPen({color, 1, platform::PenStyle::Solid});
        canvas.SetBrush(color);
    }
    for (const LineSegment& s : segments) {
        const int64_t left = g.xs + s.start;
        if (round)
            canvas.Ellipse({Saturate(left), Saturate(g.Top()), Saturate(left + s.length), Saturate(g.Top() + g.t)});
        else if (dots)
            canvas.FillRect({Saturate(left), Saturate(g.Top()), Saturate(left + s.length), Saturate(g.Top() + g.t)},
                            color);
        else
            DrawSolidLine(canvas, Saturate(left), Saturate(left + s.length), Saturate(g.yc), g.t, color);
    }
    if (round)
        canvas.SetBrush(oldBrush);
}

} // namespace

void PaintBreakFullWidth(TCustomRVItemInfo& item, int left, int right, int y, const TRVDrawLineInfo&,
                         const platform::Rect& clip, TRVStyle& style, ItemDrawState state, platform::Canvas& canvas)
{
    const auto& line = static_cast<const TRVBreakItemInfo&>(item);
    // 1. Five pixels in from both margins and down from the top.
    const LineGeometry g{int64_t(left) + 5, int64_t(right) - 5, int64_t(y) + 5, line.Thickness};
    // 2. The colour of text style 0 when the line has none.
    const platform::Color color = line.LineColor != clNone ? line.LineColor : style.TextStyles()[0].Color;
    // 3. Kinds beyond the five known ones draw as a plain line.
    switch (line.LineKind) {
    case 1:
        FrameCorners(canvas, g.xs, g.Top(), g.xe, g.Top() + g.t, color);
        break;
    case 2:
        DrawSunken(canvas, g);
        break;
    case 3:
    case 4:
        DrawRepeated(canvas, g, line.LineKind == 3, color, VisibleWindow(canvas, clip));
        break;
    default:
        DrawSolidLine(canvas, Saturate(g.xs), Saturate(g.xe), Saturate(g.yc), g.t, color);
        break;
    }
    // 4. The selection frame one pixel above and below the line.
    if (state.Contains(idsSelected))
        FrameCorners(canvas, g.xs, g.Top() - 1, g.xe, g.Top() + g.t + 1, ItemSelectionColor(style, state));
}

} // namespace vellum
