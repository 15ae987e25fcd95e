/*
 * Builds the texts that describe how much history the interval and count settings keep, from their
 * typed texts and the stamp names alone. DescribeHistorySpan parses both numbers and, when a
 * notebook is chosen, summarises its stamps. It then writes either an error line or the coverage:
 * the product in minutes through DurationText. A warning follows when the notebook holds more
 * snapshots than the count. Stamps that ParseStamp refuses still count in the total but add no
 * time to the span.
 */
#include "core/history_span.h"

#include "core/settings.h"

#include <algorithm>
#include <tuple>

namespace wenlocke {
namespace {

constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kMinutesPerDay = 24 * kMinutesPerHour;

int Digits(std::string_view text, size_t from, size_t count)
{
    int value = 0;
    // No digit check here; ParseStamp checks every byte before calling.
    for (size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// std::tie compares year first, then each smaller unit in turn.
auto Key(const StampTime& time)
{
    return std::tie(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

std::string TwoDigits(int value)
{
    // Needs 0 to 99, which holds for hours and minutes from ParseStamp.
    return std::string(1, char('0' + value / 10)) + char('0' + value % 10);
}

std::string TimeText(const StampTime& time, bool withYear)
{
    std::string text = withYear ? std::to_string(time.year) + "年" : std::string();
    text += std::to_string(time.month) + "月" + std::to_string(time.day) + "日 ";
    return text + TwoDigits(time.hour) + ":" + TwoDigits(time.minute);
}

std::string ExistingText(const std::vector<std::string>& stamps)
{
    std::vector<StampTime> times;
    for (const std::string& stamp : stamps) {
        if (std::optional<StampTime> time = ParseStamp(stamp))
            times.push_back(*time);
    }
    // The total counts every stamp, parsed or not.
    std::string text = "现有 " + std::to_string(stamps.size()) + " 个";
    if (times.empty())
        return text;
    const auto [first, last] = std::minmax_element(times.begin(), times.end(),
                                                   [](const StampTime& a, const StampTime& b) { return Key(a) < Key(b); });
    // The year is said only when the span crosses one, as a calendar would.
    const bool withYear = first->year != last->year;
    text += "，" + TimeText(*first, withYear);
    // A single time is shown when the first and last are equal.
    if (Key(*first) != Key(*last))
        text += " – " + TimeText(*last, withYear);
    return text;
}

} // namespace

std::optional<StampTime> ParseStamp(std::string_view stamp)
{
    if (stamp.size() != 14 || !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Field offsets 0, 4, 6, 8, 10 and 12 follow the YYYYMMDDhhmmss layout.
    StampTime time{Digits(stamp, 0, 4), Digits(stamp, 4, 2), Digits(stamp, 6, 2),
                   Digits(stamp, 8, 2), Digits(stamp, 10, 2), Digits(stamp, 12, 2)};
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > DaysInMonth(time.year, time.month))
        return std::nullopt;
    if (time.hour > 23 || time.minute > 59 || time.second > 59)
        return std::nullopt;
    return time;
}

std::string DurationText(int64_t minutes)
{
    // 200 minutes gives 0 days, 3 hours and 20 minutes, so "3 小时 20 分钟". 1500 gives 1 day, 1 hour
    // and 0 minutes, so "1 天 1 小时": minutes are dropped whenever there are days.
    const int64_t days = minutes / kMinutesPerDay;
    const int64_t hours = minutes % kMinutesPerDay / kMinutesPerHour;
    const int64_t rest = minutes % kMinutesPerHour;
    const auto part = [](int64_t value, const char* unit) { return std::to_string(value) + " " + unit; };
    if (days > 0)
        return hours > 0 ? part(days, "天") + " " + part(hours, "小时") : part(days, "天");
    if (hours > 0)
        return rest > 0 ? part(hours, "小时") + " " + part(rest, "分钟") : part(hours, "小时");
    return part(rest, "分钟");
}

HistorySpanText DescribeHistorySpan(std::string_view intervalText, std::string_view countText,
                                    const std::vector<std::string>& stamps, bool notebookChosen)
{
    HistorySpanText text;
    const std::optional<int32_t> interval = ParseInteger32(intervalText);
    const std::optional<int32_t> count = ParseInteger32(countText);
    if (notebookChosen)
        text.existing = ExistingText(stamps);
    if (!interval || !count) {
        text.coverage = "数字格式不对，无法估算可找回的时间";
        return text;
    }
    // Zero or negative values cannot give a span.
    if (*interval < 1 || *count < 1) {
        text.coverage = "值太小，无法估算可找回的时间";
        return text;
    }
    // Both are below 2^31, so the product fits in 64 bits.
    const int64_t minutes = int64_t(*interval) * int64_t(*count);
    text.coverage = "约可找回最近 " + DurationText(minutes) + "的编辑（" + std::to_string(*count) + " × " +
                    std::to_string(*interval) + " 分钟）";
    // With 8 stamps and a count of 5, the warning says the oldest 3 go.
    if (notebookChosen && stamps.size() > size_t(*count)) {
        text.warning = "改为 " + std::to_string(*count) + " 个后，下次打开记事本将删去最早的 " +
                       std::to_string(stamps.size() - size_t(*count)) + " 个";
    }
    return text;
}

} // namespace wenlocke
