// A comparison built as two documents side by side: which lines of the older side stand beside
// which of the newer one (a paragraph inserted, deleted, replaced, moved, a table cell changed),
// each side's text with only its own marks, the changes listed alike on both sides, and the
// mapping of a height on one side to the other.
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/table/table_layout_doc.h"

#include "vellum/compare/side_documents.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/style/rv_style.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

// "= 0-1 0-1, ~ 1-1 1-2": each block's kind (= equal, ~ changed, m moved) and line ranges.
std::string Blocks(const std::vector<AlignedBlock>& blocks)
{
    std::string out;
    for (const AlignedBlock& b : blocks) {
        out += out.empty() ? "" : ", ";
        out += b.kind == BlockKind::Equal ? "=" : b.kind == BlockKind::Moved ? "m" : "~";
        out += " " + std::to_string(b.oldFirst) + "-" + std::to_string(b.oldEnd) + " " + std::to_string(b.newFirst) + "-" +
               std::to_string(b.newEnd);
    }
    return out;
}

// A side's text, a line feed between paragraphs, runs drawn struck out in [-…-], underlined on a
// background in {+…+}, and on a background alone (a moved paragraph's new place) in <…>.
std::string SideText(const TCustomRVData& data, const TRVStyle& style)
{
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        if (i > 0 && !item.ContinuesParagraph())
            out += "\n";
        if (item.StyleNo < 0)
            continue;
        const std::string text = platform::ToUtf8(BytesToUtf16(item.Text));
        const TFontInfo& font = style.TextStyles()[item.StyleNo];
        if (font.Style.Contains(fsStrikeOut))
            out += "[-" + text + "-]";
        else if (font.Style.Contains(fsUnderline) && font.UnderlineType == rvutThick)
            out += "{+" + text + "+}";
        else if (font.BackColor != style.TextStyles()[0].BackColor)
            out += "<" + text + ">";
        else
            out += text;
    }
    return out;
}

struct SideCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* blocks;
    const char* olderSide;
    const char* newerSide;
};

const SideCase kCases[] = {
    {"a paragraph inserted", {u"开头一段", u"结尾一段"}, {u"开头一段", u"新加的一段", u"结尾一段"},
     "= 0-1 0-1, ~ 1-1 1-2, = 1-2 2-3", "开头一段\n结尾一段", "开头一段\n{+新加的一段+}\n结尾一段"},
    {"a paragraph deleted", {u"开头一段", u"删掉的一段", u"结尾一段"}, {u"开头一段", u"结尾一段"},
     "= 0-1 0-1, ~ 1-2 1-1, = 2-3 1-2", "开头一段\n[-删掉的一段-]\n结尾一段", "开头一段\n结尾一段"},
    {"a word replaced", {u"first", u"the cat sat down", u"last"}, {u"first", u"the dog sat down", u"last"},
     "= 0-1 0-1, ~ 1-2 1-2, = 2-3 2-3", "first\nthe [-cat-] sat down\nlast", "first\nthe {+dog+} sat down\nlast"},
    {"a paragraph added at the end", {u"one", u"two"}, {u"one", u"two", u"three"}, "= 0-2 0-2, ~ 2-2 2-3", "one\ntwo",
     "one\ntwo\n{+three+}"},
    {"the first paragraph deleted", {u"gone away", u"stays", u"stays too"}, {u"stays", u"stays too"},
     "~ 0-1 0-0, = 1-3 0-2", "[-gone away-]\nstays\nstays too", "stays\nstays too"},
    {"neighbouring paragraphs edited apart", {u"head", u"alpha one", u"beta two", u"tail"},
     {u"head", u"alpha 1", u"beta 2", u"tail"}, "= 0-1 0-1, ~ 1-2 1-2, ~ 2-3 2-3, = 3-4 3-4", "head\nalpha [-one-]\nbeta [-two-]\ntail",
     "head\nalpha {+1+}\nbeta {+2+}\ntail"},
    {"two edits in one paragraph", {u"x", u"one two three four five", u"y"}, {u"x", u"1 two three four 5", u"y"},
     "= 0-1 0-1, ~ 1-2 1-2, = 2-3 2-3", "x\n[-one-] two three four [-five-]\ny", "x\n{+1+} two three four {+5+}\ny"},
    {"a paragraph moved to the end", {u"这一段将移到最后面。", u"乙", u"丙"}, {u"乙", u"丙", u"这一段将移到最后面。"},
     "m 0-1 0-0, = 1-3 0-2, m 3-3 2-3", "[-这一段将移到最后面。-]\n乙\n丙", "乙\n丙\n<这一段将移到最后面。>"},
};

