#include "vellum/document/marker_numbering.h"

#include "vellum/document/seq_item_info.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace vellum {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads "n:" at POS (n below kMaxListFormatArgs); POS moves past the colon.
std::optional<size_t> ReadArgIndex(std::string_view format, size_t& pos)
{
    size_t value = 0;
    size_t start = pos;
    while (pos < format.size() && IsDigit(format[pos])) {
        value = value * 10 + static_cast<size_t>(format[pos] - '0');
        if (value >= kMaxListFormatArgs)
            return std::nullopt;
        ++pos;
    }
    if (pos == start || pos >= format.size() || format[pos] != ':')
        return std::nullopt;
    ++pos;
    return value;
}

// The level index a marker's counter text goes to: its level, clamped like the level lookup.
int32_t ClampedLevel(const TRVStyle* style, const TRVMarkerItemInfo& marker)
{
    const TRVListLevel* level = MarkerLevel(style, marker);
    if (!level)
        return -1;
    const int32_t last = style->ListStyles()[marker.ListNo].Levels.Count() - 1;
    return std::min(marker.Level, last);
}

const TRVListLevel& LevelOfList(const TRVStyle* style, int32_t listNo, int32_t level)
{
    return style->ListStyles()[listNo].Levels[level];
}

bool IsLetterOrRoman(TRVListType type)
{
    return type == rvlstLowerAlpha || type == rvlstUpperAlpha || type == rvlstLowerRoman ||
           type == rvlstUpperRoman;
}

int32_t PlusOne(int32_t value)
{
    // Counters saturate: a marker restarting at the largest number keeps it for the next one.
    return value == INT32_MAX ? INT32_MAX : value + 1;
}

using FormatArgs = std::array<std::string, kMaxListFormatArgs>;

// One pass over a marker list in order. For every list style it remembers the last marker seen
// of every stored level (what counters continue from) and of every level as drawn (what the
// numbers of higher levels show), so that each marker costs time in the levels used, not in
// the markers before it; the results are those of walking back over the earlier markers.
class NumberingWalk {
public:
    explicit NumberingWalk(const TRVStyle* style) : m_style(style) {}

    // Takes MARKER as it is (one before the range being numbered).
    void Note(const TRVMarkerItemInfo& marker);
    // Counter and text of MARKER, then Note.
    void Number(TRVMarkerItemInfo& marker);
    // Text of MARKER from the markers noted so far.
    void Text(TRVMarkerItemInfo& marker);

private:
    struct Seen {
        int64_t pos = -1;
        int32_t counter = 0;
    };
    struct ListState {
        std::map<int32_t, Seen> byLevel;
        std::vector<Seen> byDrawnLevel;
    };

    ListState& StateOf(int32_t listNo) { return m_lists[listNo]; }
    int32_t CounterFor(const TRVMarkerItemInfo& marker, const TRVListLevel& level);
    std::string NumberedText(const TRVMarkerItemInfo& marker, const TRVListLevel& level);
    void FillHigherLevels(const TRVMarkerItemInfo& marker, FormatArgs& args, bool legal);

    const TRVStyle* m_style;
    int64_t m_seen = 0; // markers noted so far: the position of the next one
    std::unordered_map<int32_t, ListState> m_lists;
    std::unique_ptr<FormatArgs> m_args;
};

void NumberingWalk::Note(const TRVMarkerItemInfo& marker)
{
    const int64_t index = m_seen++;
    ListState& state = StateOf(marker.ListNo);
    state.byLevel[marker.Level] = {index, marker.Counter};
    const int32_t drawn = ClampedLevel(m_style, marker);
    if (drawn < 0)
        return;
    if (size_t(drawn) >= state.byDrawnLevel.size())
        state.byDrawnLevel.resize(size_t(drawn) + 1);
    state.byDrawnLevel[size_t(drawn)] = {index, marker.Counter};
}

