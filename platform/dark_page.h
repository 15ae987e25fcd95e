// The dark page (深色页面): the colours a document asks for, turned for a dark page the way a
// reader's dark mode turns a web page: lightness turned over with the hue kept, then ink made
// light enough to read on the page and fills dark enough for the page's text to read on them.
// Only what is drawn changes; the document, and what copy or save writes, keep their colours.
#pragma once

#include "platform/color.h"

namespace platform {

constexpr Color kDarkPageBack = Rgb(0x1E, 0x1E, 0x1E);
constexpr Color kDarkPageText = Rgb(0xDC, 0xDC, 0xDC);

// Ink is drawn over the page (text, pens, strokes); a fill lies under text (text backgrounds,
// brushes, filled rectangles).
enum class ColorRole { Ink, Fill };

// COLOR (0x00BBGGRR or a system colour) as the dark page draws it: white gives the page,
// black its text.
Color OnDarkPage(Color color, ColorRole role);

// Relative luminance (sRGB, 0 to 1): what a greyscale rendering keeps of a colour.
double RelativeLuminance(Color color);
// The contrast ratio of two colours, from 1 to 21 (4.5 reads as body text).
double ContrastRatio(Color a, Color b);

} // namespace platform
