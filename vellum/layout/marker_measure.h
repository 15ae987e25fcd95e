// List markers on the line: the text a marker shows, its level's font selected on a canvas, and
// its layout measure (content size, placement around the marker position, the text start).
#pragma once

#include <cstdint>
#include <string>

#include "vellum/document/marker_item_info.h"
#include "vellum/style/list_level.h"

namespace platform {
class Canvas;
}

namespace vellum {

class TRVStyle;
struct ResolutionPair;

// The characters a text marker measures and draws: 8-bit text in its font's code page, or
// UTF-16 (Unicode bullets, and bullets that are not whole characters of that code page, which
// are read as code page 1252 so that the default middle dot shows as itself).
struct ShownMarkerText {
    bool wide = false;
    std::string bytes;
    std::u16string chars;
    bool empty() const { return wide ? chars.empty() : bytes.empty(); }
};
ShownMarkerText MarkerTextToShow(const TRVMarkerItemInfo& marker, const TRVListLevel& level);
// The same as UTF-16, the way the canvas shows it (symbol faces included).
std::u16string MarkerTextAsUtf16(const TRVMarkerItemInfo& marker, const TRVListLevel& level);

// The level's marker font (Arial 8 pt when it has none), sized at the text style collection's
// PixelsPerInch when USESTYLEPIXELSPERINCH and that is set; no letter spacing, left to right.
void ApplyMarkerFont(platform::Canvas& canvas, const TRVListLevel& level, const TRVStyle& style,
                     bool useStylePixelsPerInch);

struct MarkerMeasureArgs {
    const TRVStyle* style = nullptr;
    const ResolutionPair* resolution = nullptr; // none: screen pixels
    bool useStylePixelsPerInch = true;
    bool rightToLeft = false;
    bool forMinimumWidth = false; // only the part after the marker position counts
};

struct MarkerMeasure {
    int32_t width = 0;
    int32_t height = 0;
    int32_t descent = 0;    // the part below the baseline
    int32_t leftOffset = 0; // the extra left offset of the marker's draw item
};

// Measures MARKER on CANVAS (whose font is left as it was). A marker without list or level
// measures 0 in everything. The layout hook (MeasureForLayout) keeps the result in Cached*.
MarkerMeasure MeasureMarker(const TRVMarkerItemInfo& marker, platform::Canvas& canvas, const MarkerMeasureArgs& args);

// The formatter's measure of a list marker (ITEM): measured on the context's canvas, the size
// kept in the marker for painting and for the minimum width.
ItemLayoutSize MeasureMarkerForLayout(TCustomRVItemInfo& item, const ItemLayoutContext& context);

} // namespace vellum
