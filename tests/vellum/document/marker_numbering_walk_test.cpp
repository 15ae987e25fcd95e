// The numbering pass against the literal walk back over earlier markers, on random lists with
// mixed levels, lists, resets and options; counters that saturate; and what many markers cost.
#include "vellum/document/marker_numbering.h"

#include "vellum/document/marker_item_info.h"
#include "vellum/style/rv_style.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <vector>

namespace vellum {
namespace {

// The rules written out as they read: every marker walks back over all the markers before it.
struct LiteralWalk {
    // Pointer to the style whose list table every lookup reads; it must outlive the walk.
    const TRVStyle* style;

    // The level a marker is drawn at: its level clamped to the list's last level, or -1 when
    // MarkerLevel finds none. For example, level 7 in a two-level list gives 1.
    int32_t DrawnLevel(const TRVMarkerItemInfo& m) const
    {
        const TRVListLevel* level = MarkerLevel(style, m);
        return level ? std::min(m.Level, style->ListStyles()[m.ListNo].Levels.Count() - 1) : -1;
    }
    // Saturating step: any sum above INT32_MAX becomes INT32_MAX, so a counter at INT32_MAX plus
    // one stays INT32_MAX.
    static int32_t Plus(int64_t v) { return int32_t(std::min<int64_t>(v, INT32_MAX)); }

    // A reset marker takes its own StartFrom, and a marker without a level counts 0. Otherwise the
    // walk runs back over same-list markers, comparing raw levels. The nearest one at the same
    // level gives its counter plus one, and an outer one with level reset gives StartFrom. Deeper
    // ones seen before either of these count as one implied marker of this level, giving StartFrom
    // plus one.
    int32_t Counter(const std::vector<TRVMarkerItemInfo*>& ms, size_t index) const
    {
        const TRVMarkerItemInfo& m = *ms[index];
        if (m.ResetNumbering)
            return m.StartFrom;
        const TRVListLevel* level = MarkerLevel(style, m);
        if (!level)
            return 0;
        int32_t counter = level->StartFrom;
        // i-- > 0 visits index-1 down to 0 and does nothing for index 0 without unsigned
        // underflow.
        for (size_t i = index; i-- > 0;) {
            const TRVMarkerItemInfo& e = *ms[i];
            if (e.ListNo != m.ListNo)
                continue;
            if (e.Level == m.Level)
                return Plus(int64_t(e.Counter) + 1);
            if (e.Level > m.Level)
                counter = Plus(int64_t(level->StartFrom) + 1);
            else if (level->Options.Contains(rvloLevelReset))
                return level->StartFrom;
        }
        return counter;
    }

