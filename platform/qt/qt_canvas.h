// The canvas on Qt: draws through a QPainter (aliased shapes, pixel-exact lines) and measures
// with QtFont, so text lands exactly where measurement put it. QtImageCanvas owns an image and
// is what buffers, tests and the command-line renderer draw on.
#pragma once

#include "platform/canvas_state.h"
#include "platform/dark_page.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/shape_stamps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class QtCanvas : public CanvasState<QtCanvas> {
public:
    // PAINTER must stay active for the canvas's life; SURFACE is the device's size in pixels.
    QtCanvas(QPainter& painter, Size surface, int ppiX, int ppiY);
    ~QtCanvas() override;

    // Text is gathered per font and colour and reaches the painter in one glyph run each: before
    // anything else is drawn, before the clip changes, when the pixels are read or copied, and
    // here. Callers that draw on the painter themselves flush first.
    void Flush() const;

    // Families the selected font resolved to, in fallback order.
    std::vector<QString> FontFamilies();
    // Glyph runs handed to the painter so far, on this canvas (what text drawing costs).
    int64_t GlyphRunCalls() const { return m_glyphRunCalls; }

    void SetFont(const FontSpec& font) override;
    FontMetrics GetFontMetrics() override;
    bool GetOutlineMetrics(OutlineMetrics& metrics) override;

    void TextOut(int x, int y, std::string_view bytes, std::span<const int> advances = {}) override;
    void TextOutW(int x, int y, std::u16string_view text,
                  std::span<const int> advances = {}) override;

    void FillRect(const Rect& rect, Color color) override;
    void FrameRect(const Rect& rect, Color color) override;
    void Line(Point from, Point to) override;
    void Rectangle(const Rect& rect) override;
    void Ellipse(const Rect& rect) override;
    void Polygon(std::span<const Point> points) override;
    void PolyPolygon(std::span<const Point> points, std::span<const int> counts,
                     const PolyFill& fill = {}) override;
    void Polyline(std::span<const Point> points) override;

    void SetMix(int mix) override;
    void InvertRect(const Rect& rect) override;
    void DrawFocusRect(const Rect& rect) override;

    void PushClip() override;
    void IntersectClip(const Rect& rect) override;
    void PopClip() override;
    void CombineClip(std::span<const Point> points, std::span<const int> counts, bool winding,
                     ClipCombine combine) override;

    void DrawPicture(const Picture& picture, int x, int y, Color blend = kColorNone) override;
    void StretchPicture(const Picture& picture, const Rect& rect,
                        Color blend = kColorNone) override;
    void TilePicture(const Picture& picture, const Rect& area, Point origin) override;

    std::unique_ptr<Canvas> CreateBuffer(int width, int height) override;
    void CopyBuffer(const Canvas& buffer, int x, int y) override;
    std::unique_ptr<Canvas> CreateFilledBuffer(int width, int height, Color fill) override;
    // Device pixels per canvas pixel of the buffers made from now on. A view drawn enlarged
    // (its painter scaled by SCALE) gets buffers with that many pixels per logical one, so that
    // text and pictures are drawn at the enlarged size rather than stretched afterwards.
    void SetBufferScale(double scale) { m_bufferScale = scale; }
    // A dark page: white is drawn in a dark grey, black in a light one and every other colour
    // turned to read on them (platform/dark_page.h), here and on the buffers made from now on;
    // pictures keep theirs.
    void SetDarkPage(bool dark) { m_darkPage = dark; }

