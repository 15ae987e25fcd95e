// What every canvas keeps alike: its size and resolution, the selected font, letter spacing,
// reading order, text colours, pen, brush and clip, and the four measuring calls around the
// shared walk of text_walk.h. A canvas derives from CanvasState<itself> and supplies, without
// virtual calls:
//   Advances()         a callable giving a character's advance in the selected font, made once
//                      per measurement;
//   TextHeight()       the selected font's height, for extents;
//   CountMeasuring(n)  if it has one: told of every measurement and the code units it was given.
// The clip is kept here; pushing, narrowing and popping it stay with the canvas, because each
// does something of its own when it changes.
#pragma once

#include "platform/canvas.h"
#include "platform/byte_chars.h"
#include "platform/text_walk.h"

#include <vector>

namespace platform {

template <typename Derived>
class CanvasState : public Canvas {
public:
    int PixelsPerInchX() const override { return m_ppiX; }
    int PixelsPerInchY() const override { return m_ppiY; }
    Size SurfaceSize() const override { return m_surface; }

    const FontSpec& Font() const override { return m_spec; }
    void SetCharSpacing(int pixels) override { m_spacing = pixels; }
    int CharSpacing() const override { return m_spacing; }
    void SetReadingOrder(ReadingOrder order) override { m_order = order; }
    ReadingOrder GetReadingOrder() const override { return m_order; }

    void SetTextColor(Color color) override { m_textColor = color; }
    Color TextColor() const override { return m_textColor; }
    void SetTextBackground(Color color) override { m_textBack = color; }
    void SetPen(const Pen& pen) override { m_pen = pen; }
    const Pen& GetPen() const override { return m_pen; }
    void SetBrush(Color color) override { m_brush = color; }
    Color Brush() const override { return m_brush; }
    Rect ClipBox() const override { return m_clip; }

    int FitText(std::string_view bytes, int maxExtent, std::span<int> positions,
                Size* extent = nullptr) override
    {
        Measuring(bytes.size());
        if (!positions.empty() && positions.size() != bytes.size())
            return 0;
        auto advance = Self().Advances();
        TextWalker walker(m_spacing, maxExtent, positions, {});
        const TextWalkResult result = WalkBytes(bytes, FontByteChars(), walker,
                                                extent == nullptr, advance);
        if (extent)
            *extent = {result.width, Self().TextHeight()};
        return result.fit;
    }

    int FitTextW(std::u16string_view text, int maxExtent, std::span<int> positions,
                 Size* extent = nullptr) override
    {
        std::u16string symbols;
        text = SymbolTextToUnicode(m_spec.face, text, symbols);
        Measuring(text.size());
        if (!positions.empty() && positions.size() != text.size())
            return 0;
        auto advance = Self().Advances();
        TextWalker walker(m_spacing, maxExtent, positions, {});
        const TextWalkResult result = WalkUtf16(text, walker, extent == nullptr, advance);
        if (extent)
            *extent = {result.width, Self().TextHeight()};
        return result.fit;
    }

    bool CaretPositions(std::string_view bytes, std::span<int> carets) override
    {
        Measuring(bytes.size());
        if (carets.size() != bytes.size() + 1)
            return false;
        auto advance = Self().Advances();
        TextWalker walker(m_spacing, 0, {}, carets);
        WalkBytes(bytes, FontByteChars(), walker, false, advance);
        return true;
    }

    bool CaretPositionsW(std::u16string_view text, std::span<int> carets) override
    {
        std::u16string symbols;
        text = SymbolTextToUnicode(m_spec.face, text, symbols);
        Measuring(text.size());
        if (carets.size() != text.size() + 1)
            return false;
        auto advance = Self().Advances();
        TextWalker walker(m_spacing, 0, {}, carets);
        WalkUtf16(text, walker, false, advance);
        return true;
    }

protected:
    CanvasState(Size surface, int ppiX, int ppiY)
        : m_surface(surface), m_ppiX(ppiX), m_ppiY(ppiY), m_clip{0, 0, surface.cx, surface.cy}
    {
    }

    void SetSpec(const FontSpec& font)
    {
        m_spec = font;
        m_byteChars = nullptr;
    }
    // The byte characters of the selected font, looked up once per selection rather than per
    // measured run.
    ByteChars& FontByteChars()
    {
        if (!m_byteChars)
            m_byteChars = &ByteChars::ForFont(m_spec.charset, m_spec.face);
        return *m_byteChars;
    }

    Size m_surface;
    int m_ppiX;
    int m_ppiY;
    FontSpec m_spec;
    ByteChars* m_byteChars = nullptr; // of m_spec, found on first need
    int m_spacing = 0;
    ReadingOrder m_order = ReadingOrder::LeftToRight;
    Color m_textColor = kColorWindowText;
    Color m_textBack = kColorNone;
    Pen m_pen;
    Color m_brush = kColorNone;
    Rect m_clip;
    std::vector<Rect> m_clipStack;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    void Measuring(size_t units)
    {
        if constexpr (requires(Derived& canvas) { canvas.CountMeasuring(units); })
            Self().CountMeasuring(units);
    }
};

} // namespace platform
