// How changed lines are arranged before their tokens are compared: of two blocks that traded
// places the lighter moves (a table never); lines of a changed block pair with the line they were
// edited from, a split or joined paragraph staying one change; and, over generated histories,
// comparing the first save with the last never runs a change across a paragraph both keep.
#include "tests/vellum/compare/compare_test_util.h"
#include "tests/vellum/table/table_layout_doc.h"

#include "platform/testing/seeded_random.h"
#include "vellum/compare/line_runs.h"

#include <gtest/gtest.h>

#include <map>

namespace vellum::compare::testing {
namespace {

using vellum::testing::TableLayoutDoc;

// Writes runs as kind then count, = equal, - delete, + insert: {Del(1), Eq(1), Ins(1)} gives
// "-1=1+1".
std::string Script(const std::vector<EditRun>& runs)
{
    std::string out;
    for (const EditRun& run : runs)
        out += (run.kind == EditKind::Equal ? "=" : run.kind == EditKind::Delete ? "-" : "+") + std::to_string(run.count);
    return out;
}

struct SwapCase {
    const char* name;
    std::vector<EditRun> runs;
    // Line identities by position; the ends-not-the-same case differs only in one newer id, so
    // equal ids mark the same line on both sides.
    std::vector<uint32_t> oldIds;
    std::vector<uint32_t> newIds;
    // One weight per older line, indexed like oldIds.
    std::vector<uint64_t> oldWeights;
    const char* expected;
};

constexpr EditRun Eq(uint32_t n) { return {EditKind::Equal, n}; }
constexpr EditRun Del(uint32_t n) { return {EditKind::Delete, n}; }
constexpr EditRun Ins(uint32_t n) { return {EditKind::Insert, n}; }

const SwapCase kSwapCases[] = {
    {"heavy line deleted before a light one and inserted after: the light one moves",
     {Del(1), Eq(1), Ins(1)}, {1, 2}, {2, 1}, {50, 5}, "+1=1-1"},
    {"light line deleted before a heavy one: kept", {Del(1), Eq(1), Ins(1)}, {1, 2}, {2, 1}, {5, 50}, "-1=1+1"},
    {"mirror: heavy inserted before a light one", {Ins(1), Eq(1), Del(1)}, {2, 1}, {1, 2}, {5, 50}, "-1=1+1"},
    {"ends not the same lines: kept", {Del(1), Eq(1), Ins(1)}, {1, 2}, {2, 3}, {50, 5}, "-1=1+1"},
    {"rewritten runs join their neighbours", {Del(1), Del(1), Eq(1), Ins(1), Ins(2)}, {7, 1, 2}, {2, 1, 8, 9}, {3, 50, 5},
     "-1+1=1-1+2"},
    {"an insertion before a deletion is put after it", {Ins(1), Del(2), Eq(3)}, {1, 2, 3, 4, 5}, {9, 3, 4, 5}, {1, 1, 1, 1, 1},
     "-2+1=3"},
};

TEST(LineRuns, LighterBlockMoves)
{
    for (const SwapCase& c : kSwapCases) {
        std::vector<EditRun> runs = c.runs;
        // The runs are rewritten in place; each expected script keeps the same total of deleted
        // and inserted lines.
        MoveLighterBlocks(runs, c.oldIds, c.newIds, c.oldWeights);
        EXPECT_EQ(Script(runs), c.expected) << c.name;
    }
}

TEST(LineRuns, PairsTheMostSimilarInOrder)
{
    // Rows older lines, columns newer: 0 and 2 are edited from 0 and 1, older 1 paired with none.
    const double table[3][2] = {{0.9, 0.1}, {0.6, 0.4}, {0.2, 0.8}};
    // Traced: older 0 takes newer 0 at 0.9; older 1's best, 0.6, is with the taken newer 0 and its
    // 0.4 with newer 1 is under 0.5; older 2 takes newer 1 at 0.8.
    const auto pairs = PairLines(3, 2, [&](uint32_t a, uint32_t b) { return table[a][b]; }, 0.5);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].oldLine, 0u);
    EXPECT_EQ(pairs[0].newLine, 0u);
    EXPECT_EQ(pairs[1].oldLine, 2u);
    EXPECT_EQ(pairs[1].newLine, 1u);
    // With every similarity under the threshold of 0.5 no pair is made.
    EXPECT_TRUE(PairLines(2, 2, [](uint32_t, uint32_t) { return 0.3; }, 0.5).empty());
}

