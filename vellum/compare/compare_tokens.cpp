#include "vellum/compare/compare_tokens.h"

#include "platform/utf16.h"
#include "platform/word_break.h"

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

namespace {

void Push(std::vector<TextToken>& out, uint32_t base, size_t begin, size_t end)
{
    out.push_back({base + static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)});
}

void EachCharacter(std::u16string_view text, uint32_t base, size_t begin, size_t end, std::vector<TextToken>& out)
{
    for (size_t pos = begin; pos < end;) {
        const size_t units = platform::Utf16CharLength(text, pos);
        Push(out, base, pos, pos + units);
        pos += units;
    }
}

// The dictionary's words whole; what it cuts between them (spaces, punctuation) character by
// character, as the standard cut has it.
void TokenizeWords(std::u16string_view text, uint32_t base, std::vector<TextToken>& out)
{
    const std::vector<uint32_t> bounds = platform::WordBoundaries(text);
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        size_t units = 0;
        if (TokenClassOf(platform::CodePointAt(text, bounds[k], units)) == TokenClass::Single)
            EachCharacter(text, base, bounds[k], bounds[k + 1], out);
        else
            Push(out, base, bounds[k], bounds[k + 1]);
    }
}

void TokenizeStandard(std::u16string_view text, uint32_t base, std::vector<TextToken>& out)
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
        Push(out, base, pos, end);
        pos = end;
    }
}

} // namespace

void Tokenize(std::u16string_view text, uint32_t base, std::vector<TextToken>& out, Granularity granularity)
{
    switch (granularity) {
    case Granularity::Standard:
        TokenizeStandard(text, base, out);
        return;
    case Granularity::Character:
        EachCharacter(text, base, 0, text.size(), out);
        return;
    case Granularity::Word:
        TokenizeWords(text, base, out);
        return;
    case Granularity::Paragraph:
        if (!text.empty())
            Push(out, base, 0, text.size());
        return;
    }
}

void TokenNumbers::Add(std::u16string_view text, uint32_t base, std::vector<TextToken>& tokens, std::vector<uint32_t>& ids)
{
    m_cut.clear();
    Tokenize(text, base, m_cut, m_options.granularity);
    for (const TextToken& token : m_cut) {
        const std::u16string_view piece = text.substr(token.start - base, token.length);
        if (!m_options.FoldsText()) {
            tokens.push_back(token);
            ids.push_back(m_ids.emplace(piece, static_cast<uint32_t>(m_ids.size())).first->second);
            continue;
        }
        m_scratch.clear();
        AppendFolded(piece, m_options, m_scratch);
        if (m_scratch.empty())
            continue;
        tokens.push_back(token);
        ids.push_back(IdOf(piece));
    }
}

uint32_t TokenNumbers::IdOf(std::u16string_view token)
{
    if (!m_options.FoldsText())
        return m_ids.emplace(token, static_cast<uint32_t>(m_ids.size())).first->second;
    m_scratch.clear();
    AppendFolded(token, m_options, m_scratch);
    if (const auto found = m_ids.find(m_scratch); found != m_ids.end())
        return found->second;
    const auto id = static_cast<uint32_t>(m_ids.size());
    m_ids.emplace(m_scratch == token ? token : std::u16string_view(m_folded.emplace_back(m_scratch)), id);
    return id;
}

} // namespace vellum::compare
