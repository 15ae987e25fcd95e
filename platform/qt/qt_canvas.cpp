#include "platform/qt/qt_canvas.h"

#include <QPainterPath>

#include "platform/picture/metafile_player.h"
#include "platform/qt/picture_cache.h"
#include "platform/utf16.h"

#include "platform/byte_chars.h"
#include "platform/text_walk.h"

#include <QGlyphRun>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace platform {
namespace {

QColor ToQColor(Color color)
{
    return QColor::fromRgb(ColorToArgb(color));
}

constexpr Color kWhite = 0xFFFFFF;

// The glyph a character draws: none for white space, whose glyph is only its advance.
QtFont::Glyph Shown(const QtFont::Metric& metric)
{
    return metric.blank ? QtFont::Glyph{} : metric.glyph;
}

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// On/off lengths of the styled one-pixel pens.
std::span<const int> PenPattern(PenStyle style)
{
    static const int dot[] = {3, 3};
    static const int dash[] = {18, 6};
    static const int dashDot[] = {9, 6, 3, 6};
    switch (style) {
    case PenStyle::Dot: return dot;
    case PenStyle::Dash: return dash;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::Solid:
    case PenStyle::Null: return {};
    }
    return {};
}

// Whether the N-th pixel of a line is drawn by PATTERN.
bool PatternOn(std::span<const int> pattern, long n)
{
    if (pattern.empty())
        return true;
    int period = 0;
    for (int length : pattern)
        period += length;
    long offset = n % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (offset < pattern[i])
            return i % 2 == 0;
        offset -= pattern[i];
    }
    return false;
}

// Adds pixel (x, y) to RECTS, growing the last rect when the pixel continues its row or column.
void AddPixel(std::vector<QRect>& rects, int x, int y)
{
    if (!rects.empty()) {
        QRect& last = rects.back();
        if (last.height() == 1 && last.top() == y && (x == last.right() + 1 || x == last.left() - 1)) {
            last = last.united(QRect(x, y, 1, 1));
            return;
        }
        if (last.width() == 1 && last.left() == x && (y == last.bottom() + 1 || y == last.top() - 1)) {
            last = last.united(QRect(x, y, 1, 1));
            return;
        }
    }
    rects.push_back(QRect(x, y, 1, 1));
}

// The pixels of a solid one-pixel line straight across or down from FROM up to, not including,
// TO, as the one rectangle they make (the pixels LinePixels walks); nothing for any other line.
// Table grids and borders are made of such lines, and walking them pixel by pixel was most of
// what a table view's paint cost.
std::optional<QRect> StraightSolidLine(Point from, Point to, std::span<const int> pattern)
{
    if (!pattern.empty() || (from.x != to.x && from.y != to.y) || (from.x == to.x && from.y == to.y))
        return std::nullopt;
    const long length = std::max(std::labs(long(to.x) - from.x), std::labs(long(to.y) - from.y));
    if (length > std::numeric_limits<int>::max())
        return std::nullopt;
    if (from.y == to.y)
        return QRect(from.x < to.x ? from.x : to.x + 1, from.y, int(length), 1);
    return QRect(from.x, from.y < to.y ? from.y : to.y + 1, 1, int(length));
}

// Steps along the minor axis after N steps of a line walk whose axes run MAJOR and MINOR pixels
// (MINOR <= MAJOR): the walk below steps across each time the error passes half a pixel, which
// has happened for every j >= 0 with major * (2j + 1) < 2 * minor * n.
__extension__ using Wide = __int128; // products of two line lengths and a step count

long MinorSteps(long major, long minor, long n)
{
    const Wide twice = Wide(2) * minor * n - major;
    return twice <= 0 ? 0 : long((twice + 2 * Wide(major) - 1) / (2 * Wide(major)));
}