struct SidePair {
    ExportDoc older;
    ExportDoc newer;
    TRVStyle olderStyle;
    TRVStyle newerStyle;
    FixedClientData olderSide;
    FixedClientData newerSide;
    std::unique_ptr<Comparison> comparison;
    SideBySide sides;

    void Build()
    {
        olderStyle.SetTextStyles(older.Style().TextStyles());
        newerStyle.SetTextStyles(newer.Style().TextStyles());
        comparison = CompareDocuments(older.data(), newer.data());
        sides = BuildSideDocuments(*comparison, olderStyle, olderSide, newerStyle, newerSide);
    }
};

TEST(SideDocuments, LinesPairedAndEachSideMarked)
{
    for (const SideCase& c : kCases) {
        SidePair pair;
        AddLines(pair.older, c.older);
        AddLines(pair.newer, c.newer);
        pair.Build();
        EXPECT_EQ(Blocks(pair.sides.blocks), c.blocks) << c.name << "\n" << MarkedText(*pair.comparison);
        EXPECT_EQ(SideText(pair.olderSide, pair.olderStyle), c.olderSide) << c.name;
        EXPECT_EQ(SideText(pair.newerSide, pair.newerStyle), c.newerSide) << c.name;
        // Both sides list every change, in one order, with the same counts.
        ASSERT_EQ(pair.sides.older.changes.size(), pair.sides.newer.changes.size()) << c.name;
        for (size_t i = 0; i < pair.sides.older.changes.size(); ++i) {
            const MarkedChange& o = pair.sides.older.changes[i];
            const MarkedChange& n = pair.sides.newer.changes[i];
            EXPECT_EQ(o.deletedChars, n.deletedChars) << c.name;
            EXPECT_EQ(o.insertedChars, n.insertedChars) << c.name;
            EXPECT_EQ(o.otherEnd, n.otherEnd) << c.name;
        }
        EXPECT_EQ(pair.sides.older.lineItems.size(), c.older.size()) << c.name;
        EXPECT_EQ(pair.sides.newer.lineItems.size(), c.newer.size()) << c.name;
    }
}

// The selection of a change on each side covers that side's part of it and nothing else.
TEST(SideDocuments, ChangesSelectTheirOwnSidesPart)
{
    SidePair pair;
    AddLines(pair.older, {u"keep this", u"the cat sat", u"end"});
    AddLines(pair.newer, {u"keep this", u"the dog sat", u"end", u"added line"});
    pair.Build();
    ASSERT_EQ(pair.sides.newer.changes.size(), 2u);
    const MarkedChange& replaced = pair.sides.older.changes[0];
    EXPECT_EQ(replaced.start.itemNo, replaced.end.itemNo);
    const auto& olderItem = *pair.olderSide.ItemAt(replaced.start.itemNo);
    EXPECT_EQ(platform::ToUtf8(BytesToUtf16(olderItem.Text)), "cat");
    EXPECT_EQ(replaced.start.offset, 1);
    EXPECT_EQ(replaced.end.offset, 4);
    // The added line has nothing on the older side: an empty place at the end of its text.
    const MarkedChange& added = pair.sides.older.changes[1];
    EXPECT_EQ(added.start.itemNo, added.end.itemNo);
    EXPECT_EQ(added.start.offset, added.end.offset);
    const MarkedChange& addedNew = pair.sides.newer.changes[1];
    EXPECT_EQ(platform::ToUtf8(BytesToUtf16(pair.newerSide.ItemAt(addedNew.end.itemNo)->Text)), "added line");
}

