// Tracked changes in RTF: a write handed an RtfRevisions marks the runs, items and breaks it
// names as revisions (\deleted or \revised, with the author and date of the save that made the
// text what it is), so that a word processor opens the document with the changes to accept or
// reject. The runs keep the formatting of the style written in their place. A write without
// revisions is unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vellum {

class TCustomRVData;

enum class RtfRevision : uint8_t { None, Inserted, Deleted };

// One entry of the revision table: a name and, when known, a date as a \revdttm value.
struct RtfRevisionAuthor {
    std::u16string name;
    std::optional<int32_t> dttm;
};

struct RtfRevisions {
    // Deletions are put in the name of \revauth1, insertions of \revauth2; \revauth0 is the
    // "Unknown" that readers expect first.
    RtfRevisionAuthor deletedBy;
    RtfRevisionAuthor insertedBy;
    // The revision of text style STYLENO's runs, and in WRITTENSTYLE the style written for them
    // (given STYLENO; changed only when another is written in its place).
    std::function<RtfRevision(int32_t styleNo, int32_t& writtenStyle)> textStyle;
    // The revision of non-text item ITEMNO of DATA (the document or a nested one).
    std::function<RtfRevision(const TCustomRVData& data, int32_t itemNo)> item;
    // The revision of the line or paragraph break that item ITEMNO of DATA starts after.
    std::function<RtfRevision(const TCustomRVData& data, int32_t itemNo)> breakBefore;
};

// The \revdttm value of a date and time (minutes; seconds are not kept): minute, hour, day,
// month, years since 1900 and the day of the week in bit fields, read as a signed 32-bit number
// as word processors write it. Nothing for a date outside 1900..2411 or not in the calendar.
std::optional<int32_t> RtfRevisionTime(int year, int month, int day, int hour, int minute);

// "{\*\revtbl {Unknown;}{DELETEDBY;}{INSERTEDBY;}}", the names written as the body writes text
// (in CODEPAGE, with DUPLICATE as the document's \uc says).
void AppendRtfRevisionTable(std::string& out, const RtfRevisions& revisions, uint32_t codePage, bool duplicate);

// The words that open a revised run or break: "\deleted\revauth1\revdttmN" and the like; empty
// for none.
std::string RtfRevisionWords(const RtfRevisions& revisions, RtfRevision revision);

} // namespace vellum