    // A level that is not a text numbering type gives the bullet's format verbatim, or empty for
    // anything else. Otherwise the own slot gets the marker's counter, and walking back, the
    // nearest earlier marker of each lower drawn level fills its slot. Levels skipped in between
    // get their StartFrom. Slots never reached stay empty.
    std::string Text(const std::vector<TRVMarkerItemInfo*>& ms, size_t index) const
    {
        const TRVMarkerItemInfo& m = *ms[index];
        const TRVListLevel* level = MarkerLevel(style, m);
        if (!level || !IsTextNumberedListType(level->ListType))
            return level && level->ListType == rvlstBullet ? level->FormatString : "";
        // Sized to kMaxListFormatArgs so any index a format may name has a slot, filled or empty.
        std::vector<std::string> args(kMaxListFormatArgs);
        const bool legal = level->Options.Contains(rvloLegalStyleNumbering);
        // Legal numbering turns alpha and roman types of other levels into decimal; the own slot
        // is written directly with the level's type, so legal numbering leaves it as is.
        auto put = [&](int32_t no, int32_t value) {
            TRVListType type = style->ListStyles()[m.ListNo].Levels[no].ListType;
            if (legal && (type == rvlstLowerAlpha || type == rvlstUpperAlpha || type == rvlstLowerRoman ||
                          type == rvlstUpperRoman))
                type = rvlstDecimal;
            args[size_t(no)] = ListNumberText(value, type);
        };
        int32_t below = DrawnLevel(m);
        args[size_t(below)] = ListNumberText(m.Counter, level->ListType);
        for (size_t i = index; i-- > 0 && below > 0;) {
            const TRVMarkerItemInfo& e = *ms[i];
            const int32_t no = e.ListNo == m.ListNo ? DrawnLevel(e) : -1;
            if (no < 0 || no >= below)
                continue;
            put(no, e.Counter);
            for (int32_t between = no + 1; between < below; ++between)
                put(between, style->ListStyles()[m.ListNo].Levels[between].StartFrom);
            below = no;
        }
        // If the format can't be filled, the raw format string is the text.
        return FormatListString(level->FormatString, args).value_or(level->FormatString);
    }
};

// Each list has 1 to 4 levels, and level l names only slots 0 and l. StartFrom is 0 to 2, level
// reset is on about two times in three, and legal numbering about one in four.
void AddRandomList(TRVStyle& style, std::mt19937& random)
{
    static const TRVListType kTypes[] = {rvlstDecimal, rvlstLowerAlpha, rvlstUpperRoman, rvlstBullet,
                                         rvlstLowerRoman};
    TRVListInfo& list = style.ListStyles().Add();
    const int levels = 1 + int(random() % 4);
    for (int l = 0; l < levels; ++l) {
        TRVListLevel& level = list.Levels.Add();
        level.ListType = kTypes[random() % 5];
        level.FormatString = l == 0 ? "%0:s." : "%0:s.%" + std::to_string(l) + ":s";
        level.StartFrom = int32_t(random() % 3);
        level.Options = {};
        if (random() % 3)
            level.Options.Include(rvloLevelReset);
        if (random() % 4 == 0)
            level.Options.Include(rvloLegalStyleNumbering);
    }
}

TEST(MarkerNumberingWalk, MatchesTheLiteralWalk)
{
    // A fixed seed makes every failure repeat at the same round and marker.
    std::mt19937 random(20240317);
    for (int round = 0; round < 60; ++round) {
        TRVStyle style;
        // Clearing first makes list numbers 0 to 2 exactly the three random lists.
        style.ListStyles().Clear();
        for (int l = 0; l < 3; ++l)
            AddRandomList(style, random);
        std::vector<std::unique_ptr<TRVMarkerItemInfo>> items;
        TRVMarkerList list;
        std::vector<TRVMarkerItemInfo*> plain;
        for (int i = 0; i < 80; ++i) {
            // List 3 lies outside the table, and one draw in ten is shifted down by one, giving -1
            // for some. Levels 0 to 5 exceed the 1 to 4 levels a list has, so clamping is
            // exercised; starts run 0 to 4.
            const int32_t listNo = int32_t(random() % 4) - (random() % 10 == 0 ? 1 : 0); // some without list
            const bool reset = random() % 12 == 0;
            items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, listNo, int32_t(random() % 6),
                                                                int32_t(random() % 5), reset));
            list.InsertAt(list.Count(), items.back().get());
            plain.push_back(items.back().get());
        }
        RecalcAllCounters(list, &style);
        const LiteralWalk walk{&style};
        for (size_t i = 0; i < plain.size(); ++i) {
            // ASSERT stops at the first mismatch, since every later counter depends on earlier
            // ones.
            ASSERT_EQ(plain[i]->Counter, walk.Counter(plain, i)) << "round " << round << " marker " << i;
            ASSERT_EQ(plain[i]->MarkerText, walk.Text(plain, i)) << "round " << round << " marker " << i;
        }
        // Renumbering from the middle gives the same.
        const int32_t start = int32_t(random() % plain.size());
        // Renumbering from a random index must reproduce the full pass; only counters are compared
        // here.
        RecalcCounters(list, start, &style);
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(plain[i]->Counter, walk.Counter(plain, i)) << "round " << round << " from " << start;
    }
}

