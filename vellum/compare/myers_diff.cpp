/*
 * Computes the shortest edit script between two id sequences. DiffIds trims the common head and
 * tail, runs MyersSearch over the changed middle, and then reorders each change so that its
 * deletions come before its insertions. MyersSearch must finish Run with None before Script is
 * called, because Script walks the trace that Run stored back from the end. Runs are always added
 * through Append or AppendBack, which merge neighbours of one kind and drop zero counts.
 */
#include "vellum/compare/myers_diff.h"

#include <algorithm>

namespace vellum::compare {
namespace {

// Adds COUNT elements of KIND to the end of RUNS, merging with a last run of the same kind and
// ignoring zero counts. As a result no two neighbouring runs share a kind.
void Append(std::vector<EditRun>& runs, EditKind kind, uint32_t count)
{
    if (count == 0)
        return;
    if (!runs.empty() && runs.back().kind == kind) {
        runs.back().count += count;
        return;
    }
    runs.push_back({kind, count});
}

// The forward search keeps, for every step d, the furthest x reached on each diagonal
// k = x - y in -d..d; that trace is what the walk back reads. It holds (D+1)^2 numbers, which
// the cost bound keeps small (3000 steps: 9 million numbers, 36 MB).
class MyersSearch {
public:
    MyersSearch(std::span<const uint32_t> a, std::span<const uint32_t> b) : m_a(a), m_b(b) {}

    DiffStop Run(const DiffLimits& limits)
    {
        const int64_t n = static_cast<int64_t>(m_a.size());
        const int64_t m = static_cast<int64_t>(m_b.size());
        // A path never needs more than n + m steps, so the bound is capped there.
        const int64_t maxD = std::min<int64_t>(n + m, limits.maxCost);
        static const std::vector<int32_t> kNone;
        for (int64_t d = 0; d <= maxD; ++d) {
            // The flag is read only every 64 steps, at d = 0, 64, 128 and so on.
            if (limits.cancel && (d & 63) == 0 && limits.cancel->load(std::memory_order_relaxed))
                return DiffStop::Cancelled;
            // Diagonal k of step d is stored at index k + d + 1. So -d..d fill indexes 1..2d+1,
            // and the next step's reads at k-1 and k+1 stay inside the row.
            std::vector<int32_t> next(static_cast<size_t>(2 * d + 3), 0);
            // At d = 0 there is no earlier row, and StartX does not read one then.
            const std::vector<int32_t>& v = m_trace.empty() ? kNone : m_trace.back();
            for (int64_t k = -d; k <= d; k += 2) {
                int64_t x = StartX(v, d, k);
                int64_t y = x - k;
                // This is the snake: equal elements cost nothing, so the path follows them as far
                // as they go.
                while (x < n && y < m && m_a[static_cast<size_t>(x)] == m_b[static_cast<size_t>(y)]) {
                    ++x;
                    ++y;
                }
                next[static_cast<size_t>(k + d + 1)] = static_cast<int32_t>(x);
                // Reaching (n, m) ends the search with d + 1 rows in the trace, row d being the
                // last one.
                if (x >= n && y >= m) {
                    m_trace.push_back(std::move(next));
                    return DiffStop::None;
                }
            }
            m_trace.push_back(std::move(next));
        }
        // Every step up to the bound was tried without reaching the end. The trace is partial
        // here, and DiffIds does not call Script in this case.
        return DiffStop::TooCostly;
    }

    // Walks from (n, m) back through the trace. At each step d it finds which diagonal the step
    // came from, records the snake that followed the step and the single insertion or deletion,
    // and then moves to where that step started on the previous row.
    std::vector<EditRun> Script() const
    {
        std::vector<EditRun> reversed;
        int64_t x = static_cast<int64_t>(m_a.size());
        int64_t y = static_cast<int64_t>(m_b.size());
        for (int64_t d = static_cast<int64_t>(m_trace.size()) - 1; d >= 0; --d) {
            const int64_t k = x - y;
            // At step 0 only the first snake remains, from the origin along diagonal 0, so x
            // equals y here.
            if (d == 0) {
                AppendBack(reversed, EditKind::Equal, static_cast<uint32_t>(x));
                break;
            }
            const std::vector<int32_t>& prev = m_trace[static_cast<size_t>(d - 1)];
            const bool down = TookInsert(prev, d, k);
            const int64_t prevK = down ? k + 1 : k - 1;
            const int64_t prevX = prev[static_cast<size_t>(prevK + (d - 1) + 1)];
            const int64_t prevY = prevX - prevK;
            // The snake after the step, then the step itself.
            const int64_t startX = down ? prevX : prevX + 1;
            AppendBack(reversed, EditKind::Equal, static_cast<uint32_t>(x - startX));
            AppendBack(reversed, down ? EditKind::Insert : EditKind::Delete, 1);
            x = prevX;
            y = prevY;
        }
        // The runs were gathered end first; reversing them through Append merges neighbours of one
        // kind.
        std::vector<EditRun> runs;
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
            Append(runs, it->kind, it->count);
        return runs;
    }

private:
    // Step d moves down (an insertion) from diagonal k+1 or right (a deletion) from k-1,
    // whichever has gone further; at the edges only one is possible.
    static bool TookInsert(const std::vector<int32_t>& prev, int64_t d, int64_t k)
    {
        // On the lowest diagonal only a downward step can arrive, and on the highest only a
        // rightward one. On a tie the rightward step, a deletion, is taken.
        if (k == -d)
            return true;
        if (k == d)
            return false;
        const int64_t pd = d - 1;
        return prev[static_cast<size_t>(k - 1 + pd + 1)] < prev[static_cast<size_t>(k + 1 + pd + 1)];
    }

