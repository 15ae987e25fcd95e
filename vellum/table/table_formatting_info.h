// What laying a table out leaves behind: its columns, rows and size in device pixels, relative
// to the table's own top-left corner. Valid until the next layout of the table.
#pragma once

#include <cstdint>
#include <vector>

#include "vellum/style/resolution_pair.h"

namespace vellum {

struct TRVTableItemFormattingInfo {
    std::vector<int32_t> ColumnWidths; // content width of each column, paddings excluded
    std::vector<int32_t> ColumnLefts;  // left of each column's cell boxes
    std::vector<int32_t> RowSizes;     // content height of each row, paddings excluded
    std::vector<int32_t> RowTops;      // top of each row's cell boxes
    int32_t Width = 0;                 // 0 until the table is laid out
    int32_t Height = 0;

    void Clear() { *this = TRVTableItemFormattingInfo(); }
};

// The minimal width a table's layout worked out during one formatting pass of the document
// holding the table, kept for the rest of that pass.
struct PassMinimalWidth {
    uint64_t pass = 0; // the pass's number; 0 when nothing is kept
    ResolutionPair resolution;
    bool measured = false; // the cells' content was measured (a font cache was at hand)
    int64_t width = 0;
};

} // namespace vellum
