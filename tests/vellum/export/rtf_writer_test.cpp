// The RTF writer over documents built in code: whole outputs against golden files, the property
// words field by field, text escaping and \uc tracking, list tables, pictures, links, and a
// checker of the RTF syntax over seeded random documents.
#include "tests/golden_file.h"
#include "tests/vellum/export/export_test_util.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/seq_item_info.h"
#include "vellum/export/rtf_context.h"
#include "vellum/export/rtf_picture.h"
#include "vellum/export/rtf_properties.h"
#include "vellum/export/rtf_text.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/vellum_error.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>

namespace vellum::testing {
namespace {

std::string Rtf(const TCustomRVData& data, bool selectionOnly, bool* ok = nullptr, RtfHooks hooks = {})
{
    TRVMemoryStream stream;
    RtfWriteOptions options;
    options.selectionOnly = selectionOnly;
    options.hooks = std::move(hooks);
    const bool written = WriteRtf(data, stream, options);
    if (ok)
        *ok = written;
    return stream.Bytes();
}

// Everything after the header's three line ends: the body and the closing brace.
std::string Body(const std::string& rtf)
{
    // The header ends with three CRLF pairs, so the body starts six bytes after the first such
    // run. When the run is missing, the whole text comes back unchanged, and a body search then
    // also scans the header.
    const size_t at = rtf.find("\r\n\r\n\r\n");
    return at == std::string::npos ? rtf : rtf.substr(at + 6);
}

RtfWriteContext Context()
{
    // 15 is the twips-per-pixel factor the property tests rely on. For example, LeftIndent 20
    // becomes \li300 and SpaceBefore 3 becomes \sb45.
    return RtfWriteContext(15.0, [] { return 7u; });
}

// ---- Whole documents against golden files.

struct GoldenCase {
    // The name is used both as the golden file's base name and as the test name, so it may hold
    // only letters, digits and underscores.
    const char* name;
    std::function<void(ExportDoc&)> build;
    bool selectionOnly;
};

// Only the two selection cases call Format and Select, because a selection is set on formatted
// items. Selection offsets start at 1 and sit before the character of that number. On "Normal
// text", {0,2}..{0,5} covers "orm", and {0,1}..{0,12} covers all 11 characters.
const GoldenCase kGoldenCases[] = {
    {"part_of_paragraph", [](ExportDoc& d) { d.Text(u"Normal text").Format().Select({0, 2}, {0, 5}); }, true},
    {"paragraph_to_its_end", [](ExportDoc& d) { d.Text(u"Normal text").Format().Select({0, 1}, {0, 12}); }, true},
    {"same_style_paragraphs", [](ExportDoc& d) { d.Text(u"ab").Text(u"cd"); }, false},
    {"braces_and_backslash", [](ExportDoc& d) { d.Text(u"{a}\\b"); }, false},
    {"unicode_chinese", [](ExportDoc& d) { d.Text(u"\u4e2d\u6587 \u20ac\u263a\U0001F600"); }, false},
    {"gbk_bytes", [](ExportDoc& d) { d.Bytes(Gbk(u"\u4e2d\u6587{}\\") + "\x81\x95\x81\xa0\x95\xa0", kGb2312); }, false},
    {"line_between_paragraphs", [](ExportDoc& d) { d.Text(u"ab").Line().Text(u"cd"); }, false},
    {"line_last", [](ExportDoc& d) { d.Text(u"ab").Line(); }, false},
    {"line_break_and_tab", [](ExportDoc& d) { d.Text(u"ab").NewLine(u"cd").Tab().Text(u"ef", false); }, false},
    {"bullet_list", [](ExportDoc& d) {
         int32_t list = 0;
         // The same byte that kEscapeCases writes as \bullet in code page 1252. The marker starts
         // each paragraph and the text continues it, while "after" opens a paragraph with no
         // marker.
         d.AddList(rvlstBullet, &list).FormatString = "\x95";
         d.Marker(list).Text(u"one", false).Marker(list).Text(u"two", false).Text(u"after");
     }, false},
    {"numbered_restart", [](ExportDoc& d) {
         int32_t list = 0;
         TRVListLevel& level = d.AddList(rvlstDecimal, &list);
         level.FormatString = "%0:s.";
         // The second level's format refers to both level numbers through %0 and %1.
         TRVListLevel& second = d.Style().ListStyles()[list].Levels.Add();
         second.ListType = rvlstDecimal;
         second.FormatString = "%0:s.%1:s)";
         d.Marker(list).Text(u"a", false);
         // A level-1 marker of the same list, built directly with 5 and true where Marker passes 1
         // and false.
         auto restart = std::make_unique<TRVMarkerItemInfo>(&d.data(), list, 1, 5, true);
         d.data().InsertItemAt(d.data().CountItems(), std::move(restart));
         d.Text(u"b", false);
     }, false},
    {"label_and_sequence", [](ExportDoc& d) {
         // The label caption holds braces, so the golden file shows how they are escaped inside a
         // label.
         d.Text(u"x").Label("L{1}");
         d.Add(std::make_unique<TRVSeqItemInfo>(&d.data(), "Figure", rvseqUpperRoman, kPlain, true, 4));
     }, false},
};

class RtfGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(RtfGolden, MatchesItsFile)
{
    ExportDoc doc;
    GetParam().build(doc);
    // Numbering here covers the cases that never call Format, so their markers still carry numbers
    // when written.
    NumberDocument(doc.data());
    bool ok = false;
    const std::string rtf = Rtf(doc.data(), GetParam().selectionOnly, &ok);
    EXPECT_TRUE(ok);
    // Compared against export/rtf/<name>.rtf.
    wenlocke::testing::ExpectGoldenFile(std::string("export/rtf/") + GetParam().name + ".rtf", rtf);
}

INSTANTIATE_TEST_SUITE_P(RtfDocuments, RtfGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWriter, HeaderOfPlainTextIsTheFixedOne)
{
    ExportDoc doc;
    doc.Text(u"Normal text").Format().Select({0, 2}, {0, 5});
    const std::string rtf = Rtf(doc.data(), true);
    // Expects code page 936 in the header and Arial as font 0. The later search shows the colour
    // table closing, the three line ends and a single paragraph whose text is just the selected
    // "orm" before the final brace.
    const std::string fixed = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\\deflang0\\deflangfe0{\\fonttbl{\\f0\\fnil Arial;}";
    EXPECT_EQ(rtf.substr(0, fixed.size()), fixed);
    EXPECT_NE(rtf.find("\\red192\\green192\\blue192;}\r\n\r\n\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain "
                       "\\f0\\fs20 orm}"),
              std::string::npos)
        << rtf;
}

TEST(RtfWriter, BlueTextAndAutomaticColour)
{
    ExportDoc doc;
    // Style kPlain writes no \cf word, while kAnsi0's colour is found at index 2 among the
    // context's fixed colours.
    doc.Style().TextStyles()[kAnsi0].Color = 0xFF0000;
    doc.Bytes("a", kPlain).Bytes("b", kAnsi0, false);
    const std::string body = Body(Rtf(doc.data(), false));
    EXPECT_NE(body.find("\\f0\\fs20 a"), std::string::npos) << body;
    EXPECT_NE(body.find("\\fs20\\cf2 b"), std::string::npos) << body;
}

// A run after one that restored \uc keeps a leading space or digit apart from that word.
TEST(RtfWriter, RunAfterUcRestoreKeepsItsSpaceAndDigits)
{
    ExportDoc doc;
    doc.Text(u"中").Text(u" x", false).Text(u"文", false).Text(u"12", false).Text(u"字", false).Text(u"y", false);
    const std::string body = Body(Rtf(doc.data(), false));
    EXPECT_NE(body.find("\\uc2\\u20013 \\'d6\\'d0\\uc1  x\\uc2\\u25991 \\'ce\\'c4\\uc1 12"
                        "\\uc2\\u23383 \\'d7\\'d6\\uc1y"),
              std::string::npos)
        << body;
}

TEST(RtfWriter, ThrowingItemGivesFalseAndKeepsThePrefix)
{
    // A kind of this test's own, whose writer fails.
    constexpr int32_t kThrowingKind = -70;
    // A kind used only here, whose RTF writer throws. WriteRtf must turn the throw into false
    // instead of letting it escape.
    ItemKindHooksFor(kThrowingKind).writeRtf = [](const TCustomRVItemInfo&, RtfItemTarget&) {
        throw EVellumError("broken");
    };
    ExportDoc doc;
    auto item = std::make_unique<TRVTabItemInfo>(&doc.data());
    item->StyleNo = kThrowingKind;
    doc.Text(u"before").Add(std::move(item));
    TRVMemoryStream stream;
    // The stream already holds four bytes. The output must be appended after them, and the text
    // written before the failing item must stay in the stream.
    stream.WriteOwned(std::string("kept"));
    EXPECT_FALSE(WriteRtf(doc.data(), stream, RtfWriteOptions()));
    const std::string bytes = stream.Bytes();
    EXPECT_EQ(bytes.substr(0, 10), "kept{\\rtf1");
    EXPECT_NE(bytes.find("before"), std::string::npos);
}

TEST(RtfWriter, DeeplyNestedNotesStopWithFalse)
{
    ExportDoc doc;
    TCustomRVData* inner = &doc.data();
    // Forty footnotes, each inside the previous note's document. The writer gives up on this depth
    // with false rather than recursing on.
    for (int i = 0; i < 40; ++i) {
        auto note = std::make_unique<TRVFootnoteItemInfo>(inner, kPlain, 1, false);
        // The pointer is taken before the note is moved into the items, because the next level is
        // reached through it afterwards.
        TRVFootnoteItemInfo* raw = note.get();
        inner->InsertItemAt(inner->CountItems(), std::move(note));
        inner = raw->NoteDocument.get();
    }
    bool ok = true;
    Rtf(doc.data(), false, &ok);
    EXPECT_FALSE(ok);
}

TEST(RtfWriter, NotesWriteTheirDocument)
{
    ExportDoc doc;
    doc.Text(u"a");
    auto note = std::make_unique<TRVEndnoteItemInfo>(&doc.data(), kPlain, 1, false);
    TCustomRVData& text = *note->NoteDocument;
    auto inner = std::make_unique<TRVTextItemInfo>(&text);
    inner->StyleNo = kAnsi0;
    // The note's text is a raw 8-bit item in kAnsi0, so its run carries that style's font word.
    text.InsertItemAt(0, "n", std::move(inner));
    doc.Add(std::move(note));
    NumberDocument(doc.data());
    const std::string rtf = Rtf(doc.data(), false);
    // An endnote adds the \fet2 and endnote separator groups to the header. In the body it is
    // written as \chftn followed by a \footnote\ftnalt group that holds the note's own paragraph,
    // opened with \pard.
    EXPECT_NE(rtf.find("\\fet2{\\*\\aftnsep\\pard\\plain\\chftnsep }{\\*\\aftnsepc\\pard\\plain\\chftnsepc}"),
              std::string::npos);
    EXPECT_NE(Body(rtf).find("a\\chftn{\\footnote\\ftnalt \r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain "
                             "\\f2\\fs20 n}"),
              std::string::npos)
        << Body(rtf);
}

TEST(RtfWriter, LineInsideCells)
{
    ExportDoc doc;
    doc.Line();
    RtfWriteContext context = Context();
    // As in CharacterWords, the context is filled from the style sheet and document before an
    // item's words are requested.
    context.Fill(doc.Style(), doc.data(), clWindow);
    // A line item is an empty \fs6 paragraph with a bottom border 15 twips wide in colour 1. At
    // level 1 it adds \intbl\itap1 both before and after the paragraph. At level 2 only \itap2
    // appears, matching the paragraph words for a cell two deep.
    const char* expected[] = {"\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf1\\par\\pard",
                              "\\pard\\intbl\\itap1\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf1\\par\\pard\\intbl\\itap1",
                              "\\pard\\itap2\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf1\\par\\pard\\itap2"};
    for (int32_t level = 0; level < 3; ++level) {
        std::string out;
        const std::string path;
        RtfItemTarget target{out, path, context, level, 0, doc.data()};
        WriteItemRtf(*doc.data().ItemAt(0), target);
        EXPECT_EQ(out, expected[level]) << level;
    }
}

TEST(RtfWriter, HooksAreRaisedWhereAssigned)
{
    ExportDoc doc;
    doc.Text(u"a").Tab().Control();
    doc.data().Settings().OnSaveItemToFile = [](const std::string&, const TCustomRVData&, int32_t itemNo,
                                                TRVSaveFormat format, bool, TRVRawByteString& out, bool& doDefault) {
        // Only the tab (item 1) is replaced, and only for RTF. Clearing doDefault makes the writer
        // use "{TAB}" instead of its own \tab.
        if (format == rvsfRTF && itemNo == 1) {
            out = "{TAB}";
            doDefault = false;
        }
    };
    doc.data().Settings().OnSaveComponentToFile = [](const std::string&, const RvHostedControl*, TRVSaveFormat format,
                                                     TRVRawByteString& out) { out = format == rvsfRTF ? "{CTRL}" : ""; };
    RtfHooks hooks;
    // Each call leaves a mark of its area, first index and style-sheet flag. The expectations
    // place area 5 with index -1 after a closing brace before the body, area 1 after paragraph 0's
    // words, and area 0 after style 0's character words.
    hooks.OnSaveRTFExtra = [](TRVRTFSaveArea area, const void*, int32_t index1, int32_t, bool inStyleSheet) {
        return "\\x" + std::to_string(int(area)) + "n" + std::to_string(index1) + (inStyleSheet ? "s" : "");
    };
    const std::string rtf = Rtf(doc.data(), false, nullptr, hooks);
    EXPECT_NE(rtf.find("}\r\n\\x5n-1\r\n"), std::string::npos) << rtf;
    const std::string body = Body(rtf);
    EXPECT_NE(body.find("\\itap0\\x1n0 \\plain \\f0\\fs20\\x0n0 a{TAB}{CTRL}"), std::string::npos) << body;
}

// ---- Text escaping and Unicode.

struct EscapeCase {
    const char* name;
    std::string bytes;
    uint32_t codePage;
    bool specials;
    const char* expected;
};

// With specials on, a single 0x95 or 0xA0 in 1252 becomes \bullet or \~. In 936, bytes that follow
// a lead byte stay \' escapes, because they belong to a double-byte character. Tab 0x09 is
// escaped, 0x7F stays raw and 0xE9 is escaped.
const EscapeCase kEscapeCases[] = {
    {"special characters", "{a}\\", 1252, true, "\\{a\\}\\\\"},
    {"controls and high bytes", "\t\x7f\xe9", 1252, true, "\\'09\x7f\\'e9"},
    {"single 0x95 and 0xA0 in 1252", "\x95\xa0", 1252, true, "\\bullet \\~"},
    {"without specials", "\x95\xa0", 1252, false, "\\'95\\'a0"},
    {"trail bytes 0x95 and 0xA0 in 936", "\x81\x95\x81\xa0", 936, true, "\\'81\\'95\\'81\\'a0"},
    {"lead byte 0x95 in 936", "\x95\x41", 936, true, "\\'95\\'41"},
    {"0xA0 alone in 936", "\xa0", 936, true, "\\~"},
};

TEST(RtfText, EightBitEscaping)
{
    for (const EscapeCase& c : kEscapeCases) {
        std::string out;
        AppendRtfEscaped(out, c.bytes, c.codePage, c.specials);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

struct UnicodeCase {
    const char* name;
    std::u16string text;
    uint32_t codePage;
    bool duplicate;
    const char* expected;
};

const UnicodeCase kUnicodeCases[] = {
    {"the Chinese example", u"\u4e2d\u6587", 936, true, "\\uc2\\u20013 \\'d6\\'d0\\u25991 \\'ce\\'c4\\uc1"},
    {"euro is one byte in 1252", u"\u20ac", 1252, true, "\\u8364 \\'80"},
    {"euro then Chinese", u"\u20ac\u4e2d", 936, true, "\\u8364 \\'80\\uc2\\u20013 \\'d6\\'d0\\uc1"},
    {"smiley falls back to ?", u"\u263a", 936, true, "\\u9786 ?"},
    {"surrogates one by one", u"\U0001F600", 936, true, "\\u55357 ?\\u56832 ?"},
    {"no duplicate: no fallback", u"\u4e2d", 936, false, "\\u20013 "},
    {"words", u"\u2013\u2014\u2018\u2019\u201c\u201d\u00a0\u00ad", 1252, true,
     "\\endash \\emdash \\lquote \\rquote \\ldblquote \\rdblquote \\~\\-"},
    {"spaces without words", u"\u2002\u2003\u2005", 1252, true, "\\u8194 ?\\u8195 ?\\u8197 ?"},
    {"ascii escaped", u"{x}", 1252, true, "\\{x\\}"},
};

TEST(RtfText, UnicodeRunsAndUcTracking)
{
    for (const UnicodeCase& c : kUnicodeCases) {
        std::string out;
        AppendRtfUnicode(out, c.text, c.codePage, c.duplicate, false);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(RtfText, RawUnicodeKeepsAscii)
{
    std::string out;
    // With the last argument true, ASCII braces and backslashes are written unescaped.
    AppendRtfUnicode(out, u"\\b{}", 1252, true, true);
    EXPECT_EQ(out, "\\b{}");
}

// ---- Property words.

struct ParaCase {
    const char* name;
    std::function<void(TParaInfo&)> set;
    int32_t nesting;
    const char* expected;
};

// Pixel values become twips at 15 each. Line spacing of 150 percent is 240 × 1.5 = \sl360 with
// \slmult1. "At least 20" is \sl300, while "exactly 20" is negative, \sl-300. Space-between writes
// no \sl. Nesting 1 adds \itap1\intbl, 2 adds only \itap2, and -1 (style sheet) adds no \itap.
const ParaCase kParaCases[] = {
    {"plain", [](TParaInfo&) {}, 0, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"left indent 20 px", [](TParaInfo& p) { p.LeftIndent = 20; }, 0, "\\fi0\\li300\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"percent 150",
     [](TParaInfo& p) {
         p.LineSpacingType = rvlsPercent;
         p.LineSpacing = 150;
     },
     0, "\\sl360\\slmult1\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"at least 20",
     [](TParaInfo& p) {
         p.LineSpacingType = rvlsLineHeightAtLeast;
         p.LineSpacing = 20;
     },
     0, "\\sl300\\slmult0\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"exactly 20",
     [](TParaInfo& p) {
         p.LineSpacingType = rvlsLineHeightExact;
         p.LineSpacing = 20;
     },
     0, "\\sl-300\\slmult0\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"space between",
     [](TParaInfo& p) {
         p.LineSpacingType = rvlsSpaceBetween;
         p.LineSpacing = 20;
     },
     0, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"keep, justify, spaces",
     [](TParaInfo& p) {
         p.Options.Include(rvpaoKeepLinesTogether);
         p.Options.Include(rvpaoKeepWithNext);
         p.Alignment = rvaJustify;
         p.RightIndent = 2;
         p.SpaceBefore = 3;
         p.SpaceAfter = 4;
     },
     0, "\\keep\\keepn\\fi0\\li0\\qj\\ri30\\sb45\\sa60\\itap0"},
    {"tab leaders",
     [](TParaInfo& p) {
         // Tabs at 10 to 60 px become \tx150 to \tx900. Right and centre alignment add \tqr and
         // \tqc, left adds nothing. Each leader maps to its own word, and the empty leader writes
         // none.
         const char16_t* leaders[] = {u"-", u"=", u"_", u"\u00b7", u".", u""};
         for (int i = 0; i < 6; ++i) {
             TRVTabInfo& tab = p.Tabs.Add();
             tab.SetPosition(10 * (i + 1));
             tab.Leader = leaders[i];
             tab.Align = i == 0 ? rvtaRight : i == 1 ? rvtaCenter : rvtaLeft;
         }
     },
     0,
     "\\fi0\\li0\\tqr\\tlhyph\\tx150\\tqc\\tleq\\tx300\\tlul\\tx450\\tlmdot\\tx600\\tldot\\tx750\\tx900"
     "\\ql\\ri0\\sb0\\sa0\\itap0"},
    {"thick border, swapped on right and bottom",
     [](TParaInfo& p) {
         // Red is colour 6. Offsets 1 to 4 become \brsp15 to \brsp60. Left and top use
         // \brdrthtnmg, while right and bottom swap to \brdrtnthmg. Width 1 is written as
         // \brdrw30.
         p.Border.Style = rvbThickInside;
         p.Border.Color = 0x0000FF;
         p.Border.Width = 1;
         p.Border.BorderOffsets.Left = 1;
         p.Border.BorderOffsets.Top = 2;
         p.Border.BorderOffsets.Right = 3;
         p.Border.BorderOffsets.Bottom = 4;
     },
     0,
     "\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\brdrbtw\\brdrl\\brsp15\\brdrthtnmg\\brdrcf6\\brdrw30"
     "\\brdrt\\brsp30\\brdrthtnmg\\brdrcf6\\brdrw30\\brdrr\\brsp45\\brdrtnthmg\\brdrcf6\\brdrw30"
     "\\brdrb\\brsp60\\brdrtnthmg\\brdrcf6\\brdrw30\\itap0"},
    {"in a top-level cell", [](TParaInfo&) {}, 1, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap1\\intbl"},
    {"two cells deep", [](TParaInfo&) {}, 2, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap2"},
    {"style sheet mode", [](TParaInfo&) {}, -1, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
};

TEST(RtfProperties, ParagraphWords)
{
    for (const ParaCase& c : kParaCases) {
        TParaInfo para;
        c.set(para);
        RtfWriteContext context = Context();
        EXPECT_EQ(RtfParagraphProperties(para, 0, nullptr, context, c.nesting), c.expected) << c.name;
    }
}

struct CharCase {
    const char* name;
    std::function<void(TFontInfo&)> set;
    const char* expected;
};

const CharCase kCharCases[] = {
    {"plain", [](TFontInfo&) {}, "\\f0\\fs20"},
    {"bold italic struck",
     [](TFontInfo& f) {
         f.Style.Include(fsBold);
         f.Style.Include(fsItalic);
         f.Style.Include(fsStrikeOut);
     },
     "\\f0\\b\\i\\strike\\fs20"},
    {"dotted underline in red",
     [](TFontInfo& f) {
         f.Style.Include(fsUnderline);
         f.UnderlineType = TRVUnderlineType(3);
         f.UnderlineColor = 0x0000FF;
     },
     "\\f0\\uld\\ulc6\\fs20"},
    {"raised by half", [](TFontInfo& f) { f.VShift = 50; }, "\\f0\\up10\\fs20"},
    {"lowered", [](TFontInfo& f) { f.VShift = -25; }, "\\f0\\dn5\\fs20"},
    {"scaled, spaced, caps",
     [](TFontInfo& f) {
         f.CharScale = 80;
         f.CharSpacing = 2;
         f.StyleEx.Include(rvfsAllCaps);
     },
     "\\f0\\charscalex80\\expndtw30\\caps\\fs20"},
    {"Chinese charset gives a language", [](TFontInfo& f) { f.Charset = 134; }, "\\f1\\lang2052\\fs20"},
    {"huge size is clamped", [](TFontInfo& f) { f.Size = 100000; }, "\\f0\\fs32767"},
    {"back colour, colour", [](TFontInfo& f) {
         f.BackColor = 0xFFFFFF;
         f.Color = 0x000000;
     }, "\\f0\\fs20\\chcbpat8\\cf1"},
};

TEST(RtfProperties, CharacterWords)
{
    for (const CharCase& c : kCharCases) {
        ExportDoc doc;
        // Each case appends its own style after the test styles, and styleNo picks that last one.
        TFontInfo& info = doc.Style().TextStyles().Add();
        info.FontName = u"Arial";
        info.Size = 10;
        c.set(info);
        RtfWriteContext context = Context();
        context.Fill(doc.Style(), doc.data(), clWindow);
        const int32_t styleNo = doc.Style().TextStyles().Count() - 1;
        EXPECT_EQ(RtfCharacterProperties(doc.Style(), styleNo, context, false), c.expected) << c.name;
    }
}

TEST(RtfContext, FontsAndColours)
{
    RtfWriteContext context = Context();
    // Font lookups ignore case but not charset, so Arial with charset 134 gets its own entry. New
    // names take the next index.
    EXPECT_EQ(context.FontIndex(u"Arial", 0), 0);
    EXPECT_EQ(context.FontIndex(u"ARIAL", 0), 0);
    EXPECT_EQ(context.FontIndex(u"Arial", 134), 1);
    EXPECT_EQ(context.FontIndex(u"\u5b8b\u4f53", 134), 2);
    // 17 colours are fixed. Adding red or clNone adds nothing, and a repeated colour is stored
    // once. An unknown colour looks up as 0, and twips saturate at INT32_MAX.
    EXPECT_EQ(context.Colors().size(), 17u);
    context.AddColor(0x0000FF); // red is fixed already
    context.AddColor(clNone);
    context.AddColor(0x123456);
    context.AddColor(0x123456);
    EXPECT_EQ(context.Colors().size(), 18u);
    EXPECT_EQ(context.ColorIndex(0x123456), 17);
    EXPECT_EQ(context.ColorIndex(0x0000FF), 6);
    EXPECT_EQ(context.ColorIndex(0x654321), 0);
    EXPECT_EQ(context.Twips(int64_t(1) << 40), INT32_MAX);
}

// ---- List table.

TEST(RtfLists, LevelsPlaceholdersAndOverrides)
{
    ExportDoc doc;
    int32_t one = 0;
    doc.AddList(rvlstBullet, &one).FormatString = "\x95";
    int32_t two = 0;
    doc.AddList(rvlstDecimal, &two).FormatString = "%0:s.";
    // Three list styles: bullet with one level, decimal with a lower-roman second level, and one
    // with no levels.
    doc.Style().ListStyles()[two].Levels.Add().FormatString = "(%0:s.%1:s)";
    doc.Style().ListStyles()[two].Levels[1].ListType = rvlstLowerRoman;
    doc.Style().ListStyles().Add(); // no levels
    doc.Marker(one).Text(u"x", false);
    const std::string rtf = Rtf(doc.data(), false);
    const auto count = [&rtf](const std::string& what) {
        size_t n = 0;
        for (size_t at = rtf.find(what); at != std::string::npos; at = rtf.find(what, at + 1))
            ++n;
        return n;
    };
    // Eleven \listlevel groups are written across the three list styles.
    EXPECT_EQ(count("{\\listlevel"), 1u + 9u + 1u);
    EXPECT_EQ(count("\\listsimple1"), 2u);
    // \leveltext starts with its length. "(%0:s.%1:s)" becomes ( \'00 . \'01 ), five characters,
    // so it starts with \'05. \levelnumbers holds the 1-based positions of the placeholders, 2 and
    // 4, written as \'02\'04.
    EXPECT_NE(rtf.find("{\\leveltext\\'01\\bullet ;}{\\levelnumbers;}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"), std::string::npos);
    EXPECT_NE(rtf.find("\\levelnfc2\\leveljc0"), std::string::npos);
    EXPECT_NE(rtf.find("{\\leveltext\\'05(\\'00.\\'01);}{\\levelnumbers\\'02\\'04;}"), std::string::npos);
    // One override is written per list style, three in all. The marker then ends with \tab} and
    // selects \ls1 at level 0.
    EXPECT_EQ(count("\\listoverridecount0\\ls"), 3u);
    EXPECT_NE(rtf.find("\\tab}\\ls1\\ilvl0 "), std::string::npos);
}

// ---- Pictures.

std::shared_ptr<const platform::Picture> MakePicture(platform::PictureFormat format, std::string bytes, int w, int h,
                                                     uint32_t argb = 0xFF000000u)
{
    // Every pixel gets the same ARGB value, and the encoded bytes are kept alongside the pixels.
    return std::make_shared<platform::Picture>(format, w, h, std::vector<uint32_t>(size_t(w * h), argb),
                                               std::move(bytes));
}

TEST(RtfPictures, KindsHeadersScaleAndBinary)
{
    RtfWriteContext context = Context();
    // The file header's first fourteen bytes are not written, so the data starts at 28000000 and
    // ends with "D" as 44. A target width of 4 for 2 pixels gives \picscalex200, and height 0 adds
    // no y scale. The goals are 2 × 15 and 1 × 15 twips.
    const std::string bmp = std::string("BM") + std::string(12, 'h') + std::string("\x28\0\0\0", 4) +
                            std::string(10, '\0') + std::string("\x18\0", 2) + "D";
    const auto bitmap = MakePicture(platform::PictureFormat::Bitmap, bmp, 2, 1);
    std::string out;
    AppendRtfPicture(out, *bitmap, {4, 0}, context, kDefaultRTFOptions);
    EXPECT_EQ(out.substr(0, 87),
              "{\\pict\\picscalex200\\dibitmap0\\wbmwidthbytes8\\picw2\\pich1\\picwgoal30\\pichgoal15 28000000");
    EXPECT_EQ(out.substr(out.size() - 3), "44}");

    // Half-transparent red over white.
    const auto jpeg = MakePicture(platform::PictureFormat::Jpeg, "\xff\xd8zz", 1, 1, 0x80FF0000u);
    // 'z' is 0x7A, so the JPEG bytes are written as hex FFD87A7A. The binary option writes \bin4
    // followed by the raw bytes.
    out.clear();
    AppendRtfPicture(out, *jpeg, {}, context, kDefaultRTFOptions);
    EXPECT_EQ(out, "{\\pict\\jpegblip\\picw1\\pich1 FFD87A7A}");
    out.clear();
    AppendRtfPicture(out, *jpeg, {}, context, kDefaultRTFOptions | (1u << rvrtfSavePicturesBinary));
    EXPECT_EQ(out, std::string("{\\pict\\jpegblip\\picw1\\pich1 {\\bin4 \xff\xd8zz}}"));
    out.clear();
    // Half-transparent red over white keeps red at FF and blends green and blue halfway to 7F.
    // They are stored as B G R 7F 7F FF, with the row padded to 4 bytes, hence \wbmwidthbytes4.
    AppendRtfPicture(out, *jpeg, {}, context, 0); // no JPEG option: a bitmap over white
    EXPECT_EQ(out, "{\\pict\\dibitmap0\\wbmwidthbytes4\\picw1\\pich1\\picwgoal15\\pichgoal15 "
                   "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
                   "7F7FFF00}");

    // The first 22 bytes are not written, only "W" (57). The logical size 2540 goes to \picw and
    // \pich. A target of 48×192 for 96×96 gives scales of 50 and 200.
    auto wmf = std::make_shared<platform::Picture>(platform::PictureFormat::Metafile, 96, 96,
                                                   std::vector<uint32_t>(),
                                                   std::string("\xd7\xcd\xc6\x9a", 4) + std::string(18, 'p') + "W");
    wmf->SetLogicalSize(2540, 2540);
    out.clear();
    AppendRtfPicture(out, *wmf, {48, 192}, context, kDefaultRTFOptions);
    EXPECT_EQ(out, "{\\pict\\picscalex50\\picscaley200\\wmetafile8\\picw2540\\pich2540 57}");

    const auto empty = MakePicture(platform::PictureFormat::Jpeg, "", 0, 0);
    out.clear();
    // An empty picture writes no scale words even when a size is asked for, and its data is empty.
    AppendRtfPicture(out, *empty, {10, 10}, context, kDefaultRTFOptions);
    EXPECT_EQ(out, "{\\pict\\jpegblip\\picw0\\pich0 }");
}

// ---- Links and bookmarks.

TEST(RtfLinks, TargetsHintsAndNoFieldWhenEmpty)
{
    ExportDoc doc;
    doc.Text(u"a").Add(std::make_unique<TRVTextItemInfo>(&doc.data()));
    doc.data().ItemAt(1)->StyleNo = kLink;
    doc.data().ItemAt(1)->Options |= rvioUnicodeText;
    doc.data().ItemAt(1)->Text = Utf16LE(u"go");
    // A link item with no target writes no HYPERLINK field.
    EXPECT_EQ(Rtf(doc.data(), false).find("HYPERLINK"), std::string::npos);

    RtfHooks hooks;
    hooks.OnURLNeeded = [](const TCustomRVData&, int32_t, std::string& target) { target = "#sec 1"; };
    doc.data().ItemAt(1)->SetHint("say \"hi\"");
    std::string body = Body(Rtf(doc.data(), false, nullptr, hooks));
    // A leading # becomes the \\l switch and is dropped from the target. The space becomes _ in
    // "sec_1", and double quotes in the hint become single quotes in \\o.
    EXPECT_NE(body.find("{\\field{\\*\\fldinst HYPERLINK \\\\l \\\\o \"say 'hi'\"\"sec_1\"}{\\fldrslt \\plain "),
              std::string::npos)
        << body;

    hooks.OnWriteHyperlink = [](const TCustomRVData&, int32_t, std::string& target, std::string& switches) {
        target = "c:\\x";
        // Switches before the NUL byte go before the target and those after it go after. Every
        // backslash in the target is doubled once for the field and again for RTF, and an empty
        // hint writes no \\o.
        switches = std::string("\\m", 2) + '\0' + "\\t";
    };
    doc.data().ItemAt(1)->SetHint("");
    body = Body(Rtf(doc.data(), false, nullptr, hooks));
    EXPECT_NE(body.find("HYPERLINK \\\\m\"c:\\\\\\\\x\" \\\\t}{\\fldrslt "), std::string::npos) << body;
    EXPECT_NE(body.find("go}}"), std::string::npos) << body;
}

TEST(RtfLinks, Bookmarks)
{
    ExportDoc doc;
    doc.Text(u"a").Text(u"b");
    doc.data().ItemAt(0)->SetAttachedCheckpoint(std::make_unique<TRVCPInfo>());
    doc.data().ItemAt(1)->SetAttachedCheckpoint(std::make_unique<TRVCPInfo>());
    doc.data().ItemAt(1)->AttachedCheckpoint()->Name = "day 2!";
    const std::string body = Body(Rtf(doc.data(), false));
    // A checkpoint with no name is named after its index, and "day 2!" has its space and ! turned
    // into _. Start and end are written next to each other.
    EXPECT_NE(body.find("{\\*\\bkmkstart VellumCheckpoint0}{\\*\\bkmkend VellumCheckpoint0}"), std::string::npos);
    EXPECT_NE(body.find("{\\*\\bkmkstart day_2_}{\\*\\bkmkend day_2_}"), std::string::npos);
}

// ---- Syntax checker over seeded random documents.

// Balanced groups; \' followed by two hex digits; after each \uN as many fallback units as the
// current \uc says (an escaped byte, a control word or symbol, or one plain character).
::testing::AssertionResult WellFormed(const std::string& rtf)
{
    int depth = 0;
    int uc = 1;
    for (size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            if (depth < 0)
                return ::testing::AssertionFailure() << "unbalanced } at " << i;
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        if (i + 1 >= rtf.size())
            return ::testing::AssertionFailure() << "lone backslash at the end";
        if (rtf[i + 1] == '\'') {
            if (i + 3 >= rtf.size() || !std::isxdigit(uint8_t(rtf[i + 2])) || !std::isxdigit(uint8_t(rtf[i + 3])))
                return ::testing::AssertionFailure() << "bad \\' at " << i;
            i += 4;
            continue;
        }
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(uint8_t(rtf[end])))
            ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        size_t numberEnd = end;
        if (numberEnd < rtf.size() && rtf[numberEnd] == '-')
            ++numberEnd;
        while (numberEnd < rtf.size() && std::isdigit(uint8_t(rtf[numberEnd])))
            ++numberEnd;
        const std::string number = rtf.substr(end, numberEnd - end);
        // A control symbol such as \~ or \* is two characters long. A control word also consumes
        // one space that follows it.
        i = word.empty() ? i + 2 : numberEnd + (numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? 1 : 0);
        if (word == "uc")
            uc = std::stoi(number);
        if (word == "bin")
            i += size_t(std::stoll(number));
        if (word != "u")
            continue;
        // Each fallback unit is a four-character \' escape, a control word or symbol, or one plain
        // character. A brace or the end of the text stops it short.
        for (int k = 0; k < uc; ++k) {
            if (i >= rtf.size() || rtf[i] == '{' || rtf[i] == '}')
                return ::testing::AssertionFailure() << "missing fallback after \\u at " << i;
            if (rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == '\'')
                i += 4;
            else if (rtf[i] == '\\') {
                size_t w = i + 1;
                while (w < rtf.size() && std::isalpha(uint8_t(rtf[w])))
                    ++w;
                i = w == i + 1 ? i + 2 : w + (w < rtf.size() && rtf[w] == ' ' ? 1 : 0);
            } else
                ++i;
        }
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << "groups left open: " << depth;
    return ::testing::AssertionSuccess();
}

void AddRandomItem(ExportDoc& doc, std::mt19937& random, int32_t list)
{
    // The two surrogate halves are drawn independently, so they show up alone, reversed or as a
    // pair.
    const char16_t pool[] = {u'a', u'{', u'}', u'\\', u'\u4e2d', u'\u20ac', u'\u263a', 0xD83D, 0xDE00, u'\u2002',
                             u'\u00a0', u'\u2014', u'\t', u'x'};
    const bool newPara = random() % 3 == 0;
    // A paragraph starts about one item in three. Eight item kinds are drawn, and the default
    // branch takes the seventh.
    switch (random() % 8) {
    case 0: {
        std::u16string text;
        for (int n = int(random() % 6) + 1; n > 0; --n)
            text += pool[random() % std::size(pool)];
        doc.Text(text, newPara);
        return;
    }
    case 1: doc.Bytes(Gbk(u"\u4e2d") + "\x81\x95{\\}\xa0" + "\x95", kGb2312, newPara); return;
    case 2: doc.Bytes("\x95\xa0\xe9", kAnsi0, newPara); return;
    case 3: doc.Tab(); return;
    case 4: doc.Line(); return;
    case 5: doc.Marker(list).Text(u"item", false); return;
    case 6: doc.Label("{lbl}\\"); return;
    default: doc.NewLine(u"\u6587"); return;
    }
}

TEST(RtfChecker, RandomDocumentsAreWellFormed)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        ExportDoc doc;
        int32_t list = 0;
        // Odd seeds use a Unicode bullet list and even seeds a decimal one.
        doc.AddList(seed % 2 ? rvlstUnicodeBullet : rvlstDecimal, &list).FormatStringW = u"\u25cf";
        doc.Style().ListStyles()[list].Levels[0].FormatString = "%0:s.";
        // Seeds divisible by 3 write with no options. Otherwise defaults are used, plus the style
        // sheet for 5, 10, 20, 25, 35, 40, 50 and 55.
        doc.data().Settings().RTFOptions =
            seed % 3 == 0 ? 0 : kDefaultRTFOptions | (seed % 5 == 0 ? 1u << rvrtfSaveStyleSheet : 0);
        doc.Text(u"start");
        for (int n = 0; n < 40; ++n)
            AddRandomItem(doc, random, list);
        NumberDocument(doc.data());
        bool ok = false;
        const std::string rtf = Rtf(doc.data(), false, &ok);
        EXPECT_TRUE(ok) << "seed " << seed;
        EXPECT_TRUE(WellFormed(rtf)) << "seed " << seed << "\n" << rtf;
    }
}

TEST(RtfChecker, CatchesBrokenRtf)
{
    EXPECT_FALSE(WellFormed("{\\rtf1 {a}"));
    EXPECT_FALSE(WellFormed("{\\'4g}"));
    EXPECT_FALSE(WellFormed("{\\uc2\\u20013 \\'d6}"));
    EXPECT_TRUE(WellFormed("{\\uc2\\u20013 \\'d6\\'d0\\uc1\\u9786 ?}"));
}

} // namespace
} // namespace vellum::testing
