// Each side of a comparison document read back through ComparisonSides must be that snapshot's
// text, character for character, whatever was inserted, deleted or moved, so that a place in
// the snapshot two comparisons share maps from one to the other.
#include "tests/vellum/compare/compare_test_util.h"
#include "vellum/compare/comparison_document.h"
#include "vellum/compare/comparison_sides.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace vellum::compare {
namespace {

using testing::AddLines;
using testing::ExportDoc;

// Reads the item's Text bytes as UTF-16 code units, two bytes per unit in host byte order; an odd
// trailing byte is dropped by the halving.
std::u16string ItemText(const TCustomRVData& data, int32_t itemNo)
{
    const std::string_view bytes = data.ItemAt(itemNo)->Text.View();
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// SIDE's snapshot as the sides read it: each character found through ItemAtOffset.
std::u16string SideText(const TCustomRVData& data, const ComparisonSides& sides, Side side, size_t length)
{
    std::u16string out;
    for (uint32_t offset = 0; offset < length; ++offset) {
        // A negative item number ends the walk early (an empty document gives -1), so the shorter
        // result then fails the comparison with the expected text.
        const int32_t itemNo = sides.ItemAtOffset(side, offset);
        if (itemNo < 0)
            break;
        const std::u16string text = ItemText(data, itemNo);
        // The character's place within its item is its side offset minus the side offset at which
        // the item starts: an item starting at 5 read at offset 7 gives index 2.
        const uint32_t at = offset - sides.OffsetOfItem(side, itemNo);
        // An offset past the item's text yields '?', which no piece of RandomLine contains, so it
        // can never match the expected text.
        out += at < text.size() ? text[at] : u'?';
    }
    return out;
}

// Builds a line of 1 to 7 pieces that mix single CJK characters, Latin words, a space, a
// full-width stop and two-character pieces.
std::u16string RandomLine(std::mt19937& rng)
{
    static const std::u16string kPieces[] = {u"台", u"灣", u"好", u"word", u"x", u" ", u"。", u"ab", u"价格"};
    std::u16string line;
    for (int i = static_cast<int>(rng() % 7) + 1; i > 0; --i)
        line += kPieces[rng() % std::size(kPieces)];
    return line;
}

// Applies 0 to 4 random edits to a copy: insert a line, delete one, insert text inside one, or
// move one; the loop stops once deletions have emptied the list.
std::vector<std::u16string> Edited(std::vector<std::u16string> lines, std::mt19937& rng)
{
    for (int e = static_cast<int>(rng() % 5); e > 0 && !lines.empty(); --e) {
        const size_t at = rng() % lines.size();
        switch (rng() % 4) {
        case 0: lines.insert(lines.begin() + static_cast<long>(at), RandomLine(rng)); break;
        case 1: lines.erase(lines.begin() + static_cast<long>(at)); break;
        // The insertion point ranges over 0 to size inclusive, so text may also be appended.
        case 2: lines[at].insert(rng() % (lines[at].size() + 1), RandomLine(rng)); break;
        default: {
            // The line is copied before erase, which would invalidate a reference to it; its new
            // place is drawn from the shortened list, size + 1 slots.
            const std::u16string moved = lines[at];
            lines.erase(lines.begin() + static_cast<long>(at));
            lines.insert(lines.begin() + static_cast<long>(rng() % (lines.size() + 1)), moved);
        }
        }
    }
    return lines;
}

// Lines are joined with no separator, so the expected side text counts no character between
// paragraphs.
std::u16string Concatenated(const std::vector<std::u16string>& lines)
{
    std::u16string out;
    for (const auto& line : lines)
        out += line;
    return out;
}

TEST(ComparisonSides, EachSideReadsBackAsItsSnapshot)
{
    // A fixed seed keeps all 200 rounds reproducible; each failure names its round.
    std::mt19937 rng(5252);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::u16string> olderLines(rng() % 8 + 1);
        for (auto& line : olderLines)
            line = RandomLine(rng);
        const std::vector<std::u16string> newerLines = Edited(olderLines, rng);
        ExportDoc older;
        ExportDoc newer;
        AddLines(older, olderLines);
        AddLines(newer, newerLines);
        const auto comparison = CompareDocuments(older.data(), newer.data());
        ASSERT_TRUE(comparison);
        ExportDoc target;
        ComparisonStyles styles;
        BuildComparisonDocument(*comparison, newer.Style(), target.data(), &styles);
        const ComparisonSides sides(target.data(), styles);
        for (const auto& [side, lines] : {std::pair<Side, const std::vector<std::u16string>*>{Side::Older, &olderLines}, {Side::Newer, &newerLines}}) {
            const std::u16string expected = Concatenated(*lines);
            // Asking for the offset of the item one past the last gives the side's total length,
            // which must equal its snapshot's.
            EXPECT_EQ(sides.OffsetOfItem(side, target.data().CountItems()), expected.size()) << "round " << round;
            EXPECT_EQ(SideText(target.data(), sides, side, expected.size()), expected)
                << "round " << round << (side == Side::Older ? " older" : " newer");
        }
    }
}

TEST(ComparisonSides, OffsetsBeyondTheEndStayOnTheLastItemOfTheSide)
{
    ExportDoc older;
    ExportDoc newer;
    AddLines(older, {u"甲乙", u"same"});
    AddLines(newer, {u"same", u"丙"});
    const auto comparison = CompareDocuments(older.data(), newer.data());
    ExportDoc target;
    ComparisonStyles styles;
    BuildComparisonDocument(*comparison, newer.Style(), target.data(), &styles);
    const ComparisonSides sides(target.data(), styles);
    for (const Side side : {Side::Older, Side::Newer}) {
        // Offset 1000 lies far past both sides, older 甲乙same at 6 characters and newer same丙 at 5.
        const int32_t last = sides.ItemAtOffset(side, 1000);
        ASSERT_GE(last, 0);
        EXPECT_EQ(ItemText(target.data(), last), side == Side::Older ? u"same" : u"丙");
    }
    ExportDoc empty;
    // A document with no items has no item at any offset, so -1 comes back.
    EXPECT_EQ(ComparisonSides(empty.data(), styles).ItemAtOffset(Side::Newer, 0), -1);
}

} // namespace
} // namespace vellum::compare
