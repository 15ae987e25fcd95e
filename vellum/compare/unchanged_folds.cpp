#include "vellum/compare/unchanged_folds.h"

#include "vellum/compare/snapshot_compare.h"

#include <algorithm>

namespace vellum::compare {
namespace {

// The newer line holding text position POS (a line feed belongs to the line it ends).
uint32_t LineAt(const std::vector<SourceLine>& lines, uint32_t pos)
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
                                        [](uint32_t p, const SourceLine& line) { return p < line.start; });
    return after == lines.begin() ? 0 : static_cast<uint32_t>(after - lines.begin() - 1);
}

// Which newer lines a change touches: those its newer part spans and, for a change that only
// deleted, the line it stands in, or both lines beside it when it stands at a line's start (the
// deleted text is put back at the end of the line above).
std::vector<bool> ChangedLines(const Comparison& c)
{
    const auto& lines = c.newer.Lines();
    std::vector<bool> changed(lines.size(), false);
    const auto mark = [&](uint32_t begin, uint32_t end) {
        if (lines.empty())
            return;
        const uint32_t first = LineAt(lines, begin);
        const uint32_t last = LineAt(lines, end > begin ? end - 1 : begin);
        for (uint32_t line = first; line <= last; ++line)
            changed[line] = true;
        if (begin == end && first > 0 && lines[first].start == begin)
            changed[first - 1] = true;
    };
    for (const Hunk& hunk : c.hunks)
        mark(hunk.newBegin, hunk.newEnd);
    for (const FormatChange& change : c.formatChanges)
        mark(change.newBegin, change.newEnd);
    return changed;
}

} // namespace

std::vector<UnchangedFold> UnchangedFolds(const Comparison& comparison, uint32_t context)
{
    const std::vector<bool> changed = ChangedLines(comparison);
    const auto count = static_cast<uint32_t>(changed.size());
    std::vector<UnchangedFold> folds;
    uint32_t line = 0;
    while (line < count) {
        if (changed[line]) {
            ++line;
            continue;
        }
        const uint32_t begin = line;
        while (line < count && !changed[line])
            ++line;
        // 1. Context after the change above and before the change below; none at the ends.
        const uint32_t first = begin + (begin > 0 ? context : 0);
        const uint32_t last = line - (line < count ? std::min(context, line) : 0);
        // 2. Only a fold of two lines or more shortens the document.
        if (last > first && last - first >= 2)
            folds.push_back({first, last - first});
    }
    return folds;
}

} // namespace vellum::compare
