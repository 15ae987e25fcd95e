// The matcher on documents built in code: folding, items and lines, 8-bit and UTF-16 text, tabs
// and labels, table cells and notes, each case's matches written out as item positions.
#include "tests/vellum/export/export_test_util.h"
#include "tests/core/table_test_util.h"
#include "vellum/document/note_item_info.h"
#include "platform/utf8.h"
#include "vellum/search/text_matcher.h"

#include <gtest/gtest.h>

#include <functional>

namespace vellum::testing {
namespace {

// "PATH START_ITEM:START_OFFSET-END_ITEM:END_OFFSET TEXT", the path as ITEM/DOC/ steps.
std::string Show(const TextMatch& match)
{
    std::string out;
    // Each nested step prints the item that holds the nested document and that document's index,
    // so a match in the fourth cell of a table at item 1 starts with 1/3/.
    for (const NestedStep& step : match.path)
        out += std::to_string(step.itemNo) + "/" + std::to_string(step.docIndex) + "/";
    // Start offsets count from 1 and the end is one past the last unit, so "Hello" at the head of
    // item 0 shows as 0:1-0:6.
    out += std::to_string(match.startItem) + ":" + std::to_string(match.startOffset) + "-" +
           std::to_string(match.endItem) + ":" + std::to_string(match.endOffset) + " " +
           platform::Utf16ToUtf8(match.text);
    return out;
}

// Returns FindAll's matches as Show writes them, and checks along the way that Count gives the
// same number, and that CountWithFirst does too on a matcher built with the second option false.
std::vector<std::string> Find(const TCustomRVData& data, std::u16string_view query, bool matchCase)
{
    const SearchableText text(data, MatchOptions{matchCase});
    const std::vector<TextMatch> matches = text.FindAll(query);
    std::vector<std::string> shown;
    for (const TextMatch& match : matches)
        shown.push_back(Show(match));
    EXPECT_EQ(text.Count(query), shown.size());
    // Without item positions (as the history search reads) the count and first match agree.
    const SearchableText countOnly(data, MatchOptions{matchCase, false});
    // first is only compared when FindAll found something; an empty result checks the counts
    // alone.
    TextMatch first;
    EXPECT_EQ(countOnly.CountWithFirst(query, first), shown.size());
    if (!matches.empty()) {
        EXPECT_EQ(first.text, matches[0].text);
        EXPECT_EQ(first.before, matches[0].before);
        EXPECT_EQ(first.after, matches[0].after);
    }
    return shown;
}

// build fills a fresh ExportDoc; expected lists the matches in the order FindAll returns them.
struct MatchCase {
    const char* name;
    std::function<void(ExportDoc&)> build;
    std::u16string query;
    bool matchCase;
    std::vector<std::string> expected;
};

// Text with false joins the previous item's paragraph, and otherwise starts a new one: in "across
// items" the match runs from the second o of foo (0:3) to one past the r of bar (1:4). Offsets in
// 8-bit items count bytes, so 文 after a, 中 and b sits at 0:5-0:7. Matches never overlap, so aa is
// found twice in aaaaa. A tab item reads as \t, a picture adds nothing between its neighbours, and
// a match that ends inside a label's text shows its end as 1:1.
const MatchCase kCases[] = {
    {"ascii case folded", [](ExportDoc& d) { d.Text(u"Hello hello HELLO"); }, u"hello", false,
     {"0:1-0:6 Hello", "0:7-0:12 hello", "0:13-0:18 HELLO"}},
    {"match case", [](ExportDoc& d) { d.Text(u"Hello hello HELLO"); }, u"hello", true, {"0:7-0:12 hello"}},
    {"full width as ascii", [](ExportDoc& d) { d.Text(u"ＡＢＣ１２３！ abc123!"); }, u"abc123!", false,
     {"0:1-0:8 ＡＢＣ１２３！", "0:9-0:16 abc123!"}},
    {"full width query", [](ExportDoc& d) { d.Text(u"abc ＡＢＣ"); }, u"ａｂｃ", false,
     {"0:1-0:4 abc", "0:5-0:8 ＡＢＣ"}},
    {"match case keeps width", [](ExportDoc& d) { d.Text(u"ＡＢＣ ABC"); }, u"ABC", true, {"0:5-0:8 ABC"}},
    {"cyrillic case", [](ExportDoc& d) { d.Text(u"Привет ПРИВЕТ"); }, u"привет", false,
     {"0:1-0:7 Привет", "0:8-0:14 ПРИВЕТ"}},
    {"sharp s stays itself", [](ExportDoc& d) { d.Text(u"STRASSE straße"); }, u"STRASSE", false,
     {"0:1-0:8 STRASSE"}},
    {"across items", [](ExportDoc& d) { d.Text(u"foo").Text(u"bar", false); }, u"obar", false,
     {"0:3-1:4 obar"}},
    {"utf16 into gbk bytes", [](ExportDoc& d) { d.Text(u"中").Bytes("\xD6\xD0\xCE\xC4", kGb2312, false); },
     u"中中文", false, {"0:1-1:5 中中文"}},
    {"gbk offsets are bytes", [](ExportDoc& d) { d.Bytes("a\xD6\xD0" "b\xCE\xC4", kGb2312); }, u"文", false,
     {"0:5-0:7 文"}},
    {"cyrillic code page folded", [](ExportDoc& d) { d.Bytes("\xC0\xE1\xE0\xC1", kCyrillic); }, u"аб", false,
     {"0:1-0:3 Аб", "0:3-0:5 аБ"}},
    {"never across paragraphs", [](ExportDoc& d) { d.Text(u"abc").Text(u"def"); }, u"cd", false, {}},
    {"never across a line start", [](ExportDoc& d) { d.Text(u"abc").NewLine(u"def"); }, u"cd", false, {}},
    {"each paragraph", [](ExportDoc& d) { d.Text(u"abc").Text(u"xbc"); }, u"bc", false,
     {"0:2-0:4 bc", "1:2-1:4 bc"}},
    {"overlapping counted leftmost", [](ExportDoc& d) { d.Text(u"aaaaa"); }, u"aa", false,
     {"0:1-0:3 aa", "0:3-0:5 aa"}},
    {"empty query", [](ExportDoc& d) { d.Text(u"abc"); }, u"", false, {}},
    {"longer than the text", [](ExportDoc& d) { d.Text(u"abc"); }, u"abcd", false, {}},
    {"line break in the query", [](ExportDoc& d) { d.Text(u"ab").Text(u"cd"); }, u"b\nc", false, {}},
    {"tab between texts", [](ExportDoc& d) { d.Text(u"a").Tab().Text(u"b", false); }, u"a\tb", false,
     {"0:1-2:2 a\tb"}},
    {"label taken whole", [](ExportDoc& d) { d.Text(u"see ").Label("xyz"); }, u"see x", false,
     {"0:1-1:1 see x"}},
    {"picture shows no text", [](ExportDoc& d) { d.Text(u"ab").Picture().Text(u"cd", false); }, u"bc", false,
     {"0:2-2:2 bc"}},
};

TEST(TextMatcher, Cases)
{
    for (const MatchCase& c : kCases) {
        ExportDoc doc;
        c.build(doc);
        // One test runs every case, so c.name tells which case failed.
        EXPECT_EQ(Find(doc.data(), c.query, c.matchCase), c.expected) << c.name;
    }
}

TEST(TextMatcher, ContextAroundTheMatch)
{
    ExportDoc doc;
    doc.Text(u"short one").Text(u"0123456789012345678901234567890 needle tail").Text(u"next");
    // MatchOptions{} folds case here, since NEEDLE finds needle.
    const SearchableText text(doc.data(), MatchOptions{});
    const std::vector<TextMatch> matches = text.FindAll(u"NEEDLE");
    ASSERT_EQ(matches.size(), 1u);
    // before keeps the last 24 of the 32 units that precede the match in its paragraph and takes
    // nothing from the paragraph above; after stops at the end of the paragraph.
    EXPECT_EQ(matches[0].before, u"89012345678901234567890 ");
    EXPECT_EQ(matches[0].after, u" tail");
    // A match at the end of its paragraph has an empty after, with nothing taken from the next
    // paragraph.
    EXPECT_EQ(text.FindAll(u"one")[0].after, u"");
    // The second argument caps how many matches FindAll returns, while Count still sees all five
    // e's: one in short one, three in needle and one in next.
    EXPECT_EQ(text.FindAll(u"e", 2).size(), 2u);
    EXPECT_EQ(text.Count(u"e"), 5u);
}

TEST(TextMatcher, TableCellsAreTheirOwnParagraphs)
{
    table_test::TableDoc doc;
    doc.AddText("alpha before");
    doc.AddTable(2, 2, {"alpha", "beta", "gam", "ma alphabet"});
    doc.AddText("after");
    // Cells are given in order, so doc index 3 is "ma alphabet"; matches are not limited to whole
    // words, so alphabet yields alpha.
    const std::vector<std::string> expected = {"0:1-0:6 alpha", "1/0/0:1-0:6 alpha", "1/3/0:4-0:9 alpha"};
    EXPECT_EQ(Find(doc.data, u"ALPHA", false), expected);
    // Cells never run into each other or into the paragraph after the table.
    EXPECT_EQ(Find(doc.data, u"gamma", false), std::vector<std::string>{});
    EXPECT_EQ(Find(doc.data, u"betaafter", false), std::vector<std::string>{});
}

TEST(TextMatcher, NotesAfterTheirLine)
{
    // Item 0 is the body, the note is item 1, " and more" is item 2 in the same paragraph, and
    // "note again" is item 3 in a new one.
    ExportDoc doc;
    doc.Text(u"body with a note");
    auto note = std::make_unique<TRVFootnoteItemInfo>(&doc.data());
    note->StyleNo = rvsFootnote;
    auto noteText = std::make_unique<TRVTextItemInfo>(note->NoteDocument.get());
    noteText->StyleNo = kPlain;
    // The note's text is stored as UTF-16LE bytes together with the unicode-text option.
    noteText->Options = rvioUnicodeText;
    note->NoteDocument->AppendItem(Utf16LE(u"the note says note"), std::move(noteText));
    doc.Add(std::move(note));
    doc.Text(u" and more", false);
    doc.Text(u"note again");
    // The note's two matches carry the path 1/0/ (item 1, its document 0) and come after the
    // body's match on the same line but before the next paragraph's match.
    const std::vector<std::string> expected = {"0:13-0:17 note", "1/0/0:5-0:9 note", "1/0/0:15-0:19 note",
                                               "3:1-3:5 note"};
    EXPECT_EQ(Find(doc.data(), u"note", false), expected);
    // The note's text is no part of its line.
    EXPECT_EQ(Find(doc.data(), u"note and", false), std::vector<std::string>{"0:13-2:5 note and"});
}

} // namespace
} // namespace vellum::testing
