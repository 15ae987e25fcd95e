// The comparison document: the newer items with inserted runs in marked copies of their style
// and deleted runs put back in struck-out copies, the snapshot's own styles untouched, and the
// places of the changes.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/layout/fixed_client_data.h"

#include "platform/dark_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace vellum::compare::testing {
namespace {

// Each item as text:style, a line break as " / ".
std::string Describe(const TCustomRVData& data)
{
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        if (i > 0)
            out += item.ContinuesParagraph() ? " " : " / ";
        if (item.StyleNo < 0) {
            out += "<item " + std::to_string(item.StyleNo) + ">";
            continue;
        }
        const std::string_view bytes = item.Text;
        out += (item.UnicodeText() ? platform::ToUtf8(BytesToUtf16(bytes)) : std::string(bytes)) + ":" +
               std::to_string(item.StyleNo);
    }
    return out;
}

struct DocCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* items; // text styles: 0 the original, 7 the first marked copy added, 8 the next
    const char* changes; // start-end of each change, item.offset
};

const DocCase kCases[] = {
    {"one character replaced", {u"台灣好"}, {u"臺灣好"}, "台:11 臺:12 灣好:0", "0.1-1.2"},
    {"word inserted", {u"a b"}, {u"a x b"}, "a :0 x :11 b:0", "1.1-1.3"},
    {"paragraph deleted", {u"A", u"B", u"C"}, {u"A", u"C"}, "A:0 / B:11 / C:0", "1.1-1.2"},
    {"paragraph added at the end", {u"A"}, {u"A", u"B"}, "A:0 / B:11", "1.1-1.2"},
    {"identical", {u"同"}, {u"同"}, "同:0", ""},
};

std::string Places(const std::vector<MarkedChange>& changes)
{
    std::string out;
    for (const MarkedChange& c : changes) {
        if (!out.empty())
            out += " ";
        out += std::to_string(c.start.itemNo) + "." + std::to_string(c.start.offset) + "-" +
               std::to_string(c.end.itemNo) + "." + std::to_string(c.end.offset);
    }
    return out;
}

TEST(ComparisonDocument, Table)
{
    for (const DocCase& c : kCases) {
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, c.older);
        AddLines(newer, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        TRVStyle& style = newer.Style();
        const int32_t before = style.TextStyles().Count();
        ExportDoc target;
        ComparisonStyles styles;
        const auto changes = BuildComparisonDocument(*comparison, style, target.data(), &styles);
        EXPECT_EQ(Describe(target.data()), c.items) << c.name;
        EXPECT_EQ(Places(changes), c.changes) << c.name;
        // The marked copies come after the sheet's own styles, which stay as they were.
        EXPECT_EQ(before, 11) << c.name;
        for (int32_t s = before; s < style.TextStyles().Count(); ++s) {
            const TFontInfo& copy = style.TextStyles()[s];
            EXPECT_EQ(copy.FontName, style.TextStyles()[0].FontName);
            EXPECT_NE(copy.Style.Contains(fsStrikeOut), copy.BackColor != platform::kColorNone);
            EXPECT_EQ(IsDeletedStyle(styles, s), copy.Style.Contains(fsStrikeOut));
            // Inserted runs are underlined as well as tinted, so the mark survives greyscale.
            EXPECT_NE(copy.Style.Contains(fsUnderline), copy.Style.Contains(fsStrikeOut));
        }
        EXPECT_FALSE(style.TextStyles()[0].Style.Contains(fsStrikeOut));
    }
}

// A list item inserted between two others: its change runs from its marker to the end of its
// text, so selecting it (F7) takes none of the unchanged item after it. Every line is a list item.
struct ListCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* text; // what the change selects, as plain text
};

