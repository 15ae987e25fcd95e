// The grid of a table: rows of cell slots. A slot holds a cell or nothing (it lies under a span).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/table/table_cell_data.h"

namespace vellum {

class TCustomRVData;
class TRVTableItemInfo;
class TRVTableRows;

class TRVTableRow {
public:
    explicit TRVTableRow(TRVTableRows* rows) : FRows(rows) {}

    TRVCellVAlign VAlign = rvcTop;
    bool PageBreakBefore = false;

    int32_t SlotCount() const { return static_cast<int32_t>(FSlots.size()); }
    TRVTableCellData* Cell(int32_t col) const { return FSlots[static_cast<size_t>(col)].get(); }
    void SetCell(int32_t col, std::unique_ptr<TRVTableCellData> cell);
    std::unique_ptr<TRVTableCellData> TakeCell(int32_t col);
    void Resize(int32_t slotCount) { FSlots.resize(static_cast<size_t>(slotCount)); }
    TRVTableRows* Rows() const { return FRows; }

private:
    TRVTableRows* FRows;
    std::vector<std::unique_ptr<TRVTableCellData>> FSlots;
};

class TRVTableRows {
public:
    explicit TRVTableRows(TRVTableItemInfo* table) : FTable(table) {}

    int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
    TRVTableRow& operator[](int32_t row) const { return *FRows[static_cast<size_t>(row)]; }
    TRVTableRow& Add();
    void Clear() { FRows.clear(); }
    // Takes every cell out, so that their documents can be freed without recursion.
    void TakeCells(std::vector<std::unique_ptr<TCustomRVData>>& into);

    TRVTableItemInfo* Table() const { return FTable; }

private:
    TRVTableItemInfo* FTable;
    std::vector<std::unique_ptr<TRVTableRow>> FRows;
};

} // namespace vellum
