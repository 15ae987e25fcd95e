// One layout of a table (table_layout.cpp): made for a resolution pair and the font cache of the
// pass, it computes the table's minimal width and lays the table out, leaving the results in
// the table's FormattingInfo and its cells' boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "vellum/style/resolution_pair.h"

namespace platform {
class Canvas;
}

namespace vellum {

class TRVFontInfoCache;
class TRVTableCellData;
class TRVTableItemInfo;

class TableLayout {
public:
    // CACHE measures the cells' minimal widths; none counts only what needs no font.
    TableLayout(TRVTableItemInfo& table, const ResolutionPair& rp, TRVFontInfoCache* cache);

    // The minimal width; with BESTFLOOR the preferred widths are floors.
    int64_t MinimalWidth(bool bestFloor);
    // MinimalWidth(true), worked out once per formatting pass of the document holding the table.
    int64_t FlooredMinimalWidth();
    // Lays the table out for the width AVAILABLE, formatting the cells on CANVAS; without a
    // canvas only the columns are placed (the cells keep no layout).
    void Measure(int32_t available, bool reformatting, platform::Canvas* canvas);

private:
    // Auto columns take spread widths first; a kind up to a limit takes them when none is auto.
    enum class ColumnKind : uint8_t { Auto, Fixed, Percent };
    struct PlacedCell {
        TRVTableCellData* cell;
        int32_t row, col, rows, cols; // spans clipped to the grid
        int64_t minWidth;             // -1 until measured
    };

    int64_t X(int64_t value) const;
    int64_t Y(int64_t value) const;
    bool IgnoreContentWidth() const;

    int64_t CellMinWidth(PlacedCell& placed);
    std::vector<int64_t> SingleColumnWidths(bool bestFloor);
    void SpreadMinimalWidths(std::vector<int64_t>& widths, bool bestFloor);

    int64_t SpannedWidth(const std::vector<int64_t>& widths, const PlacedCell& placed) const;
    void SpreadEqually(std::vector<int64_t>& widths, const PlacedCell& placed, int64_t need);
    void EqualPass(std::vector<int64_t>& widths, const std::vector<int32_t>& columns, int64_t missing);
    void ProportionalPass(std::vector<int64_t>& widths, const std::vector<int32_t>& columns, int64_t missing);
    void SpreadShare(std::vector<int64_t>& widths, const PlacedCell& placed, int64_t need, ColumnKind upTo);

    bool FullyFixed() const;
    void ColumnPreferences();
    void PercentColumns(std::vector<int64_t>& widths, int64_t columnSpace, int64_t contentSpace);
    void SpreadPercentCells(std::vector<int64_t>& widths, int64_t columnSpace);
    void FixedColumns(std::vector<int64_t>& widths);
    void SpreadPixelCells(std::vector<int64_t>& widths);
    void MarkAuto(const PlacedCell& placed, ColumnKind kind);
    void SharePool(std::vector<int64_t>& widths);
    int64_t ColumnWidths(int64_t width, std::vector<int64_t>& widths);

    void PlaceColumns(const std::vector<int64_t>& widths);
    void FormatCells(platform::Canvas* canvas, bool reformatting);
    int64_t NeededHeight(const TRVTableCellData& cell) const;
    int64_t PlaceRowSizes();
    int64_t GrowSpannedRows();
    void GrowRows(const std::vector<int32_t>& rows, int64_t missing);
    void PlaceRows();
    void PlaceContent(TRVTableCellData& cell) const;
    void KeepBoxesInside();

    TRVTableItemInfo& m_table;
    ResolutionPair m_rp;
    TRVFontInfoCache* m_cache;
    int32_t m_rows;
    int32_t m_cols;
    std::vector<PlacedCell> m_cells;
    // The fixed overheads: H, P, GH, GV; the paddings of one cell; the gap between spanned columns.
    int64_t m_h = 0, m_p = 0, m_gh = 0, m_gv = 0, m_cellP = 0, m_spanGap = 0;

    // While the columns are computed.
    bool m_fullyFixed = false;
    int64_t m_pool = 0;
    int64_t m_columnSpace = 0;
    std::vector<ColumnKind> m_kinds;
    std::vector<int64_t> m_percent; // per column, the largest percentage of its cells
    std::vector<int64_t> m_fixed;   // per column, its fixed width in device pixels
    std::vector<int64_t> m_rowSizes;
};

} // namespace vellum
