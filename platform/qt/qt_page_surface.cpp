/*
 * Implements the page surface over a paged device with one painter, begun on the first page and
 * rescaled after each page break. Each page gets its own QtCanvas, dropped before the next page or
 * the end. A failure is sticky: it stops further pages and makes Finish report false. WritePdf
 * runs a print callback against such a surface over a PDF writer that writes into memory.
 */
#include "platform/qt/qt_page_surface.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace platform {
namespace {

constexpr int kCanvasPpi = 96;

} // namespace

QtPageSurface::QtPageSurface(QPagedPaintDevice& device)
    : m_device(device), m_scale(double(device.logicalDpiY()) / kCanvasPpi), m_reference(1, 1, kCanvasPpi, kCanvasPpi)
{
}

QtPageSurface::~QtPageSurface()
{
    Finish();
}

Size QtPageSurface::PageSize() const
{
    // Page size in canvas pixels, the device's size undone by the scale.
    return {int(m_device.width() / m_scale), int(m_device.height() / m_scale)};
}

bool QtPageSurface::BeginPainting()
{
    if (!m_painter.isActive() && !m_painter.begin(&m_device))
        return false;
    // A new page keeps the painter but not necessarily its transformation.
    m_painter.resetTransform();
    m_painter.scale(m_scale, m_scale);
    return true;
}

Canvas* QtPageSurface::NewPage()
{
    if (m_failed)
        return nullptr;
    const bool first = !m_painter.isActive();
    // The old page's canvas, which draws through the shared painter, goes before the device breaks
    // the page.
    m_page.reset();
    // Beginning the painter opens the first page, so newPage is called only for later ones.
    if ((!first && !m_device.newPage()) || !BeginPainting()) {
        m_failed = true;
        return nullptr;
    }
    m_page = std::make_unique<QtCanvas>(m_painter, PageSize(), kCanvasPpi, kCanvasPpi);
    return m_page.get();
}

bool QtPageSurface::Finish()
{
    m_page.reset();
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    return !m_failed;
}

std::string WritePdf(const std::string& title, const std::function<bool(PageSurface&)>& print)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Wenlocke"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        // The surface is declared after the writer, so it is destroyed first, and both are gone
        // before the buffer is read.
        QtPageSurface surface(writer);
        if (!print(surface) || !surface.Finish())
            return {};
    }
    return buffer.data().toStdString();
}

} // namespace platform
