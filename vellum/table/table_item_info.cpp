/*
 * Implements the table item: its grid of rows and cells, spans, merging, cell selection, and the
 * hooks a document calls when it inserts, loads or copies the item. A slot covered by another
 * cell's ColSpan/RowSpan holds no cell, and MainCellOf searches up and to the left for the cell
 * that covers it. Each cell keeps a pointer to its row and to the document and table that own it.
 * LinkCells renews these pointers, so it runs after every change to the grid or to the containing
 * document. AssignFrom copies only the grid's shape and the cells' properties.
 */
#include "vellum/table/table_item_info.h"

#include <algorithm>

#include "platform/codepage.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/style/cursors.h"
#include "vellum/style/rv_style.h"

namespace vellum {
namespace {

constexpr CursorId kSelectColumnCursor = 105;
constexpr CursorId kSelectRowCursor = 104;

} // namespace

// A new table has one row and one column.
TRVTableItemInfo::TRVTableItemInfo(TCustomRVData* rvData) : TRVTableItemInfo(rvData, 1, 1) {}

TRVTableItemInfo::TRVTableItemInfo(TCustomRVData* rvData, int32_t rowCount, int32_t colCount)
    : TRVFullLineItemInfo(rvData)
{
    // rvsTable as StyleNo marks the item as a table.
    StyleNo = rvsTable;
    RegisterCursor(kSelectColumnCursor, CursorImage::SelectColumn);
    RegisterCursor(kSelectRowCursor, CursorImage::SelectRow);
    ResetGrid(rowCount, colCount);
}

TRVTableItemInfo::~TRVTableItemInfo()
{
    // The cells go first while the table they point at is still whole.
    std::vector<std::unique_ptr<TCustomRVData>> cells;
    // SetOwner(nullptr, nullptr) cuts each cell's link to the document and table before the vector
    // destroys it.
    Rows.TakeCells(cells);
    for (auto& cell : cells)
        cell->SetOwner(nullptr, nullptr);
}

int32_t TRVTableItemInfo::CellPadding() const
{
    // The mean of the two, a half going to the even neighbour.
    const int64_t sum = int64_t(CellHPadding) + CellVPadding;
    // The first division rounds toward negative infinity. Example: paddings 3 and 4 give a sum of
    // 7 and a mean of 3, which is odd, so 4 is returned; 1 and 4 give 5 and mean 2, which stays 2.
    int64_t mean = sum >= 0 ? sum / 2 : (sum - 1) / 2;
    if (sum % 2 != 0 && mean % 2 != 0)
        ++mean;
    return static_cast<int32_t>(mean);
}

void TRVTableItemInfo::SetCellPadding(int32_t value)
{
    // Both paddings get the value, so CellPadding reads it back unchanged.
    CellHPadding = value;
    CellVPadding = value;
}

// ---- Grid ----------------------------------------------------------------------------------------

void TRVTableItemInfo::ResetGrid(int32_t rowCount, int32_t colCount)
{
    Rows.Clear();
    // A count of zero or below leaves a table with no rows.
    if (rowCount <= 0 || colCount <= 0)
        return;
    for (int32_t r = 0; r < rowCount; ++r) {
        TRVTableRow& row = Rows.Add();
        row.Resize(colCount);
        for (int32_t c = 0; c < colCount; ++c)
            row.SetCell(c, std::make_unique<TRVTableCellData>(&row));
    }
    LinkCells();
}

CellPlace TRVTableItemInfo::MainCellOf(int32_t row, int32_t col) const
{
    // A slot outside the grid gives an empty place.
    if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount())
        return {};
    if (TRVTableCellData* cell = Cells(row, col))
        return {cell, row, col};
    // Never above row 0: a slot no cell covers has no main cell.
    for (int32_t r = row; r >= 0; --r) {
        int32_t k = col;
        // In each row the scan steps left to the nearest cell; any cell further left cannot cover
        // the slot past it. Example: a cell at (0,0) spanning 2×2. For slot (1,1), row 1 has no
        // cell at columns 1 or 0; in row 0, column 1 is empty and the cell at column 0 reaches the
        // slot (1 < 2 on both axes).
        while (k > 0 && !Cells(r, k))
            --k;
        TRVTableCellData* cell = Cells(r, k);
        if (cell && col - k < cell->ColSpan && row - r < cell->RowSpan)
            return {cell, r, k};
    }
    return {};
}

