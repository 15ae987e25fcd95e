// The pages of a QPagedPaintDevice, a PDF writer or a printer, as a PageSurface: one painter over
// the whole job, scaled so that 96 canvas pixels make an inch on paper, and a Qt canvas per page,
// which draws text as text so that the PDF can be searched and copied from.
#pragma once

#include "platform/page_surface.h"
#include "platform/qt/qt_canvas.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;

namespace platform {

class QtPageSurface : public PageSurface {
public:
    // DEVICE, its page layout set, must outlive the surface.
    explicit QtPageSurface(QPagedPaintDevice& device);
    ~QtPageSurface() override;

    Size PageSize() const override;
    Canvas& Reference() override { return m_reference; }
    Canvas* NewPage() override;
    bool Finish() override;

private:
    bool BeginPainting();

    QPagedPaintDevice& m_device;
    // Canvas pixels per device pixel's worth: the device's resolution over 96.
    double m_scale = 1.0;
    QtImageCanvas m_reference;
    QPainter m_painter;
    std::unique_ptr<QtCanvas> m_page;
    bool m_failed = false;
};

// PRINT's pages as a PDF document of A4 pages with 15 mm margins, TITLE in its properties. Empty
// when PRINT returned false or the writer failed.
std::string WritePdf(const std::string& title, const std::function<bool(PageSurface&)>& print);

} // namespace platform
