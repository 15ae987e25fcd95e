/*
 * Finds the first hunk of a comparison whose text overlaps an occurrence of a query: inserted text
 * is searched on the newer side, deleted text on the older side.
 */
#include "core/change_locate.h"

#include "core/snapshot_comparison.h"
#include "vellum/compare/snapshot_compare.h"

#include <algorithm>

namespace wenlocke {
namespace {

std::u16string Folded(std::u16string text, bool matchCase)
{
    // Only ASCII A-Z is lowered, so length and offsets stay aligned with the hunk positions.
    if (!matchCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return text;
}

// The first hunk whose side [BEGIN, END) overlaps an occurrence of QUERY in TEXT.
std::optional<size_t> FirstOverlap(const std::vector<vellum::compare::Hunk>& hunks, const std::u16string& text,
                                   const std::u16string& query, bool newerSide)
{
    // Advancing by one tries overlapping occurrences too: "aa" in "aaa" is tried at 0 and 1.
    for (size_t at = text.find(query); at != std::u16string::npos; at = text.find(query, at + 1)) {
        const size_t end = at + query.size();
        for (size_t h = 0; h < hunks.size(); ++h) {
            const size_t begin = newerSide ? hunks[h].newBegin : hunks[h].oldBegin;
            const size_t stop = newerSide ? hunks[h].newEnd : hunks[h].oldEnd;
            // Half-open overlap: an occurrence at 5 of length 3 covers [5,8); hunk [7,10)
            // overlaps, [8,10) does not.
            if (begin < end && at < stop)
                return h;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<size_t> FirstChangeHolding(const vellum::compare::Comparison& comparison, const LocateQuery& query)
{
    // An empty query gives no hunk before any search.
    if (query.text.empty())
        return std::nullopt;
    const std::u16string& text = query.inserted ? comparison.newer.Text() : comparison.older.Text();
    return FirstOverlap(comparison.hunks, Folded(text, query.matchCase), Folded(query.text, query.matchCase),
                        query.inserted);
}

std::optional<size_t> ChangeHoldingText(const std::string& olderPath, const std::string& newerPath,
                                        const std::u16string& query, bool matchCase, bool inserted)
{
    // An empty query returns before any comparison is built.
    if (query.empty())
        return std::nullopt;
    ComparisonRequest request;
    request.locate = LocateQuery{query, matchCase, inserted};
    return SnapshotComparison(olderPath, newerPath, request).Summary().located;
}

} // namespace wenlocke
