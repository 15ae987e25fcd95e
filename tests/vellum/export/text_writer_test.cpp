// The writer's steps over small documents: ranges, line breaks, what each kind of item gives
// in both modes, signatures, and the conversions between 8-bit and UTF-16 text.
#include "tests/vellum/export/export_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace vellum::testing {
namespace {

std::string RepeatHex(const std::string& unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

struct EdgeCase {
    const char* name;
    std::function<void(ExportDoc&)> build; // selects, when the case is a selection
    bool selectionOnly;
    bool textOnly;
    std::string hex8;  // expected 8-bit output
    std::string hex16; // expected UTF-16 output
};

const EdgeCase kEdgeCases[] = {
    {"two paragraphs all selected",
     [](ExportDoc& d) { d.Text(u"ab").Text(u"cd").Format().Select({0, 1}, {1, 3}); }, true, true,
     "61620D0A6364", "610062000D000A0063006400"},
    {"part of one item", [](ExportDoc& d) { d.Text(u"abcdef").Format().Select({0, 2}, {0, 4}); }, true, true,
     "6263", "62006300"},
    {"selection made backwards", [](ExportDoc& d) { d.Text(u"abcdef").Format().Select({0, 4}, {0, 2}); }, true,
     true, "6263", "62006300"},
    {"line break inside a paragraph", [](ExportDoc& d) { d.Text(u"ab").NewLine(u"cd"); }, false, true,
     "61620D0A6364", "610062000D000A0063006400"},
    {"continued item gives no break", [](ExportDoc& d) { d.Text(u"ab").Text(u"cd", false); }, false, true,
     "61626364", "6100620063006400"},
    {"only a picture, text only",
     [](ExportDoc& d) { d.Text(u"ab").Picture().Text(u"cd", false).Format().Select({1, 0}, {1, 1}); }, true, true,
     "", ""},
    {"line between paragraphs, text only", [](ExportDoc& d) { d.Text(u"ab").Line().Text(u"cd"); }, false, true,
     "61620D0A0D0A6364", "610062000D000A000D000A0063006400"},
    {"line between paragraphs, full", [](ExportDoc& d) { d.Text(u"a").Line().Text(u"b"); }, false, false,
     "610D0A" + RepeatHex("2D", 80) + "0D0A62", "61000D000A00" + RepeatHex("2D00", 80) + "0D000A006200"},
    {"tab and label are text", [](ExportDoc& d) { d.Text(u"a").Tab().Label("12"); }, false, true, "61093132",
     "6100090031003200"},
    {"picture and control only in full mode", [](ExportDoc& d) { d.Text(u"a").Picture().Control(); }, false,
     true, "61", "6100"},
    {"picture half covered gives nothing",
     [](ExportDoc& d) { d.Text(u"a").Picture().Text(u"b", false).Format().Select({1, 1}, {2, 2}); }, true, false,
     "62", "6200"},
    {"8-bit GB 2312 item", [](ExportDoc& d) { d.Bytes("\xD6\xD0", kGb2312); }, false, true, "D6D0", "2D4E"},
    {"empty document", [](ExportDoc&) {}, false, true, "", ""},
    {"no selection", [](ExportDoc& d) { d.Text(u"ab").Format(); }, true, true, "", ""},
    {"unformatted document has no selection", [](ExportDoc& d) { d.Text(u"ab"); }, true, true, "", ""},
};

class WriterEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WriterEdge, BothModes)
{
    const EdgeCase& c = GetParam();
    ExportDoc doc;
    c.build(doc);
    const Written ansi = Write(doc.data(), c.selectionOnly, c.textOnly, false);
    const Written wide = Write(doc.data(), c.selectionOnly, c.textOnly, true);
    EXPECT_TRUE(ansi.ok && wide.ok);
    EXPECT_EQ(Hex(ansi.bytes), c.hex8);
    EXPECT_EQ(Hex(wide.bytes), c.hex16);
    if (c.textOnly) {
        // The UTF-8 write gives the UTF-16 write's text; full mode has no UTF-8 write.
        std::string utf8;
        EXPECT_TRUE(WriteUtf8Text(doc.data(), c.selectionOnly, false, utf8));
        EXPECT_EQ(utf8, Utf16TextToUtf8(wide.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterEdge, ::testing::ValuesIn(kEdgeCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(Writer, SignatureOnlyWhenAskedAndNeverOnTheClipboard)
{
    ExportDoc doc;
    doc.Text(u"ab").Format();
    EXPECT_EQ(Hex(Write(doc.data(), false, true, true, true).bytes), "FFFE61006200");
    EXPECT_EQ(Hex(Write(doc.data(), false, true, false, true).bytes), "6162"); // 8-bit has none
    doc.data().SelectAll();
    EXPECT_EQ(Hex(Write(doc.data(), true, true, true, true).bytes), "FFFE61006200");
    EXPECT_EQ(Hex(GetSelectionText(doc.data(), true)), "61006200");
    ExportDoc empty;
    EXPECT_EQ(Write(empty.data(), false, true, true, true).bytes, "");
}

TEST(Writer, LineWidthAndKinds)
{
    for (const auto& [kind, width, expected] : {std::tuple{uint8_t(0), 3, "---"}, {uint8_t(1), 2, "--"},
                                                {uint8_t(2), 3, "==="}, {uint8_t(4), 1, "="},
                                                {uint8_t(0), 0, "-"}, {uint8_t(3), -5, "="}}) {
        ExportDoc doc;
        doc.Line(kind);
        EXPECT_EQ(Write(doc.data(), false, false, false, false, width).bytes, expected) << int(kind) << " " << width;
    }
}

TEST(Writer, StreamWritesAtItsPosition)
{
    ExportDoc doc;
    doc.Text(u"ab");
    TRVMemoryStream stream(std::string("xyz"));
    stream.Seek(1);
    ASSERT_TRUE(WriteText(doc.data(), "", stream, 80, false, true, false, false));
    EXPECT_EQ(stream.Bytes(), "xab");
}

TEST(Writer, Utf8HelperDecodesTheUtf16Write)
{
    ExportDoc doc;
    doc.Text(u"中文").Bytes("\xD6\xD0", kGb2312).Text(u"\U0001F600");
    const std::string utf16 = Write(doc.data(), false, true, true).bytes;
    EXPECT_EQ(Utf16TextToUtf8(utf16), "中文\r\n中\r\n\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16TextToUtf8(Utf16LE(u"a\xD800")), "a\xEF\xBF\xBD"); // a lone surrogate
}

// The UTF-8 write converts a piece at a time: a surrogate pair or a CR LF split between two
// items is still one character or one line break where a piece ends. Each repetition is 12 bytes
// of UTF-16, so the pieces end at every position within the pattern.
TEST(Writer, Utf8WriteJoinsWhatPiecesSplit)
{
    struct Case {
        std::u16string first, second;
        bool lfOnly;
        std::string each;
    };
    const Case cases[] = {
        {u"ab\xD83D", u"\xDE00" u"cd", false, "ab\xF0\x9F\x98\x80" "cd"},
        {u"ab\xD83D", u"xycd", false, "ab\xEF\xBF\xBDxycd"}, // a lone high surrogate
        {u"abc\r", u"\nde", true, "abc\nde"},
        {u"abc\r", u"\nde", false, "abc\r\nde"},
        {u"abc\r", u"xde", true, "abc\rxde"},
    };
    for (const Case& c : cases) {
        ExportDoc doc;
        std::string expected;
        for (int i = 0; i < 20000; ++i) {
            doc.Text(c.first, i == 0).Text(c.second, false);
            expected += c.each;
        }
        std::string utf8;
        ASSERT_TRUE(WriteUtf8Text(doc.data(), false, c.lfOnly, utf8));
        EXPECT_EQ(utf8, expected) << c.each;
    }
}

// Long documents go through the writer's direct way: whole runs written into room made ahead,
// LF-only output looked at for CRs a stretch of runs at a time. What a run gives must not depend
// on where a stretch, the room or a UTF-16 piece ends, nor on whether its stretch held a CR.
TEST(Writer, LongDocumentsGiveEachRepetitionItsText)
{
    struct Case {
        const char* name;
        std::function<void(ExportDoc&, int)> add; // repetition I, starting a paragraph
        std::function<std::string(int, bool)> each; // what it gives, with CR LF or LF breaks
    };
    const Case cases[] = {
        {"8-bit CR and LF split between two runs",
         [](ExportDoc& d, int) { d.Bytes("\xD6\xD0\r", kGb2312).Bytes("\nab", kGb2312, false); },
         [](int, bool lf) { return std::string(lf ? "中\nab" : "中\r\nab"); }},
        {"UTF-16 and 8-bit runs in turn",
         [](ExportDoc& d, int) { d.Text(u"x\r").Bytes("\n\xD6\xD0", kGb2312, false).Text(u"y\xD83D\xDE00", false); },
         [](int, bool lf) { return std::string(lf ? "x\n中y\xF0\x9F\x98\x80" : "x\r\n中y\xF0\x9F\x98\x80"); }},
        {"8-bit CR before a line break stays",
         [](ExportDoc& d, int) { d.Bytes("ab\r", kGb2312); },
         [](int, bool) { return std::string("ab\r"); }},
        {"one CR LF in a long document",
         [](ExportDoc& d, int i) {
             d.Bytes("ab", kGb2312);
             if (i == 700)
                 d.Bytes("\r", kGb2312, false).Text(u"\n", false);
         },
         [](int i, bool lf) { return std::string(i != 700 ? "ab" : lf ? "ab\n" : "ab\r\n"); }},
        {"ASCII runs longer than a word before ideographs",
         [](ExportDoc& d, int i) { d.Bytes(std::string(size_t(i % 20), 'a') + "\xD6\xD0" + "bcdefghij\xD6", kGb2312); },
         [](int i, bool) { return std::string(size_t(i % 20), 'a') + "中bcdefghij\xEF\xBF\xBD"; }},
    };
    constexpr int kRepetitions = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportDoc doc;
        std::string crlf, lf;
        for (int i = 0; i < kRepetitions; ++i) {
            c.add(doc, i);
            crlf += (i > 0 ? "\r\n" : "") + c.each(i, false);
            lf += (i > 0 ? "\n" : "") + c.each(i, true);
        }
        std::string utf8;
        ASSERT_TRUE(WriteUtf8Text(doc.data(), false, false, utf8));
        EXPECT_TRUE(utf8 == crlf);
        ASSERT_TRUE(WriteUtf8Text(doc.data(), false, true, utf8));
        EXPECT_TRUE(utf8 == lf);
        const Written wide = Write(doc.data(), false, true, true);
        ASSERT_TRUE(wide.ok);
        EXPECT_TRUE(Utf16TextToUtf8(wide.bytes) == crlf);
    }
}

TEST(Writer, DropCrBeforeLf)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "a\nb\n"}, {"\r\r\n\n", "\r\n\n"}, {"a\rb\r", "a\rb\r"},
        {"\r\n\r\n", "\n\n"},     {"", ""},                 {"no breaks", "no breaks"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        DropCrBeforeLf(text);
        EXPECT_EQ(text, out);
    }
    std::string text = "\r\nab\r\n";
    DropCrBeforeLf(text, 2); // the first break is before FROM
    EXPECT_EQ(text, "\r\nab\n");
}

} // namespace
} // namespace vellum::testing
