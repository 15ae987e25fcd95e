// Folding by table and finding by first and last unit, each against the plain way of doing the
// same: upper-casing every stretch of units that may have case through the platform, and
// trying every position in turn.
#include "platform/char_case.h"
#include "platform/testing/seeded_random.h"
#include "vellum/search/text_fold.h"
#include "vellum/search/unit_finder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {
namespace {

// Full-width ASCII forms to ASCII, ASCII letters upper, CJK and Hangul left alone, everything
// else upper-cased by the platform a stretch at a time (a surrogate pair inside one folds as one
// character).
std::u16string PlainFold(std::u16string text)
{
    const auto caseless = [](char16_t c) { return (c >= 0x2E80 && c < 0xA640) || (c >= 0xAC00 && c < 0xD800); };
    const auto fullWidth = [](char16_t c) { return c >= 0xFF01 && c <= 0xFF5E; };
    for (size_t i = 0; i < text.size();) {
        char16_t& c = text[i];
        if (fullWidth(c))
            c = char16_t(c - 0xFEE0);
        if (c < 0x80 || caseless(c)) {
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] >= 0x80 && !caseless(text[end]) && !fullWidth(text[end]))
            ++end;
        const std::u16string upper = platform::UpperCaseUtf16(std::u16string_view(text).substr(i, end - i));
        std::copy(upper.begin(), upper.end(), text.begin() + std::ptrdiff_t(i));
        i = end;
    }
    return text;
}

TEST(TextFold, EveryUnitAsThePlatformFoldsIt)
{
    std::u16string all;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(char16_t(c));
    std::u16string folded = all;
    FoldUnits(folded);
    EXPECT_EQ(folded, PlainFold(all));
}

TEST(TextFold, SurrogatePairsFoldAsOneCharacter)
{
    const struct {
        std::u16string text;
    } cases[] = {
        {u"\U00010428\U00010400"},     // Deseret small and capital long I
        {u"a\U0001E922b"},             // Adlam small letter
        {u"\xD801"},                   // a lone high surrogate
        {u"\xDC28x"},                  // a lone low surrogate
        {u"\xD801\xD801\xDC28"},       // a high surrogate before a pair
        {u"\U00010428\xFF41\u00E9"},   // pair, full-width a, e acute
    };
    for (const auto& c : cases) {
        std::u16string folded = c.text;
        FoldUnits(folded);
        EXPECT_EQ(folded, PlainFold(c.text));
    }
}

// Every match, leftmost first and without overlap, trying each position in turn.
std::vector<size_t> PlainMatches(std::u16string_view text, std::u16string_view query)
{
    std::vector<size_t> found;
    for (size_t pos = 0; !query.empty() && pos + query.size() <= text.size();) {
        if (text.substr(pos, query.size()) == query) {
            found.push_back(pos);
            pos += query.size();
        } else {
            ++pos;
        }
    }
    return found;
}

std::vector<size_t> FinderMatches(std::u16string_view text, std::u16string_view query)
{
    std::vector<size_t> found;
    UnitFinder(query).ForEach(text, [&](size_t pos) {
        found.push_back(pos);
        return true;
    });
    return found;
}

TEST(UnitFinder, FixedCases)
{
    const struct {
        std::u16string text;
        std::u16string query;
    } cases[] = {
        {u"aaaaaaaaaaaaaaaaaaaa", u"aa"},       // overlapping candidates
        {u"abcabcabcabcabcabcabc", u"abca"},
        {u"xxxxxxxxxxxxxxxxxxxxxxxab", u"ab"}, // at the very end, past the last block of eight
        {u"ab", u"abc"},                        // longer than the text
        {u"", u"a"},
        {u"\u4E2D\u6587\u4E2D\u6587", u"\u4E2D"},
        {u"a\uFFFF\uFFFF" u"b\uFFFF", u"\uFFFF"}, // the highest unit
        {u"abcdefgh" u"ijklmnop" u"q", u"hijklmnopq"},
        {u"axxxxxxxxxxxxxxbaxb", u"axb"},      // first and last agree but the middle does not
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinderMatches(c.text, c.query), PlainMatches(c.text, c.query));
}

TEST(UnitFinder, SeededTexts)
{
    platform::SeededRandom random(52);
    for (int round = 0; round < 2000; ++round) {
        // Few distinct units, so that matches and near matches are common.
        std::u16string text(size_t(random.Between(0, 70)), u'a');
        for (char16_t& c : text)
            c = char16_t(u'a' + random.Between(0, 2));
        std::u16string query(size_t(random.Between(1, 5)), u'a');
        for (char16_t& c : query)
            c = char16_t(u'a' + random.Between(0, 2));
        EXPECT_EQ(FinderMatches(text, query), PlainMatches(text, query)) << round;
    }
}

TEST(UnitFinder, BytePairsAsEveryPositionTriedInTurn)
{
    platform::SeededRandom random(936);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(size_t(random.Between(0, 60)), 'a');
        for (char& c : bytes)
            c = char(0xC6 + random.Between(0, 2));
        const char first = char(0xC6 + random.Between(0, 2));
        const char second = char(0xC6 + random.Between(0, 2));
        const size_t from = size_t(random.Between(0, 8));
        size_t plain = std::string::npos;
        for (size_t pos = from; pos + 1 < bytes.size() && plain == std::string::npos; ++pos)
            if (bytes[pos] == first && bytes[pos + 1] == second)
                plain = pos;
        EXPECT_EQ(FindBytePair(bytes, from, first, second), plain) << round;
    }
}

TEST(UnitFinder, StopsWhenTold)
{
    size_t calls = 0;
    UnitFinder(u"a").ForEach(u"aaaaaaaaaaaaaaaaaaaa", [&](size_t) { return ++calls < 3; });
    EXPECT_EQ(calls, 3u);
}

} // namespace
} // namespace vellum
