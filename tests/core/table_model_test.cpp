// The table's grid: main cells, merging, defaults, the insertion hook and the cell selection.
#include <gtest/gtest.h>

#include "tests/core/table_test_util.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/style/rv_style.h"

namespace vellum {
namespace {

using table_test::SetCellText;
using table_test::TableDoc;

// Slot owners written row by row: "r,c" of the main cell, or "-" for none.
std::string MainCells(const TRVTableItemInfo& table)
{
    // Example: a 2 x 2 table whose top row is merged gives "0,0 0,0|1,0 1,1|".
    std::string out;
    for (int32_t r = 0; r < table.RowCount(); ++r) {
        for (int32_t c = 0; c < table.ColCount(); ++c) {
            const CellPlace place = table.MainCellOf(r, c);
            out += place.Cell ? std::to_string(place.Row) + "," + std::to_string(place.Col) : "-";
            // A space goes only between columns, while every row, the last one too, ends in "|".
            out += c + 1 < table.ColCount() ? " " : "";
        }
        out += "|";
    }
    return out;
}

TEST(TableModel, NewTableDefaults)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(2, 3);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColCount(), 3);
    // 31 is the five lowest bits set.
    EXPECT_EQ(table.TableOptions.Mask(), 31u);
    EXPECT_EQ(table.PrintOptions.Mask(), 3u);
    EXPECT_EQ(table.Color, clWindow);
    EXPECT_EQ(table.CellPadding(), 1);
    EXPECT_TRUE(table.FullLine());
    // A 2 x 3 table has one nested document per cell, six in all, indexed row by row.
    EXPECT_EQ(table.NestedDocumentCount(), 6);
    // Every new cell holds one empty text item once the table is in a document.
    for (int32_t i = 0; i < 6; ++i) {
        auto* cell = static_cast<TRVTableCellData*>(table.NestedDocument(i));
        ASSERT_EQ(cell->CountItems(), 1);
        EXPECT_TRUE(cell->HasNoContent());
        EXPECT_EQ(cell->OwnerItem(), &table);
        EXPECT_EQ(cell->OwnerDocument(), &d.data);
        EXPECT_EQ(cell->EffectiveColor(), clWindow);
        EXPECT_EQ(cell->EffectiveVAlign(), rvcTop);
    }
}

TEST(TableModel, CellPaddingIsTheMeanHalvesToEven)
{
    // CellPadding is the mean of the two paddings, with halves rounded to even: (3,1) gives 2,
    // (5,0) is 2.5 and gives 2, (7,0) is 3.5 and gives 4, (-1,0) is -0.5 and gives 0, and (-3,0)
    // is -1.5 and gives -2.
    struct Case {
        int32_t h, v, mean;
    } cases[] = {{1, 1, 1}, {3, 1, 2}, {2, 1, 2}, {1, 2, 2}, {3, 2, 2}, {5, 0, 2}, {7, 0, 4}, {-1, 0, 0}, {-3, 0, -2}};
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(1, 1);
    for (const Case& c : cases) {
        table.CellHPadding = c.h;
        table.CellVPadding = c.v;
        EXPECT_EQ(table.CellPadding(), c.mean) << c.h << " " << c.v;
    }
    // SetCellPadding writes both the horizontal and the vertical padding.
    table.SetCellPadding(4);
    EXPECT_EQ(table.CellHPadding, 4);
    EXPECT_EQ(table.CellVPadding, 4);
}