// The first N in [LOW, HIGH) whose minor steps reach AT LEAST; HIGH when none does.
long FirstReaching(long major, long minor, long low, long high, long atLeast)
{
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (MinorSteps(major, minor, middle) >= atLeast)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The steps N (from 0) of a walk starting at START and moving by STEP along an axis of BOX's
// [LOW, HIGH) that land inside it, as [first, end).
std::pair<long, long> StepsInside(long start, int step, long low, long high, long steps)
{
    const long a = step > 0 ? low - start : start - (high - 1);
    const long b = step > 0 ? high - 1 - start : start - low;
    return {std::clamp(a, 0L, steps), std::clamp(b + 1, 0L, steps)};
}

// The pixels of a one-pixel line from FROM up to, not including, TO (Bresenham), only those
// inside VISIBLE: a line running millions of pixels past the surface starts its walk where it
// enters VISIBLE, at the step and error the whole walk would have reached there, so a pattern
// keeps its phase and every pixel its place.
std::vector<QRect> LinePixels(Point from, Point to, std::span<const int> pattern, const Rect& visible)
{
    std::vector<QRect> rects;
    const long dx = std::labs(long(to.x) - from.x);
    const long dy = std::labs(long(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    const long steps = std::max(dx, dy);
    const bool acrossMajor = dx >= dy;
    const long major = acrossMajor ? dx : dy, minor = acrossMajor ? dy : dx;
    // 1. The steps whose major coordinate lies inside.
    auto [first, end] = acrossMajor ? StepsInside(from.x, sx, visible.left, visible.right, steps)
                                    : StepsInside(from.y, sy, visible.top, visible.bottom, steps);
    // 2. Of those, the ones whose minor coordinate does: it moves one way, so they are a run.
    const auto [minorLow, minorEnd] = acrossMajor ? StepsInside(from.y, sy, visible.top, visible.bottom, minor + 1)
                                                  : StepsInside(from.x, sx, visible.left, visible.right, minor + 1);
    if (minorLow >= minorEnd)
        return rects;
    first = FirstReaching(major, minor, first, end, minorLow);
    end = FirstReaching(major, minor, first, end, minorEnd);
    if (first >= end)
        return rects;
    // 3. Walk from the first step inside, with the error the walk has there.
    const long across = MinorSteps(major, minor, first);
    const long xSteps = acrossMajor ? first : across, ySteps = acrossMajor ? across : first;
    long error = long(Wide(dx) - dy - Wide(dy) * xSteps + Wide(dx) * ySteps);
    int x = int(from.x + sx * xSteps);
    int y = int(from.y + sy * ySteps);
    for (long n = first; n < end; ++n) {
        if (PatternOn(pattern, n))
            AddPixel(rects, x, y);
        const long twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
    return rects;
}

// Every other pixel of the rect's inner edge, walked once around.
std::vector<QRect> FocusPixels(const Rect& r)
{
    std::vector<QRect> rects;
    if (r.IsEmpty())
        return rects;
    std::vector<QPoint> ring;
    for (int x = r.left; x < r.right; ++x)
        ring.emplace_back(x, r.top);
    for (int y = r.top + 1; y < r.bottom; ++y)
        ring.emplace_back(r.right - 1, y);
    for (int x = r.right - 2; x >= r.left && r.bottom - 1 > r.top; --x)
        ring.emplace_back(x, r.bottom - 1);
    for (int y = r.bottom - 2; y > r.top && r.right - 1 > r.left; --y)
        ring.emplace_back(r.left, y);
    for (size_t i = 0; i < ring.size(); i += 2)
        rects.emplace_back(ring[i], QSize(1, 1));
    return rects;
}

// The part of an image drawn into DEST that lands inside VISIBLE, as a source rectangle in
// the image's pixels (fractions where the picture is stretched).
QRectF SourcePart(const QImage& image, const Rect& dest, const Rect& visible)
{
    const double sx = double(image.width()) / (double(dest.right) - dest.left);
    const double sy = double(image.height()) / (double(dest.bottom) - dest.top);
    return {(visible.left - double(dest.left)) * sx, (visible.top - double(dest.top)) * sy, visible.Width() * sx,
            visible.Height() * sy};
}

} // namespace

QtCanvas::QtCanvas(QPainter& painter, Size surface, int ppiX, int ppiY)
    : CanvasState(surface, ppiX, ppiY), m_painter(&painter)
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_outerPen = m_painter->pen();
    m_outerBrush = m_painter->brush();
    if (m_painter->hasClipping()) {
        const QRect bounds = m_painter->clipBoundingRect().toAlignedRect();
        m_clip = IntersectRects(m_clip, {bounds.left(), bounds.top(), bounds.right() + 1,
                                         bounds.bottom() + 1});
    }
}

// Shapes set the painter's pen and brush as they draw, without saving and restoring the whole
// painter each time; whoever painted before gets them back here.
QtCanvas::~QtCanvas()
{
    Flush();
    m_painter->setPen(m_outerPen);
    m_painter->setBrush(m_outerBrush);
}

QtFont& QtCanvas::CurrentFont()
{
    if (!m_font)
        m_font = AcquireQtFont(m_spec, m_ppiY);
    return *m_font;
}

std::vector<QString> QtCanvas::FontFamilies()
{
    return CurrentFont().Families();
}

void QtCanvas::SetFont(const FontSpec& font)
{
    if (font == m_spec && m_font)
        return;
    SetSpec(font);
    m_font.reset();
}

FontMetrics QtCanvas::GetFontMetrics()
{
    FontMetrics metrics = CurrentFont().Metrics();
    metrics.charset = m_spec.charset; // fonts are shared across charsets
    return metrics;
}

bool QtCanvas::GetOutlineMetrics(OutlineMetrics& metrics)
{
    const auto& outline = CurrentFont().Outline();
    if (!outline)
        return false;
    metrics = *outline;
    return true;
}

// Explicit advances replace measured ones only when there is one per code unit.
// A character of a run at FIRST, UNITS code units long: its glyph, and its advance from the font
// or, given ADVANCES for the whole text, the sum of its units' entries.
QtCanvas::RunChar QtCanvas::MeasuredChar(QtFont& font, char32_t c, size_t first, size_t units,
                                         std::span<const int> advances) const
{
    const QtFont::Metric metric = font.Lookup(c);
    int advance = metric.advance + m_spacing;
    if (!advances.empty()) {
        advance = 0;
        for (size_t k = 0; k < units; ++k)
            advance += advances[first + k];
    }
    return {c, first, advance, Shown(metric)};
}

const std::vector<QtCanvas::RunChar>& QtCanvas::Layout(std::u16string_view text,
                                                       std::span<const int> advances)
{
    QtFont& font = CurrentFont();
    const bool explicitAdvances = advances.size() == text.size();
    std::vector<RunChar>& run = m_run;
    run.clear();
    run.reserve(text.size());
    for (char16_t unit : text)
        font.Prefetch(unit);
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        size_t units = 1;
        if (IsSurrogatePairAt(text, i)) {
            c = CombineSurrogates(c, text[i + 1]);
            units = 2;
        }
        run.push_back(MeasuredChar(font, c, i, units, explicitAdvances ? advances : std::span<const int>()));
        i += units;
    }
    return run;
}

const std::vector<QtCanvas::RunChar>& QtCanvas::LayoutBytes(std::string_view bytes,
                                                            std::span<const int> advances)
{
    QtFont& font = CurrentFont();
    const bool explicitAdvances = advances.size() == bytes.size();
    std::vector<RunChar>& run = m_run;
    run.clear();
    run.reserve(bytes.size());
    ByteChars& chars = FontByteChars();
    chars.ForEachChar(bytes, [&](size_t, size_t, char16_t c) { font.Prefetch(c); });
    chars.ForEachChar(bytes, [&](size_t first, size_t units, char16_t c) {
        run.push_back(MeasuredChar(font, c, first, units, explicitAdvances ? advances : std::span<const int>()));
    });
    return run;
}

void QtCanvas::TextOut(int x, int y, std::string_view bytes, std::span<const int> advances)
{
    const bool turned = BeginTurn(x, y);
    if (!OffSurface(y))
        DrawRun(x, y, LayoutBytes(bytes, advances));
    EndTurn(turned);
}

void QtCanvas::TextOutW(int x, int y, std::u16string_view text, std::span<const int> advances)
{
    const bool turned = BeginTurn(x, y);
    if (!OffSurface(y)) {
        std::u16string symbols;
        DrawRun(x, y, Layout(SymbolTextToUnicode(m_spec.face, text, symbols), advances));
    }
    EndTurn(turned);
}

// Text of a font with an escapement is drawn by a painter turned about (x, y), from its origin.
bool QtCanvas::BeginTurn(int& x, int& y)
{
    if (m_spec.escapement % 3600 == 0)
        return false;
    Flush();
    m_painter->save();
    m_painter->translate(x, y);
    m_painter->rotate(-m_spec.escapement / 10.0);
    x = 0;
    y = 0;
    return true;
}

void QtCanvas::EndTurn(bool turned)
{
    if (!turned)
        return;
    Flush();
    m_painter->restore();
}

// Text at Y whose line lies wholly above or below the surface leaves no pixel on it: the strip a
// scroll uncovers is painted from the start of the paragraphs it cuts, whose lines above the
// strip would otherwise be laid out and handed to the painter glyph by glyph. The margin is the
// one glyphs get sideways, wide enough for any glyph, background or line reaching past the
// line's box.
bool QtCanvas::OffSurface(int y)
{
    if (!m_painter->transform().isIdentity())
        return false;
    const int64_t height = CurrentFont().Metrics().height;
    const int64_t margin = 2 * height + 2;
    return int64_t(y) + height + margin < 0 || int64_t(y) - margin > m_surface.cy;
}

void QtCanvas::DrawRun(int x, int y, const std::vector<RunChar>& run)
{
    // FIXME: no bidirectional reordering; right-to-left reading order draws in logical order,
    // which is right for the left-to-right scripts this program's documents hold.
    const FontMetrics& metrics = CurrentFont().Metrics();
    int64_t width = 0;
    for (const RunChar& c : run)
        width += c.advance;
    const int runWidth = int(std::clamp<int64_t>(width, 0, INT32_MAX / 2));
    if (!IsNoneColor(m_textBack)) {
        Flush();
        m_painter->fillRect(QRect(x, y, runWidth, metrics.height), PageColor(m_textBack, ColorRole::Fill));
    }
    const int baseline = y + metrics.ascent;
    DrawGlyphs(x, baseline, run);
    DrawDecorations(x, baseline, runWidth);
}

QtCanvas::PendingGlyphs& QtCanvas::PendingFor(size_t member, QRgb color)
{
    for (size_t i = 0; i < m_pendingCount; ++i) {
        PendingGlyphs& pending = m_pending[i];
        if (pending.font == m_font && pending.member == member && pending.color == color)
            return pending;
    }
    if (m_pendingCount == m_pending.size()) {
        // Room for a few lines of glyphs at once: a canvas lives for one paint, and growing
        // the lists glyph by glyph was a good part of what gathering them cost.
        constexpr qsizetype kFirstCapacity = 512;
        PendingGlyphs& added = m_pending.emplace_back();
        added.glyphs.reserve(kFirstCapacity);
        added.positions.reserve(kFirstCapacity);
    }
    PendingGlyphs& pending = m_pending[m_pendingCount++];
    pending.font = m_font;
    pending.member = member;
    pending.color = color;
    return pending;
}

void QtCanvas::DrawGlyphs(int x, int baseline, const std::vector<RunChar>& run)
{
    QtFont& font = CurrentFont();
    const double scale = font.HorizontalScale();
    const QRgb color = PageColor(m_textColor, ColorRole::Ink).rgba();
    // Glyphs wholly left or right of the surface are not handed to the painter: a narrow area
    // repainted (a selection end's span, under the caret) would otherwise draw whole lines.
    // The margin is wide enough for any glyph reaching past its advance.
    const int64_t margin = 2 * int64_t(font.Metrics().height) + 2;
    const bool cull = m_painter->transform().isIdentity();
    const int64_t leftmost = cull ? -margin : INT64_MIN / 2;
    const int64_t rightmost = cull ? int64_t(m_surface.cx) + margin : INT64_MAX / 2;
    int64_t pen = x;
    // Most characters of a run come from the member before them.
    PendingGlyphs* pending = nullptr;
    for (const RunChar& c : run) {
        if (pen + c.advance < leftmost || pen > rightmost) {
            pen += c.advance;
            continue;
        }
        const QtFont::Glyph glyph = c.glyph;
        if (glyph.member >= 0) {
            if (!pending || pending->member != size_t(glyph.member))
                pending = &PendingFor(size_t(glyph.member), color);
            pending->glyphs.push_back(glyph.index);
            pending->positions.push_back(QPointF(double(pen) / scale, baseline));
        }
        pen += c.advance;
    }
}

void QtCanvas::DrawPending(const PendingGlyphs& pending) const
{
    QGlyphRun glyphRun;
    glyphRun.setRawFont(pending.font->Members()[pending.member]);
    glyphRun.setGlyphIndexes(pending.glyphs);
    glyphRun.setPositions(pending.positions);
    m_painter->setPen(QColor::fromRgba(pending.color));
    const double scale = pending.font->HorizontalScale();
    if (scale == 1.0) {
        m_painter->drawGlyphRun(QPointF(0, 0), glyphRun);
        return;
    }
    m_painter->save();
    m_painter->scale(scale, 1.0);
    m_painter->drawGlyphRun(QPointF(0, 0), glyphRun);
    m_painter->restore();
}

void QtCanvas::Flush() const
{
    if (m_pendingCount == 0)
        return;
    // The painter's pen is the glyphs' colour only while they are drawn; a font at its natural
    // width needs no scale, and no save and restore of the whole painter state round it.
    const QPen pen = m_painter->pen();
    for (size_t i = 0; i < m_pendingCount; ++i) {
        PendingGlyphs& pending = m_pending[i];
        DrawPending(pending);
        ++m_glyphRunCalls;
        // The glyph run shared the lists and is gone: they keep their capacity for the next batch.
        pending.glyphs.clear();
        pending.positions.clear();
    }
    m_painter->setPen(pen);
    m_pendingCount = 0;
}

void QtCanvas::DrawDecorations(int x, int baseline, int width)
{
    if (!(m_spec.style & (fsUnderline | fsStrikeOut)) || width <= 0)
        return;
    const QtFont& font = CurrentFont();
    OutlineMetrics o;
    if (font.Outline()) {
        o = *font.Outline();
    } else {
        o.underscoreSize = o.strikeoutSize = std::max(1, font.EmPixels() / 14);
        o.underscorePosition = -std::max(1, font.Metrics().descent / 2);
        o.strikeoutPosition = font.Metrics().ascent / 3;
    }
    const QColor color = PageColor(m_textColor, ColorRole::Ink);
    if (m_spec.style & fsUnderline)
        m_painter->fillRect(QRect(x, baseline - o.underscorePosition, width, o.underscoreSize), color);
    if (m_spec.style & fsStrikeOut)
        m_painter->fillRect(QRect(x, baseline - o.strikeoutPosition, width, o.strikeoutSize), color);
}

void QtCanvas::FillRect(const Rect& rect, Color color)
{
    if (rect.IsEmpty() || IsNoneColor(color))
        return;
    Flush();
    m_painter->fillRect(ToQRect(rect), PageColor(color, ColorRole::Fill));
}

void QtCanvas::FrameRect(const Rect& r, Color color)
{
    if (r.IsEmpty() || IsNoneColor(color))
        return;
    FillRect({r.left, r.top, r.right, r.top + 1}, color);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, color);
    FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, color);
}

