// Tables in a document of the layout tests' style sheet, formatted on the recording canvas
// (10 pt text: lines 16 high, narrow characters 6 wide; a text item's minimal width is 20).
#pragma once

#include "tests/vellum/layout/layout_test_util.h"
#include "vellum/table/table_item_info.h"

#include <climits>
#include <initializer_list>
#include <string>

namespace vellum::testing {

// Replaces CELL's items with one paragraph per text, in text style 0.
inline void SetCellLines(TRVTableCellData& cell, std::initializer_list<std::u16string_view> lines)
{
    cell.Clear();
    for (std::u16string_view line : lines) {
        auto item = std::make_unique<TRVTextItemInfo>(&cell);
        item->StyleNo = kPlain;
        item->Options = rvioUnicodeText;
        cell.InsertItemAt(cell.CountItems(), Utf16Bytes(line), std::move(item));
    }
}

// Replaces CELL's items with a picture item of its own size WIDTH x 10 (border 1).
inline void SetCellPicture(TRVTableCellData& cell, int32_t width)
{
    cell.Clear();
    auto item = std::make_unique<TRVGraphicItemInfo>(&cell);
    item->width = width;
    item->height = 10;
    cell.InsertItemAt(0, std::move(item));
}

class TableLayoutDoc : public LayoutDoc {
public:
    // Appends a ROWS x COLS table whose cells hold TEXTS row by row (one line each; the rest
    // keep their empty item).
    TRVTableItemInfo& AddTable(int32_t rows, int32_t cols, std::initializer_list<std::u16string_view> texts = {},
                               TCustomRVData* into = nullptr)
    {
        TCustomRVData& target = into ? *into : data;
        auto table = std::make_unique<TRVTableItemInfo>(&target, rows, cols);
        TRVTableItemInfo& added = *table;
        target.InsertItemAt(target.CountItems(), std::move(table));
        auto text = texts.begin();
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols && text != texts.end(); ++c, ++text)
                if (TRVTableCellData* cell = added.Cells(r, c); cell && !text->empty())
                    SetCellLines(*cell, {*text});
        return added;
    }
};

// "width=W height=H cols=L+W,... rows=T+S,...".
inline std::string TableSummary(const TRVTableItemInfo& table)
{
    const TRVTableItemFormattingInfo& info = table.FormattingInfo;
    auto pairs = [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
        std::string out;
        for (size_t i = 0; i < a.size(); ++i)
            out += (i ? "," : "") + std::to_string(a[i]) + "+" + std::to_string(b[i]);
        return out;
    };
    return "width=" + std::to_string(info.Width) + " height=" + std::to_string(info.Height) +
           " cols=" + pairs(info.ColumnLefts, info.ColumnWidths) + " rows=" + pairs(info.RowTops, info.RowSizes);
}

// "L,T,W,H@X,Y": the box of the cell at (ROW, COL) and its content origin.
inline std::string CellBox(const TRVTableItemInfo& table, int32_t row, int32_t col)
{
    const TRVTableCellData& c = *table.Cells(row, col);
    return std::to_string(c.CellLeft) + "," + std::to_string(c.CellTop) + "," + std::to_string(c.CellWidth) + "," +
           std::to_string(c.CellHeight) + "@" + std::to_string(c.ContentLeft) + "," + std::to_string(c.ContentTop);
}

} // namespace vellum::testing
