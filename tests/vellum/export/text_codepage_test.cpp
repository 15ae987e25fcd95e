// Code pages on the way out: 8-bit items in their style's code page, UTF-16 items in the
// document's default code page, and parts of double-byte text cut at any byte.
#include "tests/vellum/export/export_test_util.h"

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

struct AnsiItemCase {
    int32_t styleNo;
    platform::CodePage defCodePage;
    std::string bytes;
    std::u16string utf16; // what UTF-16 output holds; 8-bit output keeps BYTES
};

const AnsiItemCase kAnsiItems[] = {
    {kAnsi0, 0, "caf\xE9", u"caf\u00E9"},
    {kAnsi0, 1252, "caf\xE9", u"caf\u00E9"},
    {kGb2312, 0, "\xD6\xD0\xCE\xC4", u"中文"},
    {kGb2312, 1252, "\xD6\xD0\xCE\xC4", u"中文"},
    {kCyrillic, 0, "\xC0\xE1", u"\u0410\u0431"},
    {kCyrillic, 1252, "\xC0\xE1", u"\u0410\u0431"},
    // The default charset follows the style sheet's code page; 0 is the system's (936).
    {kDefaultCharset, 0, "\xD6\xD0", u"中"},
    {kDefaultCharset, 1252, "\xD6\xD0", u"\u00D6\u00D0"},
};

TEST(WriterCodePages, EightBitItemsBothWays)
{
    for (const AnsiItemCase& c : kAnsiItems) {
        ExportDoc doc;
        doc.Style().DefCodePage = c.defCodePage;
        doc.Bytes(c.bytes, c.styleNo);
        const std::string label = std::to_string(c.styleNo) + "/" + std::to_string(c.defCodePage);
        EXPECT_EQ(Hex(Write(doc.data(), false, true, false).bytes), Hex(c.bytes)) << label;
        EXPECT_EQ(Hex(Write(doc.data(), false, true, true).bytes), Hex(Utf16LE(c.utf16))) << label;
    }
}

struct Utf16ItemCase {
    platform::CodePage defCodePage;
    std::u16string text;
    std::string ansi;
};

const Utf16ItemCase kUtf16Items[] = {
    {0, u"中☺", "\xD6\xD0?"},
    {0, u"a?b", "a?b"},
    {1252, u"é☺", "\xE9?"},
    {1252, u"中", "?"},
    // A decomposed letter is composed where the code page holds the precomposed one.
    {1252, u"e\u0301", "\xE9"},
};

TEST(WriterCodePages, Utf16ItemsBothWays)
{
    for (const Utf16ItemCase& c : kUtf16Items) {
        ExportDoc doc;
        doc.Style().DefCodePage = c.defCodePage;
        doc.Text(c.text);
        EXPECT_EQ(Hex(Write(doc.data(), false, true, false).bytes), Hex(c.ansi)) << c.defCodePage;
        EXPECT_EQ(Hex(Write(doc.data(), false, true, true).bytes), Hex(Utf16LE(c.text))) << c.defCodePage;
    }
}

struct PartCase {
    int32_t from;
    int32_t to;
    std::string ansi;
    std::u16string utf16;
};

// "a中文b" in GB 2312: 61 D6D0 CEC4 62; offsets count bytes from 1.
const PartCase kGbkParts[] = {
    {2, 4, "\xD6\xD0", u"中"},
    {3, 5, "\xD6\xD0", u"中"},             // both ends inside a character move to its start
    {3, 7, "\xD6\xD0\xCE\xC4" "b", u"中文b"}, //
    {1, 3, "a", u"a"},                    // the end inside 中 moves before it
    {4, 4, "", u""},
    {5, 2, "", u""},                      // reversed offsets give nothing
    {0, 99, "a\xD6\xD0\xCE\xC4" "b", u"a中文b"}, // clamped to the text
};

TEST(WriterCodePages, GbkPartsNeverSplitACharacter)
{
    ExportDoc doc;
    doc.Bytes("a\xD6\xD0\xCE\xC4" "b", kGb2312);
    for (const PartCase& c : kGbkParts) {
        TextWriteOptions options;
        options.unicode = false;
        EXPECT_EQ(Hex(ItemPartText(doc.data(), 0, c.from, c.to, options)), Hex(c.ansi)) << c.from << ".." << c.to;
        options.unicode = true;
        EXPECT_EQ(Hex(ItemPartText(doc.data(), 0, c.from, c.to, options)), Hex(Utf16LE(c.utf16)))
            << c.from << ".." << c.to;
    }
}

TEST(WriterCodePages, LoneLeadByteIsACharacterOfItsOwn)
{
    ExportDoc doc;
    doc.Bytes("a\xD6", kGb2312);
    const std::u16string wide = BytesToUtf16(Write(doc.data(), false, true, true).bytes);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], u'a');
    TextWriteOptions options;
    EXPECT_EQ(ItemPartText(doc.data(), 0, 1, 2, options), Utf16LE(u"a"));
}

TEST(WriterCodePages, UnicodeItemPartsCountCodeUnits)
{
    ExportDoc doc;
    doc.Text(u"x\U0001F600y");
    TextWriteOptions options;
    EXPECT_EQ(ItemPartText(doc.data(), 0, 2, 4, options), Utf16LE(u"\U0001F600"));
    options.unicode = false;
    EXPECT_EQ(ItemPartText(doc.data(), 0, 1, 5, options), "x?y"); // the pair is one "?"
}

} // namespace
} // namespace vellum::testing
