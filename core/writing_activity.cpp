/*
 * Derives the writing calendar from stamps and change figures: days fold together consecutive rows
 * of one date, sizes run a total through the figures, and shades rank a day against the busiest
 * one.
 */
#include "core/writing_activity.h"

#include "core/history_span.h"

#include <chrono>
#include <algorithm>
#include <cmath>

namespace wenlocke {

std::vector<WritingDay> WritingDays(const std::vector<std::string>& stamps, const std::vector<ChangeFigures>& figures)
{
    using namespace std::chrono;
    std::vector<WritingDay> days;
    for (size_t row = 0; row < stamps.size(); ++row) {
        const std::optional<StampTime> time = ParseStamp(stamps[row]);
        if (!time)
            continue;
        const sys_days date = year_month_day(year(time->year), month(unsigned(time->month)), day(unsigned(time->day)));
        const int64_t number = date.time_since_epoch().count();
        // A day opens only when the date differs from the last day's, so a date that comes back
        // after another date gives a second entry.
        if (days.empty() || days.back().dayNumber != number) {
            const unsigned weekday = year_month_weekday(date).weekday().iso_encoding(); // 1 Monday
            days.push_back({number, time->year, time->month, time->day, int(weekday) - 1, row, row});
        }
        WritingDay& current = days.back();
        current.lastRow = row;
        if (row < figures.size()) {
            current.inserted += figures[row].inserted;
            current.deleted += figures[row].deleted;
        }
    }
    return days;
}

std::vector<std::optional<uint64_t>> SizesOverTime(const std::vector<ChangeFigures>& figures)
{
    std::vector<std::optional<uint64_t>> sizes;
    sizes.reserve(figures.size());
    std::optional<uint64_t> size;
    for (const ChangeFigures& f : figures) {
        // The oldest readable row resets the size. An unreadable or unknown-size row, or one with
        // no size before it, leaves the size unknown until the next oldest row. Deletions larger
        // than the size clamp it to 0.
        if (f.oldest && !f.unreadable)
            size = f.inserted;
        else if (f.unreadable || f.unknownSize || !size)
            size = std::nullopt;
        else
            size = *size + f.inserted >= f.deleted ? *size + f.inserted - f.deleted : 0;
        sizes.push_back(size);
    }
    return sizes;
}

int DayShade(uint64_t changed, uint64_t most)
{
    if (changed == 0 || most == 0)
        return 0;
    if (most == 1)
        return 4;
    // With most 10,000: changed 100 gives share 0.5 and shade 1 + 2 = 3. Changed 1 gives shade 1,
    // and changed equal to most clamps 5 down to 4.
    const double share = std::log(double(changed)) / std::log(double(most));
    // A hair over, so that an exact power of MOST (1,000 of 10,000) is not rounded a shade down.
    return std::clamp(1 + int(share * 4.0 + 1e-9), 1, 4);
}

} // namespace wenlocke
