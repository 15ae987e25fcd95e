/*
 * Measures list markers and the text they show. The marker text is taken either as wide UTF-16 or
 * as bytes in the level font's charset, and it is measured on a canvas set to the level's font.
 * The level's alignment and indents then turn the content size into a width, height, descent and
 * left offset. MeasureMarkerForLayout stores these in the marker's cached fields and returns them
 * as the layout size. MarkerTextAsUtf16 gives the same shown text as UTF-16, mapping symbol faces
 * through their symbol tables. The caller's canvas font, letter spacing and reading order are put
 * back after each text measurement.
 */
#include "vellum/layout/marker_measure.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "platform/codepage.h"
#include "vellum/document/marker_numbering.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/style/resolution_pair.h"
#include "vellum/style/image_list.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// Bullet bytes that do not decode in their font's own charset are read in this code page instead.
constexpr platform::CodePage kWesternCodePage = 1252;

// Levels that have no created font all share this one function-local default.
const TRVMarkerFont& LevelFont(const TRVListLevel& level)
{
    static const TRVMarkerFont kDefault;
    const TRVMarkerFont* font = level.FontIfCreated();
    return font ? *font : kDefault;
}

// Bytes in a symbol face or the symbol charset are mapped through the face's symbol table instead
// of being decoded through a code page.
bool ReadsBytesAsSymbols(const TRVMarkerFont& font)
{
    return platform::IsSymbolFace(font.Name) || font.Charset == platform::kSymbolCharset;
}

// Whether BYTES decode into whole characters of CODEPAGE (no lone lead byte, nothing invalid).
bool WholeCharacters(const std::string& bytes, platform::CodePage codePage)
{
    // A U+FFFD in the decoded text counts as a failed decode, so marker text that already holds
    // that character also counts as not whole.
    const std::u16string decoded = platform::ToUtf16(bytes, codePage);
    return decoded.find(u'\uFFFD') == std::u16string::npos;
}

// Keeps the canvas font, letter spacing and reading order of whoever measures around the marker.
class CanvasFontKeeper {
public:
    // Takes the three settings at construction; the destructor sets them back when the scope ends,
    // even if measuring throws.
    explicit CanvasFontKeeper(platform::Canvas& canvas)
        : m_canvas(canvas), m_font(canvas.Font()), m_spacing(canvas.CharSpacing()), m_order(canvas.GetReadingOrder())
    {
    }
    ~CanvasFontKeeper()
    {
        m_canvas.SetFont(m_font);
        m_canvas.SetCharSpacing(m_spacing);
        m_canvas.SetReadingOrder(m_order);
    }
    CanvasFontKeeper(const CanvasFontKeeper&) = delete;
    CanvasFontKeeper& operator=(const CanvasFontKeeper&) = delete;

private:
    platform::Canvas& m_canvas;
    platform::FontSpec m_font;
    int m_spacing;
    platform::ReadingOrder m_order;
};

struct ContentSize {
    int64_t width = 0;
    int64_t height = 0;
    int64_t descent = 0;
};

// The width is the shown text's extent, 0 for empty text. The height and descent come from the
// font metrics even when the text is empty.
ContentSize TextContent(const TRVMarkerItemInfo& marker, const TRVListLevel& level, platform::Canvas& canvas,
                        const MarkerMeasureArgs& args)
{
    CanvasFontKeeper keep(canvas);
    ApplyMarkerFont(canvas, level, *args.style, args.useStylePixelsPerInch);
    const platform::FontMetrics metrics = canvas.GetFontMetrics();
    const ShownMarkerText text = MarkerTextToShow(marker, level);
    ContentSize size;
    if (!text.empty())
        size.width = text.wide ? canvas.TextExtentW(text.chars).cx : canvas.TextExtent(text.bytes).cx;
    size.height = metrics.height;
    size.descent = metrics.descent;
    return size;
}

// 1. The content by list type.
ContentSize Content(const TRVMarkerItemInfo& marker, const TRVListLevel& level, platform::Canvas& canvas,
                    const MarkerMeasureArgs& args)
{
    // Picture and image-list levels take the image's size with no descent. A missing picture or
    // image list gives an empty size, as do list types that are not handled here.
    switch (level.ListType) {
    case rvlstPicture: {
        const platform::Picture* picture = level.Picture();
        return picture ? ContentSize{picture->Width(), picture->Height(), 0} : ContentSize{};
    }
    case rvlstImageList:
    case rvlstImageListCounter:
        return level.ImageList ? ContentSize{level.ImageList->Width(), level.ImageList->Height(), 0} : ContentSize{};
    case rvlstBullet:
    case rvlstDecimal:
    case rvlstLowerAlpha:
    case rvlstUpperAlpha:
    case rvlstLowerRoman:
    case rvlstUpperRoman:
    case rvlstUnicodeBullet:
        return TextContent(marker, level, canvas, args);
    }
    return {};
}

} // namespace

// Unicode bullets show FormatStringW. A byte bullet in a non-symbol font whose bytes do not decode
// in the font's charset is read as Western text and shown wide. Every other case shows the stored
// bytes.
ShownMarkerText MarkerTextToShow(const TRVMarkerItemInfo& marker, const TRVListLevel& level)
{
    ShownMarkerText text;
    if (level.ListType == rvlstUnicodeBullet) {
        text.wide = true;
        text.chars = level.FormatStringW;
        return text;
    }
    const TRVMarkerFont& font = LevelFont(level);
    if (level.ListType == rvlstBullet && !ReadsBytesAsSymbols(font) &&
        !WholeCharacters(marker.MarkerText, platform::CodePageOfCharset(font.Charset))) {
        text.wide = true;
        text.chars = platform::ToUtf16(marker.MarkerText, kWesternCodePage);
        return text;
    }
    text.bytes = marker.MarkerText;
    return text;
}

