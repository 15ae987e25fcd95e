/*
 * Finds the changes inside one stretch of each side's text by diffing token ids, then turns the
 * edit runs into hunks. One TokenNumbers numbers the tokens of both sides, and each token keeps an
 * absolute start in its source's text.
 */
#include "vellum/compare/token_diff.h"

#include "vellum/compare/compare_tokens.h"

#include <string_view>

namespace vellum::compare {

std::optional<std::vector<Hunk>> DiffTokens(const CompareSource& older, uint32_t oldBegin, uint32_t oldEnd,
                                            const CompareSource& newer, uint32_t newBegin, uint32_t newEnd,
                                            IdDiffer differ, const DiffLimits& limits, const CompareOptions& options)
{
    const std::u16string_view oldText = std::u16string_view(older.Text()).substr(oldBegin, oldEnd - oldBegin);
    const std::u16string_view newText = std::u16string_view(newer.Text()).substr(newBegin, newEnd - newBegin);
    std::vector<TextToken> a;
    std::vector<TextToken> b;
    std::vector<uint32_t> aIds;
    std::vector<uint32_t> bIds;
    // Equal tokens get one number on both sides.
    TokenNumbers numbers(options);
    numbers.Add(oldText, oldBegin, a, aIds);
    numbers.Add(newText, newBegin, b, bIds);
    const auto runs = differ(aIds, bIds, limits, nullptr);
    // A null result means the differ gave up within the limits.
    if (!runs)
        return std::nullopt;
    std::vector<Hunk> hunks;
    size_t i = 0;
    size_t j = 0;
    for (size_t r = 0; r < runs->size(); ++r) {
        const EditRun& run = (*runs)[r];
        if (run.kind == EditKind::Equal) {
            i += run.count;
            j += run.count;
            continue;
        }
        const uint32_t deleted = run.kind == EditKind::Delete ? run.count : 0;
        uint32_t inserted = run.kind == EditKind::Insert ? run.count : 0;
        // A deletion directly followed by an insertion makes one hunk.
        if (deleted && r + 1 < runs->size() && (*runs)[r + 1].kind == EditKind::Insert)
            inserted = (*runs)[++r].count;
        // A hunk starts at the next token on each side, or at the stretch's end when no token is
        // left. For example, deleting tokens 2 and 3 with nothing inserted gives old [a[2].start,
        // a[3].start + a[3].length) and an empty new point at b[j].start.
        const uint32_t ob = i < a.size() ? a[i].start : oldEnd;
        const uint32_t nb = j < b.size() ? b[j].start : newEnd;
        const uint32_t oe = deleted ? a[i + deleted - 1].start + a[i + deleted - 1].length : ob;
        const uint32_t ne = inserted ? b[j + inserted - 1].start + b[j + inserted - 1].length : nb;
        hunks.push_back({ob, oe, nb, ne});
        i += deleted;
        j += inserted;
    }
    return hunks;
}

} // namespace vellum::compare
