// What laying a table out leaves behind: its columns, rows and size in device pixels, relative
// to the table's own top-left corner. Valid until the next layout of the table.
#pragma once

#include <cstdint>
#include <vector>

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

} // namespace vellum