std::u16string MarkerTextAsUtf16(const TRVMarkerItemInfo& marker, const TRVListLevel& level)
{
    const ShownMarkerText text = MarkerTextToShow(marker, level);
    const TRVMarkerFont& font = LevelFont(level);
    // Wide text in a symbol face is mapped one character at a time; wide text in any other face is
    // returned as it is.
    if (text.wide) {
        if (!platform::IsSymbolFace(font.Name))
            return text.chars;
        std::u16string out = text.chars;
        for (char16_t& c : out)
            c = platform::SymbolCharToUnicode(font.Name, c);
        return out;
    }
    if (!ReadsBytesAsSymbols(font))
        return platform::ToUtf16(text.bytes, platform::CodePageOfCharset(font.Charset));
    std::u16string out;
    for (char byte : text.bytes)
        out += platform::SymbolByteToUnicode(font.Name, uint8_t(byte));
    return out;
}

void ApplyMarkerFont(platform::Canvas& canvas, const TRVListLevel& level, const TRVStyle& style,
                     bool useStylePixelsPerInch)
{
    const TRVMarkerFont& font = LevelFont(level);
    // With a style PPI of 0 the height stays 0 and the point size sets the size alone. Otherwise
    // size 12 at 96 gives -MulDiv(12, 96, 72) = -16.
    const int stylePpi = useStylePixelsPerInch ? style.TextStyles().PixelsPerInch : 0;
    platform::FontSpec spec;
    spec.face = font.Name;
    spec.pointSize = font.Size();
    spec.height = stylePpi != 0 ? -platform::MulDiv(font.Size(), stylePpi, 72) : 0;
    spec.style = 0;
    if (font.Style.Contains(fsBold))
        spec.style |= platform::fsBold;
    if (font.Style.Contains(fsItalic))
        spec.style |= platform::fsItalic;
    if (font.Style.Contains(fsUnderline))
        spec.style |= platform::fsUnderline;
    if (font.Style.Contains(fsStrikeOut))
        spec.style |= platform::fsStrikeOut;
    spec.charset = font.Charset;
    canvas.SetFont(spec);
    // Zero letter spacing and left-to-right order make the marker measure the same whatever the
    // surrounding text set.
    canvas.SetCharSpacing(0);
    canvas.SetReadingOrder(platform::ReadingOrder::LeftToRight);
}

MarkerMeasure MeasureMarker(const TRVMarkerItemInfo& marker, platform::Canvas& canvas, const MarkerMeasureArgs& args)
{
    const TRVListLevel* level = MarkerLevel(args.style, marker);
    MarkerMeasure measure;
    if (!level)
        return measure;
    const ContentSize content = Content(marker, *level, canvas, args);
    // 2. The parts before and after the marker position.
    int64_t before = 0;
    int64_t after = content.width;
    if (level->MarkerAlignment == rvmaRight) {
        before = content.width;
        after = 0;
    } else if (level->MarkerAlignment == rvmaCenter) {
        after = content.width / 2;
        before = content.width - after;
    }
    // 3. The text starts no nearer than A.
    const int64_t start = int64_t(level->LeftIndent) + level->FirstIndent - level->MarkerIndent;
    const int64_t textStart = args.resolution ? ToDeviceX(*args.resolution, start) : Saturate(start);
    after = std::max(after, textStart);
    // 4. The draw item; right to left the marker is mirrored and extends to the left.
    measure.width = Saturate(args.forMinimumWidth ? after : before + after);
    measure.height = Saturate(content.height);
    measure.descent = Saturate(content.descent);
    measure.leftOffset = Saturate(args.rightToLeft ? before : -before);
    return measure;
}

ItemLayoutSize MeasureMarkerForLayout(TCustomRVItemInfo& item, const ItemLayoutContext& context)
{
    // ITEM must be a TRVMarkerItemInfo, since this cast is not checked.
    auto& marker = static_cast<TRVMarkerItemInfo&>(item);
    ItemLayoutSize size;
    size.sizedByItem = true;
    size.belowBaseline = 0;
    // The caches are zeroed first, so a call without a style canvas leaves all-zero sizes rather
    // than those of an earlier pass.
    marker.CachedWidth = marker.CachedHeight = marker.CachedDescent = marker.CachedLeftOffset = 0;
    if (!context.styleCanvas)
        return size;
    MarkerMeasureArgs args;
    args.style = context.style;
    args.resolution = context.resolution;
    args.useStylePixelsPerInch = context.useStylePixelsPerInch;
    args.rightToLeft = context.rightToLeft;
    const MarkerMeasure measure = MeasureMarker(marker, *context.styleCanvas, args);
    marker.CachedWidth = measure.width;
    marker.CachedHeight = measure.height;
    marker.CachedDescent = measure.descent;
    marker.CachedLeftOffset = measure.leftOffset;
    size.width = measure.width;
    size.height = measure.height;
    size.belowBaseline = measure.descent;
    size.extraLeft = measure.leftOffset;
    return size;
}

} // namespace vellum
