// Saves grouped into sessions: gaps at and past the limit, equal times, one save, rows that
// could not be read, names that are no time stamps, figures not worked out yet.
#include "core/writing_sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wenlocke {
namespace {

// Only inserted and deleted are set; the other fields keep their defaults.
ChangeFigures Figures(uint64_t inserted, uint64_t deleted)
{
    ChangeFigures f;
    f.inserted = inserted;
    f.deleted = deleted;
    return f;
}

ChangeFigures Unreadable()
{
    ChangeFigures f;
    f.unreadable = true;
    return f;
}

// "first-last +inserted -deleted" for each session.
std::string Describe(const std::vector<WritingSession>& sessions)
{
    std::string out;
    for (const WritingSession& s : sessions)
        out += (out.empty() ? "" : " | ") + std::to_string(s.firstRow) + "-" + std::to_string(s.lastRow) + " +" +
               std::to_string(s.inserted) + " -" + std::to_string(s.deleted);
    return out;
}

// A save that could not be read and a save with no figures yet still stretch their session's row
// range but add nothing to its sums. A name that is no stamp breaks the run, so 09:00 and 09:05 on
// either side of it stay apart. 23:50 to 00:05 across a month end counts as 15 minutes.
TEST(WritingSessionsTest, SavesWithinTheGapFormOneSession)
{
    const struct {
        const char* name;
        std::vector<std::string> stamps;
        std::vector<ChangeFigures> figures;
        // Minutes allowed from one save to the next within a session: at 30, saves at 09:00 and
        // 09:30 join and 10:00:01 starts a new session.
        int gap;
        const char* sessions;
    } cases[] = {
        {"none", {}, {}, 30, ""},
        {"one save", {"20240321090000"}, {Figures(97, 0)}, 30, "0-0 +97 -0"},
        {"exactly the gap joins, a second more parts",
         {"20240321090000", "20240321093000", "20240321100001"},
         {Figures(97, 0), Figures(43, 17), Figures(1, 10)},
         30,
         "0-1 +140 -17 | 2-2 +1 -10"},
        {"equal times with no gap", {"20240321090000", "20240321090000", "20240321090100"},
         {Figures(5, 0), Figures(1, 1), Figures(2, 2)}, 0, "0-1 +6 -1 | 2-2 +2 -2"},
        {"across midnight and months", {"20240131235000", "20240201000500"}, {Figures(3, 0), Figures(4, 1)}, 30,
         "0-1 +7 -1"},
        {"an unreadable save keeps its place in time",
         {"20240321090000", "20240321091000", "20240321092000"},
         {Figures(10, 0), Unreadable(), Figures(0, 0)},
         30,
         "0-2 +10 -0"},
        {"a name that is no stamp stands alone",
         {"20240321090000", "notes-copy", "20240321090500"},
         {Figures(1, 0), Figures(2, 0), Figures(3, 0)},
         30,
         "0-0 +1 -0 | 1-1 +2 -0 | 2-2 +3 -0"},
        {"figures still being worked out count nothing", {"20240321090000", "20240321091000"}, {Figures(8, 0)}, 30,
         "0-1 +8 -0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(GroupSessions(c.stamps, c.figures, c.gap)), c.sessions);
    }
}

// Since the 1970 stamp gives 0, stamps are read with no time-zone shift; 29 February counts only
// in a leap year, and a stamp one digit short is rejected.
TEST(WritingSessionsTest, StampSecondsCountFrom1970)
{
    EXPECT_EQ(StampSeconds("19700101000000"), 0);
    EXPECT_EQ(StampSeconds("20240321090000"), 1711011600);
    EXPECT_EQ(StampSeconds("20240229235959"), 1709251199);
    EXPECT_EQ(StampSeconds("20230229000000"), std::nullopt);
    EXPECT_EQ(StampSeconds("2024032109000"), std::nullopt);
}

} // namespace
} // namespace wenlocke
