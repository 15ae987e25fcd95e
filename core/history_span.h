// How much history the two settings keep, told beside them: the editing time that the interval
// and the count cover together, the time span of the snapshots the chosen notebook has now, and
// how many of those a smaller count would drop. Worked out from the settings' texts and the
// snapshot file names alone; no snapshot is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wenlocke {

// A save time taken from a 14-digit stamp name (YYYYMMDDhhmmss).
struct StampTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Nothing for a stamp that is not 14 ASCII digits or names no possible month, day or time.
std::optional<StampTime> ParseStamp(std::string_view stamp);

// MINUTES as days, hours and minutes, largest units first, zero parts left out, at most two
// parts ("3 小时 20 分钟", "2 天 1 小时", "45 分钟", "12 天").
std::string DurationText(int64_t minutes);

// The label's lines (UTF-8); an empty string is a line not shown.
struct HistorySpanText {
    std::string coverage; // "约可找回最近 3 小时 20 分钟的编辑（40 × 5 分钟）"
    std::string existing; // "现有 8 个，3月11日 08:15 – 3月16日 09:58"
    std::string warning;  // "改为 5 个后，下次打开记事本将删去最早的 3 个"
};

// INTERVALTEXT and COUNTTEXT are the two fields as typed (read as the confirm button reads
// them). STAMPS are the chosen notebook's snapshot stamps, or nothing when no notebook is
// chosen (NOTEBOOKCHOSEN false).
HistorySpanText DescribeHistorySpan(std::string_view intervalText, std::string_view countText,
                                    const std::vector<std::string>& stamps, bool notebookChosen);

} // namespace wenlocke
