/*
 * Implements a canvas that draws nothing and logs each drawing call as one text line in a fixed
 * format. Tests compare the result through Dump. Clip changes are tracked only as far as
 * rectangles allow. Font metrics are computed from the font height, so layout code gets stable
 * numbers on any machine. Counters for metric reads and measuring are shared with the buffers made
 * by CreateBuffer. CopyBuffer nests a buffer's own log under its copy line.
 */
#include "platform/testing/recording_canvas.h"

#include "platform/byte_chars.h"
#include "platform/checked_math.h"
#include "platform/text_walk.h"
#include "platform/utf16.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

bool IsWide(char32_t c)
{
    // Characters in these ranges, and every character above U+FFFF, count as double width in
    // AdvanceOf.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Standard UTF-8 encoding. For example, U+00E9 gives the two bytes C3 A9, and U+20AC gives the
    // three bytes E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A valid surrogate pair becomes one code point. Any other unit is encoded on its own.
        if (IsSurrogatePairAt(text, i)) {
            c = CombineSurrogates(c, text[i + 1]);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Format(const char* format, int a, int b)
{
    // The buffer is sized for a short pattern holding two ints, which is how every caller here
    // uses it.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

const char* PictureKind(const Picture& picture)
{
    switch (picture.Format()) {
    case PictureFormat::Bitmap: return "bitmap";
    case PictureFormat::Icon: return "icon";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Metafile: return "metafile";
    case PictureFormat::EnhancedMetafile: return "emf";
    }
    return "?";
}

// Bitmaps and icons with transparent pixels say so.
const char* AlphaText(const Picture& picture)
{
    // Opaque pictures, metafiles and pictures with no pixel data add nothing to the line.
    return picture.Opaque() || picture.IsMetafile() || picture.Pixels().empty() ? "" : " alpha";
}

std::string BlendText(Color blend)
{
    return IsNoneColor(blend) ? std::string() : " blend=" + RecordingCanvas::ColorText(blend);
}

} // namespace

RecordingCanvas::RecordingCanvas(int width, int height, int ppiX, int ppiY)
    : CanvasState({width, height}, ppiX, ppiY)
{
}

std::string RecordingCanvas::Dump() const
{
    std::string out;
    for (const std::string& line : m_log)
        out += line + '\n';
    return out;
}

int RecordingCanvas::EmSize() const
{
    // A negative request is used as the em size directly. A positive request is scaled by four
    // fifths. For example, -16 gives 16 and 20 gives 16. The result is never below 1.
    const int request = FontHeightRequest(m_spec, m_ppiY);
    const int em = request < 0 ? -request : request * 4 / 5;
    return std::max(1, em);
}

int RecordingCanvas::AdvanceOf(char32_t c) const
{
    // Zero-width characters add no advance, whatever the font width.
    if (IsZeroWidthChar(c))
        return 0;
    // An explicit font width is the narrow advance. Otherwise it is half the em size, at least 1.
    // An em of 16 gives 8 for narrow characters and 16 for wide ones.
    const int narrow = m_spec.width > 0 ? m_spec.width : std::max(1, EmSize() / 2);
    return IsWide(c) ? 2 * narrow : narrow;
}

FontMetrics RecordingCanvas::GetFontMetrics()
{
    // Counts each read from callers. Internal users call Metrics, which is not counted.
    ++m_counters->metricReads;
    return Metrics();
}

FontMetrics RecordingCanvas::Metrics() const
{
    const int s = EmSize();
    FontMetrics m;
    // Every field is derived from the em size. For em 16: ascent 16, descent 4, height 20,
    // internal leading 4, external leading 2, average width 8 and maximum width 16.
    m.ascent = s;
    m.descent = s / 4;
    m.height = m.ascent + m.descent;
    m.internalLeading = s / 4;
    m.externalLeading = s / 8;
    m.aveCharWidth = AdvanceOf(u'x');
    m.maxCharWidth = 2 * m.aveCharWidth;
    m.weight = (m_spec.style & fsBold) ? 700 : 400;
    m.charset = m_spec.charset;
    return m;
}

bool RecordingCanvas::GetOutlineMetrics(OutlineMetrics& metrics)
{
    ++m_counters->metricReads;
    // Answers false when outline metrics are turned off on this canvas, but the read is still
    // counted.
    if (!m_hasOutlineMetrics)
        return false;
    const int s = EmSize();
    metrics = OutlineMetrics{};
    // For em 16: subscript and superscript sizes 10, subscript offset 3, superscript offset 6,
    // underscore size 1 at position -2, and strikeout at 4.
    metrics.subscriptSizeX = metrics.subscriptSizeY = s * 2 / 3;
    metrics.superscriptSizeX = metrics.superscriptSizeY = s * 2 / 3;
    metrics.subscriptOffsetY = s / 5;
    metrics.superscriptOffsetY = s * 2 / 5;
    metrics.underscoreSize = metrics.strikeoutSize = std::max(1, s / 12);
    metrics.underscorePosition = -std::max(1, s / 8);
    metrics.strikeoutPosition = s * 3 / 10;
    return true;
}

void RecordingCanvas::CountMeasuring(size_t units)
{
    ++m_counters->measuringCalls;
    // Counts one call plus the number of units that call measured, so tests can check both how
    // often and how much text is measured.
    m_counters->charactersMeasured += int64_t(units);
}

std::string RecordingCanvas::ColorText(Color color)
{
    if (IsNoneColor(color))
        return "none";
    char buffer[16];
    // Only the low 24 bits are printed. System colors print them in decimal after "sys"; other
    // colors print them as six hex digits after '#'.
    if (IsSystemColor(color))
        std::snprintf(buffer, sizeof buffer, "sys%u", unsigned(uint32_t(color) & 0xFFFFFFu));
    else
        std::snprintf(buffer, sizeof buffer, "#%06X", unsigned(uint32_t(color) & 0xFFFFFFu));
    return buffer;
}

std::string RecordingCanvas::RectText(const Rect& rect)
{
    // Written as L,T,R,B. Line reuses this form for its two end points.
    return Format("%d,%d", rect.left, rect.top) + "," + Format("%d,%d", rect.right, rect.bottom);
}

std::string RecordingCanvas::PenText() const
{
    std::string text = "pen=" + ColorText(m_pen.color) + "/" + std::to_string(m_pen.width);
    switch (m_pen.style) {
    // Solid style, round caps and round joins add nothing. A dashed, flat-capped pen of width 1
    // reads "pen=#000000/1/dash/flat".
    case PenStyle::Solid: break;
    case PenStyle::Dot: text += "/dot"; break;
    case PenStyle::Dash: text += "/dash"; break;
    case PenStyle::DashDot: text += "/dashdot"; break;
    case PenStyle::Null: text += "/null"; break;
    }
    if (m_pen.cap != PenCap::Round)
        text += m_pen.cap == PenCap::Flat ? "/flat" : "/square";
    if (m_pen.join != PenJoin::Round)
        text += m_pen.join == PenJoin::Bevel ? "/bevel" : "/miter";
    return text;
}

std::string RecordingCanvas::FontText() const
{
    std::string text = "font=" + Utf8(m_spec.face) + "/" +
                       std::to_string(FontHeightRequest(m_spec, m_ppiY));
    if (m_spec.style != 0) {
        text += "/";
        const char* letters = "BIUS";
        // Style bits 0 to 3 print as the letters B, I, U and S. For example, bits 0 and 2 give
        // "/BU".
        for (int bit = 0; bit < 4; ++bit) {
            if (m_spec.style & (1u << bit))
                text += letters[bit];
        }
    }
    if (m_spec.width != 0)
        text += "/w" + std::to_string(m_spec.width);
    if (m_spec.escapement != 0)
        text += "/e" + std::to_string(m_spec.escapement);
    // Character set 1 is left out of the line; any other value is printed.
    if (m_spec.charset != 1)
        text += " cs=" + std::to_string(m_spec.charset);
    return text;
}

void RecordingCanvas::RecordText(const char* kind, int x, int y, const std::u16string& shown,
                                 std::span<const int> advances)
{
    // The line reads KIND X,Y "TEXT", then the font, the text color and the back color. Spacing,
    // right-to-left order and advances are added only when set.
    std::string line = std::string(kind) + " " + Format("%d,%d", x, y) + " \"" + Utf8(shown) +
                       "\" " + FontText() + " color=" + ColorText(m_textColor) +
                       " back=" + ColorText(m_textBack);
    if (m_spacing != 0)
        line += " spacing=" + std::to_string(m_spacing);
    if (m_order == ReadingOrder::RightToLeft)
        line += " rtl";
    if (!advances.empty()) {
        line += " adv=";
        for (size_t i = 0; i < advances.size(); ++i)
            line += (i ? "," : "") + std::to_string(advances[i]);
    }
    m_log.push_back(std::move(line));
}

void RecordingCanvas::TextOut(int x, int y, std::string_view bytes, std::span<const int> advances)
{
    // Byte text is turned into UTF-16 first, so textA and textW lines show text the same way.
    const std::u16string shown = FontByteChars().ToUtf16(bytes);
    RecordText("textA", x, y, shown, advances);
}

void RecordingCanvas::TextOutW(int x, int y, std::u16string_view text,
                               std::span<const int> advances)
{
    std::u16string symbols;
    // SYMBOLS is scratch storage for the conversion from the font face's symbol text. The result
    // is copied into a string before it is recorded.
    RecordText("textW", x, y, std::u16string(SymbolTextToUnicode(m_spec.face, text, symbols)), advances);
}

void RecordingCanvas::FillRect(const Rect& rect, Color color)
{
    m_log.push_back("fill " + RectText(rect) + " " + ColorText(color));
}

void RecordingCanvas::FrameRect(const Rect& rect, Color color)
{
    m_log.push_back("frame " + RectText(rect) + " " + ColorText(color));
}

void RecordingCanvas::Line(Point from, Point to)
{
    m_log.push_back("line " + RectText({from.x, from.y, to.x, to.y}) + " " + PenText());
}

void RecordingCanvas::Rectangle(const Rect& rect)
{
    m_log.push_back("rect " + RectText(rect) + " " + PenText() + " brush=" + ColorText(m_brush));
}

void RecordingCanvas::Ellipse(const Rect& rect)
{
    m_log.push_back("ellipse " + RectText(rect) + " " + PenText() +
                    " brush=" + ColorText(m_brush));
}

void RecordingCanvas::Polygon(std::span<const Point> points)
{
    std::string line = "polygon";
    for (const Point& p : points)
        line += " " + Format("%d,%d", p.x, p.y);
    m_log.push_back(line + " " + PenText() + " brush=" + ColorText(m_brush));
}

void RecordingCanvas::PolyPolygon(std::span<const Point> points, std::span<const int> counts,
                                  const PolyFill& fill)
{
    std::string line = "polypolygon";
    size_t at = 0;
    for (size_t figure = 0; figure < counts.size(); ++figure) {
        // Stops at the first negative count or the first count larger than the points left. Points
        // (5 of them) with counts {3,4} log only the first figure.
        if (counts[figure] < 0 || size_t(counts[figure]) > points.size() - at)
            break;
        if (figure > 0)
            line += " |";
        for (size_t i = 0; i < size_t(counts[figure]); ++i)
            line += " " + Format("%d,%d", points[at + i].x, points[at + i].y);
        at += size_t(counts[figure]);
    }
    if (fill.winding)
        line += " winding";
    // A negative hatch means no hatch, so nothing is added.
    if (fill.hatch >= 0)
        line += " hatch=" + std::to_string(fill.hatch) + "/" + ColorText(fill.hatchBack);
    if (fill.pattern)
        line += Format(" pattern=%dx%d", fill.pattern->Width(), fill.pattern->Height()) +
                Format("@%d,%d", fill.patternOrigin.x, fill.patternOrigin.y);
    m_log.push_back(line + " " + PenText() + " brush=" + ColorText(m_brush));
}

void RecordingCanvas::Polyline(std::span<const Point> points)
{
    std::string line = "polyline";
    for (const Point& p : points)
        line += " " + Format("%d,%d", p.x, p.y);
    m_log.push_back(line + " " + PenText());
}

void RecordingCanvas::SetMix(int mix)
{
    m_log.push_back("mix " + std::to_string(mix));
}

void RecordingCanvas::InvertRect(const Rect& rect)
{
    m_log.push_back("invert " + RectText(rect));
}

void RecordingCanvas::DrawFocusRect(const Rect& rect)
{
    m_log.push_back("focus " + RectText(rect));
}

void RecordingCanvas::PushClip()
{
    m_clipStack.push_back(m_clip);
    m_log.push_back("clip push");
}

void RecordingCanvas::IntersectClip(const Rect& rect)
{
    m_clip = IntersectRects(m_clip, rect);
    m_log.push_back("clip " + RectText(rect) + " -> " + RectText(m_clip));
}

void RecordingCanvas::CombineClip(std::span<const Point> points, std::span<const int> counts, bool winding,
                                  ClipCombine combine)
{
    // The names are indexed by the combine value.
    static constexpr const char* kNames[] = {"and", "or", "xor", "diff"};
    std::string line = std::string("clip ") + kNames[int(combine)];
    size_t at = 0;
    for (size_t figure = 0; figure < counts.size(); ++figure) {
        if (counts[figure] < 0 || size_t(counts[figure]) > points.size() - at)
            break;
        if (figure > 0)
            line += " |";
        for (size_t i = 0; i < size_t(counts[figure]); ++i)
            line += " " + Format("%d,%d", points[at + i].x, points[at + i].y);
        at += size_t(counts[figure]);
    }
    if (winding)
        line += " winding";
    // Only an intersection narrows the tracked clip, and only to the bounding box of the points
    // the figures used. Points 0,0, 10,5 and 4,20 give 0,0,10,20. Other combines leave the clip as
    // it was.
    if (combine == ClipCombine::Intersect) {
        Rect bounds;
        for (size_t i = 0; i < at; ++i) {
            const Point& p = points[i];
            bounds = i == 0 ? Rect{p.x, p.y, p.x, p.y}
                            : Rect{std::min(bounds.left, p.x), std::min(bounds.top, p.y),
                                   std::max(bounds.right, p.x), std::max(bounds.bottom, p.y)};
        }
        m_clip = IntersectRects(m_clip, bounds);
    }
    m_log.push_back(line + " -> " + RectText(m_clip));
}

void RecordingCanvas::PopClip()
{
    // Popping with nothing pushed is ignored and logs nothing.
    if (m_clipStack.empty())
        return;
    m_clip = m_clipStack.back();
    m_clipStack.pop_back();
    m_log.push_back("clip pop");
}

void RecordingCanvas::DrawPicture(const Picture& picture, int x, int y, Color blend)
{
    m_log.push_back("picture " + Format("%d,%d", x, y) + " " +
                    Format("%dx%d", picture.Width(), picture.Height()) + " " +
                    PictureKind(picture) + AlphaText(picture) + BlendText(blend));
}

void RecordingCanvas::StretchPicture(const Picture& picture, const Rect& rect, Color blend)
{
    m_log.push_back("stretch " + RectText(rect) + " " +
                    Format("%dx%d", picture.Width(), picture.Height()) + " " +
                    PictureKind(picture) + AlphaText(picture) + BlendText(blend));
}

void RecordingCanvas::TilePicture(const Picture& picture, const Rect& area, Point origin)
{
    // Nothing is logged for an empty area or a picture with no size.
    if (area.IsEmpty() || picture.Width() <= 0 || picture.Height() <= 0)
        return;
    m_log.push_back("tile " + RectText(area) + " " +
                    Format("%dx%d", picture.Width(), picture.Height()) + " " +
                    PictureKind(picture) + " origin=" + Format("%d,%d", origin.x, origin.y));
}

std::unique_ptr<Canvas> RecordingCanvas::CreateBuffer(int width, int height)
{
    // The buffer inherits the resolution and the outline-metrics setting. It shares the counters,
    // so its reads and measuring add to this canvas's totals.
    auto buffer = std::make_unique<RecordingCanvas>(width, height, m_ppiX, m_ppiY);
    buffer->m_hasOutlineMetrics = m_hasOutlineMetrics;
    buffer->m_counters = m_counters;
    return buffer;
}

void RecordingCanvas::CopyBuffer(const Canvas& buffer, int x, int y)
{
    const Size size = buffer.SurfaceSize();
    m_log.push_back("copy " + Format("%dx%d", size.cx, size.cy) + " at " + Format("%d,%d", x, y));
    const auto* recorded = dynamic_cast<const RecordingCanvas*>(&buffer);
    // A buffer from another canvas type logs only the copy line.
    if (!recorded)
        return;
    // The buffer's lines follow its copy line, each marked with "> ". A buffer copied into a
    // buffer nests the marks.
    for (const std::string& line : recorded->Log())
        m_log.push_back("> " + line);
}

} // namespace platform
