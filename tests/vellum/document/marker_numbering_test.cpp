// List marker counters and texts, and the list format strings they are built from.
#include "vellum/document/marker_numbering.h"

#include "vellum/document/marker_item_info.h"
#include "vellum/style/rv_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vellum {
namespace {

// Level describes one list level for AddList. levelReset defaults to on, so a level restarts from
// StartFrom after a marker of an outer level unless a case turns this off.
struct Level {
    TRVListType type;
    std::string format;
    int32_t startFrom = 1;
    bool levelReset = true;
    bool legal = false;
};

// Appends one list to the style's list table with one TRVListLevel per entry. Each level gets
// rvloContinuous, plus level reset and legal numbering where asked; an empty vector adds a list
// with no levels, which LevelLookup relies on.
void AddList(TRVStyle& style, const std::vector<Level>& levels)
{
    TRVListInfo& list = style.ListStyles().Add();
    for (const Level& wanted : levels) {
        TRVListLevel& level = list.Levels.Add();
        level.ListType = wanted.type;
        level.FormatString = wanted.format;
        level.StartFrom = wanted.startFrom;
        level.Options = {rvloContinuous};
        if (wanted.levelReset)
            level.Options.Include(rvloLevelReset);
        if (wanted.legal)
            level.Options.Include(rvloLegalStyleNumbering);
    }
}

// Markers given as (list, level), numbered together; returns their texts.
class Markers {
public:
    // Each pair becomes a marker with start 1 and no reset, appended in the given order.
    explicit Markers(const std::vector<std::pair<int32_t, int32_t>>& markers)
    {
        for (auto [listNo, level] : markers)
            Add(listNo, level, 1, false);
    }
    // FList holds only a raw pointer, while FItems owns the marker.
    void Add(int32_t listNo, int32_t level, int32_t startFrom, bool reset)
    {
        FItems.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, listNo, level, startFrom, reset));
        FList.InsertAt(FList.Count(), FItems.back().get());
    }
    // Renumbers the whole list against the given style, which may be null, then reads each
    // MarkerText in insertion order.
    std::vector<std::string> Texts(const TRVStyle* style)
    {
        RecalcAllCounters(FList, style);
        std::vector<std::string> texts;
        for (auto& item : FItems)
            texts.push_back(item->MarkerText);
        return texts;
    }
    TRVMarkerList& List() { return FList; }

private:
    // FItems is declared before FList, so FList, which points into it, is destroyed first.
    std::vector<std::unique_ptr<TRVMarkerItemInfo>> FItems;
    TRVMarkerList FList;
};

using Texts = std::vector<std::string>;

// %N:s takes argument N, and a bare %s takes the argument after the last one used: in "%1:s %s",
// the %s takes index 2, giving "2 iii". An index past the arguments, an index beyond the format
// limit, other conversions, flags, widths, or a cut-off % all give nullopt.
TEST(MarkerNumbering, FormatStrings)
{
    const std::vector<std::string> args{"1", "2", "iii"};
    const struct {
        const char* format;
        std::optional<std::string> result;
    } cases[] = {
        {"%0:s.", "1."},
        {"%0:s.%1:s", "1.2"},
        {"%2:s)", "iii)"},
        {"%s-%s", "1-2"},
        {"%1:s %s", "2 iii"},
        {"100%% %0:S", "100% 1"},
        {"\xB7", "\xB7"},
        {"%3:s", std::nullopt},   // no such argument
        {"%256:s", std::nullopt}, // beyond the levels a format can name
        {"%d", std::nullopt},
        {"%5s", std::nullopt},
        {"%-0:s", std::nullopt},
        {"%0s", std::nullopt},
        {"%0:", std::nullopt},
        {"%", std::nullopt},
        {"%n%x%p", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatListString(c.format, args), c.result);
    }
    // With no arguments any reference fails, while %% needs none and becomes a single %.
    EXPECT_EQ(FormatListString("%0:s", {}), std::nullopt);
    EXPECT_EQ(FormatListString("%%", {}), "%");
}

// 28 in upper alpha runs past Z to AB, 1994 in lower roman is mcmxciv, and a negative decimal
// keeps its sign. Roman has no form for 0, so the result is "?", and an image list counter has no
// text.
TEST(MarkerNumbering, NumberStyles)
{
    EXPECT_EQ(ListNumberText(28, rvlstUpperAlpha), "AB");
    EXPECT_EQ(ListNumberText(1994, rvlstLowerRoman), "mcmxciv");
    EXPECT_EQ(ListNumberText(-3, rvlstDecimal), "-3");
    EXPECT_EQ(ListNumberText(0, rvlstUpperRoman), "?");
    EXPECT_EQ(ListNumberText(5, rvlstImageListCounter), "");
}