private:
    friend class CanvasState<QtCanvas>;
    struct FontAdvances {
        QtFont& font;
        int operator()(char32_t c) const { return font.Advance(c); }
        int Pair(ByteChars& chars, uint8_t lead, uint8_t trail) const { return font.PairAdvance(chars, lead, trail); }
    };
    FontAdvances Advances() { return {CurrentFont()}; }
    int TextHeight() { return CurrentFont().Metrics().height; }

    void DrawMetafile(const Picture& picture, const Rect& rect);
    // One character of a run: its code point, first code unit, advance and the glyph it draws
    // (member -1: nothing, as for white space).
    struct RunChar {
        char32_t c;
        size_t first;
        int advance;
        QtFont::Glyph glyph;
    };
    QtFont& CurrentFont();
    RunChar MeasuredChar(QtFont& font, char32_t c, size_t first, size_t units, std::span<const int> advances) const;
    // Lay the text out into m_run, which every run reuses.
    const std::vector<RunChar>& Layout(std::u16string_view text, std::span<const int> advances);
    const std::vector<RunChar>& LayoutBytes(std::string_view bytes, std::span<const int> advances);
    void DrawRun(int x, int y, const std::vector<RunChar>& run);
    bool OffSurface(int y);
    void DrawGlyphs(int x, int baseline, const std::vector<RunChar>& run);
    // Glyphs of one font member in one colour, waiting to be drawn, at positions in the
    // coordinates of the font's horizontal scale.
    struct PendingGlyphs {
        std::shared_ptr<QtFont> font;
        size_t member = 0;
        QRgb color = 0;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // The batch of MEMBER in COLOR; a batch drawn earlier is reused with its lists' capacity.
    PendingGlyphs& PendingFor(size_t member, QRgb color);
    void DrawPending(const PendingGlyphs& pending) const;
    void DrawDecorations(int x, int baseline, int width);
    void PenLine(Point from, Point to, const Pen& pen);
    void XorPixels(const std::vector<QRect>& rects);

    const QImage* StampFor(ShapeStamps::Shape& shape);
    // The stamp of a polygon, to be drawn at m_stampAt.
    const QImage* PolygonStamp(std::span<const Point> points, bool winding);

    void SetPainterClip();
    bool BeginTurn(int& x, int& y);
    void EndTurn(bool turned);

    QPainter* m_painter;
    // The clip's pixels when they are not the rectangle m_clip (which then holds their bounds),
    // and the shapes PushClip saved beside the rectangles.
    std::optional<QRegion> m_clipShape;
    std::vector<std::optional<QRegion>> m_clipShapes;
    std::shared_ptr<QtFont> m_font;
    std::vector<RunChar> m_run;
    mutable std::vector<PendingGlyphs> m_pending;
    mutable size_t m_pendingCount = 0; // batches of m_pending waiting to be drawn
    mutable int64_t m_glyphRunCalls = 0;
    double m_bufferScale = 1.0;
    bool m_darkPage = false;
    QPen m_outerPen; // the painter's pen and brush before the canvas, given back at its end
    QBrush m_outerBrush;
    ShapeStamps m_stamps;
    QPoint m_stampAt;

protected:
    // COLOR as drawn on this canvas.
    QColor PageColor(Color color, ColorRole role) const;
};

// Owns its image (32-bit RGB, white when made unless another fill is given) and the painter on
// it. The image of a surface that goes is kept for the next surface of its size on the same
// thread: a paint makes a buffer the size of the area it repaints, and a new image costs an
// allocation and a paint engine before anything is drawn.
class QtImageSurface {
protected:
    // SCALE is the image's device pixel ratio: WIDTH x HEIGHT logical pixels.
    QtImageSurface(int width, int height, QColor fill, double scale = 1.0);
    ~QtImageSurface();
    QImage m_image;
    QPainter m_imagePainter;
};

class QtImageCanvas : private QtImageSurface, public QtCanvas {
public:
    QtImageCanvas(int width, int height, int ppiX = 96, int ppiY = 96);
    QtImageCanvas(int width, int height, int ppiX, int ppiY, Color fill, double scale = 1.0);
    // The pixels drawn so far (the painter stays active; read, do not keep painting on a copy).
    const QImage& Image() const
    {
        Flush();
        return m_image;
    }
};

} // namespace platform