int32_t TRVTableItemInfo::HeadingRows() const
{
    // A negative HeadingRowCount counts as 0, and one above the row count counts as every row.
    return std::clamp(HeadingRowCount, 0, RowCount());
}

void TRVTableItemInfo::RefuseMerge() const
{
    // Beeps only when the style has UseSound on and the settings provide a Beep callback.
    const TRVStyle* style = FRVData ? FRVData->GetRVStyle() : nullptr;
    if (!style || !style->UseSound)
        return;
    const DocumentSettings& settings = FRVData->Settings();
    if (settings.Beep)
        settings.Beep();
}

bool TRVTableItemInfo::SpanCells(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan)
{
    // A start outside the grid throws, and true comes back only when cells were merged. In a 3×3
    // grid, SpanCells(1,1,5,5) is clipped to 2×2.
    if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount())
        ThrowVellumError(messages::kBadCellMerge);
    // 1. Clip to the grid.
    rowSpan = std::min(rowSpan, RowCount() - row);
    colSpan = std::min(colSpan, ColCount() - col);
    // 2. and 3. Nothing to do, or parameters that name no rectangle.
    if (rowSpan <= 1 && colSpan <= 1)
        return false;
    // Reached only when one span is above 1: a span of 0 or below on the other axis names no
    // rectangle and throws.
    if (rowSpan < 1 || colSpan < 1)
        ThrowVellumError(messages::kBadCellMerge);
    const TRVTableCellData* cell = Cells(row, col);
    // A covered slot has no cell to grow, and a cell that already spans the whole rectangle needs
    // no merge.
    if (!cell || (cell->RowSpan >= rowSpan && cell->ColSpan >= colSpan))
        return false;
    // 4. Only whole cells inside the rectangle, and more than one of them.
    if (!CanMerge(row, col, colSpan, rowSpan)) {
        RefuseMerge();
        return false;
    }
    Merge(row, col, colSpan, rowSpan);
    return true;
}

bool TRVTableItemInfo::CanMerge(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan) const
{
    int32_t cells = 0;
    for (int32_t r = row; r < row + rowSpan; ++r) {
        for (int32_t c = col; c < col + colSpan; ++c) {
            // Every slot's covering cell has to lie wholly inside the rectangle, so a cell
            // sticking out of it refuses the merge.
            const CellPlace main = MainCellOf(r, c);
            if (!main.Cell || main.Row < row || main.Col < col || main.Row + main.Cell->RowSpan > row + rowSpan ||
                main.Col + main.Cell->ColSpan > col + colSpan)
                return false;
            // Each cell is counted once, at its own top-left slot: four plain cells under a 2×2
            // rectangle count 4.
            cells += main.Row == r && main.Col == c;
        }
    }
    return cells > 1;
}

// 5. Content of the other cells goes to the merged cell in reading order; the cells go.
void TRVTableItemInfo::Merge(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan)
{
    TRVTableCellData& target = *Cells(row, col);
    for (int32_t r = row; r < row + rowSpan; ++r) {
        for (int32_t c = col; c < col + colSpan; ++c) {
            // Slots already covered by a span hold no cell and are passed over, so content moves
            // in row-major order.
            if ((r == row && c == col) || !Cells(r, c))
                continue;
            std::unique_ptr<TRVTableCellData> cell = Rows[r].TakeCell(c);
            // A cell holding only its one empty item gives nothing, so the target does not collect
            // empty paragraphs.
            if (cell->HasContent())
                target.TakeItemsFrom(*cell);
            // Detached before the unique_ptr destroys it. The emptied slots are left null, and
            // MainCellOf maps them to the target once its spans are set below.
            cell->SetOwner(nullptr, nullptr);
        }
    }
    target.ColSpan = colSpan;
    target.RowSpan = rowSpan;
}

