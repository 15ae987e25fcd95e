// Saves grouped into writing sessions: a burst of saves close together is one sitting at the
// note. What the snapshot list's session rows and `log --sessions` show; worked out from the
// rows' stamps and change figures alone.
#pragma once

#include "core/change_figures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wenlocke {

struct WritingSession {
    // The session's rows, oldest first: indexes into the rows given.
    size_t firstRow = 0;
    size_t lastRow = 0;
    size_t Saves() const { return lastRow - firstRow + 1; }
    // The figures of its saves summed (the oldest save's whole text counts as inserted, as its
    // row shows it).
    uint64_t inserted = 0;
    uint64_t deleted = 0;
};

// Saves at most this far apart are one session unless the user chooses another gap.
inline constexpr int kDefaultSessionGapMinutes = 30;

// The seconds since 1970 of a 14-digit stamp (YYYYMMDDhhmmss), nothing for a name that is not one.
std::optional<int64_t> StampSeconds(std::string_view stamp);

// STAMPS and FIGURES are a notebook's rows, oldest first (FIGURES may be shorter while they are
// still being worked out: the rows past it count nothing). A save joins the session of the save
// before it when their times are at most GAPMINUTES apart; a save whose name is no time stamp
// is a session of its own.
std::vector<WritingSession> GroupSessions(const std::vector<std::string>& stamps,
                                          const std::vector<ChangeFigures>& figures, int gapMinutes);

} // namespace wenlocke
