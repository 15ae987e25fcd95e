// Where a comparison document stands in each of the two snapshots it shows. Every item belongs to
// the older snapshot, the newer one or both (by its mark), so counting the characters of one
// side's items up to a place gives that place in that snapshot. Review uses it to keep a paragraph
// in view from one comparison to the next: the snapshot the two comparisons share is the newer
// side of one and the older side of the other.
#pragma once

#include "vellum/compare/comparison_document.h"

#include <cstdint>
#include <vector>

namespace vellum {
class TCustomRVData;
}

namespace vellum::compare {

enum class Side : uint8_t { Older, Newer };

class ComparisonSides {
public:
    ComparisonSides(const TCustomRVData& data, const ComparisonStyles& styles);

    // The characters of SIDE's snapshot that stand before item ITEMNO (top-level items; a table
    // or another item that is not text counts as one).
    uint32_t OffsetOfItem(Side side, int32_t itemNo) const;
    // The first item of SIDE that holds character OFFSET of SIDE's snapshot, or the last one of
    // SIDE when OFFSET lies beyond its end; -1 when SIDE has no items.
    int32_t ItemAtOffset(Side side, uint32_t offset) const;

private:
    bool Shows(Side side, int32_t itemNo) const;
    uint32_t Length(int32_t itemNo) const;

    const TCustomRVData& m_data;
    // By style number: 1 older only, 2 newer only, 3 both.
    std::vector<uint8_t> m_styleSides;
    std::vector<int32_t> m_olderOnlyItems; // sorted
    std::vector<int32_t> m_newerOnlyItems;
};

} // namespace vellum::compare
