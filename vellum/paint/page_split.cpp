/*
 * Breaks a formatted document into page slices and paints one slice the way printing does.
 * LineExtents folds the draw items into one extent per line, widened by each piece's gaps.
 * SplitIntoPages walks those lines and closes a page before a line that would overflow it, or cuts
 * a line taller than a page in page-height steps. PaintPageSlice scrolls the document so the
 * slice's top lands at bodyTop, clips to the body, and calls PaintDocument with printing and
 * piecesByTop set.
 */
#include "vellum/paint/page_split.h"

#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/paint/paint_document.h"

#include <algorithm>

namespace vellum {
namespace {

// The rows one line takes, the gaps its pieces keep above and below included.
struct LineExtent {
    int64_t top = 0;
    int64_t bottom = 0;
};

std::vector<LineExtent> LineExtents(const TRVDrawLines& items)
{
    std::vector<LineExtent> lines;
    for (int32_t no = 0; no < items.Count(); ++no) {
        const TRVDrawLineInfo& item = items[no];
        const int64_t top = int64_t(item.Top) - item.GapAbove;
        const int64_t bottom = int64_t(item.Bottom()) + item.GapBelow;
        // The empty check makes the first draw item open a line even when it is not flagged as
        // first of its line.
        if (item.IsFirstOfLine() || lines.empty()) {
            lines.push_back({top, bottom});
            continue;
        }
        lines.back().top = std::min(lines.back().top, top);
        lines.back().bottom = std::max(lines.back().bottom, bottom);
    }
    return lines;
}

} // namespace

std::vector<PageSlice> SplitIntoPages(const TCustomRVFormattedData& data, int32_t pageHeight)
{
    // A page height of zero or less counts as 1, so the cutting loop below always advances and
    // ends.
    const int64_t height = std::max(pageHeight, 1);
    std::vector<PageSlice> pages;
    int64_t pageTop = 0;
    int64_t bottom = 0;
    bool holdsLine = false;
    const auto close = [&](int64_t end) {
        pages.push_back({int32_t(pageTop), int32_t(end)});
        pageTop = end;
    };
    for (const LineExtent& line : LineExtents(data.DrawItems())) {
        bottom = std::max(bottom, line.bottom);
        // With page height 100 and lines [0,60) and [60,130), the second overflows: page [0,60) is
        // closed at its top, and then 130-60 fits, so nothing is cut.
        if (line.bottom - pageTop > height) {
            // 1. The line goes to a new page when lines stand before it on this one...
            if (holdsLine && line.top > pageTop)
                close(line.top);
            // 2. ... and is cut at the page's height when it is taller than a page.
            while (line.bottom - pageTop > height)
                close(pageTop + height);
        }
        holdsLine = true;
    }
    // The last page ends at the lowest bottom seen, never above its own top, so an empty document
    // still yields the one page [0,0).
    pages.push_back({int32_t(pageTop), int32_t(std::max(bottom, pageTop))});
    return pages;
}

void PaintPageSlice(TCustomRVFormattedData& data, const PageSlice& slice, int32_t bodyTop, platform::Canvas& canvas,
                    const std::function<void(platform::Canvas&)>& overlay)
{
    const int32_t width = canvas.SurfaceSize().cx;
    const platform::Rect body{0, bodyTop, width, bodyTop + (slice.bottom - slice.top)};
    // Together with yOffset -bodyTop, by the placement rule of PaintDocument a row at slice.top
    // lands on canvas row bodyTop: with slice top 500 and bodyTop 40, row 500 is drawn at 40.
    data.ScrollToY(slice.top - bodyTop);
    canvas.PushClip();
    canvas.IntersectClip(body);
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = body;
    args.yOffset = -bodyTop;
    args.printing = true;
    args.piecesByTop = true;
    PaintDocument(data, args);
    // The overlay runs before PopClip, so it is clipped to the body just as the text is.
    if (overlay)
        overlay(canvas);
    canvas.PopClip();
}

} // namespace vellum
