// What each item kind contributes to a plain-text export (ItemAsText of the item classes).
#include "platform/codepage.h"
#include "platform/utf16.h"
#include "vellum/document/break_item_info.h"
#include "vellum/document/control_item_info.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/label_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>

namespace vellum {
namespace {

// The arrows of the Symbol face spelt out; empty for other bytes.
std::string_view SymbolArrowText(uint8_t byte)
{
    switch (byte) {
    case 0xDB: return "<=>";
    case 0xDC: return "<=";
    case 0xDE: return "=>";
    case 0xAB: return "<->";
    case 0xAC: return "<-";
    case 0xAE: return "->";
    default: return {};
    }
}

// Marker text drawn in a symbol font, made readable: in the Symbol face the arrows are spelt
// out, and every other byte above 0x7F becomes "*" (the Symbol bullets 167-170, 183, 215 and 224
// among them). Such a byte is a glyph number of the symbol font, not a character: read in the
// font's code page it would be a lead byte of 936 and swallow the character after it.
std::string ReadableSymbolText(std::string_view text, bool symbolFace)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const std::string_view arrow = symbolFace ? SymbolArrowText(byte) : std::string_view();
        if (!arrow.empty())
            out += arrow;
        else if (byte >= 0x80)
            out += '*';
        else
            out += c;
    }
    return out;
}

// Bullet and numbered markers: the displayed text and a space.
TRVRawByteString TextMarkerAsText(const TRVListLevel& level, const std::string& markerText, bool unicode)
{
    const TRVMarkerFont defaultFont;
    const TRVMarkerFont& font = level.FontIfCreated() ? *level.FontIfCreated() : defaultFont;
    const bool symbolFace = SameFaceName(font.Name, u"Symbol");
    std::string text = markerText;
    if (symbolFace || font.Charset == platform::kSymbolCharset)
        text = ReadableSymbolText(text, symbolFace);
    text += ' ';
    return unicode ? AnsiToUtf16(platform::CodePageOfCharset(font.Charset), text) : text;
}

// A UTF-16 bullet in the system code page, character by character, so that exactly the
// characters the code page lacks become "*" (a character that takes two bytes must not shift
// which "?" is replaced).
std::string UnicodeBulletAnsi(std::u16string_view text)
{
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t units = platform::Utf16CharLength(text, pos);
        bool lossy = false;
        const std::string bytes = platform::FromUtf16(text.substr(pos, units), platform::kCodePageAnsi, &lossy);
        out += lossy ? std::string("*") : bytes;
        pos += units;
    }
    return out;
}

TRVRawByteString UnicodeBulletAsText(const std::u16string& formatStringW, bool unicode)
{
    const std::u16string text = formatStringW + u" ";
    return unicode ? Utf16ToBytes(text) : UnicodeBulletAnsi(text);
}

} // namespace

TRVRawByteString TCustomRVItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                               bool textOnly, const std::string& path) const
{
    return {};
}

TRVRawByteString TRVTabItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                            bool textOnly, const std::string& path) const
{
    return "\t";
}

TRVRawByteString TRVLabelItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                              bool textOnly, const std::string& path) const
{
    return Caption;
}

TRVRawByteString TRVBreakItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                              bool textOnly, const std::string& path) const
{
    const char stroke = LineKind <= 1 ? '-' : '=';
    return std::string(static_cast<size_t>(std::max(lineWidth, 1)), stroke);
}

TRVRawByteString TRVControlItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                                bool textOnly, const std::string& path) const
{
    TRVRawByteString text;
    if (const auto& handler = rvData.Settings().OnSaveComponentToFile)
        handler(path, HostedControl.get(), rvsfText, text);
    return text;
}

TRVRawByteString TRVMarkerItemInfo::ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode,
                                               bool textOnly, const std::string& path) const
{
    const TRVStyle* style = rvData.GetRVStyle();
    const TRVListLevel* level = style ? style->ListStyles().FindLevel(ListNo, Level) : nullptr;
    if (!level)
        return {};
    switch (level->ListType) {
    case rvlstBullet:
    case rvlstDecimal:
    case rvlstLowerAlpha:
    case rvlstUpperAlpha:
    case rvlstLowerRoman:
    case rvlstUpperRoman:
        return TextMarkerAsText(*level, MarkerText, unicode);
    case rvlstUnicodeBullet:
        return UnicodeBulletAsText(level->FormatStringW, unicode);
    case rvlstPicture:
    case rvlstImageList:
    case rvlstImageListCounter:
        return unicode ? Utf16ToBytes(u"* ") : TRVRawByteString("* ");
    }
    return {};
}

} // namespace vellum