TEST(TableModel, SpanCells)
{
    struct Case {
        const char* what;
        int32_t rows, cols;
        // A first merge made before the one under test (colSpan 0: none).
        int32_t r0, c0, cs0, rs0;
        // The merge under test: row, column, colSpan, rowSpan.
        int32_t r, c, cs, rs;
        bool merged;
        const char* mainCells;
    };
    // Traced cases: "clipped to the grid" asks for 9 x 9 from (1,0) and gets the two slots of row
    // 1. "cuts a merged cell" has (0,1) covering rows 0-1 and columns 1-2, so merging (0,0) two
    // columns wide would take only part of it and is refused. "slot under a span" starts at (0,1),
    // which (0,0) already covers.
    const Case cases[] = {
        {"two columns", 2, 2, 0, 0, 0, 0, 0, 0, 2, 1, true, "0,0 0,0|1,0 1,1|"},
        {"two rows", 2, 2, 0, 0, 0, 0, 0, 1, 1, 2, true, "0,0 0,1|1,0 0,1|"},
        {"all four", 2, 2, 0, 0, 0, 0, 0, 0, 2, 2, true, "0,0 0,0|0,0 0,0|"},
        {"clipped to the grid", 2, 2, 0, 0, 0, 0, 1, 0, 9, 9, true, "0,0 0,1|1,0 1,0|"},
        {"one slot: nothing", 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, false, "0,0 0,1|1,0 1,1|"},
        {"clipped to one slot: nothing", 2, 2, 0, 0, 0, 0, 1, 1, 5, 5, false, "0,0 0,1|1,0 1,1|"},
        {"already that large", 2, 2, 0, 0, 2, 1, 0, 0, 2, 1, false, "0,0 0,0|1,0 1,1|"},
        {"grows a merged cell", 3, 3, 0, 0, 2, 2, 0, 0, 3, 2, true, "0,0 0,0 0,0|0,0 0,0 0,0|2,0 2,1 2,2|"},
        {"cuts a merged cell: refused", 3, 3, 0, 1, 2, 2, 0, 0, 2, 1, false, "0,0 0,1 0,1|1,0 0,1 0,1|2,0 2,1 2,2|"},
        {"slot under a span: nothing", 2, 2, 0, 0, 2, 1, 0, 1, 1, 2, false, "0,0 0,0|1,0 1,1|"},
    };
    for (const Case& c : cases) {
        TableDoc d;
        TRVTableItemInfo& table = d.AddTable(c.rows, c.cols);
        // colSpan 0 marks a case with no first merge.
        if (c.cs0 > 0) {
            ASSERT_TRUE(table.SpanCells(c.r0, c.c0, c.cs0, c.rs0)) << c.what;
        }
        EXPECT_EQ(table.SpanCells(c.r, c.c, c.cs, c.rs), c.merged) << c.what;
        EXPECT_EQ(MainCells(table), c.mainCells) << c.what;
    }
}

TEST(TableModel, SpanCellsRaisesForSpansBelowOne)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(2, 2);
    // Any span below one throws this message, while too large a span is only clipped; a start row
    // outside the grid, such as 5, throws as well.
    for (auto [cs, rs] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, 2}}) {
        try {
            table.SpanCells(0, 0, cs, rs);
            ADD_FAILURE() << cs << " " << rs;
        } catch (const EVellumError& e) {
            EXPECT_STREQ(e.what(), "Parameters for cell merging are not correct");
        }
    }
    EXPECT_THROW(table.SpanCells(5, 0, 2, 2), EVellumError);
}

TEST(TableModel, RefusedMergeBeepsOnlyWithSound)
{
    for (bool useSound : {true, false}) {
        TableDoc d;
        int beeps = 0;
        // The Beep hook only counts calls, so the test can see whether a refused merge sounds.
        d.data.Settings().Beep = [&beeps] { ++beeps; };
        d.doc.Style.UseSound = useSound;
        TRVTableItemInfo& table = d.AddTable(3, 3);
        ASSERT_TRUE(table.SpanCells(0, 1, 2, 2));
        // This merge would cut the 2 x 2 cell at (0,1), so it is refused; the count shows a beep
        // only when UseSound is set.
        EXPECT_FALSE(table.SpanCells(0, 0, 2, 1));
        EXPECT_EQ(beeps, useSound ? 1 : 0);
    }
}

