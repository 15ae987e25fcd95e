/*
 * Computes and draws underline patterns. PatternOf turns an underline type into one period of
 * pieces, with sizes scaled from 96 pixels per inch to the canvas resolution. UnderlineSegments
 * and RepeatedSegments repeat pieces from the line's start but list only those that reach the
 * visible window; DrawUnderline passes the clip box as that window, so a long line costs only its
 * visible part. FillSegment does the drawing for every line, clamping 64-bit coordinates into the
 * half-int32 range first.
 */
#include "vellum/style/line_pattern.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/checked_math.h"

namespace vellum {
namespace {

// A / B rounded to the nearest integer, halves up; A >= 0, B > 0.
int64_t RoundDiv(int64_t a, int64_t b)
{
    // Adding b to 2a before dividing by 2b rounds halves up: RoundDiv(5, 2) = 12 / 4 = 3, and
    // RoundDiv(4, 96) = 104 / 192 = 0.
    return (2 * a + b) / (2 * b);
}

// One period of a pattern: the pieces at their offsets and the distance to the next period.
struct Pattern {
    std::vector<LineSegment> pieces;
    int64_t period = 0; // 0: solid
};

Pattern PatternOf(TRVUnderlineType type, int ppi)
{
    // A ppi of 0 or less counts as 1, and every scaled size is at least 1. At 96 ppi dotted gives
    // a 2-pixel dot every 4 pixels, dashed an 8-pixel dash every 12, and dash-dot an 8-pixel dash
    // plus a 2-pixel dot at 10 in a period of 14.
    auto scaled = [ppi](int64_t p96) { return std::max<int64_t>(1, RoundDiv(p96 * std::max(ppi, 1), 96)); };
    switch (type) {
    case rvutNormal:
    case rvutThick:
    // Period 0 marks the solid types; DrawUnderline draws double as two solid lines before it gets
    // here.
    case rvutDouble: return {};
    case rvutDotted:
    case rvutThickDotted: {
        const int64_t p = scaled(4);
        return {{{0, RoundDiv(p, 2)}}, p};
    }
    case rvutDashed:
    case rvutThickDashed: {
        const int64_t p = scaled(12);
        return {{{0, RoundDiv(2 * p, 3)}}, p};
    }
    case rvutLongDashed:
    case rvutThickLongDashed: {
        const int64_t p = scaled(24);
        return {{{0, RoundDiv(2 * p, 3)}}, p};
    }
    case rvutDashDotted:
    case rvutThickDashDotted: {
        const int64_t p = scaled(14);
        const int64_t dot = RoundDiv(5 * p, 7);
        // At very low resolutions a piece can round to 0 (p = 1 gives a dot of RoundDiv(1, 7) =
        // 0), and AddPiece drops it. The period is kept at least 1 so the loops still advance.
        return {{{0, RoundDiv(4 * p, 7)}, {dot, RoundDiv(p, 7)}}, std::max<int64_t>(1, dot + RoundDiv(2 * p, 7))};
    }
    case rvutDashDotDotted:
    case rvutThickDashDotDotted: {
        const int64_t p = scaled(16);
        const int64_t first = RoundDiv(p, 2);
        const int64_t second = first + RoundDiv(p, 4);
        const int64_t dot = RoundDiv(p, 8);
        return {{{0, RoundDiv(3 * p, 8)}, {first, dot}, {second, dot}},
                std::max<int64_t>(1, second + RoundDiv(p, 4))};
    }
    }
    return {};
}

// A piece cut to [0, LENGTH) and kept when it reaches into the visible window.
void AddPiece(std::vector<LineSegment>& out, int64_t start, int64_t length, int64_t lineLength,
              int64_t visibleFrom, int64_t visibleTo)
{
    // Pieces are cut only at the line's end, not at the window edges, so a partly visible piece is
    // returned whole; zero-length and fully hidden pieces are dropped.
    const int64_t end = std::min(start + length, lineLength);
    if (end <= start || end <= visibleFrom || start >= visibleTo)
        return;
    out.push_back({start, end - start});
}

void FillSegment(platform::Canvas& canvas, int64_t left, int64_t right, int y, int thickness, platform::Color color)
{
    const int l = platform::Saturate(left, platform::kHalfInt32Range);
    const int r = platform::Saturate(right, platform::kHalfInt32Range);
    if (thickness == 1) {
        canvas.SetPen({color, 1, platform::PenStyle::Solid});
        canvas.Line({l, y}, {r, y});
        return;
    }
    // Rows run from y - thickness / 2 for THICKNESS rows: a thickness of 3 at y = 10 fills rows 9
    // to 11, and a thickness of 2 fills rows 9 and 10.
    const int64_t top = int64_t(y) - thickness / 2;
    canvas.FillRect({l, platform::Saturate(top, platform::kHalfInt32Range), r,
                     platform::Saturate(top + thickness, platform::kHalfInt32Range)},
                    color);
}

} // namespace

bool IsThickUnderline(TRVUnderlineType type)
{
    switch (type) {
    case rvutThick:
    case rvutThickDotted:
    case rvutThickDashed:
    case rvutThickLongDashed:
    case rvutThickDashDotted:
    case rvutThickDashDotDotted: return true;
    case rvutNormal:
    case rvutDouble:
    case rvutDotted:
    case rvutDashed:
    case rvutLongDashed:
    case rvutDashDotted:
    case rvutDashDotDotted: return false;
    }
    return false;
}

std::vector<LineSegment> UnderlineSegments(TRVUnderlineType type, int ppi, int64_t length,
                                           int64_t visibleFrom, int64_t visibleTo)
{
    std::vector<LineSegment> out;
    if (length <= 0)
        return out;
    const Pattern pattern = PatternOf(type, ppi);
    if (pattern.period == 0) {
        AddPiece(out, 0, length, length, visibleFrom, visibleTo);
        return out;
    }
    // Start at the period that holds the first visible pixel.
    const int64_t from = std::clamp<int64_t>(visibleFrom, 0, length);
    const int64_t to = std::min(visibleTo, length);
    // Rounding down to a period boundary keeps the phase tied to the line's start: with period 4
    // and a window from 10, the loop starts at 8.
    for (int64_t base = from / pattern.period * pattern.period; base < to; base += pattern.period) {
        for (const LineSegment& piece : pattern.pieces)
            AddPiece(out, base + piece.start, piece.length, length, visibleFrom, visibleTo);
    }
    return out;
}

std::vector<LineSegment> RepeatedSegments(int64_t period, int64_t pieceLength, int64_t length,
                                          int64_t visibleFrom, int64_t visibleTo, bool wholeOnly)
{
    std::vector<LineSegment> out;
    if (period <= 0 || pieceLength <= 0 || length <= 0)
        return out;
    const int64_t from = std::clamp<int64_t>(visibleFrom, 0, length);
    const int64_t to = std::min(visibleTo, length);
    // The copy that holds the first visible pixel may have started up to a piece earlier.
    const int64_t reach = std::max<int64_t>(0, from - pieceLength + 1);
    // The first start is the smallest multiple of PERIOD not below REACH. With period 10, piece 4
    // and a window from 23, reach is 20 and the copy at 20 covers 23; from 24, reach is 21 and the
    // first copy is at 30.
    for (int64_t start = (reach + period - 1) / period * period; start < to; start += period) {
        if (wholeOnly && start + pieceLength > length)
            break;
        AddPiece(out, start, pieceLength, length, visibleFrom, visibleTo);
    }
    return out;
}

UnderlinePlace PlaceUnderline(platform::Canvas& canvas, const TFontInfo& style, int top, int height)
{
    platform::OutlineMetrics outline;
    if (canvas.GetOutlineMetrics(outline)) {
        const int t = outline.underscoreSize;
        // The baseline lies at top plus the ascent; the underscore position is subtracted from it,
        // and half the thickness is added to give the centre.
        return {t, top + canvas.GetFontMetrics().ascent - outline.underscorePosition + t / 2};
    }
    // Below 23 points the line is one pixel, then one more per 15 points: size 23 gives 2 and 38
    // gives 3. The line sits half its thickness above the cell's bottom.
    const int t = style.Size < 23 ? 1 : (style.Size - 23) / 15 + 2;
    return {t, top + height - t / 2};
}

void DrawSolidLine(platform::Canvas& canvas, int left, int right, int y, int thickness, platform::Color color)
{
    if (thickness <= 0 || color == clNone || right <= left)
        return;
    FillSegment(canvas, left, right, y, thickness, color);
}

void DrawUnderline(platform::Canvas& canvas, TRVUnderlineType type, int left, int right, int y,
                   int thickness, platform::Color color)
{
    if (thickness <= 0 || color == clNone || right <= left)
        return;
    // The thick types double the thickness, capped at INT32_MAX / 4.
    const int t = IsThickUnderline(type) ? int(std::min<int64_t>(int64_t(thickness) * 2, INT32_MAX / 4)) : thickness;
    if (type == rvutDouble) {
        const int half = std::max(1, int(RoundDiv(t, 2)));
        DrawSolidLine(canvas, left, right, y - t, half, color);
        DrawSolidLine(canvas, left, right, y + t, half, color);
        return;
    }
    // The clip box, shifted to the line's start, becomes the visible window, so a line much wider
    // than the clip only produces the pieces that can show.
    const platform::Rect clip = canvas.ClipBox();
    const int64_t length = int64_t(right) - left;
    for (const LineSegment& s : UnderlineSegments(type, canvas.PixelsPerInchY(), length,
                                                  int64_t(clip.left) - left, int64_t(clip.right) - left))
        FillSegment(canvas, int64_t(left) + s.start, int64_t(left) + s.start + s.length, y, t, color);
}

} // namespace vellum