namespace {

// A solid pen of the pen's width, ends and joins; GDI's mitres give way to bevels past ten
// times the width, as its default mitre limit does.
QPen WidePen(const Pen& pen, const QColor& color)
{
    const Qt::PenCapStyle cap = pen.cap == PenCap::Flat     ? Qt::FlatCap
                                : pen.cap == PenCap::Square ? Qt::SquareCap
                                                            : Qt::RoundCap;
    const Qt::PenJoinStyle join = pen.join == PenJoin::Bevel   ? Qt::BevelJoin
                                  : pen.join == PenJoin::Miter ? Qt::SvgMiterJoin
                                                               : Qt::RoundJoin;
    QPen wide(color, pen.width, Qt::SolidLine, cap, join);
    wide.setMiterLimit(10);
    return wide;
}

} // namespace

void QtCanvas::PenLine(Point from, Point to, const Pen& pen)
{
    if (pen.style == PenStyle::Null || IsNoneColor(pen.color))
        return;
    Flush();
    const QColor color = PageColor(pen.color, ColorRole::Ink);
    if (pen.width > 1) {
        // Wide pens are solid whatever their style.
        m_painter->save();
        m_painter->setPen(WidePen(pen, PageColor(pen.color, ColorRole::Ink)));
        m_painter->drawLine(from.x, from.y, to.x, to.y);
        m_painter->restore();
        return;
    }
    const std::span<const int> pattern = PenPattern(pen.style);
    if (const std::optional<QRect> straight = StraightSolidLine(from, to, pattern)) {
        m_painter->fillRect(*straight, color);
        return;
    }
    for (const QRect& rect : LinePixels(from, to, pattern, m_clip))
        m_painter->fillRect(rect, color);
}

