// Paged output of a formatted document: where its pages break, and one page's part painted.
// Pages break between lines, so that a line is never cut in two unless it is taller than a page
// by itself (a big picture, a long table), which is then cut at the page's height.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vellum {

class TCustomRVFormattedData;

// The document rows [top, bottom) that one page shows.
struct PageSlice {
    int32_t top = 0;
    int32_t bottom = 0;
    friend bool operator==(const PageSlice&, const PageSlice&) = default;
};

// The pages of DATA, a formatted document, each at most PAGEHEIGHT rows high (at least 1). There
// is always one page, if empty, so that an empty document still prints its heading.
std::vector<PageSlice> SplitIntoPages(const TCustomRVFormattedData& data, int32_t pageHeight);

// Paints SLICE of DATA onto CANVAS as printing paints (no selection, no special characters), the
// slice's top at canvas row BODYTOP and nothing outside the slice: a line whose top lies above
// the slice is left to the page before, not merely clipped, so that its text is not in the file
// twice. The document's scroll position
// is moved so that it places the slice there, and OVERLAY, when given, draws with the same clip
// afterwards: marks that are drawn at the scroll position (a comparison's) land with the text.
void PaintPageSlice(TCustomRVFormattedData& data, const PageSlice& slice, int32_t bodyTop, platform::Canvas& canvas,
                    const std::function<void(platform::Canvas&)>& overlay = {});

} // namespace vellum