const ListCase kListCases[] = {
    {"item inserted in the middle", {u"甲", u"丙"}, {u"甲", u"乙", u"丙"}, "乙"},
    {"item inserted first", {u"甲", u"丙"}, {u"新", u"甲", u"丙"}, "新"},
    {"item inserted last", {u"甲", u"丙"}, {u"甲", u"丙", u"末"}, "末"},
    {"two items inserted", {u"甲", u"丙"}, {u"甲", u"一", u"二", u"丙"}, "一/二"},
    {"item sharing its start with the next", {u"甲", u"abc"}, {u"甲", u"ab", u"abc"}, "ab"},
};

void AddListItems(ExportDoc& doc, int32_t listNo, const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines) {
        doc.Marker(listNo);
        doc.Text(line, false);
    }
}

// The text of the items from START to END, line breaks as "/"; non-text items give nothing.
std::string TextBetween(const TCustomRVData& data, ItemPosition start, ItemPosition end)
{
    std::string out;
    for (int32_t i = start.itemNo; i <= end.itemNo && i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        if (i > start.itemNo && !item.ContinuesParagraph())
            out += "/";
        if (item.StyleNo < 0)
            continue;
        const std::u16string text = BytesToUtf16(std::string_view(item.Text)); // the test's text is UTF-16
        const int32_t to = i == end.itemNo ? end.offset - 1 : static_cast<int32_t>(text.size());
        const int32_t from = i == start.itemNo ? std::max(start.offset - 1, 0) : 0;
        out += platform::ToUtf8(text.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(to - from, 0))));
    }
    return out;
}

// An inserted or moved paragraph's change (what F7 selects and copy then carries) is that
// paragraph alone, never the unchanged one after it.
TEST(ComparisonDocument, InsertedParagraphIsItsOwnChange)
{
    const struct {
        const char* name;
        std::vector<std::u16string> older;
        std::vector<std::u16string> newer;
        const char* text; // what each change selects, "|" between changes
    } cases[] = {
        {"inserted in the middle", {u"甲甲", u"丙丙"}, {u"甲甲", u"乙乙", u"丙丙"}, "乙乙"},
        {"two inserted", {u"甲甲", u"丙丙"}, {u"甲甲", u"一", u"二", u"丙丙"}, "一/二"},
        {"moved down past a longer one", {u"短", u"这一段比较长而且不动", u"尾"}, {u"这一段比较长而且不动", u"短", u"尾"},
         "短|短"},
    };
    for (const auto& c : cases) {
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, c.older);
        AddLines(newer, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        ExportDoc target;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data());
        std::string texts;
        for (const MarkedChange& change : changes)
            texts += (texts.empty() ? "" : "|") + TextBetween(target.data(), change.start, change.end);
        EXPECT_EQ(texts, c.text) << c.name;
    }
}

TEST(ComparisonDocument, InsertedListItemIsItsOwnChange)
{
    for (const ListCase& c : kListCases) {
        ExportDoc older;
        ExportDoc newer;
        int32_t olderList = 0;
        int32_t newerList = 0;
        older.AddList(rvlstBullet, &olderList);
        newer.AddList(rvlstBullet, &newerList);
        AddListItems(older, olderList, c.older);
        AddListItems(newer, newerList, c.newer);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        ExportDoc target;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data());
        ASSERT_EQ(changes.size(), 1u) << c.name << ": " << Places(changes) << " in " << Describe(target.data());
        EXPECT_EQ(TextBetween(target.data(), changes[0].start, changes[0].end), c.text)
            << c.name << ": " << Places(changes) << " in " << Describe(target.data());
    }
}