struct LinesCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    // The expected marking: [- -] around deleted text, {+ +} around inserted text, \n at paragraph
    // ends.
    const char* marked;
    // The moves the comparison must count for the case.
    uint32_t moves;
};

const LinesCase kLinesCases[] = {
    {"saves far apart: an edit, a deletion, a move with an edit, each apart",
     {u"臺灣好，風景也好。", u"The quick red fox jumps over the lazy dog.", u"第二段：再讲原因。", u"第一段：先说结论。", u"买菜"},
     {u"臺灣好，風景也很好。", u"第一段：先说结论。", u"买菜", u"The quick red fox jumps over the sleepy dog."},
     "臺灣好，風景也{+很+}好。\n[-The quick red fox jumps over the -][-lazy-][- dog.\n-][-第二段：再讲原因。\n-]第一段："
     "先说结论。\n买菜{+\nThe quick red fox jumps over the +}{+sleepy+}{+ dog.+}",
     1},
    {"a short and a long paragraph swap: the short one moved",
     {u"短句。", u"这是一个很长的段落，里面有许多许多的文字。", u"尾"},
     {u"这是一个很长的段落，里面有许多许多的文字。", u"短句。", u"尾"},
     "[-短句。\n-]这是一个很长的段落，里面有许多许多的文字。\n{+短句。\n+}尾", 1},
    {"a paragraph split in two stays one change", {u"甲乙丙丁。戊己庚辛。", u"尾"}, {u"甲乙丙丁。", u"戊己庚辛。", u"尾"},
     "甲乙丙丁。{+\n+}戊己庚辛。\n尾", 0},
    {"two paragraphs edited side by side stay apart", {u"一二三四五", u"上山打老虎"}, {u"一二三四六", u"上山打老鼠"},
     "一二三四[-五-]{+六+}\n上山打老[-虎-]{+鼠+}", 0},
    {"a two-character equality keeps changes apart", {u"旧的一段话在这里", u"留下"}, {u"留下", u"完全不同的新内容"},
     "[-旧的一段话在这里\n-]留下{+\n完全不同的新内容+}", 0},
};

TEST(LineRuns, ChangesStayInTheirParagraphs)
{
    for (const LinesCase& c : kLinesCases) {
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, c.older);
        AddLines(newer, c.newer);
        const auto result = CompareDocuments(older.data(), newer.data());
        EXPECT_EQ(MarkedText(*result), c.marked) << c.name;
        EXPECT_EQ(result->moveCount, c.moves) << c.name;
    }
}

// Paragraphs around a two-column price table, which the newer save may move text across and
// change a cell of.
struct TableSide {
    // Paragraphs placed before the table.
    std::vector<std::u16string> before;
    std::vector<std::u16string> after;
    // Text of the cell at row 0, column 1; the other three cells never change.
    std::u16string_view price;
};

void Build(TableLayoutDoc& doc, const TableSide& side)
{
    for (const std::u16string& text : side.before)
        doc.Text(text);
    doc.AddTable(2, 2, {u"苹果", side.price, u"梨", u"3 元"});
    for (const std::u16string& text : side.after)
        doc.Text(text);
}

struct TableMoveCase {
    const char* name;
    TableSide older;
    TableSide newer;
    // A table whose cells all stay equal is not compared cell by cell, so 0 there; the changed
    // price gives 1.
    size_t tablesCompared; // tables compared cell by cell
    // kMoving is 16 characters plus its line end, 17 each way; the third case adds the 5 → 6 cell
    // change, 18.
    uint64_t deletedChars;
    uint64_t insertedChars;
};

const std::u16string kMoving = u"这一段从表格前面移到了表格后面。";

