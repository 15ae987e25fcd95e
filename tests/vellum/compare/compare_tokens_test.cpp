// How text is cut into tokens: ideographs, kana and Hangul one by one, words of letters and
// digits in any script whole, everything else alone, surrogate pairs kept together.
#include "vellum/compare/compare_tokens.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace vellum::compare {
namespace {

std::string Joined(std::u16string_view text, Granularity granularity = Granularity::Standard)
{
    std::vector<TextToken> tokens;
    Tokenize(text, 0, tokens, granularity);
    std::string out;
    for (const TextToken& token : tokens) {
        if (!out.empty())
            out += '|';
        out += platform::ToUtf8(text.substr(token.start, token.length));
    }
    return out;
}

struct TokenCase {
    const char16_t* text;
    const char* tokens;
};

const TokenCase kCases[] = {
    {u"", ""},
    {u"台灣好", "台|灣|好"},
    {u"hello world", "hello| |world"},
    {u"don't stop-gap 3.14", "don|'|t| |stop|-|gap| |3|.|14"},
    {u"中文English混排123", "中|文|English|混|排|123"},
    {u"ひらがなカタカナ", "ひ|ら|が|な|カ|タ|カ|ナ"},
    {u"한국어 텍스트", "한|국|어| |텍|스|트"},
    {u"Привет, мир", "Привет|,| |мир"},
    {u"café naïve", "café| |naïve"},
    {u"e\u0301te", "e\u0301te"},                           // a combining accent stays in its word
    {u"a\U0001F600b", "a|\U0001F600|b"},                      // an emoji (surrogate pair) alone
    {u"\U00020000\U0002A6D6x", "\U00020000|\U0002A6D6|x"},    // extension B ideographs, one each
    {u"，。！？「」", "，|。|！|？|「|」"},
    {u"tab\there\n", "tab|\t|here|\n"},
    {u"Ｆｕｌｌ１２", "Ｆｕｌｌ１２"},                        // full-width letters and digits form a word
};

TEST(CompareTokens, Table)
{
    for (const TokenCase& c : kCases)
        EXPECT_EQ(Joined(c.text), c.tokens) << platform::ToUtf8(c.text);
}

TEST(CompareTokens, Granularities)
{
    const struct {
        Granularity granularity;
        const char16_t* text;
        const char* tokens;
    } cases[] = {
        {Granularity::Character, u"", ""},
        {Granularity::Character, u"ab 中😀", "a|b| |中|\U0001F600"},
        {Granularity::Word, u"我们今天去公园。", "我们|今天|去|公园|。"},
        {Granularity::Word, u"中文English混排 123", "中文|English|混|排| |123"}, // 混排 is no word of the dictionary
        {Granularity::Word, u"don't  stop", "don't| | |stop"},
        {Granularity::Word, u"，，", "，|，"},
        {Granularity::Paragraph, u"", ""},
        {Granularity::Paragraph, u"one two, 三", "one two, 三"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(c.text, c.granularity), c.tokens) << platform::ToUtf8(c.text);
}

// Tokens equal once folded share a number; a space that folds to nothing is left out.
TEST(CompareTokens, NumbersUnderOptions)
{
    CompareOptions options;
    options.ignoreSpace = true;
    options.ignoreWidth = true;
    TokenNumbers numbers(options);
    const std::u16string older = u"a，b c";
    const std::u16string newer = u"ａ,b\u3000 c";
    std::vector<TextToken> a;
    std::vector<TextToken> b;
    std::vector<uint32_t> aIds;
    std::vector<uint32_t> bIds;
    numbers.Add(older, 0, a, aIds);
    numbers.Add(newer, 0, b, bIds);
    EXPECT_EQ(aIds, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(bIds, (std::vector<uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[3].start, 5u); // "c", after the two spaces left out
}

TEST(CompareTokens, LoneSurrogatesStandAlone)
{
    const std::u16string text = {u'a', 0xD800, u'b', 0xDC00};
    std::vector<TextToken> tokens;
    Tokenize(text, 10, tokens);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1].start, 11u);
    EXPECT_EQ(tokens[1].length, 1u);
    EXPECT_EQ(tokens[3].start, 13u);
}

TEST(CompareTokens, Classes)
{
    EXPECT_EQ(TokenClassOf(U'好'), TokenClass::Ideograph);
    EXPECT_EQ(TokenClassOf(U'ア'), TokenClass::Ideograph);
    EXPECT_EQ(TokenClassOf(U'가'), TokenClass::Ideograph);
    EXPECT_EQ(TokenClassOf(U'ж'), TokenClass::Word);
    EXPECT_EQ(TokenClassOf(U'٣'), TokenClass::Word); // Arabic-Indic digit
    EXPECT_EQ(TokenClassOf(U'-'), TokenClass::Single);
    EXPECT_EQ(TokenClassOf(U'\''), TokenClass::Single);
    EXPECT_EQ(TokenClassOf(U'、'), TokenClass::Single);
}

} // namespace
} // namespace vellum::compare
