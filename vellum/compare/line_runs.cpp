/*
 * Reshapes the line diff's answer. MoveLighterBlocks rewrites an edit script of Equal, Delete and
 * Insert runs so that, of two blocks that swapped places, the lighter one shows as moved, then
 * tidies the runs with Normalize. Inside a changed block, PairLines chooses pairs of lines by
 * dynamic programming, and GrowPairs widens each pair over the unpaired lines beside it.
 * BlockPairs stores each line's sorted pairs of neighbouring characters once, so that
 * LineSimilarity and GroupSimilarity can answer through SharedPairShare. Line numbers given to
 * BlockPairs count from the block's first line.
 */
#include "vellum/compare/line_runs.h"

#include <algorithm>

namespace vellum::compare {
namespace {

// Joins neighbouring runs of one kind and puts a deletion before the insertion beside it.
void Normalize(std::vector<EditRun>& runs)
{
    std::vector<EditRun> out;
    out.reserve(runs.size());
    for (const EditRun& run : runs) {
        // Zero-length runs are dropped, so they never split two runs of one kind.
        if (run.count == 0)
            continue;
        if (!out.empty() && out.back().kind == run.kind) {
            out.back().count += run.count;
            continue;
        }
        // A deletion that arrives right after an insertion goes before it and joins a deletion
        // already there. For example, D2 I3 D1 becomes D3 I3.
        if (run.kind == EditKind::Delete && !out.empty() && out.back().kind == EditKind::Insert) {
            const EditRun insertion = out.back();
            out.pop_back();
            if (!out.empty() && out.back().kind == EditKind::Delete)
                out.back().count += run.count;
            else
                out.push_back(run);
            out.push_back(insertion);
            continue;
        }
        out.push_back(run);
    }
    runs = std::move(out);
}

uint64_t WeightOf(std::span<const uint64_t> weights, uint32_t first, uint32_t count)
{
    // The caller keeps [first, first + count) inside WEIGHTS; no bound is checked here.
    uint64_t sum = 0;
    for (uint32_t k = 0; k < count; ++k)
        sum += weights[first + k];
    return sum;
}

bool SameLines(std::span<const uint32_t> oldIds, uint32_t oldFirst, std::span<const uint32_t> newIds, uint32_t newFirst,
               uint32_t count)
{
    // Compares COUNT line ids from each start; both ranges must lie inside their spans.
    return std::equal(oldIds.begin() + oldFirst, oldIds.begin() + oldFirst + count, newIds.begin() + newFirst);
}

} // namespace

void MoveLighterBlocks(std::vector<EditRun>& runs, std::span<const uint32_t> oldIds,
                       std::span<const uint32_t> newIds, std::span<const uint64_t> oldWeights)
{
    // Where run r starts in the older and newer lines. After any rewrite they are advanced by run
    // r's new kind, so they stay right for the next triple.
    uint32_t oldAt = 0;
    uint32_t newAt = 0;
    for (size_t r = 0; r + 2 < runs.size(); ++r) {
        const EditRun first = runs[r];
        const EditRun middle = runs[r + 1];
        const EditRun last = runs[r + 2];
        const uint32_t e = middle.count;
        const uint32_t c = first.count;
        // Only the pattern X, E, X with the two outer runs of equal length can be a swap of two
        // blocks.
        if (middle.kind == EditKind::Equal && last.count == c) {
            // 1. X deleted before E and inserted after it: E moving back over X says the same.
            if (first.kind == EditKind::Delete && last.kind == EditKind::Insert &&
                SameLines(oldIds, oldAt, newIds, newAt + e, c) &&
                WeightOf(oldWeights, oldAt + c, e) < WeightOf(oldWeights, oldAt, c)) {
                runs[r] = {EditKind::Insert, e};
                runs[r + 1] = {EditKind::Equal, c};
                runs[r + 2] = {EditKind::Delete, e};
            }
            // 2. X inserted before E and deleted after it: E moving on over X says the same.
            else if (first.kind == EditKind::Insert && last.kind == EditKind::Delete &&
                     SameLines(oldIds, oldAt + e, newIds, newAt, c) &&
                     WeightOf(oldWeights, oldAt, e) < WeightOf(oldWeights, oldAt + e, c)) {
                runs[r] = {EditKind::Delete, e};
                runs[r + 1] = {EditKind::Equal, c};
                runs[r + 2] = {EditKind::Insert, e};
            }
        }
        if (runs[r].kind != EditKind::Insert)
            oldAt += runs[r].count;
        if (runs[r].kind != EditKind::Delete)
            newAt += runs[r].count;
    }
    // A rewrite can leave runs of one kind side by side, or an insertion before a deletion, so the
    // script is normalised again.
    Normalize(runs);
}

std::vector<LinePair> PairLines(uint32_t oldCount, uint32_t newCount,
                                const std::function<double(uint32_t, uint32_t)>& similarity, double threshold)
{
    // BEST[i][j]: the most that pairs among older lines < i and newer lines < j add up to.
    const size_t width = size_t(newCount) + 1;
    // Row 0 and column 0 stay zero: with no lines on one side no pair adds anything. The table
    // holds (oldCount+1) × (newCount+1) cells.
    std::vector<double> best((size_t(oldCount) + 1) * width, 0.0);
    std::vector<bool> paired(best.size(), false);
    for (uint32_t i = 1; i <= oldCount; ++i) {
        for (uint32_t j = 1; j <= newCount; ++j) {
            const size_t at = i * width + j;
            best[at] = std::max(best[at - width], best[at - 1]);
            const double s = similarity(i - 1, j - 1);
            // Squares favour one close pair over two loose ones: 0.9 gives 0.81, while two pairs
            // of 0.6 give 0.72. Pairing must be strictly better than skipping.
            if (s >= threshold && best[at - width - 1] + s * s > best[at]) {
                best[at] = best[at - width - 1] + s * s;
                paired[at] = true;
            }
        }
    }
    std::vector<LinePair> pairs;
    // The walk goes back from the last cell: paired cells go diagonally, otherwise to the
    // neighbour whose value was carried. Pairs come out last first, hence the reverse.
    for (uint32_t i = oldCount, j = newCount; i > 0 && j > 0;) {
        const size_t at = i * width + j;
        if (paired[at]) {
            pairs.push_back({i - 1, j - 1});
            --i;
            --j;
        } else if (best[at] == best[at - width]) {
            --i;
        } else {
            --j;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<LineGroup> GrowPairs(const std::vector<LinePair>& pairs, uint32_t oldCount, uint32_t newCount,
                                 const std::function<double(const LineGroup&)>& similarity)
{
    // A group takes a line only when that raises its similarity by more than this: a paragraph
    // split in two gains about a third, a stray neighbour sharing a few pairs little.
    constexpr double kMinGain = 0.1;
    std::vector<LineGroup> groups;
    groups.reserve(pairs.size());
    for (size_t p = 0; p < pairs.size(); ++p) {
        LineGroup group{pairs[p].oldLine, pairs[p].oldLine + 1, pairs[p].newLine, pairs[p].newLine + 1};
        // The floor is the previous group's end and the ceiling is the next pair's line, so groups
        // never overlap and never swallow the following pair.
        const uint32_t oldFloor = groups.empty() ? 0 : groups.back().oldEnd;
        const uint32_t newFloor = groups.empty() ? 0 : groups.back().newEnd;
        const uint32_t oldCeiling = p + 1 < pairs.size() ? pairs[p + 1].oldLine : oldCount;
        const uint32_t newCeiling = p + 1 < pairs.size() ? pairs[p + 1].newLine : newCount;
        double current = similarity(group);
        while (true) {
            // The four ways to grow by one line: older side up, older down, newer up, newer down.
            // A way is open only while it stays inside the floor and ceiling.
            LineGroup candidates[4] = {group, group, group, group};
            bool open[4] = {group.oldBegin > oldFloor, group.oldEnd < oldCeiling, group.newBegin > newFloor,
                            group.newEnd < newCeiling};
            --candidates[0].oldBegin;
            ++candidates[1].oldEnd;
            --candidates[2].newBegin;
            ++candidates[3].newEnd;
            int chosen = -1;
            // A candidate must beat the current value by more than kMinGain, and the best one
            // wins. For example, from 0.5 a candidate at 0.58 is refused and one at 0.65 is taken,
            // becoming the new current.
            double bestValue = current + kMinGain;
            for (int k = 0; k < 4; ++k) {
                if (!open[k])
                    continue;
                const double value = similarity(candidates[k]);
                if (value > bestValue) {
                    bestValue = value;
                    chosen = k;
                }
            }
            if (chosen < 0)
                break;
            group = candidates[chosen];
            current = bestValue;
        }
        groups.push_back(group);
    }
    return groups;
}

double SharedPairShare(std::span<const uint32_t> a, std::span<const uint32_t> b)
{
    const size_t total = a.size() + b.size();
    // Two empty lists count as fully alike.
    if (total == 0)
        return 1.0;
    size_t common = 0;
    // A merge over the two sorted lists, so a value repeated in both is matched as often as it
    // occurs in the shorter. For example, {1,2,2,5} and {2,2,7} share 2 of 7 values, giving 4/7.
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return 2.0 * double(common) / double(total);
}

BlockPairs::BlockPairs(const CompareSource& older, uint32_t oldFirst, uint32_t oldLast, const CompareSource& newer,
                       uint32_t newFirst, uint32_t newLast)
{
    Collect(0, older, oldFirst, oldLast);
    Collect(1, newer, newFirst, newLast);
}

void BlockPairs::Collect(int side, const CompareSource& source, uint32_t first, uint32_t last)
{
    const std::u16string_view text = source.Text();
    for (uint32_t line = first; line < last; ++line) {
        const SourceLine& l = source.Lines()[line];
        std::vector<uint32_t> pairs;
        // A line of one character is that character; a longer one its neighbouring pairs.
        if (l.end - l.start == 1)
            pairs.push_back(text[l.start]);
        for (uint32_t k = l.start; k + 1 < l.end; ++k)
            pairs.push_back(uint32_t(text[k]) << 16 | text[k + 1]);
        std::sort(pairs.begin(), pairs.end());
        // Counts every pair of the side; PairCount reports this total.
        m_counts[side] += pairs.size();
        m_lines[side].push_back(std::move(pairs));
    }
}

double BlockPairs::LineSimilarity(uint32_t oldLine, uint32_t newLine) const
{
    return SharedPairShare(m_lines[0][oldLine], m_lines[1][newLine]);
}

void BlockPairs::Gather(int side, uint32_t begin, uint32_t end, std::vector<uint32_t>& out) const
{
    out.clear();
    // The pairs of all the lines are pooled and sorted, so a group is compared as one multiset,
    // whatever the lines it spans.
    for (uint32_t line = begin; line < end; ++line)
        out.insert(out.end(), m_lines[side][line].begin(), m_lines[side][line].end());
    std::sort(out.begin(), out.end());
}

double BlockPairs::GroupSimilarity(const LineGroup& group) const
{
    std::vector<uint32_t> a;
    std::vector<uint32_t> b;
    Gather(0, group.oldBegin, group.oldEnd, a);
    Gather(1, group.newBegin, group.newEnd, b);
    return SharedPairShare(a, b);
}

} // namespace vellum::compare
