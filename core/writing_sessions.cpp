/*
 * Turns stamps into seconds and splits consecutive saves into sessions wherever neighbouring saves
 * are too far apart, summing each session's change figures.
 */
#include "core/writing_sessions.h"

#include "core/history_span.h"

#include <chrono>

namespace wenlocke {

std::optional<int64_t> StampSeconds(std::string_view stamp)
{
    const std::optional<StampTime> time = ParseStamp(stamp);
    if (!time)
        return std::nullopt;
    using namespace std::chrono;
    const sys_days day = year_month_day(year(time->year), month(unsigned(time->month)), std::chrono::day(unsigned(time->day)));
    // Counts whole days since 1970, then adds the time of day, with no time zone applied.
    return (int64_t(day.time_since_epoch().count()) * 24 + time->hour) * 3600 + time->minute * 60 + time->second;
}

std::vector<WritingSession> GroupSessions(const std::vector<std::string>& stamps,
                                          const std::vector<ChangeFigures>& figures, int gapMinutes)
{
    std::vector<WritingSession> sessions;
    std::optional<int64_t> before;
    for (size_t row = 0; row < stamps.size(); ++row) {
        const std::optional<int64_t> at = StampSeconds(stamps[row]);
        // The gap is measured from the previous row, not from the session's start, so saves every
        // 20 minutes chain into one 30-minute-gap session. A row without a stamp, or the row after
        // it, opens a new one.
        if (sessions.empty() || !before || !at || *at - *before > int64_t(gapMinutes) * 60)
            sessions.push_back({row, row});
        WritingSession& session = sessions.back();
        session.lastRow = row;
        if (row < figures.size()) {
            session.inserted += figures[row].inserted;
            session.deleted += figures[row].deleted;
        }
        before = at;
    }
    return sessions;
}

} // namespace wenlocke