TEST(TableModel, MergeAppendsContentInReadingOrder)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(2, 2, {"a", "", "c", "d"});
    // The four texts are appended to (0,0) row by row; the empty cell (0,1) adds no item, so three
    // items remain.
    ASSERT_TRUE(table.SpanCells(0, 0, 2, 2));
    const TRVTableCellData& cell = *table.Cells(0, 0);
    ASSERT_EQ(cell.CountItems(), 3);
    EXPECT_EQ(cell.TextAt(0), "a");
    EXPECT_EQ(cell.TextAt(1), "c");
    EXPECT_EQ(cell.TextAt(2), "d");
    // Slot (1,1) is now covered, so it has no cell, and its nested document, index 3 in row-major
    // order, is null.
    EXPECT_FALSE(table.Cells(1, 1));
    EXPECT_EQ(table.NestedDocument(3), nullptr);
}

TEST(TableModel, MainCellNeverWalksAboveRowZero)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(2, 2);
    // A broken grid: a slot no cell covers has no main cell.
    table.Rows[0].TakeCell(1);
    EXPECT_EQ(table.MainCellOf(0, 1).Cell, nullptr);
    // A row outside the grid, above or below it, also gives no main cell and does not walk off the
    // rows.
    EXPECT_EQ(table.MainCellOf(5, 0).Cell, nullptr);
    EXPECT_EQ(table.MainCellOf(-1, 0).Cell, nullptr);
}

TEST(TableModel, EffectiveValues)
{
    TableDoc d;
    TRVTableItemInfo& table = d.AddTable(1, 2);
    table.Color = 0x123456;
    table.CellBorderColor = 0x111111;
    // Cell (0,1) sets nothing of its own, so every value it reports comes from the row or the
    // table.
    table.Rows[0].VAlign = rvcVDefault;
    TRVTableCellData& own = *table.Cells(0, 0);
    own.Color = 0x00FF00;
    own.BorderColor = 0x222222;
    own.VAlign = rvcBottom;
    const TRVTableCellData& inherits = *table.Cells(0, 1);
    EXPECT_EQ(own.EffectiveColor(), 0x00FF00);
    EXPECT_EQ(inherits.EffectiveColor(), 0x123456);
    EXPECT_EQ(own.EffectiveBorderColor(), 0x222222);
    EXPECT_EQ(inherits.EffectiveBorderColor(), 0x111111);
    // No light border colour is set on the cell or the table, so the default applies.
    EXPECT_EQ(inherits.EffectiveBorderLightColor(), clBtnHighlight);
    EXPECT_EQ(own.EffectiveVAlign(), rvcBottom);
    // The row's rvcVDefault means the middle.
    EXPECT_EQ(inherits.EffectiveVAlign(), rvcMiddle);
}

