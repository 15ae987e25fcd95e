// Pages to draw on, one after another: a PDF file, a printer, or in tests a recording. Sizes are
// canvas pixels at 96 per inch whatever the device's resolution, so that a document laid out for
// the screen keeps its measurements on paper.
#pragma once

#include "platform/canvas.h"

namespace platform {

class PageSurface {
public:
    virtual ~PageSurface() = default;
    // The part of a page that is drawn on (inside the margins).
    virtual Size PageSize() const = 0;
    // What documents are measured on before they are laid out for these pages.
    virtual Canvas& Reference() = 0;
    // Ends the page before, if any, and starts the next one; its canvas lives until the next call
    // or Finish. Null when the device refused the page.
    virtual Canvas* NewPage() = 0;
    // Ends the last page; false when the device failed anywhere.
    virtual bool Finish() = 0;
};

} // namespace platform