void QtCanvas::Line(Point from, Point to)
{
    PenLine(from, to, m_pen);
}

void QtCanvas::Rectangle(const Rect& r)
{
    if (r.IsEmpty())
        return;
    if (m_pen.style == PenStyle::Null || IsNoneColor(m_pen.color)) {
        // Without an outline the filled area ends one pixel short at the right and the bottom.
        FillRect({r.left, r.top, r.right - 1, r.bottom - 1}, m_brush);
        return;
    }
    const int w = std::max(1, m_pen.width);
    FillRect({r.left + w, r.top + w, r.right - w, r.bottom - w}, m_brush);
    if (w == 1 && m_pen.style == PenStyle::Solid) {
        // The same pixels as the four pen lines below, without walking each line.
        FrameRect(r, m_pen.color);
        return;
    }
    if (w == 1) {
        Line({r.left, r.top}, {r.right - 1, r.top});
        Line({r.right - 1, r.top}, {r.right - 1, r.bottom - 1});
        Line({r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1});
        Line({r.left, r.bottom - 1}, {r.left, r.top});
        return;
    }
    const Color c = m_pen.color;
    FillRect({r.left, r.top, r.right, std::min(r.bottom, r.top + w)}, c);
    FillRect({r.left, std::max(r.top, r.bottom - w), r.right, r.bottom}, c);
    FillRect({r.left, r.top + w, std::min(r.right, r.left + w), r.bottom - w}, c);
    FillRect({std::max(r.left, r.right - w), r.top + w, r.right, r.bottom - w}, c);
}

