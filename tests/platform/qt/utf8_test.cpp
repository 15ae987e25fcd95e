#include "platform/utf8.h"

#include "tests/platform/printable_bytes.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using platform::testing::Hex;

std::string LittleEndianBytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

TEST(Utf8, EncodesEveryKindOfCodeUnit)
{
    struct Case {
        std::u16string text;
        std::string utf8;
        bool lossy;
    };
    const Case cases[] = {
        {u"", "", false},
        {u"abc", "abc", false},
        {u"abcdefghi", "abcdefghi", false},        // past the four-unit steps, one left over
        {u"abc\u00E9defg", "abc\xC3\xA9" "defg", false}, // a two-byte character inside a step
        {u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87", false},
        {u"\U0001F600", "\xF0\x9F\x98\x80", false},
        {u"abc\U0001F600", "abc\xF0\x9F\x98\x80", false}, // a pair across a step's edge
        {u"\xD800", "\xEF\xBF\xBD", true},           // a lone high surrogate at the end
        {u"\xDC00" "abcd", "\xEF\xBF\xBD" "abcd", true}, // a lone low surrogate
        {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", true},
        {u"\x7F\x80\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", false},
    };
    for (const Case& c : cases) {
        bool lossy = false;
        EXPECT_EQ(Hex(platform::Utf16ToUtf8(c.text, &lossy)), Hex(c.utf8)) << Hex(LittleEndianBytes(c.text));
        EXPECT_EQ(lossy, c.lossy) << Hex(c.utf8);
        EXPECT_EQ(Hex(platform::Utf16LEBytesToUtf8(LittleEndianBytes(c.text))), Hex(c.utf8));
    }
}

// TEXT with each lone surrogate replaced by U+FFFD, as our encoder writes it (Qt writes "?").
std::u16string WithoutLoneSurrogates(std::u16string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            text[i] = 0xFFFD;
    }
    return text;
}

// Random mixes of ASCII runs, Chinese, pairs and lone surrogates at every alignment, against
// Qt's encoder: the two must agree byte for byte.
TEST(Utf8, AgreesWithQtOnRandomText)
{
    std::mt19937 random(20261210);
    const char16_t samples[] = {u'a', u' ', u'\r', u'\u00E9', u'\u4E2D', u'\u3002', 0xD83D, 0xDE00, 0xDC01, u'\uFFFD'};
    for (int round = 0; round < 500; ++round) {
        std::u16string text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            text.push_back(random() % 3 ? u'x' : samples[random() % std::size(samples)]);
        const std::u16string valid = WithoutLoneSurrogates(text);
        const QByteArray expected = QString::fromUtf16(valid.data(), qsizetype(valid.size())).toUtf8();
        ASSERT_EQ(Hex(platform::Utf16ToUtf8(text)), Hex(expected.toStdString())) << Hex(LittleEndianBytes(text));
        // An odd trailing byte is not a code unit.
        ASSERT_EQ(platform::Utf16LEBytesToUtf8(LittleEndianBytes(text) + "z"), expected.toStdString());
    }
}

} // namespace