// The walk back: a marker of the same level continues; one of a higher level (smaller Level)
// restarts under rvloLevelReset and is passed over otherwise; one of a lower level makes the
// count start one later.
int32_t NumberingWalk::CounterFor(const TRVMarkerItemInfo& marker, const TRVListLevel& level)
{
    const ListState& state = StateOf(marker.ListNo);
    const auto same = state.byLevel.find(marker.Level);
    const int64_t samePos = same != state.byLevel.end() ? same->second.pos : -1;
    if (level.Options.Contains(rvloLevelReset)) {
        int64_t higherPos = -1;
        for (auto it = state.byLevel.begin(); it != state.byLevel.end() && it->first < marker.Level; ++it)
            higherPos = std::max(higherPos, it->second.pos);
        if (higherPos > samePos)
            return level.StartFrom;
    }
    if (samePos >= 0)
        return PlusOne(same->second.counter);
    const bool lowerSeen = !state.byLevel.empty() && state.byLevel.rbegin()->first > marker.Level;
    return lowerSeen ? PlusOne(level.StartFrom) : level.StartFrom;
}

// The entries of the levels above the marker's come from the nearest earlier marker of a
// smaller level, then the nearest before that of a still smaller level, and so on; levels
// skipped between them count from their StartFrom.
void NumberingWalk::FillHigherLevels(const TRVMarkerItemInfo& marker, FormatArgs& args, bool legal)
{
    auto put = [&](int32_t levelNo, int32_t value) {
        TRVListType type = LevelOfList(m_style, marker.ListNo, levelNo).ListType;
        if (legal && IsLetterOrRoman(type))
            type = rvlstDecimal;
        args[static_cast<size_t>(levelNo)] = ListNumberText(value, type);
    };
    // The walk back takes the most recent marker among the levels above, then the most recent
    // above that one's level, and so on: exactly the levels whose last marker is more recent
    // than the last marker of every level above them.
    const std::vector<Seen>& seen = StateOf(marker.ListNo).byDrawnLevel;
    int32_t below = ClampedLevel(m_style, marker);
    std::vector<int32_t> taken;
    int64_t latest = -1;
    for (int32_t levelNo = 0; levelNo < std::min<int32_t>(below, int32_t(seen.size())); ++levelNo) {
        if (seen[size_t(levelNo)].pos > latest) {
            latest = seen[size_t(levelNo)].pos;
            taken.push_back(levelNo);
        }
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        put(*it, seen[size_t(*it)].counter);
        for (int32_t between = *it + 1; between < below; ++between)
            put(between, LevelOfList(m_style, marker.ListNo, between).StartFrom);
        below = *it;
    }
}

std::string NumberingWalk::NumberedText(const TRVMarkerItemInfo& marker, const TRVListLevel& level)
{
    const int32_t levelNo = ClampedLevel(m_style, marker);
    // Format strings address levels 0 to 255 only; deeper levels have no argument of their own.
    if (levelNo >= static_cast<int32_t>(kMaxListFormatArgs))
        return level.FormatString;
    // One set of arguments serves the whole pass; only the entries written are emptied again.
    if (!m_args)
        m_args = std::make_unique<FormatArgs>();
    FormatArgs& args = *m_args;
    args[static_cast<size_t>(levelNo)] = ListNumberText(marker.Counter, level.ListType);
    FillHigherLevels(marker, args, level.Options.Contains(rvloLegalStyleNumbering));
    std::string text = FormatListString(level.FormatString, args).value_or(level.FormatString);
    for (int32_t no = 0; no <= levelNo; ++no)
        args[static_cast<size_t>(no)].clear();
    return text;
}

void NumberingWalk::Text(TRVMarkerItemInfo& marker)
{
    const TRVListLevel* level = MarkerLevel(m_style, marker);
    if (!level)
        marker.MarkerText.clear();
    else if (level->ListType == rvlstBullet)
        marker.MarkerText = FormatListString(level->FormatString, {}).value_or(level->FormatString);
    else if (!IsTextNumberedListType(level->ListType))
        marker.MarkerText.clear();
    else
        marker.MarkerText = NumberedText(marker, *level);
}

void NumberingWalk::Number(TRVMarkerItemInfo& marker)
{
    const TRVListLevel* level = MarkerLevel(m_style, marker);
    if (marker.ResetNumbering)
        marker.Counter = marker.StartFrom;
    else if (!level)
        marker.Counter = 0;
    else
        marker.Counter = CounterFor(marker, *level);
    Text(marker);
    Note(marker);
}