TEST(TableModel, SelectedCells)
{
    struct Case {
        const char* what;
        int32_t row, col, rowOffs, colOffs;
        // CellRange is Row, Col, RowCount, ColCount.
        const char* selected; // per slot: S selected, . not, - empty
        CellRange range;
    };
    // 3 x 3 with (0,1) spanning two rows and two columns.
    const Case cases[] = {
        {"one cell", 2, 0, 0, 0, "..-|.--|S..", {2, 0, 1, 1}},
        {"start in the merged cell", 1, 2, 1, -2, "SS-|S--|SSS", {0, 0, 3, 3}},
        {"row 2 across", 2, 0, 0, 2, "..-|.--|SSS", {2, 0, 1, 3}},
        {"column 0 down", 0, 0, 2, 0, "S.-|S--|S..", {0, 0, 3, 1}},
        {"corner inside a span grows", 0, 0, 1, 1, "SS-|S--|...", {0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        TableDoc d;
        TRVTableItemInfo& table = d.AddTable(3, 3);
        ASSERT_TRUE(table.SpanCells(0, 1, 2, 2));
        table.SelectCells(c.row, c.col, c.rowOffs, c.colOffs);
        std::string selected;
        for (int32_t r = 0; r < 3; ++r) {
            for (int32_t k = 0; k < 3; ++k)
                selected += !table.Cells(r, k) ? '-' : table.IsCellSelected(r, k) ? 'S' : '.';
            selected += r < 2 ? "|" : "";
        }
        EXPECT_EQ(selected, c.selected) << c.what;
        const CellRange range = table.SelectedRange();
        EXPECT_EQ(range.Row, c.range.Row) << c.what;
        EXPECT_EQ(range.Col, c.range.Col) << c.what;
        EXPECT_EQ(range.RowCount, c.range.RowCount) << c.what;
        EXPECT_EQ(range.ColCount, c.range.ColCount) << c.what;
    }
}

TEST(TableModel, NumberingContinuesIntoCells)
{
    TableDoc d;
    // One list style with one level, which the two markers below refer to as list 0, level 0.
    TRVListInfo& list = d.doc.Style.ListStyles().Add();
    list.Levels.Add();
    d.data.AppendItem(std::make_unique<TRVMarkerItemInfo>(&d.data, 0, 0, 1, false));
    d.AddText("one", -1);
    d.data.AppendItem(std::make_unique<TRVMarkerItemInfo>(&d.data, 0, 0, 1, false));
    d.AddText("two", -1);
    TRVTableItemInfo& table = d.AddTable(1, 1);
    const TRVTableCellData& cell = *table.Cells(0, 0);
    // Position 2 equals the number of markers appended before the table, so numbering in the cell
    // goes on from them.
    EXPECT_EQ(cell.Markers.ParentList, &d.data.Markers);
    EXPECT_EQ(cell.Markers.ParentPosition, 2);
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

TEST(TableText, WholeTableAndSelectedCells)
{
    struct Case {
        const char* what;
        int32_t row, col, rowOffs, colOffs; // -1: the whole table
        const char* text;
    };
    // Row 0 holds a across two columns and then b; row 1 holds c, d and e. The whole table keeps a
    // separator for the covered slot ("a||b"). "through the merged cell" selects column 0, which
    // grows to column 1 because of a's span. Every row ends in ";".
    const Case cases[] = {
        {"whole, the merged slot keeps its separator", -1, 0, 0, 0, "a||b;c|d|e;"},
        {"one cell", 1, 1, 0, 0, "d;"},
        {"a row", 1, 0, 0, 2, "c|d|e;"},
        {"through the merged cell", 0, 0, 1, 0, "a;c|d;"},
        {"lower right block", 0, 2, 1, 0, "b;e;"},
    };
    for (const Case& c : cases) {
        TableDoc d;
        TRVTableItemInfo& table = d.AddTable(2, 3, {"a", "", "b", "c", "d", "e"});
        ASSERT_TRUE(table.SpanCells(0, 0, 2, 1));
        table.TextColSeparator = u"|";
        table.TextRowSeparator = u";";
        TRVRawByteString text;
        if (c.row < 0) {
            // The third argument is false for 8-bit output; the UTF-16 call below passes true.
            text = table.ItemAsText(80, d.data, false, true, "");
        } else {
            table.SelectCells(c.row, c.col, c.rowOffs, c.colOffs);
            ASSERT_TRUE(table.SelectedCellsAsText(80, true, false, text)) << c.what;
        }
        EXPECT_EQ(text, c.text) << c.what;
        // UTF-16 output carries the same characters.
        TRVRawByteString wide;
        if (c.row < 0)
            wide = table.ItemAsText(80, d.data, true, true, "");
        else
            table.SelectedCellsAsText(80, true, true, wide);
        // All these characters are one UTF-16 unit each, so the wide output is exactly twice the
        // size.
        EXPECT_EQ(wide.size(), text.size() * 2) << c.what;
    }
    TableDoc d;
    TRVRawByteString none;
    // A new table has no selected cells, so there is no text to give and the call returns false.
    EXPECT_FALSE(d.AddTable(1, 1).SelectedCellsAsText(80, true, false, none));
}

} // namespace
} // namespace vellum
