// Table painting as draw calls on the recording canvas, compared with golden files in
// tests/golden/table/paint_*.txt (rebaselined by scripts/rebaseline; the diffs are reviewed).
#include <gtest/gtest.h>

#include "tests/golden_file.h"
#include "tests/vellum/table/table_layout_doc.h"
#include "vellum/paint/paint_document.h"

#include <functional>

namespace vellum::testing {
namespace {

// Paints CLIP (client coordinates) of D as formatted.
std::string PaintFormatted(TableLayoutDoc& d, platform::Rect clip = {0, 0, 310, 400}, bool focused = true)
{
    // The canvas is the clip's size, while the clip itself stays in client coordinates for
    // PaintDocument.
    platform::RecordingCanvas canvas(clip.Width(), clip.Height());
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = clip;
    args.controlFocused = focused;
    PaintDocument(d.data, args);
    return canvas.Dump();
}

// Formats D for a client 310 wide and paints it.
std::string Paint(TableLayoutDoc& d, platform::Rect clip = {0, 0, 310, 400}, bool focused = true)
{
    // Paint always reformats. Cases that must change the formatted document first, such as
    // selecting all, call Format themselves and then PaintFormatted.
    d.Format(310);
    return PaintFormatted(d, clip, focused);
}

struct PaintCase {
    const char* name;
    std::function<std::string(TableLayoutDoc&)> paint;
};

// A plain 2 x 2 table with one letter in each cell, which most cases then restyle.
TRVTableItemInfo& Grid(TableLayoutDoc& d)
{
    return d.AddTable(2, 2, {u"a", u"b", u"c", u"d"});
}

const PaintCase kCases[] = {
    {"raised_and_lowered",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = Grid(d);
         t.TableBorderWidth = 2;
         t.CellBorderWidth = 1;
         return Paint(d);
     }},
    {"raised_on_highlight_uses_face",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = Grid(d);
         t.Color = clBtnHighlight;
         t.CellBorderWidth = 1;
         t.CellBorderStyle = rvtbRaised;
         return Paint(d);
     }},
    {"color_all_sides",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = Grid(d);
         t.TableBorderWidth = 3;
         t.BorderStyle = rvtbColor;
         t.BorderColor = 0x0000FF;
         return Paint(d);
     }},
    {"color_some_sides_overlapping",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = Grid(d);
         t.TableBorderWidth = 2;
         t.BorderStyle = rvtbColor;
         t.BorderColor = 0x0000FF;
         // Hides the table's top border, and the overlapping-corners option changes how the
         // remaining sides meet.
         t.VisibleBorders.Top = false;
         t.TableOptions.Include(rvtoOverlappingCorners);
         t.CellBorderWidth = 1;
         t.CellBorderStyle = rvtbRaisedColor;
         t.Cells(0, 0)->BorderColor = 0x00FF00;
         t.Cells(0, 0)->VisibleBorders.Left = false;
         return Paint(d);
     }},
    {"rules_outermost_odd_widths",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = Grid(d);
         t.VRuleWidth = 3;
         t.VRuleColor = 0xFF0000;
         t.HRuleWidth = 2;
         t.HOutermostRule = true;
         t.VOutermostRule = true;
         return Paint(d);
     }},
    {"cell_selection_focused",
     [](TableLayoutDoc& d) {
         Grid(d).SelectCells(0, 0, 1, 0);
         return Paint(d);
     }},
    {"cell_selection_unfocused",
     [](TableLayoutDoc& d) {
         Grid(d).SelectCells(0, 1, 1, 0);
         // The control is painted unfocused, so this case also sets the style's InactiveSelColor.
         d.Style().InactiveSelColor = clBtnFace;
         return Paint(d, {0, 0, 310, 400}, false);
     }},
    {"table_in_a_larger_selection",
     [](TableLayoutDoc& d) {
         d.Text(u"x");
         Grid(d).Cells(0, 0)->Color = 0x00FFFF;
         d.Text(u"y");
         d.Format(310);
         // Select all runs after Format, so the table is painted as part of a selection that also
         // covers the text around it.
         d.data.SelectAll();
         return PaintFormatted(d);
     }},
    {"page_break_rows",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(3, 1, {u"a", u"b", u"c"});
         t.Rows[1].PageBreakBefore = true;
         // The break before row 1 is set, and page breaks are shown only when this option is on.
         d.data.Settings().Options |= OptionBit<TRVOptions>(rvoShowPageBreaks);
         return Paint(d);
     }},
    {"empty_grid_background_and_border",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(0, 0);
         t.Color = 0x00FFFF;
         t.TableBorderWidth = 1;
         return Paint(d);
     }},
    {"huge_border_widths",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 1, {u"a"});
         // Border and rule widths near the int32 limit, painted in a clip only 100 high.
         t.TableBorderWidth = 2000000000;
         t.CellBorderWidth = 2000000000;
         t.CellBorderStyle = rvtbColor;
         t.Cells(0, 0)->VisibleBorders.Bottom = false;
         t.VRuleWidth = 2000000000;
         return Paint(d, {0, 0, 310, 100});
     }},
    {"nested_table_at_its_cell",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"out"});
         TRVTableItemInfo& inner = d.AddTable(1, 1, {u"in"}, t.Cells(0, 1));
         inner.TableBorderWidth = 1;
         return Paint(d);
     }},
    {"cell_colors_and_alignment_clipped",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"", u"mid"});
         SetCellLines(*t.Cells(0, 0), {u"one", u"two", u"three"});
         t.Cells(0, 0)->Color = 0x00FFFF;
         t.Cells(0, 1)->VAlign = rvcMiddle;
         t.Cells(0, 1)->BestHeight = 2; // ignored: the content is taller
         t.Color = clNone;
         return Paint(d);
     }},
};

