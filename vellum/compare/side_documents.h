// A comparison shown as two documents side by side: the older one as itself with what the newer
// one lost struck out (a moved paragraph's old place in violet), the newer one as itself with
// what it added underlined on green (a moved paragraph's new place on violet, formatting changes
// dotted), and which paragraphs of the one stand level with which of the other.
#pragma once

#include "vellum/compare/comparison_document.h"

#include <cstdint>
#include <vector>

namespace vellum {
class TCustomRVData;
class TCustomRVFormattedData;
class TRVStyle;
}

namespace vellum::compare {

// What a stretch of lines (the comparison's paragraphs) of both sides is: equal (as many lines on
// each side, paired one to one), changed (either side may be empty), or one end of a move.
enum class BlockKind : uint8_t { Equal, Changed, Moved };

// Lines [oldFirst, oldEnd) of the older side stand beside [newFirst, newEnd) of the newer one.
struct AlignedBlock {
    uint32_t oldFirst = 0;
    uint32_t oldEnd = 0;
    uint32_t newFirst = 0;
    uint32_t newEnd = 0;
    BlockKind kind = BlockKind::Equal;
    bool operator==(const AlignedBlock&) const = default;
};

// Blocks covering every line of both sides in order; the lines of neighbouring hunks that share a
// line are one changed block, and so is a stretch between hunks whose line counts differ.
std::vector<AlignedBlock> AlignLines(const Comparison& comparison);

// One side built: the marks PaintAddedItems draws (the older side lists the deleted runs' styles
// nowhere, so that copying its plain text keeps them), the comparison's changes as they stand in
// this side (an empty range where the side has nothing of a change), and the item each of the
// comparison's lines of this side starts with.
struct SideDocument {
    ComparisonStyles styles;
    std::vector<MarkedChange> changes;
    std::vector<int32_t> lineItems;
};

struct SideBySide {
    SideDocument older;
    SideDocument newer;
    std::vector<AlignedBlock> blocks;
};

// Fills OLDERTARGET and NEWERTARGET (emptied first) from COMPARISON, whose sources must still be
// alive. Each side's sheet holds its own document's text styles; the marked copies are appended.
// Both sides list the same changes in the same order: the hunks and, when shown, the formatting
// changes, by their place in the newer text.
SideBySide BuildSideDocuments(const Comparison& comparison, TRVStyle& olderStyle, TCustomRVData& olderTarget,
                              TRVStyle& newerStyle, TCustomRVData& newerTarget, const ComparisonOptions& options = {});

// Where a block stands down each laid-out side (document pixels, bottoms exclusive).
struct BandSpan {
    int32_t oldTop = 0;
    int32_t oldBottom = 0;
    int32_t newTop = 0;
    int32_t newBottom = 0;
    BlockKind kind = BlockKind::Equal;
};

// The top of each line of a laid-out side (LINEITEMS as built), then the document's height; the
// list ends at the first line not laid out yet.
std::vector<int32_t> LineTops(const TCustomRVFormattedData& data, const std::vector<int32_t>& lineItems);

// The spans of BLOCKS as far as both sides are laid out (OLDTOPS and NEWTOPS from LineTops); an
// equal block is one span per line, so that each pair of paragraphs stands level.
std::vector<BandSpan> AlignedSpans(const std::vector<AlignedBlock>& blocks, const std::vector<int32_t>& oldTops,
                                   const std::vector<int32_t>& newTops);

// The place of the other side that stands level with Y of one side (FROMOLD: Y is on the older
// side), inside a span in proportion to its two heights; past the spans, at the same distance.
int32_t MapAcross(const std::vector<BandSpan>& spans, int32_t y, bool fromOld);

} // namespace vellum::compare
