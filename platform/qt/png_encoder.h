// Pictures the program makes itself (a window's screenshot) written as PNG, through libpng so
// that the row filters can be chosen, which Qt's PNG writer does not allow.
#pragma once

#include <string>

class QImage;

namespace platform {

// IMAGE as PNG bytes, rows unfiltered and deflated at zlib's fastest level. On screens of text
// and flat colour that is about twice as fast as the adaptive filters at the same level (their
// choosing costs more than the deflating) and the file comes out smaller, not bigger. Alpha is
// kept when the image has it. Empty for a null image or when libpng fails.
std::string EncodeFastPng(const QImage& image);

} // namespace platform