const TableMoveCase kTableMoveCases[] = {
    {"moved across an unchanged table", {{kMoving}, {u"尾"}, u"5 元"}, {{}, {kMoving, u"尾"}, u"5 元"}, 0, 17, 17},
    {"moved back across it", {{u"头"}, {kMoving}, u"5 元"}, {{u"头", kMoving}, {}, u"5 元"}, 0, 17, 17},
    {"moved across it while a cell changed", {{kMoving}, {u"尾"}, u"5 元"}, {{}, {kMoving, u"尾"}, u"6 元"}, 1, 18, 18},
};

TEST(LineRuns, TablesStayWhenTextMovesAcrossThem)
{
    for (const TableMoveCase& c : kTableMoveCases) {
        TableLayoutDoc older;
        TableLayoutDoc newer;
        Build(older, c.older);
        Build(newer, c.newer);
        const auto result = CompareDocuments(older.data, newer.data);
        EXPECT_EQ(result->moveCount, 1u) << c.name;
        EXPECT_EQ(result->tables.size(), c.tablesCompared) << c.name;
        // No item is deleted or inserted, so the table itself stays in place while the paragraph
        // moves across it.
        EXPECT_EQ(result->DeletedItems(), 0u) << c.name;
        EXPECT_EQ(result->InsertedItems(), 0u) << c.name;
        EXPECT_EQ(result->DeletedChars(), c.deletedChars) << c.name;
        EXPECT_EQ(result->InsertedChars(), c.insertedChars) << c.name;
    }
}

// A table that gained a row and changed a cell, beside a rewritten paragraph, is the same table:
// compared by cell, never deleted and inserted whole, however little text its two sides share.
TEST(LineRuns, TableThatGrewBesideARewrittenParagraphIsComparedByCell)
{
    TableLayoutDoc older;
    older.Text(u"开头。");
    older.Text(u"图片一");
    older.AddTable(1, 2, {u"苹果", u"6 元"});
    older.Text(u"结尾。");
    TableLayoutDoc newer;
    newer.Text(u"开头。");
    newer.Text(u"图画二");
    newer.AddTable(2, 2, {u"苹果", u"7 元", u"橙子", u"4 元"});
    newer.Text(u"结尾。");
    const auto result = CompareDocuments(older.data, newer.data);
    // The grown table is one table compared by cell.
    EXPECT_EQ(result->tables.size(), 1u);
    EXPECT_EQ(result->DeletedItems(), 0u);
    EXPECT_EQ(result->InsertedItems(), 0u);
    // 图片一 → 图画二 whole with its line end, 6 → 7, and the new row's 橙子 and 4 元 with
    // their line feeds.
    EXPECT_EQ(result->DeletedChars(), 4u + 1u);
    EXPECT_EQ(result->InsertedChars(), 4u + 1u + 7u);
}

// A generated history: paragraphs with identities, each save a few edits from the one before
// (a word replaced, a paragraph deleted, one inserted).
struct Paragraph {
    // Identity kept through every save, so a paragraph can be found in both the first and the last
    // text.
    uint32_t id;
    std::u16string text;
    // Set once a word is inserted into it; an unedited kept paragraph must end with no change
    // touching it.
    bool edited = false;
};

std::u16string Word(platform::SeededRandom& random)
{
    static const std::u16string kWords[] = {u"春天", u"花开", u"river", u"stone", u"我们", u"明天", u"light",
                                            u"写作", u"雨水", u"garden", u"山", u"风", u"quiet", u"城市"};
    return kWords[random.Between(0, int(std::size(kWords)) - 1)];
}

// Starts with 第, a character taken from the id modulo 40, and 段, then 4 to 9 words, some after a
// space, closed with 。.
std::u16string Sentence(platform::SeededRandom& random, uint32_t id)
{
    std::u16string text = u"第" + std::u16string(1, char16_t(u'甲' + id % 40)) + u"段";
    for (int k = random.Between(4, 9); k > 0; --k)
        text += (random.OneIn(3) ? u" " : u"") + Word(random);
    return text + u"。";
}