// Each mark on the light page and on the dark one (as the canvas turns its colours there):
// text against its ground at least 4.5:1, strokes and frames 3:1, so greyscale keeps them.
TEST(ComparisonDocument, MarksKeepTheirContrastInGreyscale)
{
    using platform::ColorRole;
    const MarkPalette palette;
    constexpr platform::Color kPage = 0x00FFFFFF;
    constexpr platform::Color kBlack = 0x00000000;
    const struct {
        const char* mark;
        platform::Color ink;
        platform::Color ground;
        double least;
    } cases[] = {
        {"deleted text and its stroke on the page", palette.deletedText, kPage, 4.5},
        {"line under inserted text on the page", palette.insertedLine, kPage, 3.0},
        {"line under inserted text on its tint", palette.insertedLine, palette.insertedBack, 3.0},
        {"frame of an added item on the page", palette.addedFrame, kPage, 3.0},
        {"black text on the inserted tint", kBlack, palette.insertedBack, 4.5},
    };
    for (const auto& c : cases) {
        EXPECT_GE(platform::ContrastRatio(c.ink, c.ground), c.least) << c.mark;
        const platform::Color darkInk = platform::OnDarkPage(c.ink, ColorRole::Ink);
        const platform::Color darkGround = platform::OnDarkPage(c.ground, ColorRole::Fill);
        EXPECT_GE(platform::ContrastRatio(darkInk, darkGround), c.least) << c.mark << " on the dark page";
    }
}

} // namespace
} // namespace vellum::compare::testing

namespace vellum::compare::testing {
namespace {

// Random documents of UTF-16 runs, GBK runs, tabs, empty paragraphs and paragraph splits.
void AddRandomDoc(ExportDoc& doc, std::mt19937& rng, const std::vector<std::u16string>& words)
{
    const int items = static_cast<int>(rng() % 12);
    for (int i = 0; i < items; ++i) {
        const bool newPara = i == 0 || rng() % 3 == 0;
        std::u16string text;
        for (int w = static_cast<int>(rng() % 4); w > 0; --w)
            text += words[rng() % words.size()];
        switch (rng() % 5) {
        case 0: doc.Bytes(vellum::testing::Gbk(text), vellum::testing::kGb2312, newPara); break;
        case 1: newPara ? doc.Text(u"").Tab() : doc.Tab(); break;
        default: doc.Text(text, newPara);
        }
    }
}

// The comparison document without its deleted runs holds the newer text.
TEST(ComparisonDocument, RandomPairsShowTheNewerTextAndEveryDeletion)
{
    const std::vector<std::u16string> words = {u"台", u"灣", u"好", u"word", u" ", u"，", u"x1", u"。", u"中文"};
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        std::mt19937 seedA(rng());
        std::mt19937 seedB(rng() % 4 == 0 ? seedA : std::mt19937(rng()));
        ExportDoc older;
        ExportDoc newer;
        AddRandomDoc(older, seedA, words);
        AddRandomDoc(newer, seedB, words);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        ExportDoc target;
        ComparisonStyles styles;
        const auto changes = BuildComparisonDocument(*comparison, newer.Style(), target.data(), &styles);
        EXPECT_EQ(changes.size(), comparison->hunks.size()) << "round " << round;
        // Only a change that deletes nothing visible (a list marker) may find no item.
        for (const MarkedChange& change : changes) {
            if (target.data().CountItems() == 0)
                continue;
            EXPECT_GE(change.start.itemNo, 0) << "round " << round;
            EXPECT_LT(change.end.itemNo, target.data().CountItems()) << "round " << round;
        }
        TextWriteOptions options;
        const std::string newerText = Utf16TextToUtf8(WriteDocumentText(newer.data(), options));
        // A deleted line break breaks the comparison's line too, so lines are compared apart
        // from their breaks: every newer character in order, every deleted one struck.
        std::string shown;
        std::string deleted;
        for (int32_t i = 0; i < target.data().CountItems(); ++i) {
            const std::string part = Utf16TextToUtf8(ItemPartText(target.data(), i, 0, 1 << 30, options));
            (IsDeletedStyle(styles, target.data().ItemAt(i)->StyleNo) ? deleted : shown) += part;
        }
        std::string newerChars = newerText;
        std::erase(newerChars, '\r');
        std::erase(newerChars, '\n');
        EXPECT_EQ(shown, newerChars) << "round " << round;
        uint64_t deletedChars = 0;
        for (char16_t c : platform::FromUtf8(deleted))
            deletedChars += c != u'\n' && c != u'\r';
        EXPECT_LE(deletedChars, comparison->DeletedChars()) << "round " << round;
    }
}

} // namespace
} // namespace vellum::compare::testing
