// Moved paragraphs and the marked text in context: which deletions and insertions pair as
// moves, that a move's ends are never joined with their neighbours, and, on random pairs with
// paragraphs moved, that every stretch printed in context gives back a whole part of both texts
// starting at the paragraph its header names.
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_document.h"
#include "vellum/compare/moves.h"

#include <gtest/gtest.h>

#include <random>

namespace vellum::compare::testing {
namespace {

// Two documents of one paragraph per line and their comparison, which reads them while alive.
struct LinesPair {
    ExportDoc older;
    ExportDoc newer;
    std::unique_ptr<Comparison> result;
};

std::unique_ptr<LinesPair> CompareLines(const std::vector<std::u16string>& older, const std::vector<std::u16string>& newer)
{
    auto pair = std::make_unique<LinesPair>();
    AddLines(pair->older, older);
    AddLines(pair->newer, newer);
    pair->result = CompareDocuments(pair->older.data(), pair->newer.data());
    return pair;
}

struct MoveCase {
    const char* name;
    std::vector<std::u16string> older;
    std::vector<std::u16string> newer;
    const char* marked;
    uint32_t moves;
    uint64_t movedParagraphs;
};

const MoveCase kMoveCases[] = {
    {"last two swapped", {u"A", u"B", u"C", u"D"}, {u"A", u"B", u"D", u"C"}, "A\nB\n[-C\n-]D{+\nC+}", 1, 1},
    {"first moved to the end", {u"甲段", u"乙段", u"丙段"}, {u"乙段", u"丙段", u"甲段"}, "[-甲段\n-]乙段\n丙段{+\n甲段+}", 1, 1},
    {"two paragraphs moved together", {u"一", u"二", u"三", u"四"}, {u"三", u"四", u"一", u"二"},
     "[-一\n二\n-]三\n四{+\n一\n二+}", 1, 2},
    {"moved with an edit inside", {u"先说结论：价格上调百分之五。", u"再讲原因。"},
     {u"再讲原因。", u"先说结论：价格上调百分之六。"},
     "[-先说结论：价格上调百分之-][-五-][-。\n-]再讲原因。{+\n先说结论：价格上调百分之+}{+六+}{+。+}", 1, 1},
    {"deleted and an unrelated one added", {u"旧的一段话在这里", u"留下"}, {u"留下", u"完全不同的新内容"},
     "[-旧的一段话在这里\n-]留下{+\n完全不同的新内容+}", 0, 0},
    {"short paragraphs nearly equal are no move", {u"ab", u"keep"}, {u"keep", u"ac"}, "[-ab\n-]keep{+\nac+}", 0, 0},
    {"edit inside a line is no move", {u"the quick fox"}, {u"the slow fox"}, "the [-quick-]{+slow+} fox", 0, 0},
};

TEST(Moves, Table)
{
    for (const MoveCase& c : kMoveCases) {
        const auto pair = CompareLines(c.older, c.newer);
        const auto& result = pair->result;
        EXPECT_EQ(MarkedText(*result), c.marked) << c.name;
        EXPECT_EQ(result->moveCount, c.moves) << c.name;
        EXPECT_EQ(result->MovedParagraphs(), c.movedParagraphs) << c.name;
        // Both ends of each move, one deletion and one insertion, listed with its number.
        std::vector<int> ends(c.moves + 1, 0);
        for (const Change& change : ListChanges(*result))
            if (change.moveId != 0) {
                ASSERT_LE(change.moveId, c.moves) << c.name;
                ends[change.moveId] += change.inserted ? 10 : 1;
            }
        for (uint32_t id = 1; id <= c.moves; ++id)
            EXPECT_EQ(ends[id], 11) << c.name << " move " << id;
    }
}

// In the comparison document a move's ends point at each other, in their own marks, and the
// margin badges stand beside both.
TEST(Moves, ComparisonDocumentLinksTheEnds)
{
    const auto pair = CompareLines({u"A", u"B", u"C", u"D", u"E"}, {u"A x", u"B", u"C", u"E", u"D"});
    ExportDoc target;
    ComparisonStyles styles;
    const auto changes = BuildComparisonDocument(*pair->result, pair->newer.Style(), target.data(), &styles);
    ASSERT_EQ(changes.size(), 3u); // " x" inserted, then the move's two ends
    EXPECT_EQ(changes[0].kind, ChangeKind::Text);
    EXPECT_EQ(changes[0].otherEnd, -1);
    EXPECT_EQ(changes[1].kind, ChangeKind::Moved);
    EXPECT_EQ(changes[2].kind, ChangeKind::Moved);
    EXPECT_EQ(changes[1].otherEnd, 2);
    EXPECT_EQ(changes[2].otherEnd, 1);
    ASSERT_EQ(styles.moveStarts.size(), 2u);
    EXPECT_EQ(styles.moveStarts[0], changes[1].start.itemNo);
    EXPECT_EQ(styles.moveStarts[1], changes[2].start.itemNo);
    // The old place is struck in the moved copy (left out of copied text), the new one is not.
    const int32_t away = target.data().ItemAt(changes[1].start.itemNo)->StyleNo;
    const int32_t arrived = target.data().ItemAt(changes[2].start.itemNo)->StyleNo;
    EXPECT_TRUE(IsDeletedStyle(styles, away));
    EXPECT_NE(std::find(styles.movedAway.begin(), styles.movedAway.end(), away), styles.movedAway.end());
    EXPECT_FALSE(IsDeletedStyle(styles, arrived));
    EXPECT_NE(std::find(styles.moved.begin(), styles.moved.end(), arrived), styles.moved.end());
}

// A move whose ends differ marks the difference inside it as any edit: at the new place in the
// inserted mark, at the old place in the deleted one, the rest in the move's own marks.
TEST(Moves, EditInsideAMoveIsMarkedAsText)
{
    const auto pair = CompareLines({u"先说结论：价格上调百分之五。", u"再讲原因。"}, {u"再讲原因。", u"先说结论：价格上调百分之六。"});
    ASSERT_EQ(pair->result->moveCount, 1u);
    ASSERT_EQ(pair->result->moveEdits.size(), 1u);
    ExportDoc target;
    ComparisonStyles styles;
    BuildComparisonDocument(*pair->result, pair->newer.Style(), target.data(), &styles);
    std::string shown;
    for (int32_t i = 0; i < target.data().CountItems(); ++i) {
        const TCustomRVItemInfo& item = *target.data().ItemAt(i);
        const auto in = [&](const std::vector<int32_t>& slots) {
            return std::find(slots.begin(), slots.end(), item.StyleNo) != slots.end();
        };
        const char* mark = in(styles.deleted) ? "-" : in(styles.inserted) ? "+" : in(styles.movedAway) ? "<" : in(styles.moved) ? ">" : "";
        shown += (shown.empty() ? "" : " ") + std::string(mark) + platform::ToUtf8(BytesToUtf16(std::string_view(item.Text)));
    }
    EXPECT_EQ(shown, "<先说结论：价格上调百分之 -五 <。 再讲原因。 >先说结论：价格上调百分之 +六 >。");
}

TEST(Moves, Similarity)
{
    EXPECT_DOUBLE_EQ(Similarity(u"abc def", u"abc def"), 1.0);
    EXPECT_DOUBLE_EQ(Similarity(u"甲乙", u"丙丁"), 0.0);
    // "先说结论" kept of 5 and 5 characters: 8 of 10.
    EXPECT_DOUBLE_EQ(Similarity(u"先说结论。", u"先说结论！"), 0.8);
}

struct ContextCase {
    const char* marked;
    uint32_t context;
    const char* shown;
};

const ContextCase kContextCases[] = {
    {"a\nb\nc\nd\ne", 1, ""},
    {"a\nb\n[-x-]{+y+}c\nd\ne", 1, "@@ paragraph 2 @@\nb\n[-x-]{+y+}c\nd\n"},
    {"a\nb\n[-x-]{+y+}c\nd\ne", 0, "@@ paragraph 3 @@\n[-x-]{+y+}c\n"},
    {"{+a+}\nb\nc\nd\ne\nf\n[-g-]", 1, "@@ paragraph 1 @@\n{+a+}\nb\n@@ paragraph 6 @@\nf\n[-g-]"},
    {"{+a+}\nb\nc\nd\n[-g-]", 1, "@@ paragraph 1 @@\n{+a+}\nb\n@@ paragraph 4 @@\nd\n[-g-]"},
    {"{+a+}\nb\nc\n[-g-]", 1, "@@ paragraph 1 @@\n{+a+}\nb\nc\n[-g-]"},
    // A deleted paragraph's line feed is not one of the newer text's.
    {"[-x\ny\n-]a\nb\nc\n{+z+}", 0, "@@ paragraph 1 @@\n[-x\ny\n-]a\n@@ paragraph 4 @@\n{+z+}"},
    {"a\\\\\n{+b\nc+}\nd", 0, "@@ paragraph 2 @@\n{+b\nc+}\n"},
};

TEST(MarkedTextInContext, Table)
{
    for (const ContextCase& c : kContextCases)
        EXPECT_EQ(MarkedTextInContext(c.marked, c.context), c.shown) << c.marked << " context " << c.context;
}

std::u16string RandomLine(std::mt19937& rng)
{
    static const std::u16string kPieces[] = {u"台", u"灣", u"好", u"word", u"x", u" ", u"[", u"\\", u"-", u"}", u"。", u"ab"};
    std::u16string line;
    const int count = static_cast<int>(rng() % 8);
    for (int i = 0; i < count; ++i)
        line += kPieces[rng() % std::size(kPieces)];
    return line;
}

std::string Joined(const std::vector<std::u16string>& lines, size_t from = 0)
{
    std::string out;
    for (size_t i = from; i < lines.size(); ++i)
        out += (i > from ? "\n" : "") + platform::ToUtf8(lines[i]);
    return out;
}

// Each stretch of the context output: its paragraph number and its marked text.
std::vector<std::pair<size_t, std::string>> Stretches(const std::string& shown)
{
    std::vector<std::pair<size_t, std::string>> out;
    size_t pos = 0;
    while (pos < shown.size()) {
        EXPECT_EQ(shown.compare(pos, 13, "@@ paragraph "), 0) << shown;
        const size_t end = shown.find(" @@\n", pos);
        const size_t number = std::stoul(shown.substr(pos + 13, end - pos - 13));
        size_t next = shown.find("\n@@ paragraph ", end);
        next = next == std::string::npos ? shown.size() : next + 1;
        out.emplace_back(number, shown.substr(end + 4, next - end - 4));
        pos = next;
    }
    return out;
}

TEST(MarkedTextInContext, RandomPairsWithMovesRebuildEachStretch)
{
    std::mt19937 rng(4848);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> older(rng() % 9);
        for (auto& line : older)
            line = RandomLine(rng);
        std::vector<std::u16string> newer = older;
        for (int e = static_cast<int>(rng() % 5); e > 0 && !newer.empty(); --e) {
            const size_t at = rng() % newer.size();
            switch (rng() % 4) {
            case 0: newer.insert(newer.begin() + static_cast<long>(at), RandomLine(rng)); break;
            case 1: newer.erase(newer.begin() + static_cast<long>(at)); break;
            case 2: newer[at].insert(rng() % (newer[at].size() + 1), RandomLine(rng)); break;
            default: { // a paragraph moved elsewhere
                const std::u16string moved = newer[at];
                newer.erase(newer.begin() + static_cast<long>(at));
                newer.insert(newer.begin() + static_cast<long>(rng() % (newer.size() + 1)), moved);
            }
            }
        }
        const std::string marked = MarkedText(*CompareLines(older, newer)->result);
        ASSERT_EQ(Unmark(marked, true), Joined(older)) << "round " << round << ": " << marked;
        ASSERT_EQ(Unmark(marked, false), Joined(newer)) << "round " << round << ": " << marked;
        const std::string olderText = Joined(older);
        const std::string newerText = Joined(newer);
        const uint32_t context = static_cast<uint32_t>(rng() % 3);
        const auto stretches = Stretches(MarkedTextInContext(marked, context));
        EXPECT_EQ(stretches.empty(), olderText == newerText) << "round " << round;
        size_t lastParagraph = 0;
        for (const auto& [paragraph, text] : stretches) {
            EXPECT_GT(paragraph, lastParagraph) << "round " << round;
            lastParagraph = paragraph;
            // The newer side starts at its paragraph; the older side is a whole part of the older text.
            const std::string newerPart = Unmark(text, false);
            const std::string fromParagraph = paragraph - 1 < newer.size() ? Joined(newer, paragraph - 1) : "";
            EXPECT_EQ(fromParagraph.compare(0, newerPart.size(), newerPart), 0)
                << "round " << round << " paragraph " << paragraph << ": " << text;
            EXPECT_NE(olderText.find(Unmark(text, true)), std::string::npos) << "round " << round << ": " << text;
        }
    }
}

} // namespace
} // namespace vellum::compare::testing