// Each end of a move starts (and its badge stands) on the moved paragraph itself, on both sides.
TEST(SideDocuments, MoveEndsStartOnTheMovedParagraph)
{
    const struct {
        std::vector<std::u16string> older;
        std::vector<std::u16string> newer;
    } cases[] = {
        {{u"甲", u"这一段将移到后面去。", u"乙：比移走的那一段长得多的一段文字。", u"丙"},
         {u"甲", u"乙：比移走的那一段长得多的一段文字。", u"这一段将移到后面去。", u"丙"}},
        {{u"这一段将移到最后面。", u"乙", u"丙"}, {u"乙", u"丙", u"这一段将移到最后面。"}},
        {{u"甲", u"乙", u"这一段将移到前面去。"}, {u"这一段将移到前面去。", u"甲", u"乙"}},
    };
    for (const auto& c : cases) {
        SidePair pair;
        AddLines(pair.older, c.older);
        AddLines(pair.newer, c.newer);
        pair.Build();
        SCOPED_TRACE(MarkedText(*pair.comparison));
        for (bool older : {true, false}) {
            const SideDocument& side = older ? pair.sides.older : pair.sides.newer;
            const FixedClientData& doc = older ? pair.olderSide : pair.newerSide;
            ASSERT_EQ(side.styles.moveStarts.size(), 1u);
            const std::string moved = platform::ToUtf8(BytesToUtf16(doc.ItemAt(side.styles.moveStarts[0])->Text));
            EXPECT_NE(moved.find("这一段将移到"), std::string::npos) << moved;
        }
    }
}

// A changed cell keeps one table on each side, the line holding it paired as a changed block, the
// old cell's text struck out on the older side only.
TEST(SideDocuments, TableCellChanged)
{
    vellum::testing::TableLayoutDoc older;
    vellum::testing::TableLayoutDoc newer;
    for (auto* doc : {&older, &newer}) {
        doc->Text(u"价目");
        doc->AddTable(2, 2, {u"苹果", doc == &older ? u"5 元" : u"6 元", u"梨", u"3 元"});
        doc->Text(u"完");
    }
    TRVStyle olderStyle;
    TRVStyle newerStyle;
    olderStyle.SetTextStyles(older.Style().TextStyles());
    newerStyle.SetTextStyles(newer.Style().TextStyles());
    FixedClientData olderSide;
    FixedClientData newerSide;
    const auto comparison = CompareDocuments(older.data, newer.data);
    const SideBySide sides = BuildSideDocuments(*comparison, olderStyle, olderSide, newerStyle, newerSide);
    EXPECT_EQ(Blocks(sides.blocks), "= 0-1 0-1, ~ 1-2 1-2, = 2-3 2-3");
    ASSERT_EQ(olderSide.CountItems(), 3);
    const auto& table = dynamic_cast<const TRVTableItemInfo&>(*olderSide.ItemAt(1));
    EXPECT_EQ(SideText(*table.Cells(0, 1), olderStyle), "[-5-] 元");
    const auto& newTable = dynamic_cast<const TRVTableItemInfo&>(*newerSide.ItemAt(1));
    EXPECT_EQ(SideText(*newTable.Cells(0, 1), newerStyle), "{+6+} 元");
    EXPECT_EQ(SideText(*newTable.Cells(1, 1), newerStyle), "3 元");
    ASSERT_EQ(sides.newer.changes.size(), 1u);
    // Each side's change stands at its table and names the changed cell there.
    for (const SideDocument* side : {&sides.older, &sides.newer}) {
        const MarkedChange& change = side->changes[0];
        EXPECT_EQ(change.start.itemNo, 1);
        EXPECT_EQ(change.cellRow, 0);
        EXPECT_EQ(change.cellLastRow, 0);
        EXPECT_EQ(change.cellCol, 1);
    }
}

