// The line diff's answer, made to read as the writer edited: of two blocks of lines that traded
// places, the lighter one is the one that moved (a table never, while text can move instead),
// and inside a block of changed lines each newer line is paired with the older line it was
// edited from, so that no change runs across a paragraph end that both sides keep.
#pragma once

#include "vellum/compare/compare_source.h"
#include "vellum/compare/myers_diff.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vellum::compare {

// Where two blocks traded places (a deletion of X, equal lines E, an insertion of the same X, or
// the mirror), the script moves X; when E weighs less than X it is rewritten to move E instead.
// Neighbouring runs of one kind are joined, and an insertion standing before a deletion is put
// after it, as the diff itself gives them. OLDWEIGHTS has one weight per older line.
void MoveLighterBlocks(std::vector<EditRun>& runs, std::span<const uint32_t> oldIds,
                       std::span<const uint32_t> newIds, std::span<const uint64_t> oldWeights);

struct LinePair {
    uint32_t oldLine;
    uint32_t newLine;
};

// Pairs, in order on both sides, older lines 0..OLDCOUNT-1 with newer lines 0..NEWCOUNT-1 so
// that the squares of the pairs' similarities add up to the most (one close pair outweighs two
// loose ones); a pair less similar than THRESHOLD is never made. SIMILARITY answers from 0 to 1.
std::vector<LinePair> PairLines(uint32_t oldCount, uint32_t newCount,
                                const std::function<double(uint32_t, uint32_t)>& similarity, double threshold);

// Lines [OLDBEGIN, OLDEND) of the older side compared with [NEWBEGIN, NEWEND) of the newer.
struct LineGroup {
    uint32_t oldBegin;
    uint32_t oldEnd;
    uint32_t newBegin;
    uint32_t newEnd;
};

// Each pair grown by the unpaired lines beside it, one at a time, while that makes its two sides
// more alike, so that a paragraph split in two, or two joined, stays one change that keeps the
// text. SIMILARITY answers for a group from 0 to 1.
std::vector<LineGroup> GrowPairs(const std::vector<LinePair>& pairs, uint32_t oldCount, uint32_t newCount,
                                 const std::function<double(const LineGroup&)>& similarity);

// How alike two lines are by the pairs of neighbouring characters they share, order aside
// (robust to a word edited inside): twice the common pairs over both counts. Each line is given
// as its pairs sorted.
double SharedPairShare(std::span<const uint32_t> a, std::span<const uint32_t> b);

// The pairs of neighbouring characters of the lines of a changed block on both sides, each
// line's sorted, for telling how alike lines and groups of lines are. Lines are counted from the
// block's first.
class BlockPairs {
public:
    BlockPairs(const CompareSource& older, uint32_t oldFirst, uint32_t oldLast, const CompareSource& newer,
               uint32_t newFirst, uint32_t newLast);

    double LineSimilarity(uint32_t oldLine, uint32_t newLine) const;
    double GroupSimilarity(const LineGroup& group) const;
    // The pairs of all lines of one side (0 older, 1 newer).
    uint64_t PairCount(int side) const { return m_counts[side]; }

private:
    void Collect(int side, const CompareSource& source, uint32_t first, uint32_t last);
    void Gather(int side, uint32_t begin, uint32_t end, std::vector<uint32_t>& out) const;

    std::vector<std::vector<uint32_t>> m_lines[2];
    uint64_t m_counts[2] = {0, 0};
};

} // namespace vellum::compare