    // Returns the x at which step d begins on diagonal k, before its snake: the x of the diagonal
    // the step came from, plus one for a rightward step.
    static int64_t StartX(const std::vector<int32_t>& prev, int64_t d, int64_t k)
    {
        if (d == 0)
            return 0;
        const int64_t pd = d - 1;
        if (TookInsert(prev, d, k))
            return prev[static_cast<size_t>(k + 1 + pd + 1)];
        return prev[static_cast<size_t>(k - 1 + pd + 1)] + 1;
    }

    static void AppendBack(std::vector<EditRun>& reversed, EditKind kind, uint32_t count)
    {
        if (count == 0)
            return;
        if (!reversed.empty() && reversed.back().kind == kind) {
            reversed.back().count += count;
            return;
        }
        reversed.push_back({kind, count});
    }

    std::span<const uint32_t> m_a;
    std::span<const uint32_t> m_b;
    // Row d holds the furthest x reached on each diagonal after step d, and Script reads the rows
    // in reverse.
    std::vector<std::vector<int32_t>> m_trace;
};

// Within a change, deletions go first: the reader sees what went before what replaced it.
std::vector<EditRun> DeletesFirst(const std::vector<EditRun>& runs)
{
    // The deletions and insertions between two Equal runs are summed and put out as one Delete
    // followed by one Insert, so D1 I2 D1 becomes D2 I2. No kept element lies between them, so the
    // result is the same.
    std::vector<EditRun> out;
    uint32_t deleted = 0;
    uint32_t inserted = 0;
    auto flush = [&] {
        Append(out, EditKind::Delete, deleted);
        Append(out, EditKind::Insert, inserted);
        deleted = inserted = 0;
    };
    for (const EditRun& run : runs) {
        if (run.kind == EditKind::Equal) {
            flush();
            Append(out, EditKind::Equal, run.count);
        } else {
            (run.kind == EditKind::Delete ? deleted : inserted) += run.count;
        }
    }
    flush();
    return out;
}

} // namespace

std::optional<std::vector<EditRun>> DiffIds(std::span<const uint32_t> a, std::span<const uint32_t> b,
                                            const DiffLimits& limits, DiffStop* stop)
{
    if (stop)
        *stop = DiffStop::None;
    // The common head and tail cost nothing to find and shrink the search to the changed middle.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    // The tail stops short of the head, so no element is counted by both, for example when a
    // equals b.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const auto midA = a.subspan(head, a.size() - head - tail);
    const auto midB = b.subspan(head, b.size() - head - tail);
    std::vector<EditRun> runs;
    Append(runs, EditKind::Equal, static_cast<uint32_t>(head));
    // When one side of the middle is empty, the script is a plain deletion or insertion and needs
    // no search.
    if (midA.empty() || midB.empty()) {
        Append(runs, EditKind::Delete, static_cast<uint32_t>(midA.size()));
        Append(runs, EditKind::Insert, static_cast<uint32_t>(midB.size()));
    } else {
        MyersSearch search(midA, midB);
        const DiffStop result = search.Run(limits);
        if (result != DiffStop::None) {
            if (stop)
                *stop = result;
            // A stopped search gives no partial script; STOP, when given, says why it stopped.
            return std::nullopt;
        }
        for (const EditRun& run : search.Script())
            Append(runs, run.kind, run.count);
    }
    Append(runs, EditKind::Equal, static_cast<uint32_t>(tail));
    // Reordering runs over the whole script after Append has merged runs across the joins between
    // head, middle and tail.
    return DeletesFirst(runs);
}

uint64_t EditCost(const std::vector<EditRun>& runs)
{
    uint64_t cost = 0;
    for (const EditRun& run : runs)
        if (run.kind != EditKind::Equal)
            cost += run.count;
    return cost;
}

} // namespace vellum::compare