// Numbering continues from the documents that contain LIST: their markers before it are taken
// first, outermost first. LISTNO limits them to one list style (-1: all). A chain that comes
// back to a list already on it ends there.
void NoteContainingLists(NumberingWalk& walk, const TRVMarkerList& list, int32_t listNo)
{
    std::vector<std::pair<const TRVMarkerList*, int32_t>> chain; // a list and how many of it count
    std::set<const TRVMarkerList*> visited{&list};
    int32_t before = list.ParentPosition;
    for (const TRVMarkerList* parent = list.ParentList; parent && visited.insert(parent).second;
         parent = parent->ParentList) {
        chain.emplace_back(parent, before < 0 ? parent->Count() : std::min(before, parent->Count()));
        before = parent->ParentPosition;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (int32_t i = 0; i < it->second; ++i)
            if (listNo < 0 || (*it->first)[i]->ListNo == listNo)
                walk.Note(*(*it->first)[i]);
}

} // namespace

const TRVListLevel* MarkerLevel(const TRVStyle* style, const TRVMarkerItemInfo& marker)
{
    if (!style)
        return nullptr;
    return style->ListStyles().FindLevel(marker.ListNo, marker.Level);
}

std::optional<std::string> FormatListString(std::string_view format,
                                            std::span<const std::string> args)
{
    std::string out;
    size_t next = 0;
    for (size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != '%') {
            out += format[pos];
            continue;
        }
        if (++pos >= format.size())
            return std::nullopt;
        if (format[pos] == '%') {
            out += '%';
            continue;
        }
        size_t index = next;
        if (IsDigit(format[pos])) {
            std::optional<size_t> given = ReadArgIndex(format, pos);
            if (!given)
                return std::nullopt;
            index = *given;
        }
        if (pos >= format.size() || (format[pos] != 's' && format[pos] != 'S'))
            return std::nullopt;
        if (index >= args.size())
            return std::nullopt;
        out += args[index];
        next = index + 1;
    }
    return out;
}

std::string ListNumberText(int32_t value, TRVListType type)
{
    switch (type) {
    case rvlstDecimal:
        return SeqNumberText(value, rvseqDecimal);
    case rvlstLowerAlpha:
        return SeqNumberText(value, rvseqLowerAlpha);
    case rvlstUpperAlpha:
        return SeqNumberText(value, rvseqUpperAlpha);
    case rvlstLowerRoman:
        return SeqNumberText(value, rvseqLowerRoman);
    case rvlstUpperRoman:
        return SeqNumberText(value, rvseqUpperRoman);
    case rvlstBullet:
    case rvlstPicture:
    case rvlstImageList:
    case rvlstImageListCounter:
    case rvlstUnicodeBullet:
        return {};
    }
    return {};
}

void MakeMarkerText(TRVMarkerList& list, int32_t index, const TRVStyle* style)
{
    if (index < 0 || index >= list.Count())
        return;
    NumberingWalk walk(style);
    const int32_t listNo = list[index]->ListNo;
    NoteContainingLists(walk, list, listNo);
    for (int32_t i = 0; i < index; ++i)
        if (list[i]->ListNo == listNo)
            walk.Note(*list[i]);
    walk.Text(*list[index]);
}

void RecalcCounters(TRVMarkerList& list, int32_t startIndex, const TRVStyle* style)
{
    if (startIndex < 0 || startIndex >= list.Count())
        return;
    NumberingWalk walk(style);
    const int32_t listNo = list[startIndex]->ListNo;
    NoteContainingLists(walk, list, listNo);
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i]->ListNo != listNo)
            continue;
        if (i < startIndex)
            walk.Note(*list[i]);
        else
            walk.Number(*list[i]);
    }
}

void RecalcAllCounters(TRVMarkerList& list, const TRVStyle* style)
{
    NumberingWalk walk(style);
    NoteContainingLists(walk, list, -1);
    for (int32_t i = 0; i < list.Count(); ++i)
        walk.Number(*list[i]);
}

} // namespace vellum