class TablePaintGolden : public ::testing::TestWithParam<PaintCase> {};

TEST_P(TablePaintGolden, MatchesDump)
{
    TableLayoutDoc d;
    wenlocke::testing::ExpectGoldenFile(std::string("table/paint_") + GetParam().name + ".txt", GetParam().paint(d));
}

INSTANTIATE_TEST_SUITE_P(Cases, TablePaintGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the lines of the dump that begin with prefix.
int CountLines(const std::string& dump, const std::string& prefix)
{
    int count = 0;
    for (size_t at = dump.find(prefix); at != std::string::npos; at = dump.find(prefix, at + 1))
        count += at == 0 || dump[at - 1] == '\n';
    return count;
}

TEST(TablePaint, AWindowInTheMiddleOfAThousandRowsPaintsOnlyItsRows)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(1000, 2);
    for (int r = 0; r < 1000; ++r)
        SetCellLines(*t.Cells(r, 0), {u"row"});
    d.Format(310);
    // Rows are 20 apart (16 and the gap of 4); a window of 100 pixels meets 5 or 6 of them.
    const int32_t top = 5 + 10000;
    const std::string dump = Paint(d, {0, top, 310, top + 100});
    const int texts = CountLines(dump, "textW");
    EXPECT_GE(texts, 5);
    EXPECT_LE(texts, 7);
    EXPECT_EQ(t.FormattingInfo.RowTops[500], 2 + 500 * 20);
}

TEST(TablePaint, TheCellContentIsClippedToItsBox)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(1, 1);
    SetCellLines(*t.Cells(0, 0), {u"a", u"b", u"c"});
    t.Cells(0, 0)->BestHeight = 10;
    t.TableOptions.Include(rvtoIgnoreContentHeight);
    const std::string dump = Paint(d);
    // The box is 12 high at y 7 (document top 5 + row top 2): the clip is pushed around the text.
    EXPECT_NE(dump.find("clip 7,7,303,19"), std::string::npos) << dump;
}

} // namespace
} // namespace vellum::testing