// A row added names its rows on the newer side only; the older side has none of it.
TEST(SideDocuments, TableRowAddedNamesItsRowsOnOneSide)
{
    vellum::testing::TableLayoutDoc older;
    vellum::testing::TableLayoutDoc newer;
    older.Text(u"价目");
    older.AddTable(2, 2, {u"苹果", u"5 元", u"梨", u"3 元"});
    newer.Text(u"价目");
    newer.AddTable(3, 2, {u"苹果", u"5 元", u"橙", u"4 元", u"梨", u"3 元"});
    TRVStyle olderStyle;
    TRVStyle newerStyle;
    olderStyle.SetTextStyles(older.Style().TextStyles());
    newerStyle.SetTextStyles(newer.Style().TextStyles());
    FixedClientData olderSide;
    FixedClientData newerSide;
    const auto comparison = CompareDocuments(older.data, newer.data);
    const SideBySide sides = BuildSideDocuments(*comparison, olderStyle, olderSide, newerStyle, newerSide);
    ASSERT_EQ(sides.newer.changes.size(), 1u);
    EXPECT_EQ(sides.newer.changes[0].cellRow, 1);
    EXPECT_EQ(sides.newer.changes[0].cellLastRow, 1);
    EXPECT_EQ(sides.newer.changes[0].cellCol, -1);
    EXPECT_EQ(sides.older.changes[0].cellRow, -1);
    const auto& table = dynamic_cast<const TRVTableItemInfo&>(*newerSide.ItemAt(1));
    EXPECT_EQ(SideText(*table.Cells(1, 0), newerStyle), "{+橙+}");
    EXPECT_EQ(SideText(*table.Cells(2, 0), newerStyle), "梨");
}

struct MapCase {
    int32_t y;
    bool fromOld;
    int32_t expected;
};

// Lines 0-10 equal, 10 pixels inserted on the newer side, then 10 equal, then a paragraph of 10
// replaced by one of 30.
TEST(SideDocuments, MapAcrossInterpolatesInsideBlocks)
{
    const std::vector<BandSpan> spans = {{0, 10, 0, 10, BlockKind::Equal},
                                         {10, 10, 10, 20, BlockKind::Changed},
                                         {10, 20, 20, 30, BlockKind::Equal},
                                         {20, 30, 30, 60, BlockKind::Changed}};
    const MapCase cases[] = {
        {5, true, 5},    {10, true, 20},  {15, true, 25},  {25, true, 45},  {40, true, 70},
        {15, false, 10}, {25, false, 15}, {45, false, 25}, {60, false, 30}, {-5, false, -5},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(MapAcross(spans, c.y, c.fromOld), c.expected) << c.y << (c.fromOld ? " from old" : " from new");
}

// Spans stop where a side is not laid out yet, and equal blocks give a span per line.
TEST(SideDocuments, SpansFollowWhatIsLaidOut)
{
    const std::vector<AlignedBlock> blocks = {{0, 2, 0, 2, BlockKind::Equal}, {2, 3, 2, 2, BlockKind::Changed},
                                              {3, 4, 2, 3, BlockKind::Equal}};
    const std::vector<int32_t> oldTops = {0, 10, 30, 40, 50};
    const std::vector<int32_t> newTops = {0, 12, 30, 40};
    const auto spans = AlignedSpans(blocks, oldTops, newTops);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[1].oldBottom, 30);
    EXPECT_EQ(spans[1].newTop, 12);
    EXPECT_EQ(spans[2].oldTop, 30);
    EXPECT_EQ(spans[2].newTop, 30);
    EXPECT_EQ(spans[2].newBottom, 30);
    const auto partial = AlignedSpans(blocks, oldTops, {0, 12});
    EXPECT_EQ(partial.size(), 1u);
}

} // namespace
} // namespace vellum::compare::testing
