// Hit testing and selecting inside a table: the cell under a point by binary search in the
// layout's row tops and column lefts; a press hands the cell's document the mouse; a drag into
// another cell turns into a cell selection from the press cell, whose far corner the arrow keys
// then move.
#include <algorithm>

#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/table/table_item_info.h"

namespace vellum {
namespace {

constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// The index of the last start at or before V (0 before the first).
int32_t LastAtOrBefore(const std::vector<int32_t>& starts, int32_t v)
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), v);
    return int32_t(std::max<ptrdiff_t>(0, (it - starts.begin()) - 1));
}

} // namespace

CellPlace TRVTableItemInfo::CellAt(int32_t x, int32_t y) const
{
    const TRVTableItemFormattingInfo& info = FormattingInfo;
    if (RowCount() == 0 || ColCount() == 0 || info.RowTops.size() != size_t(RowCount()) ||
        info.ColumnLefts.size() != size_t(ColCount()))
        return {};
    return MainCellOf(LastAtOrBefore(info.RowTops, y), LastAtOrBefore(info.ColumnLefts, x));
}

bool TRVTableItemInfo::MousePressInside(int32_t x, int32_t y)
{
    const CellPlace place = CellAt(x, y);
    if (!place.Cell)
        return false;
    DeselectInside();
    FocusedCellRow = place.Row;
    FocusedCellCol = place.Col;
    TRVTableCellData& cell = *place.Cell;
    cell.StartMouseSelection(x - cell.ContentLeft, y - cell.ContentTop, false);
    return true;
}

bool TRVTableItemInfo::MouseMoveInside(int32_t x, int32_t y)
{
    const CellPlace focused = MainCellOf(FocusedCellRow, FocusedCellCol);
    const CellPlace place = CellAt(x, y);
    if (!focused.Cell || !place.Cell)
        return false;
    const bool sameCell = place.Cell == focused.Cell;
    if ((sameCell && !HasCellSelection()) || TableOptions.Contains(rvtoNoCellSelect))
        return focused.Cell->ExtendSelectionTo(x - focused.Cell->ContentLeft, y - focused.Cell->ContentTop);
    // Into another cell: a block of cells from the press cell; its text selection goes.
    const int32_t oldRows = SelRowOffs, oldCols = SelColOffs;
    const bool had = HasCellSelection();
    focused.Cell->Deselect(nullptr, false);
    SelectCells(focused.Row, focused.Col, place.Row - focused.Row, place.Col - focused.Col);
    return !had || oldRows != SelRowOffs || oldCols != SelColOffs;
}

bool TRVTableItemInfo::MouseReleaseInside(int32_t x, int32_t y)
{
    const bool changed = MouseMoveInside(x, y);
    const CellPlace focused = MainCellOf(FocusedCellRow, FocusedCellCol);
    if (focused.Cell && focused.Cell->IsSelecting())
        return focused.Cell->FinishMouseSelection(x - focused.Cell->ContentLeft, y - focused.Cell->ContentTop) ||
               changed;
    return changed;
}

bool TRVTableItemInfo::PointInSelectionInside(int32_t x, int32_t y)
{
    const CellPlace place = CellAt(x, y);
    if (!place.Cell)
        return false;
    if (HasCellSelection())
        return IsCellSelected(place.Row, place.Col);
    const CellPlace focused = MainCellOf(FocusedCellRow, FocusedCellCol);
    return focused.Cell == place.Cell &&
           place.Cell->PointInSelection(x - place.Cell->ContentLeft, y - place.Cell->ContentTop);
}

bool TRVTableItemInfo::KeyInside(int key)
{
    if (!HasCellSelection())
        return false;
    int32_t rows = SelRowOffs, cols = SelColOffs;
    switch (key) {
    case kKeyLeft: --cols; break;
    case kKeyRight: ++cols; break;
    case kKeyUp: --rows; break;
    case kKeyDown: ++rows; break;
    default: return false;
    }
    // At an edge the corner stays, and the key is still the table's.
    SelectCells(SelStartRow, SelStartCol, rows, cols);
    return true;
}

void TRVTableItemInfo::DeselectInside()
{
    if (const CellPlace focused = MainCellOf(FocusedCellRow, FocusedCellCol); focused.Cell)
        focused.Cell->Deselect(nullptr, false);
    FocusedCellRow = FocusedCellCol = -1;
    DeselectCells();
}

const TCustomRVData* TRVTableItemInfo::ActiveSubDocument() const
{
    if (HasCellSelection())
        return nullptr;
    return MainCellOf(FocusedCellRow, FocusedCellCol).Cell;
}

} // namespace vellum