// ---- Selection -----------------------------------------------------------------------------------

void TRVTableItemInfo::SelectCells(int32_t row, int32_t col, int32_t rowOffs, int32_t colOffs)
{
    if (RowCount() == 0 || ColCount() == 0)
        return DeselectCells();
    // The start is clamped into the grid and the offsets so that the far corner is too. With 3
    // rows, row 1 and rowOffs 5 give a far row of 2, so SelRowOffs becomes 1.
    SelStartRow = std::clamp(row, 0, RowCount() - 1);
    SelStartCol = std::clamp(col, 0, ColCount() - 1);
    SelRowOffs = std::clamp(SelStartRow + rowOffs, 0, RowCount() - 1) - SelStartRow;
    SelColOffs = std::clamp(SelStartCol + colOffs, 0, ColCount() - 1) - SelStartCol;
}

void TRVTableItemInfo::DeselectCells()
{
    // A start of -1 marks that no cells are selected.
    SelStartRow = -1;
    SelStartCol = -1;
    SelRowOffs = 0;
    SelColOffs = 0;
}

bool TRVTableItemInfo::HasCellSelection() const
{
    // Both corners have to lie in the grid, since rows or columns may have gone since the
    // selection was made.
    return SelStartRow >= 0 && SelStartCol >= 0 && SelStartRow < RowCount() && SelStartCol < ColCount() &&
           SelStartRow + SelRowOffs >= 0 && SelStartRow + SelRowOffs < RowCount() &&
           SelStartCol + SelColOffs >= 0 && SelStartCol + SelColOffs < ColCount();
}

namespace {

struct Box {
    int32_t top, left, bottom, right; // inclusive
    bool Overlaps(const Box& o) const { return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right; }
    bool Holds(const Box& o) const { return top <= o.top && left <= o.left && bottom >= o.bottom && right >= o.right; }
};

// PLACE must hold a cell.
Box BoxOf(const CellPlace& place)
{
    return {place.Row, place.Col, place.Row + place.Cell->RowSpan - 1, place.Col + place.Cell->ColSpan - 1};
}

// The rectangle spanned by the main cells of the two selection corners.
Box SelectionBox(const TRVTableItemInfo& table)
{
    // Corners are mapped to their covering cells, so a corner on a covered slot takes in the whole
    // spanning cell. A corner without one gives an empty box (bottom above top).
    const CellPlace a = table.MainCellOf(table.SelStartRow, table.SelStartCol);
    const CellPlace b = table.MainCellOf(table.SelStartRow + table.SelRowOffs, table.SelStartCol + table.SelColOffs);
    if (!a.Cell || !b.Cell)
        return {0, 0, -1, -1};
    const Box x = BoxOf(a);
    const Box y = BoxOf(b);
    return {std::min(x.top, y.top), std::min(x.left, y.left), std::max(x.bottom, y.bottom), std::max(x.right, y.right)};
}

} // namespace

bool TRVTableItemInfo::IsCellSelected(int32_t row, int32_t col) const
{
    // A covered slot holds no cell and is never reported as selected.
    if (!HasCellSelection() || !Cells(row, col))
        return false;
    // A cell counts as selected when it overlaps the box even partly, while SelectedRange grows
    // the box to whole cells.
    return BoxOf({Cells(row, col), row, col}).Overlaps(SelectionBox(*this));
}

CellRange TRVTableItemInfo::SelectedRange() const
{
    if (!HasCellSelection())
        return {};
    Box box = SelectionBox(*this);
    if (box.bottom < box.top)
        return {};
    // Grow until every cell covering a slot of the box lies inside it.
    for (bool grown = true; grown;) {
        grown = false;
        for (int32_t r = box.top; r <= box.bottom; ++r) {
            for (int32_t c = box.left; c <= box.right; ++c) {
                const CellPlace main = MainCellOf(r, c);
                if (!main.Cell || box.Holds(BoxOf(main)))
                    continue;
                const Box cell = BoxOf(main);
                box = {std::min(box.top, cell.top), std::min(box.left, cell.left), std::max(box.bottom, cell.bottom),
                       std::max(box.right, cell.right)};
                grown = true;
            }
        }
    }
    // The top-left slot, then the height and width in slots.
    return {box.top, box.left, box.bottom - box.top + 1, box.right - box.left + 1};
}