namespace {

// The painter's pen for a shape's outline: cosmetic at one pixel, none for the null pen.
QPen OutlinePen(const Pen& pen, const QColor& color)
{
    if (pen.style == PenStyle::Null || IsNoneColor(pen.color))
        return QPen(Qt::NoPen);
    return pen.width > 1 ? WidePen(pen, color) : QPen(color, 0);
}

} // namespace

// The stamp of a one-colour shape with a cosmetic or no outline, when the painter draws plainly
// (no transform, plain source-over) and the shape has been drawn before.
const QImage* QtCanvas::StampFor(ShapeStamps::Shape& shape)
{
    // A stamp is copied pixel for pixel, so only where one page pixel is one device pixel.
    if (m_pen.width > 1 || m_bufferScale != 1.0 || m_painter->worldTransform().type() != QTransform::TxNone ||
        m_painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    shape.hasPen = m_pen.style != PenStyle::Null && !IsNoneColor(m_pen.color);
    shape.pen = shape.hasPen ? PageColor(m_pen.color, ColorRole::Ink).rgba() : 0;
    shape.hasBrush = !IsNoneColor(m_brush);
    shape.brush = shape.hasBrush ? PageColor(m_brush, ColorRole::Fill).rgba() : 0;
    return m_stamps.Find(shape);
}

void QtCanvas::Ellipse(const Rect& r)
{
    if (r.IsEmpty())
        return;
    Flush();
    ShapeStamps::Shape shape;
    shape.ellipse = true;
    shape.width = r.Width() + 2;
    shape.height = r.Height() + 2;
    if (const QImage* stamp = StampFor(shape)) {
        m_painter->drawImage(QPoint(r.left - 1, r.top - 1), *stamp);
        return;
    }
    m_painter->setPen(OutlinePen(m_pen, PageColor(m_pen.color, ColorRole::Ink)));
    m_painter->setBrush(IsNoneColor(m_brush) ? QBrush(Qt::NoBrush) : QBrush(PageColor(m_brush, ColorRole::Fill)));
    m_painter->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void QtCanvas::Polygon(std::span<const Point> points)
{
    if (points.size() < 2)
        return;
    Flush();
    QPolygon polygon;
    for (const Point& p : points)
        polygon << QPoint(p.x, p.y);
    m_painter->save();
    m_painter->setPen(OutlinePen(m_pen, PageColor(m_pen.color, ColorRole::Ink)));
    m_painter->setBrush(IsNoneColor(m_brush) ? QBrush(Qt::NoBrush) : QBrush(PageColor(m_brush, ColorRole::Fill)));
    m_painter->drawPolygon(polygon);
    m_painter->restore();
}

namespace {

Qt::BrushStyle HatchPattern(int hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

} // namespace

const QImage* QtCanvas::PolygonStamp(std::span<const Point> points, bool winding)
{
    if (points.size() > ShapeStamps::kMaxPoints)
        return nullptr;
    int left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    ShapeStamps::Shape shape;
    shape.width = right - left + 3;
    shape.height = bottom - top + 3;
    if (shape.width > ShapeStamps::kMaxSide || shape.height > ShapeStamps::kMaxSide)
        return nullptr;
    shape.winding = winding;
    shape.points.reserve(points.size());
    for (const Point& p : points)
        shape.points.emplace_back(p.x - left + 1, p.y - top + 1);
    m_stampAt = QPoint(left - 1, top - 1);
    return StampFor(shape);
}

void QtCanvas::PolyPolygon(std::span<const Point> points, std::span<const int> counts, const PolyFill& fill)
{
    // One plain figure is a polygon, which the painter fills without building a path.
    if (counts.size() == 1 && counts[0] >= 0 && size_t(counts[0]) <= points.size() && fill.hatch < 0 &&
        !fill.pattern) {
        if (counts[0] < 2)
            return;
        Flush();
        if (const QImage* stamp = PolygonStamp(points.first(size_t(counts[0])), fill.winding)) {
            m_painter->drawImage(m_stampAt, *stamp);
            return;
        }
        QPolygon polygon;
        polygon.reserve(counts[0]);
        for (const Point& p : points.first(size_t(counts[0])))
            polygon << QPoint(p.x, p.y);
        m_painter->setPen(OutlinePen(m_pen, PageColor(m_pen.color, ColorRole::Ink)));
        m_painter->setBrush(IsNoneColor(m_brush) ? QBrush(Qt::NoBrush) : QBrush(PageColor(m_brush, ColorRole::Fill)));
        m_painter->drawPolygon(polygon, fill.winding ? Qt::WindingFill : Qt::OddEvenFill);
        return;
    }
    QPainterPath path;
    size_t at = 0;
    for (int count : counts) {
        if (count < 0 || size_t(count) > points.size() - at)
            break;
        QPolygon polygon;
        for (size_t i = at; i < at + size_t(count); ++i)
            polygon << QPoint(points[i].x, points[i].y);
        path.addPolygon(polygon);
        path.closeSubpath();
        at += size_t(count);
    }
    if (path.isEmpty())
        return;
    path.setFillRule(fill.winding ? Qt::WindingFill : Qt::OddEvenFill);
    Flush();
    m_painter->save();
    m_painter->setPen(OutlinePen(m_pen, PageColor(m_pen.color, ColorRole::Ink)));
    if (!IsNoneColor(m_brush) && fill.hatch >= 0 && !IsNoneColor(fill.hatchBack))
        m_painter->fillPath(path, PageColor(fill.hatchBack, ColorRole::Fill));
    if (fill.pattern && fill.pattern->Width() > 0 && fill.pattern->Height() > 0) {
        QBrush tiles(PictureCache::Shared().Ready(*fill.pattern, kColorNone));
        tiles.setTransform(QTransform::fromTranslate(fill.patternOrigin.x, fill.patternOrigin.y));
        m_painter->setBrush(tiles);
    } else {
        m_painter->setBrush(IsNoneColor(m_brush) ? QBrush(Qt::NoBrush)
                                                 : QBrush(PageColor(m_brush, ColorRole::Fill), HatchPattern(fill.hatch)));
    }
    m_painter->drawPath(path);
    m_painter->restore();
}

void QtCanvas::Polyline(std::span<const Point> points)
{
    if (points.size() < 2 || m_pen.style == PenStyle::Null || IsNoneColor(m_pen.color))
        return;
    if (m_pen.width <= 1 && m_pen.style != PenStyle::Solid) {
        // Patterned one-pixel pens keep the pixel-exact patterns of Line.
        Canvas::Polyline(points);
        return;
    }
    Flush();
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const Point& p : points)
        polygon << QPoint(p.x, p.y);
    // A solid one-pixel pen is the painter's cosmetic pen: one call for the whole run instead of a
    // rectangle per pixel step, which is what long diagonal runs cost.
    m_painter->setPen(m_pen.width <= 1 ? QPen(PageColor(m_pen.color, ColorRole::Ink), 0) : WidePen(m_pen, PageColor(m_pen.color, ColorRole::Ink)));
    m_painter->drawPolyline(polygon);
}

void QtCanvas::XorPixels(const std::vector<QRect>& rects)
{
    Flush();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& rect : rects)
        m_painter->fillRect(rect, Qt::white);
    m_painter->restore();
}

namespace {

// The painter's raster operation for a mix; source-over (copy) for copy and unknown mixes.
// The two constant mixes keep the painter's own operations for black and white.
QPainter::CompositionMode MixMode(int mix)
{
    switch (mix) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination; // not (pen or dest)
    case 3: return QPainter::RasterOp_NotSourceAndDestination;    // dest and not pen
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;    // pen and not dest
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;  // not (pen and dest)
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;    // dest or not pen
    case 14: return QPainter::RasterOp_SourceOrNotDestination;    // pen or not dest
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

void QtCanvas::SetMix(int mix)
{
    Flush();
    m_painter->setCompositionMode(MixMode(mix));
}

void QtCanvas::InvertRect(const Rect& rect)
{
    if (!rect.IsEmpty())
        XorPixels({ToQRect(rect)});
}

void QtCanvas::DrawFocusRect(const Rect& rect)
{
    XorPixels(FocusPixels(rect));
}

void QtCanvas::PushClip()
{
    m_clipStack.push_back(m_clip);
    m_clipShapes.push_back(m_clipShape);
}

void QtCanvas::SetPainterClip()
{
    if (m_clipShape)
        m_painter->setClipRegion(*m_clipShape, Qt::ReplaceClip);
    else
        m_painter->setClipRect(ToQRect(m_clip), Qt::ReplaceClip);
}

void QtCanvas::IntersectClip(const Rect& rect)
{
    Flush();
    m_clip = IntersectRects(m_clip, rect);
    if (m_clipShape)
        m_clipShape = m_clipShape->intersected(ToQRect(m_clip));
    SetPainterClip();
}

namespace {

// The pixels of the figures within AREA: those whose centre (x + 0.5, y + 0.5) lies inside, so
// a rectangle's corners enclose exactly the pixels FillRect fills. The figures are filled
// together into a mask, which costs the same however often they cross themselves and each
// other, and the mask's rows become the region: one band per run of equal rows.
QRegion FigureRegion(std::span<const Point> points, std::span<const int> counts, bool winding, const QRect& area)
{
    if (area.isEmpty())
        return {};
    QPainterPath shape;
    shape.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    size_t at = 0;
    for (int count : counts) {
        if (count < 0 || size_t(count) > points.size() - at)
            break;
        QPolygonF figure;
        figure.reserve(count + 1);
        for (size_t i = at; i < at + size_t(count); ++i)
            figure << QPointF(points[i].x, points[i].y);
        at += size_t(count);
        if (!figure.isEmpty()) {
            figure << figure.front();
            shape.addPolygon(figure);
        }
    }
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.translate(-area.left(), -area.top());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
    }
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs, previous;
    size_t bandStart = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        runs.clear();
        for (int x = 0; x < mask.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < mask.width() && row[x])
                ++x;
            runs.emplace_back(from, x);
        }
        if (!runs.empty() && runs == previous && y > 0) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(area.top() + y);
            continue;
        }
        bandStart = rects.size();
        for (const auto& [from, to] : runs)
            rects.emplace_back(area.left() + from, area.top() + y, to - from, 1);
        previous.swap(runs);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

// The clip's shape is a region of pixels, so combining costs what the pixels and the figures'
// edges cost, never what their crossings would cost a path combined exactly.
void QtCanvas::CombineClip(std::span<const Point> points, std::span<const int> counts, bool winding,
                           ClipCombine combine)
{
    Flush();
    const QRegion current = m_clipShape ? *m_clipShape : QRegion(ToQRect(m_clip));
    // Pixels outside the surface are never drawn, so the figures are filled only where they
    // can change what shows: within the clip for an intersection or a difference.
    QRect area(0, 0, m_surface.cx, m_surface.cy);
    if (combine == ClipCombine::Intersect || combine == ClipCombine::Subtract)
        area = area.intersected(ToQRect(m_clip));
    if (!points.empty()) {
        // The figures change nothing outside their bounds.
        int left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (const Point& p : points) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        area = area.intersected(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    const QRegion shape = FigureRegion(points, counts, winding, area);
    QRegion result;
    switch (combine) {
    case ClipCombine::Intersect: result = current.intersected(shape); break;
    case ClipCombine::Unite: result = current.united(shape); break;
    case ClipCombine::Subtract: result = current.subtracted(shape); break;
    case ClipCombine::Xor: result = current.xored(shape); break;
    }
    const QRect bounds = result.boundingRect();
    m_clip = bounds.isEmpty() ? Rect{} : Rect{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    m_clipShape = std::move(result);
    SetPainterClip();
}

void QtCanvas::PopClip()
{
    if (m_clipStack.empty())
        return;
    Flush();
    m_clip = m_clipStack.back();
    m_clipStack.pop_back();
    m_clipShape = std::move(m_clipShapes.back());
    m_clipShapes.pop_back();
    SetPainterClip();
}

void QtCanvas::DrawPicture(const Picture& picture, int x, int y, Color blend)
{
    StretchPicture(picture, {x, y, x + picture.Width(), y + picture.Height()}, blend);
}

void QtCanvas::StretchPicture(const Picture& picture, const Rect& rect, Color blend)
{
    if (rect.IsEmpty())
        return;
    if (picture.IsMetafile()) {
        DrawMetafile(picture, rect);
        return;
    }
    if (picture.Pixels().empty()) {
        FrameRect(rect, kColorBtnShadow);
        return;
    }
    // Only the visible part is drawn, so a picture far off the surface or stretched to a size
    // a file claims costs nothing and converts nothing.
    const Rect visible = IntersectRects(rect, m_clip);
    if (visible.IsEmpty())
        return;
    PictureCache& cache = PictureCache::Shared();
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    QImage image;
    if (width * height <= PictureCache::kMaxScaledPixels)
        image = cache.Scaled(picture, int(width), int(height), blend);
    Flush();
    if (!image.isNull()) {
        const QRect source(visible.left - rect.left, visible.top - rect.top, visible.Width(), visible.Height());
        m_painter->drawImage(QPoint(visible.left, visible.top), image, source);
        return;
    }
    // Too large for a scaled copy: the painter scales the visible part on the way.
    image = cache.Ready(picture, blend);
    if (image.isNull())
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter->drawImage(QRectF(ToQRect(visible)), image, SourcePart(image, rect, visible));
    m_painter->restore();
}

// A metafile is played once per display size into a cached image, so scrolling only copies
// pixels; in the window a worker plays it while a light placeholder shows. One too large for
// the cache is played straight onto the surface, cut to what shows.
// A file the player refuses shows the frame that marks a picture without content.
void QtCanvas::DrawMetafile(const Picture& picture, const Rect& rect)
{
    const Rect visible = IntersectRects(rect, m_clip);
    if (visible.IsEmpty())
        return;
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    if (width * height > PictureCache::kMaxScaledPixels) {
        PushClip();
        IntersectClip(visible);
        const MetafilePlayResult result = PlayMetafile(picture.Bytes(), *this, rect, QtMetafileOptions());
        PopClip();
        if (result.status == MetafilePlayStatus::Refused)
            FrameRect(rect, kColorBtnShadow);
        return;
    }
    const Color page = m_darkPage ? kDarkPageBack : kWhite;
    QImage image;
    switch (PictureCache::Shared().PlayedOrQueued(picture, int(width), int(height), page, image)) {
    case PictureCache::PlayState::Ready: break;
    case PictureCache::PlayState::Pending:
        // A worker is playing it: its frame, lightly, until the picture is there (the dark page
        // turns these greys over like every other colour).
        FillRect(rect, Rgb(0xF4, 0xF4, 0xF4));
        FrameRect(rect, Rgb(0xDD, 0xDD, 0xDD));
        return;
    case PictureCache::PlayState::Refused:
        FrameRect(rect, kColorBtnShadow);
        return;
    }
    Flush();
    const QRect source(visible.left - rect.left, visible.top - rect.top, visible.Width(), visible.Height());
    m_painter->drawImage(QPoint(visible.left, visible.top), image, source);
}

void QtCanvas::TilePicture(const Picture& picture, const Rect& area, Point origin)
{
    if (area.IsEmpty() || picture.Width() <= 0 || picture.Height() <= 0)
        return;
    const QImage image = picture.IsMetafile()
                             ? PictureCache::Shared().Played(picture, picture.Width(), picture.Height(),
                                                            m_darkPage ? kDarkPageBack : kWhite)
                             : PictureCache::Shared().Ready(picture, kColorNone);
    if (image.isNull()) {
        // A picture that cannot be drawn: the whole area is framed once, as one placeholder.
        FrameRect(area, kColorBtnShadow);
        return;
    }
    // A texture brush repeats the image from the brush origin and touches only the area. The
    // origin is moved to the grid corner just above-left of the area, so that a document far
    // down does not hand the painter offsets beyond its precision.
    const auto nearCorner = [](int from, int start, int step) {
        const int64_t offset = (int64_t(start) - from) % step;
        return int(start - (offset < 0 ? offset + step : offset));
    };
    Flush();
    m_painter->save();
    m_painter->setBrushOrigin(nearCorner(origin.x, area.left, picture.Width()),
                              nearCorner(origin.y, area.top, picture.Height()));
    m_painter->fillRect(ToQRect(area), QBrush(image));
    m_painter->restore();
}

QColor QtCanvas::PageColor(Color color, ColorRole role) const
{
    return ToQColor(m_darkPage ? OnDarkPage(color, role) : color);
}

std::unique_ptr<Canvas> QtCanvas::CreateBuffer(int width, int height)
{
    return CreateFilledBuffer(width, height, kWhite);
}

std::unique_ptr<Canvas> QtCanvas::CreateFilledBuffer(int width, int height, Color fill)
{
    auto buffer = std::make_unique<QtImageCanvas>(width, height, m_ppiX, m_ppiY, m_darkPage ? OnDarkPage(fill, ColorRole::Fill) : fill,
                                                  m_bufferScale);
    buffer->SetDarkPage(m_darkPage);
    return buffer;
}

void QtCanvas::CopyBuffer(const Canvas& buffer, int x, int y)
{
    const auto* image = dynamic_cast<const QtImageCanvas*>(&buffer);
    if (!image)
        return;
    image->Flush();
    Flush();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(x, y), image->Image());
    m_painter->restore();
}

namespace {

// The images of surfaces gone, most recently given first.
class ImagePool {
public:
    QImage Take(QSize size)
    {
        for (auto it = m_images.begin(); it != m_images.end(); ++it) {
            if (it->size() != size)
                continue;
            QImage image = std::move(*it);
            m_images.erase(it);
            return image;
        }
        return QImage(size, QImage::Format_RGB32);
    }
    // An image still shared with a copy someone keeps would be copied again on the next paint.
    void Give(QImage&& image)
    {
        if (!image.isDetached() || image.sizeInBytes() > kMaxBytes)
            return;
        m_images.insert(m_images.begin(), std::move(image));
        if (m_images.size() > kMaxImages)
            m_images.pop_back();
    }

private:
    // A full repaint, a scroll's strip and a selection's lines.
    static constexpr size_t kMaxImages = 3;
    static constexpr qsizetype kMaxBytes = qsizetype(64) << 20;
    std::vector<QImage> m_images;
};

ImagePool& Pool()
{
    thread_local ImagePool pool;
    return pool;
}

} // namespace

QtImageSurface::QtImageSurface(int width, int height, QColor fill, double scale)
    : m_image(Pool().Take({std::clamp(int(std::ceil(width * scale)), 1, 32767),
                           std::clamp(int(std::ceil(height * scale)), 1, 32767)}))
{
    m_image.setDevicePixelRatio(scale);
    m_image.fill(fill);
    m_imagePainter.begin(&m_image);
}

QtImageSurface::~QtImageSurface()
{
    m_imagePainter.end();
    Pool().Give(std::move(m_image));
}

QtImageCanvas::QtImageCanvas(int width, int height, int ppiX, int ppiY)
    : QtImageCanvas(width, height, ppiX, ppiY, kWhite)
{
}

QtImageCanvas::QtImageCanvas(int width, int height, int ppiX, int ppiY, Color fill, double scale)
    : QtImageSurface(width, height, ToQColor(fill), scale),
      QtCanvas(m_imagePainter, {int(m_image.deviceIndependentSize().width()), int(m_image.deviceIndependentSize().height())},
               ppiX, ppiY)
{
}

} // namespace platform
