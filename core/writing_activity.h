// Where the writing went, day by day: what the calendar of writing draws. Worked out from the
// rows' stamps and change figures alone, like the sessions.
#pragma once

#include "core/change_figures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wenlocke {

struct WritingDay {
    int64_t dayNumber = 0; // days since 1970-01-01
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 Monday … 6 Sunday
    // The day's saves: indexes into the rows, oldest first.
    size_t firstRow = 0;
    size_t lastRow = 0;
    size_t Saves() const { return lastRow - firstRow + 1; }
    uint64_t inserted = 0;
    uint64_t deleted = 0;
    uint64_t Changed() const { return inserted + deleted; }
};

// The days with saves, in time order (STAMPS oldest first, FIGURES as for GroupSessions). Rows
// whose names are no time stamps are left out; the rows of a day follow each other.
std::vector<WritingDay> WritingDays(const std::vector<std::string>& stamps, const std::vector<ChangeFigures>& figures);

// The note's size in characters after each save: the oldest row's whole text, then each row's
// insertions less its deletions. The figures hold changes, not sizes, so from a row that could
// not be read (or whose figures are not known yet) on, the size is unknown (nothing).
std::vector<std::optional<uint64_t>> SizesOverTime(const std::vector<ChangeFigures>& figures);

// Which of five shades (0 none … 4 most) a day of CHANGED characters takes, against the most
// changed day MOST: a logarithmic scale, so that small days stay visible beside one huge paste.
int DayShade(uint64_t changed, uint64_t most);

} // namespace wenlocke