// ---- Item hooks ----------------------------------------------------------------------------------

bool TRVTableItemInfo::BoolQuery(int code) const
{
    switch (code) {
    // True for codes 0 to 5, 9, 11 and every code from 12 up; 6, 7, 8, 10 and negative codes give
    // false.
    case 0: case 1: case 2: case 3: case 4: case 5: case 9: case 11:
        return true;
    default:
        return code >= 12;
    }
}

bool TRVTableItemInfo::BoolQueryStyled(int code, const TRVStyle* style) const
{
    // False for every code and style.
    return false;
}

void TRVTableItemInfo::LinkCells()
{
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (TRVTableCellData* cell = Cells(r, c)) {
                cell->SetRow(&Rows[r]);
                // The cells get the table as owner only while the table sits in a document;
                // otherwise both owner links are cleared.
                cell->SetOwner(FRVData, FRVData ? this : nullptr);
            }
}

void TRVTableItemInfo::NoteContainingDocument(TCustomRVData& rvData)
{
    // Recorded first, so LinkCells hands the new document to every cell.
    FRVData = &rvData;
    LinkCells();
}

void TRVTableItemInfo::BeforeLoading(TCustomRVData& rvData)
{
    TRVFullLineItemInfo::BeforeLoading(rvData);
    // The cells read inside the pass reach its settings and style maps through this document.
    NoteContainingDocument(rvData);
}

// Numbering goes on from the markers of the document before the table into its cells.
void TRVTableItemInfo::LinkMarkerLists(TCustomRVData& rvData, int32_t itemNo)
{
    // Searches backward from the item before the table for the nearest marker, and only when the
    // document has markers at all. A marker with MarkerListIndex 2 makes the cells' numbering go
    // on from position 3; with none before the table it starts at 0.
    int32_t before = 0;
    for (int32_t i = itemNo - 1; i >= 0 && rvData.Markers.Count() > 0; --i) {
        if (auto* marker = dynamic_cast<TRVMarkerItemInfo*>(rvData.ItemAt(i))) {
            before = marker->MarkerListIndex + 1;
            break;
        }
    }
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (TRVTableCellData* cell = Cells(r, c)) {
                cell->Markers.ParentList = &rvData.Markers;
                cell->Markers.ParentPosition = before;
            }
}

void TRVTableItemInfo::AfterInsertion(TCustomRVData& rvData, int32_t itemNo)
{
    // The cells are linked before they get their empty items, and the marker lists are linked once
    // the items exist; the base hook runs last.
    NoteContainingDocument(rvData);
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (TRVTableCellData* cell = Cells(r, c))
                cell->AddEmptyItemIfNone();
    LinkMarkerLists(rvData, itemNo);
    TRVFullLineItemInfo::AfterInsertion(rvData, itemNo);
}

void TRVTableItemInfo::AfterLoading()
{
    // Passes the after-loading hook to every item of every existing cell.
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (TRVTableCellData* cell = Cells(r, c))
                for (int32_t i = 0; i < cell->CountItems(); ++i)
                    cell->ItemAt(i)->AfterLoading();
}

void TRVTableItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    TRVFullLineItemInfo::AssignFrom(source);
    const auto* table = dynamic_cast<const TRVTableItemInfo*>(&source);
    // A source that is not a table gives only what the base class copies.
    if (!table)
        return;
    TableOptions = table->TableOptions;
    PrintOptions = table->PrintOptions;
    BestWidth = table->BestWidth;
    Color = table->Color;
    Background.Assign(table->Background);
    BackgroundImageFileName = table->BackgroundImageFileName;
    HeadingRowCount = table->HeadingRowCount;
    TextRowSeparator = table->TextRowSeparator;
    TextColSeparator = table->TextColSeparator;
    TableBorderWidth = table->TableBorderWidth;
    BorderColor = table->BorderColor;
    BorderLightColor = table->BorderLightColor;
    BorderStyle = table->BorderStyle;
    BorderVSpacing = table->BorderVSpacing;
    BorderHSpacing = table->BorderHSpacing;
    VisibleBorders = table->VisibleBorders;
    CellBorderWidth = table->CellBorderWidth;
    CellBorderColor = table->CellBorderColor;
    CellBorderLightColor = table->CellBorderLightColor;
    CellHPadding = table->CellHPadding;
    CellVPadding = table->CellVPadding;
    CellBorderStyle = table->CellBorderStyle;
    VRuleWidth = table->VRuleWidth;
    VRuleColor = table->VRuleColor;
    HRuleWidth = table->HRuleWidth;
    HRuleColor = table->HRuleColor;
    CellVSpacing = table->CellVSpacing;
    CellHSpacing = table->CellHSpacing;
    VOutermostRule = table->VOutermostRule;
    HOutermostRule = table->HOutermostRule;
    // The grid's shape and the cells' properties; the copy's cells are filled by MakeCopy.
    Rows.Clear();
    for (int32_t r = 0; r < table->RowCount(); ++r) {
        TRVTableRow& row = Rows.Add();
        row.VAlign = table->Rows[r].VAlign;
        row.PageBreakBefore = table->Rows[r].PageBreakBefore;
        row.Resize(table->ColCount());
        for (int32_t c = 0; c < table->ColCount(); ++c) {
            if (const TRVTableCellData* from = table->Cells(r, c)) {
                // A cell is made only where the source has one, so covered slots stay null and the
                // copied spans keep describing the same merged layout.
                auto cell = std::make_unique<TRVTableCellData>(&row);
                cell->AssignProperties(*from);
                row.SetCell(c, std::move(cell));
            }
        }
    }
    // Links the new cells to the document this item belongs to.
    LinkCells();
}

std::unique_ptr<TCustomRVItemInfo> TRVTableItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    // An empty 0×0 grid, since AssignFrom rebuilds the rows.
    return std::make_unique<TRVTableItemInfo>(rvData, 0, 0);
}

bool TRVTableItemInfo::StoreExtraStr(int prop, const std::string& value)
{
    if (prop != rvespFilename)
        return TRVFullLineItemInfo::StoreExtraStr(prop, value);
    // Only the filename extra string is handled here, converted through the system code page both
    // ways.
    BackgroundImageFileName = platform::ToUtf16(value, platform::SystemCodePage());
    return true;
}

bool TRVTableItemInfo::FetchExtraStr(int prop, std::string& value) const
{
    if (prop != rvespFilename)
        return TRVFullLineItemInfo::FetchExtraStr(prop, value);
    value = platform::FromUtf16(BackgroundImageFileName, platform::SystemCodePage());
    return true;
}

int32_t TRVTableItemInfo::NestedDocumentCount() const
{
    // Counts every slot, covered ones included, and NestedDocument returns null for a covered
    // slot.
    return RowCount() * ColCount();
}

TCustomRVData* TRVTableItemInfo::NestedDocument(int32_t index) const
{
    const int32_t cols = ColCount();
    if (index < 0 || cols == 0 || index >= NestedDocumentCount())
        return nullptr;
    // Row-major: in a table of 3 columns, index 7 is row 2, column 1.
    return Cells(index / cols, index % cols);
}

std::unique_ptr<TCustomRVData> TRVTableItemInfo::ReleaseNestedDocument(int32_t index)
{
    const int32_t cols = ColCount();
    if (index < 0 || cols == 0 || index >= NestedDocumentCount())
        return nullptr;
    // Takes the cell out of the grid and leaves its slot null; the cell is not detached from its
    // owner here.
    return Rows[index / cols].TakeCell(index % cols);
}

} // namespace vellum
