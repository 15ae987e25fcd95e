/*
 * Keeps each cell's row back-pointer in step with the slot that owns it. TakeCells empties the
 * grid into one flat list, so the caller owns the cells and frees them one at a time.
 */
#include "vellum/table/table_rows.h"

namespace vellum {

void TRVTableRow::SetCell(int32_t col, std::unique_ptr<TRVTableCellData> cell)
{
    // An empty pointer just clears the slot.
    if (cell)
        cell->SetRow(this);
    FSlots[static_cast<size_t>(col)] = std::move(cell);
}

std::unique_ptr<TRVTableCellData> TRVTableRow::TakeCell(int32_t col)
{
    return std::move(FSlots[static_cast<size_t>(col)]);
}

TRVTableRow& TRVTableRows::Add()
{
    FRows.push_back(std::make_unique<TRVTableRow>(this));
    return *FRows.back();
}

void TRVTableRows::TakeCells(std::vector<std::unique_ptr<TCustomRVData>>& into)
{
    for (auto& row : FRows)
        for (int32_t c = 0; c < row->SlotCount(); ++c)
            if (std::unique_ptr<TRVTableCellData> cell = row->TakeCell(c))
                into.push_back(std::move(cell));
}

} // namespace vellum