// One random edit at a random paragraph: delete it, insert a new one before it under a fresh id,
// or insert 新 plus a word at its middle.
void Edit(std::vector<Paragraph>& paras, platform::SeededRandom& random, uint32_t& nextId)
{
    const size_t at = size_t(random.Between(0, int(paras.size()) - 1));
    switch (random.Between(0, 3)) {
    case 0:
        // Deletion happens only above 3 paragraphs, so the history never drops below 3 and the
        // random index stays valid.
        if (paras.size() > 3)
            paras.erase(paras.begin() + long(at));
        break;
    case 1:
        paras.insert(paras.begin() + long(at), Paragraph{nextId, Sentence(random, nextId)});
        ++nextId;
        break;
    default: {
        Paragraph& p = paras[at];
        const size_t cut = p.text.size() / 2;
        p.text.insert(cut, u"新" + Word(random));
        p.edited = true;
    }
    }
}

// Where each paragraph stands in the text the comparison reads, by identity.
std::map<uint32_t, std::pair<uint32_t, uint32_t>> Ranges(const std::vector<Paragraph>& paras)
{
    // Each paragraph's begin and end in the text the comparison reads, one separator character
    // after each: "ab", "cde" give {0,2} and {3,6}.
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> ranges;
    uint32_t at = 0;
    for (const Paragraph& p : paras) {
        ranges[p.id] = {at, at + uint32_t(p.text.size())};
        at += uint32_t(p.text.size()) + 1;
    }
    return ranges;
}

bool Crosses(uint32_t begin, uint32_t end, std::pair<uint32_t, uint32_t> para)
{
    // A change crosses a paragraph when it overlaps it and also reaches outside it: with {3,6}, a
    // hunk {5,8} crosses while {4,5} does not.
    const bool overlaps = begin < para.second && para.first < end;
    return overlaps && (begin < para.first || end > para.second);
}

bool Touches(uint32_t begin, uint32_t end, std::pair<uint32_t, uint32_t> para)
{
    // An empty hunk, a point of insertion, touches only strictly inside the paragraph, so a point
    // at 3 or 6 in {3,6} is a boundary and not marked; a non-empty hunk touches on any overlap.
    return begin == end ? para.first < begin && begin < para.second : begin < para.second && para.first < end;
}

TEST(LineRuns, FarApartSavesKeepChangesInTheirParagraphs)
{
    // Forty seeds; each failure prints its seed and the marked text.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        platform::SeededRandom random(seed);
        uint32_t nextId = 0;
        std::vector<Paragraph> first;
        for (int k = random.Between(6, 14); k > 0; --k, ++nextId)
            first.push_back({nextId, Sentence(random, nextId)});
        std::vector<Paragraph> last = first;
        for (int save = random.Between(3, 12); save > 0; --save)
            Edit(last, random, nextId);
        ExportDoc older;
        ExportDoc newer;
        for (const Paragraph& p : first)
            older.Text(p.text);
        for (const Paragraph& p : last)
            newer.Text(p.text);
        const auto result = CompareDocuments(older.data(), newer.data());
        const auto oldRanges = Ranges(first);
        const auto newRanges = Ranges(last);
        for (const Paragraph& kept : last) {
            // Paragraphs inserted by Edit have no older range and are skipped.
            if (!oldRanges.count(kept.id))
                continue;
            for (const Hunk& hunk : result->hunks) {
                const auto o = oldRanges.at(kept.id);
                const auto n = newRanges.at(kept.id);
                EXPECT_FALSE(Crosses(hunk.oldBegin, hunk.oldEnd, o) || Crosses(hunk.newBegin, hunk.newEnd, n))
                    << "seed " << seed << ": a change runs across kept paragraph " << kept.id << "\n"
                    << MarkedText(*result);
                // Edited paragraphs may carry changes inside them; unedited kept ones may carry
                // none.
                if (!kept.edited) {
                    EXPECT_FALSE(Touches(hunk.oldBegin, hunk.oldEnd, o) || Touches(hunk.newBegin, hunk.newEnd, n))
                        << "seed " << seed << ": unedited paragraph " << kept.id << " marked\n"
                        << MarkedText(*result);
                }
            }
        }
    }
}

} // namespace
} // namespace vellum::compare::testing