// A level above the last falls back to the last level, giving "b1". A negative level, a list with
// no levels, a list number outside the table, a negative list, or no style at all each give an
// empty text.
TEST(MarkerNumbering, LevelLookup)
{
    TRVStyle style;
    AddList(style, {{rvlstDecimal, "a%0:s"}, {rvlstDecimal, "b%1:s"}});
    AddList(style, {});
    const struct {
        const char* name;
        int32_t listNo;
        int32_t level;
        std::string text;
    } cases[] = {
        {"level 0", 0, 0, "a1"},
        {"level 1", 0, 1, "b1"},
        {"above the last level uses the last", 0, 7, "b1"},
        {"negative level", 0, -1, ""},
        {"list without levels", 1, 0, ""},
        {"list outside the table", 2, 0, ""},
        {"negative list", -1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Markers, so its single marker is the first of its list and counts
        // from the level's start.
        Markers markers({{c.listNo, c.level}});
        EXPECT_EQ(markers.Texts(&style), Texts{c.text});
    }
    Markers noStyle({{0, 0}});
    EXPECT_EQ(noStyle.Texts(nullptr), Texts{""});
}

// In the skipped-level case, level 1's slot gets that level's StartFrom 1, shown as "a", before
// level 2's "I". List 1 has no level reset, so its level 1 goes 1, 2, 3 across outer markers. A
// bullet level prints its format verbatim. In list 3, legal numbering writes level 0's B as 2 but
// keeps the own level in roman.
TEST(MarkerNumbering, CountersAndTexts)
{
    TRVStyle style;
    AddList(style, {{rvlstDecimal, "%0:s."}, {rvlstLowerAlpha, "%0:s.%1:s"}, {rvlstUpperRoman, "%0:s.%1:s.%2:s"}});
    AddList(style, {{rvlstDecimal, "%0:s.", 1, false}, {rvlstDecimal, "(%1:s)", 1, false}});
    AddList(style, {{rvlstBullet, "\xB7"}, {rvlstBullet, "%0:s"}});
    AddList(style, {{rvlstUpperAlpha, "%0:s"}, {rvlstUpperRoman, "%0:s.%1:s", 1, true, true}});
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> markers;
        Texts texts;
    } cases[] = {
        {"three of level 0", {{0, 0}, {0, 0}, {0, 0}}, {"1.", "2.", "3."}},
        {"nested levels", {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}}, {"1.", "2.", "2.a", "2.b", "3.", "3.a"}},
        {"a skipped level counts from its start", {{0, 0}, {0, 2}}, {"1.", "1.a.I"}},
        {"other lists do not interfere", {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, {"1.", "1.", "2.", "2."}},
        {"without level reset numbering continues", {{1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}}, {"1.", "(1)", "(2)", "2.", "(3)"}},
        {"bullets, and a bullet format that names a counter stays as it is", {{2, 0}, {2, 1}}, {"\xB7", "%0:s"}},
        {"legal numbering writes higher levels in decimal", {{3, 0}, {3, 0}, {3, 1}}, {"A", "B", "2.I"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Markers markers(c.markers);
        EXPECT_EQ(markers.Texts(&style), c.texts);
    }
}

// The second marker resets to its own StartFrom of 5, and the third continues at 6. Changing that
// start to 9 and recalculating from index 1 makes the third "10" and leaves the first at "1";
// index 3 is one past the end.
TEST(MarkerNumbering, ResetNumberingAndPartialRecalculation)
{
    TRVStyle style;
    AddList(style, {{rvlstDecimal, "%0:s"}});
    Markers markers({{0, 0}});
    markers.Add(0, 0, 5, true);
    markers.Add(0, 0, 1, false);
    EXPECT_EQ(markers.Texts(&style), (Texts{"1", "5", "6"}));
    markers.List()[1]->StartFrom = 9;
    RecalcCounters(markers.List(), 1, &style);
    EXPECT_EQ(markers.List()[2]->MarkerText, "10");
    EXPECT_EQ(markers.List()[0]->MarkerText, "1");
    RecalcCounters(markers.List(), 3, &style); // outside the list: nothing happens
}

} // namespace
} // namespace vellum
