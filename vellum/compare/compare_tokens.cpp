#include "vellum/compare/compare_tokens.h"

#include "platform/utf16.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace vellum::compare {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Ideographs, kana and Hangul, each compared character by character.
constexpr Range kIdeographRanges[] = {
    {0x1100, 0x11FF},   // Hangul jamo
    {0x2E80, 0x2FDF},   // CJK radicals, Kangxi radicals
    {0x3005, 0x3007},   // iteration mark, closing mark, ideographic zero
    {0x3021, 0x3029},   // Hangzhou numerals
    {0x3038, 0x303B},
    {0x3040, 0x30FF},   // hiragana, katakana
    {0x3130, 0x318F},   // Hangul compatibility jamo
    {0x31F0, 0x31FF},   // katakana phonetic extensions
    {0x3400, 0x4DBF},   // extension A
    {0x4E00, 0x9FFF},   // unified ideographs
    {0xA960, 0xA97F},   // Hangul jamo extended A
    {0xAC00, 0xD7FF},   // Hangul syllables, jamo extended B
    {0xF900, 0xFAFF},   // compatibility ideographs
    {0xFF66, 0xFF9F},   // halfwidth katakana
    {0x1B000, 0x1B16F}, // kana supplement and extensions
    {0x20000, 0x3FFFF}, // supplementary ideographic planes
};

// Combining marks glibc may not class as letters; a mark belongs to the word it follows.
constexpr Range kMarkRanges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c)
{
    for (const Range& r : ranges) {
        if (c < r.first)
            return false;
        if (c <= r.last)
            return true;
    }
    return false;
}

// Letters and digits of every script, as the C library's UTF-8 locale classes them; the
// process locale is left alone.
locale_t Utf8Locale()
{
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

bool IsWordChar(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    if (InRanges(kMarkRanges, c))
        return true;
    return iswalnum_l(static_cast<wint_t>(c), Utf8Locale()) != 0;
}

} // namespace

TokenClass TokenClassOf(char32_t codePoint)
{
    if (InRanges(kIdeographRanges, codePoint))
        return TokenClass::Ideograph;
    if (IsWordChar(codePoint))
        return TokenClass::Word;
    return TokenClass::Single;
}

void Tokenize(std::u16string_view text, uint32_t base, std::vector<TextToken>& out)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t units = 0;
        const TokenClass cls = TokenClassOf(platform::CodePointAt(text, pos, units));
        size_t end = pos + units;
        if (cls == TokenClass::Word) {
            while (end < text.size()) {
                size_t next = 0;
                if (TokenClassOf(platform::CodePointAt(text, end, next)) != TokenClass::Word)
                    break;
                end += next;
            }
        }
        out.push_back({base + static_cast<uint32_t>(pos), static_cast<uint32_t>(end - pos)});
        pos = end;
    }
}

} // namespace vellum::compare
