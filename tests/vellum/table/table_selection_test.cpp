// Selecting in tables through the document's mouse operations (the ones the view's mouse
// handlers call) and the arrow keys: the selection that results, and the text and RTF that
// Copy would place. Coordinates are document pixels: the table's left edge is at 5 and its top
// below the lines before it; cell content starts 3 pixels in (border spacing 2, padding 1).
#include <gtest/gtest.h>

#include "tests/vellum/table/table_layout_doc.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"

namespace vellum::testing {
namespace {

std::string Text(TableLayoutDoc& d)
{
    return GetSelectionText(d.data, false);
}

std::string Rtf(TableLayoutDoc& d)
{
    TRVMemoryStream stream;
    RtfWriteOptions options;
    options.selectionOnly = true;
    WriteRtf(d.data, stream, options);
    return stream.Bytes();
}

// Drags by characters (the style sheet's word snapping is tested with the selection model).
void Drag(TableLayoutDoc& d, int x1, int y1, int x2, int y2)
{
    d.Style().SelectionMode = rvsmChar;
    d.data.StartMouseSelection(x1, y1, false);
    d.data.ExtendSelectionTo((x1 + x2) / 2, (y1 + y2) / 2);
    d.data.FinishMouseSelection(x2, y2);
}

TEST(TableSelection, InsideACellTheCellHoldsTheSelection)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(2, 2, {u"hello", u"b", u"c", u"d"});
    d.Format(310);
    // "hello" starts at x 8; characters are 6 wide: from before "h" to after "l".
    Drag(d, 8, 12, 8 + 18, 12);
    EXPECT_EQ(d.data.PartialSelectionItemNo(), 0);
    EXPECT_FALSE(t.HasCellSelection());
    EXPECT_EQ(t.ActiveSubDocument(), t.Cells(0, 0));
    EXPECT_TRUE(d.data.SelectionExists(false, true));
    EXPECT_FALSE(d.data.KeyInPartialSelection(37)); // no cell selection: the caret's key
    EXPECT_EQ(Text(d), "hel");
    const std::string rtf = Rtf(d);
    EXPECT_NE(rtf.find("hel"), std::string::npos);
    EXPECT_EQ(rtf.find("hello"), std::string::npos);
    EXPECT_EQ(rtf.find("\\trowd"), std::string::npos);
}

TEST(TableSelection, ADragIntoAnotherCellSelectsCellsAndGrowsOverSpans)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(2, 3, {u"a", u"b", u"c", u"d", u"e", u"f"});
    t.SpanCells(0, 1, 2, 1); // "b" and "c" in one cell over columns 1 and 2
    d.Format(310);
    const int32_t rowTwo = 5 + t.Cells(1, 0)->CellTop + 5;
    // From "d" into "e".
    Drag(d, 8, rowTwo, 5 + t.Cells(1, 1)->CellLeft + 5, rowTwo);
    ASSERT_TRUE(t.HasCellSelection());
    EXPECT_EQ(t.SelStartRow, 1);
    EXPECT_EQ(t.SelStartCol, 0);
    EXPECT_EQ(t.SelColOffs, 1);
    EXPECT_EQ(t.ActiveSubDocument(), nullptr);
    EXPECT_EQ(Text(d), "d\r\ne\r\n");
    // Up: the far corner reaches the spanning cell, and the block grows over its columns.
    EXPECT_TRUE(d.data.KeyInPartialSelection(38));
    EXPECT_EQ(t.SelRowOffs, -1);
    EXPECT_TRUE(t.IsCellSelected(0, 1));
    EXPECT_TRUE(t.IsCellSelected(1, 2));
    EXPECT_EQ(Text(d), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
}

TEST(TableSelection, ArrowKeysStopAtTheEdges)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(2, 2, {u"a", u"b", u"c", u"d"});
    d.Format(310);
    Drag(d, 8, 12, 5 + t.Cells(0, 1)->CellLeft + 5, 12);
    ASSERT_TRUE(t.HasCellSelection());
    auto key = [&](int code) {
        EXPECT_TRUE(d.data.KeyInPartialSelection(code)); // the table takes it, moved or not
        return std::to_string(t.SelRowOffs) + "," + std::to_string(t.SelColOffs);
    };
    EXPECT_EQ(key(39), "0,1"); // already at the last column
    EXPECT_EQ(key(38), "0,1"); // already at the first row
    EXPECT_EQ(key(40), "1,1");
    EXPECT_EQ(key(40), "1,1");
    EXPECT_EQ(key(37), "1,0");
    EXPECT_EQ(key(37), "1,0"); // the first column
    EXPECT_EQ(Text(d), "a\r\nc\r\n");
}

TEST(TableSelection, ADragFromTextOverATableTakesItWhole)
{
    TableLayoutDoc d;
    d.Text(u"before");
    TRVTableItemInfo& t = d.AddTable(1, 2, {u"x", u"y"});
    d.Text(u"after");
    d.Format(310);
    const int32_t below = 5 + 16 + t.FormattingInfo.Height + 8;
    Drag(d, 5, 10, 5 + 30, below);
    EXPECT_EQ(d.data.PartialSelectionItemNo(), -1);
    EXPECT_FALSE(t.HasCellSelection());
    EXPECT_EQ(Text(d), "before\r\nx\r\ny\r\n\r\nafter");
    EXPECT_NE(Rtf(d).find("\\trowd"), std::string::npos);
}

TEST(TableSelection, APressOutsideDropsTheCellSelection)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(1, 2, {u"x", u"y"});
    d.Text(u"after");
    d.Format(310);
    Drag(d, 8, 12, 5 + t.Cells(0, 1)->CellLeft + 5, 12);
    ASSERT_TRUE(t.HasCellSelection());
    Drag(d, 5, 5 + t.FormattingInfo.Height + 8, 20, 5 + t.FormattingInfo.Height + 8);
    EXPECT_FALSE(t.HasCellSelection());
    EXPECT_EQ(d.data.PartialSelectionItemNo(), -1);
    EXPECT_EQ(Text(d), "af");
}

TEST(TableSelection, HitTestingFindsTheMainCellOfCoveredSlots)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(3, 3);
    t.SpanCells(1, 1, 2, 2);
    d.Format(310);
    const TRVTableCellData& big = *t.Cells(1, 1);
    const CellPlace place = t.CellAt(big.CellLeft + big.CellWidth - 2, big.CellTop + big.CellHeight - 2);
    EXPECT_EQ(place.Cell, &big);
    EXPECT_EQ(t.CellAt(-50, -50).Cell, t.Cells(0, 0)); // left of and above the grid: the first slot
    EXPECT_EQ(t.CellAt(100000, 100000).Cell, &big);    // beyond it: the last one's main cell
}

} // namespace
} // namespace vellum::testing
