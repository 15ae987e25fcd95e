/*
 * Builds the tables that turn 8-bit text into UTF-16, one per code page and one per symbol face.
 * The code-page constructor fills the lead and trail flags and the single-byte characters up
 * front. Double-byte rows are decoded by FillRow only the first time a lead byte is used.
 * ForCodePage and ForFont keep every table in function-local statics that are never released, so
 * the references they return stay valid for the life of the process.
 */
#include "platform/byte_chars.h"

#include "platform/canvas.h"

#include <map>

namespace platform {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// One character's bytes to the one UTF-16 unit it stands for; anything else (undecodable,
// or outside the basic plane) shows as the replacement character.
char16_t DecodeOne(std::string_view bytes, CodePage codePage)
{
    // An empty result (undecodable) or two units (a surrogate pair) both fall to the replacement
    // character.
    const std::u16string text = platform::ToUtf16(bytes, codePage);
    return text.size() == 1 ? text[0] : kReplacement;
}

} // namespace

ByteChars::ByteChars(CodePage codePage) : m_codePage(codePage)
{
    for (int b = 0; b < 256; ++b) {
        m_lead[size_t(b)] = IsLeadByte(codePage, uint8_t(b));
        m_trail[size_t(b)] = IsTrailByte(codePage, uint8_t(b));
        const char byte = char(b);
        // Bytes below 0x80 are taken as themselves, with no conversion call.
        m_single[size_t(b)] = b < 0x80 ? char16_t(b) : DecodeOne({&byte, 1}, codePage);
    }
}

// Here m_codePage stays 0 and the lead flags stay false, so Pairs never succeeds and every byte is
// read through m_single.
ByteChars::ByteChars(std::u16string_view symbolFace)
{
    for (int b = 0; b < 256; ++b)
        m_single[size_t(b)] = SymbolByteToUnicode(symbolFace, uint8_t(b));
}

// Decodes all 256 trail values for LEAD at once, including ones that are not trail bytes, and
// caches the row so later Double calls only index it.
ByteChars::Row* ByteChars::FillRow(uint8_t lead)
{
    auto row = std::make_unique<Row>();
    for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {char(lead), char(trail)};
        (*row)[size_t(trail)] = DecodeOne({pair, 2}, m_codePage);
    }
    m_rows[lead] = std::move(row);
    return m_rows[lead].get();
}

std::u16string ByteChars::ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachChar(text, [&](size_t, size_t, char16_t c) { out.push_back(c); });
    return out;
}

// A code page's first use builds its table; later calls return the same object.
ByteChars& ByteChars::ForCodePage(CodePage codePage)
{
    static std::map<CodePage, std::unique_ptr<ByteChars>> tables;
    std::unique_ptr<ByteChars>& slot = tables[codePage];
    if (!slot)
        slot = std::make_unique<ByteChars>(codePage);
    return *slot;
}

ByteChars& ByteChars::ForFont(int charset, std::u16string_view face)
{
    if (!IsSymbolFace(face) && charset != kSymbolCharset)
        return ForCodePage(CodePageOfCharset(charset));
    static ByteChars symbol(std::u16string_view(u"Symbol"));
    static ByteChars wingdings(std::u16string_view(u"Wingdings"));
    static ByteChars latin(std::u16string_view(u""));
    // IsSymbolFace matches only "Symbol" (6 units) or "Wingdings" (9), so the length picks the
    // table. A non-symbol face in the symbol charset gets the empty-face table, whose bytes keep
    // their own values.
    if (IsSymbolFace(face))
        return (face.size() == 6) ? symbol : wingdings;
    return latin;
}

} // namespace platform
