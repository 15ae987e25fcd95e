// The calendar's figures: saves grouped by day (across midnight, with names that are no stamps),
// the note's size after each save, and the five shades.
#include "core/writing_activity.h"

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

// oldest marks the earliest save, whose inserted figure still counts toward its day and starts the
// size series.
ChangeFigures Figures(uint64_t inserted, uint64_t deleted, bool oldest = false)
{
    ChangeFigures f;
    f.inserted = inserted;
    f.deleted = deleted;
    f.oldest = oldest;
    return f;
}

std::string Describe(const std::vector<WritingDay>& days)
{
    std::string out;
    for (const WritingDay& d : days)
        out += (out.empty() ? "" : " | ") + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
               std::to_string(d.day) + " w" + std::to_string(d.weekday) + " rows " + std::to_string(d.firstRow) + "-" +
               std::to_string(d.lastRow) + " +" + std::to_string(d.inserted) + " -" + std::to_string(d.deleted);
    return out;
}

// Row 1 at 23:59:59 still belongs to March 21 and row 3 at midnight opens March 22, while row 2,
// whose name is no stamp, falls in no day and its figures are dropped. Days without saves are left
// out, and weekdays count from Monday as 0, so Thursday the 21st is w3.
TEST(WritingActivityTest, DaysSumTheirSaves)
{
    const std::vector<std::string> stamps = {"20240321090000", "20240321235959", "not-a-stamp", "20240322000000",
                                             "20240325120000"};
    const std::vector<ChangeFigures> figures = {Figures(97, 0, true), Figures(5, 2), Figures(100, 100), Figures(1, 1),
                                                Figures(0, 30)};
    EXPECT_EQ(Describe(WritingDays(stamps, figures)),
              "2024-3-21 w3 rows 0-1 +102 -2 | 2024-3-22 w4 rows 3-3 +1 -1 | 2024-3-25 w0 rows 4-4 +0 -30");
    EXPECT_EQ(Describe(WritingDays({}, {})), "");
}

TEST(WritingActivityTest, SizesFollowTheFiguresUntilOneIsUnknown)
{
    ChangeFigures unreadable;
    unreadable.unreadable = true;
    ChangeFigures unknown;
    unknown.unknownSize = true;
    // Each size is the previous one plus inserted minus deleted, stopping at zero, so 100 minus
    // 200 gives 0; an unreadable save or one of unknown size has no size.
    const auto sizes = SizesOverTime({Figures(97, 0, true), Figures(10, 7), Figures(0, 200), unreadable, unknown});
    const std::vector<std::optional<uint64_t>> expected = {97, 100, 0, std::nullopt, std::nullopt};
    EXPECT_EQ(sizes, expected);
}

TEST(WritingActivityTest, ShadesGrowWithTheLogarithm)
{
    const struct {
        uint64_t changed;
        uint64_t most;
        int shade;
    } cases[] = {{0, 100, 0}, {1, 1, 4}, {1, 10000, 1}, {10, 10000, 2}, {100, 10000, 3}, {1000, 10000, 4},
                 {10000, 10000, 4}, {5, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DayShade(c.changed, c.most), c.shade) << c.changed << " of " << c.most;
}

} // namespace
} // namespace wenlocke