// The first marker resets to INT32_MAX, and the second continues from it, where one more saturates
// instead of wrapping.
TEST(MarkerNumberingWalk, CountersSaturate)
{
    TRVStyle style;
    style.ListStyles().Clear();
    TRVListLevel& level = style.ListStyles().Add().Levels.Add();
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s";
    std::vector<std::unique_ptr<TRVMarkerItemInfo>> items;
    TRVMarkerList list;
    items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, 0, 0, INT32_MAX, true));
    items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, 0, 0, 1, false));
    for (auto& item : items)
        list.InsertAt(list.Count(), item.get());
    RecalcAllCounters(list, &style);
    EXPECT_EQ(items[1]->Counter, INT32_MAX);
    EXPECT_EQ(items[1]->MarkerText, "2147483647");
}

// A table cell's list links to the list of the document around it: numbering goes on from the
// markers before the cell, through every containing document, and a link back to a list on
// the chain ends it.
TEST(MarkerNumberingWalk, ContinuesFromContainingDocuments)
{
    // The outer markers count 1, 2, 3. The cell links in at position 2, so only the first two
    // precede it, and its level-1 marker reads "2.1". The inner list links to the cell, so its
    // level-1 marker continues to "2.2" and its level-0 marker continues outer's 2 as "3.".
    TRVStyle style;
    style.ListStyles().Clear();
    TRVListInfo& info = style.ListStyles().Add();
    for (const char* format : {"%0:s.", "%0:s.%1:s"}) {
        TRVListLevel& level = info.Levels.Add();
        level.ListType = rvlstDecimal;
        level.FormatString = format;
    }
    std::vector<std::unique_ptr<TRVMarkerItemInfo>> items;
    auto add = [&items](TRVMarkerList& list, int32_t level) {
        items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, 0, level, 1, false));
        list.InsertAt(list.Count(), items.back().get());
        return items.back().get();
    };
    TRVMarkerList outer, cell, inner;
    add(outer, 0);
    add(outer, 0);
    add(outer, 0); // after the table: not before the cell
    cell.ParentList = &outer;
    cell.ParentPosition = 2;
    TRVMarkerItemInfo* sub = add(cell, 1);
    inner.ParentList = &cell;
    TRVMarkerItemInfo* deep = add(inner, 1);
    TRVMarkerItemInfo* top = add(inner, 0);
    // Lists are numbered in link order: the parent first, then each list that continues it.
    RecalcAllCounters(outer, &style);
    RecalcAllCounters(cell, &style);
    RecalcAllCounters(inner, &style);
    EXPECT_EQ(sub->MarkerText, "2.1");
    EXPECT_EQ(deep->MarkerText, "2.2");
    EXPECT_EQ(top->MarkerText, "3.");
    // Renumbering from inside the nested list, and a cycle in the links.
    RecalcCounters(inner, 1, &style);
    EXPECT_EQ(top->MarkerText, "3.");
    // outer now links to inner, closing a loop through cell and back; numbering must still end and
    // give the same text.
    outer.ParentList = &inner;
    RecalcAllCounters(inner, &style);
    EXPECT_EQ(deep->MarkerText, "2.2");
}

// 20,000 level-5 markers with no marker of a higher level: each walk back used to run to the
// start of the list; now the whole numbering is one pass.
TEST(MarkerNumberingWalk, DeepLevelsWithoutParentsStayLinear)
{
    // With no outer marker, each counter is one more than the last, and slots 0 to 4 stay empty,
    // giving five dots before the number.
    TRVStyle style;
    style.ListStyles().Clear();
    TRVListInfo& info = style.ListStyles().Add();
    for (int l = 0; l < 6; ++l) {
        TRVListLevel& level = info.Levels.Add();
        level.ListType = rvlstDecimal;
        level.FormatString = "%0:s.%1:s.%2:s.%3:s.%4:s.%5:s";
    }
    std::vector<std::unique_ptr<TRVMarkerItemInfo>> items;
    TRVMarkerList list;
    for (int i = 0; i < 20000; ++i) {
        items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, 0, 5, 1, false));
        list.InsertAt(list.Count(), items.back().get());
    }
    RecalcAllCounters(list, &style);
    EXPECT_EQ(items.back()->Counter, 20000);
    // The two literals join into ".....20000".
    EXPECT_EQ(items.back()->MarkerText, "....." "20000");
}

} // namespace
} // namespace vellum
