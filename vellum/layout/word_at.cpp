// Words of a piece: maximal runs of characters that are not delimiters. In UTF-16 pieces a
// character is a delimiter only when its code is at most 255 and that byte is a delimiter, so
// CJK characters and punctuation never are; in 8-bit pieces only single-byte characters are
// tested, so the trail byte of a double-byte character never ends a word.
#include "vellum/layout/custom_rv_formatted_data.h"

#include <array>

#include "platform/codepage.h"

namespace vellum {
namespace {

// Per code unit of the piece: the class of the character holding it.
std::vector<CharClass> UnitClasses(std::string_view text, bool unicode, platform::CodePage codePage,
                                   std::string_view delimiters)
{
    std::array<bool, 256> isDelimiter{};
    for (char c : delimiters)
        isDelimiter[uint8_t(c)] = true;
    auto classOf = [&isDelimiter](unsigned code) {
        if (code > 0xFF || !isDelimiter[code])
            return CharClass::Word;
        return code == ' ' ? CharClass::Space : CharClass::Delimiter;
    };
    if (unicode) {
        std::vector<CharClass> out(text.size() / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = classOf(unsigned(uint8_t(text[2 * i]) | uint8_t(text[2 * i + 1]) << 8));
        return out;
    }
    std::vector<CharClass> out(text.size(), CharClass::Word);
    for (size_t pos = 0; pos < text.size();) {
        const size_t next = platform::NextCharBoundary(codePage, text, pos);
        if (next == pos + 1)
            out[pos] = classOf(uint8_t(text[pos]));
        pos = next > pos ? next : pos + 1;
    }
    return out;
}

} // namespace

std::vector<CharClass> TCustomRVFormattedData::PieceCharClasses(int32_t drawItemNo) const
{
    if (!ValidDrawItem(drawItemNo))
        return {};
    const TRVDrawLineInfo& piece = FDrawItems[drawItemNo];
    const TCustomRVItemInfo& item = *ItemAt(piece.ItemNo);
    if (item.StyleNo < 0 || piece.TextStart < 1 || piece.TextLength <= 0)
        return {};
    const bool unicode = item.UnicodeText();
    const size_t unit = unicode ? 2 : 1;
    const std::string_view text = item.Text;
    const size_t from = size_t(piece.TextStart - 1) * unit;
    if (from + size_t(piece.TextLength) * unit > text.size())
        return {};
    return UnitClasses(text.substr(from, size_t(piece.TextLength) * unit), unicode,
                       CodePageOfStyle(EffectiveStyleNo(item)), GetDelimiters());
}

WordRange TCustomRVFormattedData::WordAt(int32_t drawItemNo, int32_t offset) const
{
    if (!ValidDrawItem(drawItemNo))
        return WordRange{};
    const TRVDrawLineInfo& piece = FDrawItems[drawItemNo];
    if (offset <= 1 || offset >= piece.TextLength + 1)
        return WordRange{};
    const std::vector<CharClass> classes = PieceCharClasses(drawItemNo);
    if (classes.size() != size_t(piece.TextLength))
        return WordRange{};
    auto delimiter = [&classes](int32_t unit) { return classes[size_t(unit)] != CharClass::Word; };
    // Offset k lies between units k - 2 and k - 1 of the piece.
    int32_t before = offset - 2;
    int32_t after = offset - 1;
    if (delimiter(before) || delimiter(after))
        return WordRange{};
    while (before > 0 && !delimiter(before - 1))
        --before;
    while (after + 1 < piece.TextLength && !delimiter(after + 1))
        ++after;
    return WordRange{true, before + 1, after + 2};
}

WordRange TCustomRVFormattedData::WordAroundUnit(int32_t drawItemNo, int32_t unit) const
{
    const std::vector<CharClass> classes = PieceCharClasses(drawItemNo);
    if (unit < 0 || size_t(unit) >= classes.size() || classes[size_t(unit)] != CharClass::Word)
        return WordRange{false, unit + 1, unit + 1};
    int32_t first = unit;
    int32_t last = unit;
    while (first > 0 && classes[size_t(first - 1)] == CharClass::Word)
        --first;
    while (size_t(last + 1) < classes.size() && classes[size_t(last + 1)] == CharClass::Word)
        ++last;
    return WordRange{true, first + 1, last + 2};
}

} // namespace vellum
