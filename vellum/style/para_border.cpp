#include "vellum/style/para_border.h"

#include <algorithm>
#include <cmath>

#include "platform/checked_math.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "vellum/style/property_builders.h"

namespace vellum {

using platform::kHalfInt32Range;
using platform::Saturate;

namespace {

constexpr std::string_view kBorderStyleNames[] = {"rvbNone",  "rvbSingle",      "rvbDouble",
                                                  "rvbTriple", "rvbThickInside", "rvbThickOutside"};

// Printers get fixed colours for the screen's system colours.
platform::Color PrinterColor(platform::Color color)
{
    switch (color) {
    case clScrollBar:
    case clBtnFace: return clSilver;
    case clWindow:
    case clBtnHighlight: return clWhite;
    case clWindowText: return clBlack;
    case clBtnShadow: return clGray;
    default: return color;
    }
}

platform::Color GrayOf(platform::Color color)
{
    platform::Color rgb = platform::ResolveColor(color);
    double lum = 0.30 * platform::RedOf(rgb) + 0.59 * platform::GreenOf(rgb) + 0.11 * platform::BlueOf(rgb);
    int gray = std::min(255, static_cast<int>(std::lround(lum)));
    return platform::Rgb(gray, gray, gray);
}

} // namespace

platform::Color RVColorForMode(platform::Color color, ColorMode mode)
{
    if (color == clNone)
        return color;
    switch (mode) {
    case rvcmColor: return color;
    case rvcmPrinterColor: return PrinterColor(color);
    case rvcmGrayScale: return GrayOf(PrinterColor(color));
    case rvcmBlackAndWhite:
    case rvcmBlackOnWhite: return clBlack;
    }
    return color;
}

// ---- TRVRect, TRVBooleanRect ----

std::span<const PropertyInfo> TRVRect::Properties() const
{
    static const PropertyInfo table[] = {
        props::Integer<&TRVRect::Left>("Left", 0),
        props::Integer<&TRVRect::Right>("Right", 0),
        props::Integer<&TRVRect::Top>("Top", 0),
        props::Integer<&TRVRect::Bottom>("Bottom", 0),
    };
    return table;
}

std::span<const PropertyInfo> TRVBooleanRect::Properties() const
{
    static const PropertyInfo table[] = {
        props::Boolean<&TRVBooleanRect::Left>("Left", true),
        props::Boolean<&TRVBooleanRect::Right>("Right", true),
        props::Boolean<&TRVBooleanRect::Top>("Top", true),
        props::Boolean<&TRVBooleanRect::Bottom>("Bottom", true),
    };
    return table;
}

// ---- TRVBorder ----

bool TRVBorder::IsEqual(const TRVBorder& o) const
{
    return Style == o.Style && Color == o.Color && Width == o.Width && InternalWidth == o.InternalWidth &&
           BorderOffsets == o.BorderOffsets && VisibleBorders == o.VisibleBorders;
}

bool TRVBorder::SideShown(int side) const
{
    if (Style == rvbNone)
        return false;
    switch (side) {
    case 0: return VisibleBorders.Left;
    case 1: return VisibleBorders.Top;
    case 2: return VisibleBorders.Right;
    default: return VisibleBorders.Bottom;
    }
}

int TRVBorder::LineCount() const
{
    switch (Style) {
    case rvbNone: return 0;
    case rvbSingle: return 1;
    case rvbDouble:
    case rvbThickInside:
    case rvbThickOutside: return 2;
    case rvbTriple: return 3;
    }
    return 0;
}

void TRVBorder::DrawSides(platform::Canvas& canvas, const BorderBox& box) const
{
    const int left = Saturate(box.left, kHalfInt32Range);
    const int top = Saturate(box.top, kHalfInt32Range);
    const int right = Saturate(box.right, kHalfInt32Range);
    const int bottom = Saturate(box.bottom, kHalfInt32Range);
    // Each side goes there and back, so that both of its end pixels are drawn.
    auto there_and_back = [&](platform::Point a, platform::Point b) {
        canvas.Line(a, b);
        canvas.Line(b, a);
    };
    if (VisibleBorders.Top)
        there_and_back({left, top}, {right, top});
    if (VisibleBorders.Right)
        there_and_back({right, top}, {right, bottom});
    if (VisibleBorders.Bottom)
        there_and_back({right, bottom}, {left, bottom});
    if (VisibleBorders.Left)
        there_and_back({left, bottom}, {left, top});
}

// A pen wider than half the smaller side covers the whole border rectangle: it is filled at
// once, cut to what the canvas shows, instead of handing the platform a pen of any width.
bool TRVBorder::FillIfSolid(platform::Canvas& canvas, const BorderBox& box, int64_t penWidth, platform::Color color) const
{
    const int64_t smaller = std::min(box.right - box.left, box.bottom - box.top);
    if (penWidth <= 1 || penWidth <= smaller / 2)
        return false;
    const int64_t half = penWidth / 2;
    FillClipped(canvas, {box.left - half, box.top - half, box.right + half + 1, box.bottom + half + 1}, color);
    return true;
}

// Pens wider than this draw each side as a filled band, so that no pen of a width from a file
// reaches the platform.
constexpr int64_t kWidestPen = 64;

void TRVBorder::FillClipped(platform::Canvas& canvas, const BorderBox& area, platform::Color color)
{
    const platform::Rect clip = canvas.ClipBox();
    const platform::Rect cut{int(std::max<int64_t>(area.left, clip.left)), int(std::max<int64_t>(area.top, clip.top)),
                             int(std::min<int64_t>(area.right, clip.right)),
                             int(std::min<int64_t>(area.bottom, clip.bottom))};
    if (!cut.IsEmpty())
        canvas.FillRect(cut, color);
}

void TRVBorder::DrawBands(platform::Canvas& canvas, const BorderBox& b, int64_t penWidth, platform::Color color) const
{
    const int64_t h = penWidth / 2;
    const int64_t e = penWidth - h;
    if (VisibleBorders.Top)
        FillClipped(canvas, {b.left - h, b.top - h, b.right + e, b.top + e}, color);
    if (VisibleBorders.Right)
        FillClipped(canvas, {b.right - h, b.top - h, b.right + e, b.bottom + e}, color);
    if (VisibleBorders.Bottom)
        FillClipped(canvas, {b.left - h, b.bottom - h, b.right + e, b.bottom + e}, color);
    if (VisibleBorders.Left)
        FillClipped(canvas, {b.left - h, b.top - h, b.left + e, b.bottom + e}, color);
}

void TRVBorder::Draw(const platform::Rect& rect, platform::Canvas& canvas, ColorMode colorMode) const
{
    if (Style == rvbNone)
        return;
    // 1. The border rectangle lies outside the paragraph rectangle by the offsets; widths from
    // a file may be anything, so the arithmetic is 64-bit.
    BorderBox box{int64_t(rect.left) - BorderOffsets.Left, int64_t(rect.top) - BorderOffsets.Top,
                  int64_t(rect.right) + BorderOffsets.Right, int64_t(rect.bottom) + BorderOffsets.Bottom};
    platform::Pen pen;
    pen.color = RVColorForMode(Color, colorMode);
    pen.style = platform::PenStyle::Solid;
    const int64_t grow = 1 + int64_t(InternalWidth);
    // 2. Lines from the innermost outward; pass 1 is the outermost.
    for (int pass = LineCount(); pass >= 1; --pass) {
        // 3. The thick line of the thick styles is twice as wide.
        bool thick = (Style == rvbThickOutside && pass == 1) || (Style == rvbThickInside && pass == 2);
        const int64_t width = thick ? 2 * int64_t(Width) : Width;
        if (FillIfSolid(canvas, box, width, pen.color)) {
        } else if (width > kWidestPen) {
            DrawBands(canvas, box, width, pen.color);
        } else {
            pen.width = Saturate(width, platform::kInt32Range);
            canvas.SetPen(pen);
            DrawSides(canvas, box);
        }
        // 4. The next line lies a gap further out.
        box.left -= grow;
        box.top -= grow;
        box.right += grow;
        box.bottom += grow;
        if (Width == 1 && Style == rvbThickOutside) {
            ++box.right;
            ++box.bottom;
        }
        if (Width == 1 && Style == rvbThickInside) {
            --box.left;
            --box.top;
        }
    }
    // 5. Leave a one-pixel pen behind.
    pen.width = 1;
    canvas.SetPen(pen);
}

std::span<const PropertyInfo> TRVBorder::Properties() const
{
    static const PropertyInfo table[] = {
        props::Integer<&TRVBorder::Width>("Width", 1),
        props::Integer<&TRVBorder::InternalWidth>("InternalWidth", 1),
        props::Integer<&TRVBorder::Color>("Color", clWindowText, IntegerNameTable::Color),
        props::Enumeration<&TRVBorder::Style>("Style", kBorderStyleNames, rvbNone),
        props::Object<&TRVBorder::VisibleBorders>("VisibleBorders"),
        props::Object<&TRVBorder::BorderOffsets>("BorderOffsets"),
    };
    return table;
}

// ---- TRVBackgroundRect ----

void TRVBackgroundRect::Draw(const platform::Rect& rect, platform::Canvas& canvas, ColorMode colorMode) const
{
    if (Color == clNone || colorMode == rvcmBlackAndWhite || colorMode == rvcmBlackOnWhite)
        return;
    // A rectangle without an outline stops one pixel short at the right and the bottom, so
    // widening by one makes the fill cover exactly the paragraph rectangle.
    platform::Rect area = rect;
    ++area.right;
    ++area.bottom;
    const platform::Pen oldPen = canvas.GetPen();
    const platform::Color oldBrush = canvas.Brush();
    canvas.SetPen({oldPen.color, 1, platform::PenStyle::Null});
    canvas.SetBrush(RVColorForMode(Color, colorMode));
    canvas.Rectangle(area);
    canvas.SetPen(oldPen);
    canvas.SetBrush(oldBrush);
}

std::span<const PropertyInfo> TRVBackgroundRect::Properties() const
{
    static const PropertyInfo table[] = {
        props::Integer<&TRVBackgroundRect::Color>("Color", clNone, IntegerNameTable::Color),
        props::Object<&TRVBackgroundRect::BorderOffsets>("BorderOffsets"),
    };
    return table;
}

} // namespace vellum
