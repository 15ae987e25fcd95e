/*
 * Produces the RTF for tracked changes. RtfRevisionTime packs a calendar date and time into a
 * \revdttm value, after checking the ranges. AppendRtfRevisionTable writes the author table with
 * "Unknown" first, followed by the deleting and inserting authors, so their positions match the
 * \revauth1 and \revauth2 that RtfRevisionWords writes.
 */
#include "vellum/export/rtf_revisions.h"

#include "vellum/export/rtf_text.h"

namespace vellum {
namespace {

bool LeapYear(int year)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // MONTH must be 1..12; RtfRevisionTime checks the month before calling, through the order of
    // its || tests.
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// 0 for Sunday, as the date field counts (Sakamoto's method).
int DayOfWeek(int year, int month, int day)
{
    constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year. For example, 2024-03-01 gives
    // (2024 + 506 - 20 + 5 + 2 + 1) % 7 = 5, a Friday.
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

void AppendAuthor(std::string& out, const RtfRevisionAuthor& author, uint32_t codePage, bool duplicate)
{
    out += "{";
    // Names are written escaped (raw is false), so braces and backslashes in a name cannot break
    // the table.
    AppendRtfUnicode(out, author.name, codePage, duplicate, false);
    out += ";}";
}

} // namespace

std::optional<int32_t> RtfRevisionTime(int year, int month, int day, int hour, int minute)
{
    // Nine bits of years since 1900.
    if (year < 1900 || year > 1900 + 511 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    // Seconds are not taken, so the value is exact only to the minute.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    // Bits 0-5 hold the minute, 6-10 the hour, 11-15 the day, 16-19 the month, 20-28 the years
    // since 1900 and 29-31 the weekday. A weekday of 4 or more sets the top bit, so the int32_t
    // comes out negative.
    const uint32_t bits = uint32_t(minute) | uint32_t(hour) << 6 | uint32_t(day) << 11 | uint32_t(month) << 16 |
                          uint32_t(year - 1900) << 20 | uint32_t(DayOfWeek(year, month, day)) << 29;
    return static_cast<int32_t>(bits);
}

void AppendRtfRevisionTable(std::string& out, const RtfRevisions& revisions, uint32_t codePage, bool duplicate)
{
    // "Unknown" takes index 0, so the deleting author is 1 and the inserting author is 2, as
    // RtfRevisionWords names them.
    out += "{\\*\\revtbl {Unknown;}";
    AppendAuthor(out, revisions.deletedBy, codePage, duplicate);
    AppendAuthor(out, revisions.insertedBy, codePage, duplicate);
    out += "}";
}

std::string RtfRevisionWords(const RtfRevisions& revisions, RtfRevision revision)
{
    if (revision == RtfRevision::None)
        return {};
    const bool deleted = revision == RtfRevision::Deleted;
    const RtfRevisionAuthor& author = deleted ? revisions.deletedBy : revisions.insertedBy;
    std::string words = deleted ? "\\deleted\\revauth1" : "\\revised\\revauth2";
    // No \revdttm is written when the author's date is unknown.
    if (author.dttm)
        words += "\\revdttm" + std::to_string(*author.dttm);
    return words;
}

} // namespace vellum
