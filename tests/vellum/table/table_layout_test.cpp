// Table layout: (table, available width) -> columns, rows and cell boxes on the recording
// canvas (a picture line is 12 high: 10 and its border). The expected numbers are worked out by hand from the layout rules (defaults: border
// spacing 2, cell spacing 2, padding 1; H = 2 (C - 1) + 4, P = 2 C, gaps 4 between cells).
#include <gtest/gtest.h>

#include "tests/vellum/table/table_layout_doc.h"
#include "platform/checked_math.h"

#include <functional>

namespace vellum::testing {
namespace {

// Each case builds one table and returns it. Its TableSummary must equal summary, and each listed
// (row, col) must give the CellBox string beside it.
struct LayoutCase {
    const char* name;
    int32_t available; // the document's text width
    std::function<TRVTableItemInfo&(TableLayoutDoc&)> build;
    const char* summary;
    std::vector<std::pair<std::pair<int, int>, const char*>> boxes; // (row, col) -> CellBox
};


// The numbers follow from the defaults. With two columns at 300, spacing takes 6 and padding 4, so
// each column is (300 - 10) / 2 = 145, and each cell box is 2 wider for its padding. With no rows,
// only the border spacing of 2 on each side remains: 4 x 4.
const LayoutCase kCases[] = {
    {"no rows is 4 x 4", 300, [](TableLayoutDoc& d) -> TRVTableItemInfo& { return d.AddTable(0, 0); },
     "width=4 height=4 cols= rows=", {}},
    {"defaults 2 x 2 take the whole width", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         // The second cell spans both rows, so its box is 16 + 4 + 16 + 2 = 38 high.
         TRVTableItemInfo& t = d.AddTable(2, 2, {u"甲乙丙丁", u"x"});
         t.SpanCells(0, 1, 1, 2);
         return t;
     },
     "width=300 height=42 cols=2+145,151+145 rows=2+16,22+16",
     {{{0, 0}, "2,2,147,18@3,3"}, {{0, 1}, "151,2,147,38@152,3"}, {{1, 0}, "2,22,147,18@3,23"}}},
    {"three columns leave gaps 4, 4, 4", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& { return d.AddTable(1, 3, {u"a", u"b", u"c"}); },
     "width=300 height=22 cols=2+95,101+95,200+96 rows=2+16", {}},
    {"an empty row is 10", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 1);
         // Clear leaves the cell with no item, so the row falls to its minimum of 10 and the table
         // to 2 + 10 + 2 + 2 = 16.
         t.Cells(0, 0)->Clear();
         return t;
     },
     "width=300 height=16 cols=2+294 rows=2+10", {{{0, 0}, "2,2,296,12@3,3"}}},
    {"empty cells without padding or spacing place every column", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 3);
         // Only horizontal spacing and padding are zeroed, so the columns split 300 evenly while
         // the row keeps its vertical 2 + 2 + 2 around the 10.
         t.CellHPadding = t.CellHSpacing = t.BorderHSpacing = 0;
         for (int c = 0; c < 3; ++c)
             t.Cells(0, c)->Clear();
         return t;
     },
     "width=300 height=16 cols=0+100,100+100,200+100 rows=2+10", {}},
    {"row span growth goes to all rows when a cell ends in each", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(2, 2, {u"", u"x", u"", u"y"});
         // Before growth both rows are 16. The four lines need 64 = r0 + 4 + r1, so the 28 missing
         // pixels split 14 and 14, giving 30 and 30.
         t.SpanCells(0, 0, 1, 2);
         SetCellLines(*t.Cells(0, 0), {u"a", u"b", u"c", u"d"});
         return t;
     },
     "width=300 height=70 cols=2+145,151+145 rows=2+30,36+30", {{{0, 0}, "2,2,147,66@3,3"}}},
    {"row span growth goes to the rows where no other cell ends", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(3, 2, {u"", u"x", u"", u"", u"", u"y"});
         // Rows start at 10, 10 and 16. The five lines need 80, so the table lacks 80 - (10 + 4 +
         // 10 + 4 + 16) = 36, and all of it goes to row 0, the only row where no other cell ends:
         // 46.
         t.SpanCells(0, 0, 1, 3);
         t.SpanCells(0, 1, 1, 2);
         SetCellLines(*t.Cells(0, 0), {u"a", u"b", u"c", u"d", u"e"});
         return t;
     },
     "width=300 height=86 cols=2+145,151+145 rows=2+46,52+10,66+16", {}},
    {"a percent table", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"ab", u"cd"});
         // At -50 the table is 150, and (150 - 10) / 2 = 70 for each column.
         t.BestWidth = -50;
         return t;
     },
     "width=150 height=22 cols=2+70,76+70 rows=2+16", {}},
    {"a percent column", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"ab", u"cd"});
         // The other column takes the rest of the 290 that spacing and padding leave: 72 + 218 =
         // 290.
         t.Cells(0, 0)->BestWidth = -25;
         return t;
     },
     "width=300 height=22 cols=2+72,78+218 rows=2+16", {}},
    {"a fully fixed table takes its columns' widths", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"ab", u"cd"});
         // Every column is fixed, so the table shrinks to 50 + 80 + 6 + 4 = 140 instead of filling
         // 300.
         t.Cells(0, 0)->BestWidth = 50;
         t.Cells(0, 1)->BestWidth = 80;
         return t;
     },
     "width=140 height=22 cols=2+50,56+80 rows=2+16", {}},
    {"a pixel cell in a table that is not fixed", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"ab", u"cd"});
         // The free column takes what the fixed one leaves: 290 - 50 = 240.
         t.Cells(0, 0)->BestWidth = 50;
         return t;
     },
     "width=300 height=22 cols=2+50,56+240 rows=2+16", {}},
    {"equal shares spread a spanning minimum when M >= W", 50,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(2, 2, {u"", u"", u"a", u"b"});
         // The picture and its spacing need 102 across two columns and their gap of 4, so each
         // column gets 49 (49 + 4 + 49 = 102). The table is then 98 + 10 = 108, wider than the 50
         // available.
         t.SpanCells(0, 0, 2, 1);
         SetCellPicture(*t.Cells(0, 0), 100);
         return t;
     },
     "width=108 height=38 cols=2+49,55+49 rows=2+12,18+16", {{{0, 0}, "2,2,104,14@3,3"}}},
    {"proportional shares spread a spanning pixel width", 400,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(2, 2, {u"", u"", u"a"});
         t.SpanCells(0, 0, 2, 1);
         t.Cells(0, 0)->BestWidth = 200;
         SetCellPicture(*t.Cells(1, 1), 60);
         return t;
     },
     "width=400 height=42 cols=2+146,152+244 rows=2+16,22+16", {}},
    {"rvtoIgnoreContentWidth", 50,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"", u"b"});
         // With the option the picture's 100 is not counted: the 50 less 10 splits into two
         // columns of 20, the minimal width of a text item.
         SetCellPicture(*t.Cells(0, 0), 100);
         t.TableOptions.Include(rvtoIgnoreContentWidth);
         return t;
     },
     "width=50 height=22 cols=2+20,26+20 rows=2+16", {}},
    {"content wider than the space widens the table", 50,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"", u"b"});
         // Without the option the picture column needs 102 and the text column 20, so the table
         // grows to 102 + 20 + 10 = 132.
         SetCellPicture(*t.Cells(0, 0), 100);
         return t;
     },
     "width=132 height=22 cols=2+102,108+20 rows=2+16", {}},
    {"BestHeight is a floor", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 1, {u"a"});
         // A BestHeight of 40 exceeds the 16 of one line, so the row is 40 and the table 2 + 40 +
         // 2 + 2 = 46.
         t.Cells(0, 0)->BestHeight = 40;
         return t;
     },
     "width=300 height=46 cols=2+294 rows=2+40", {}},
    {"rvtoIgnoreContentHeight with BestHeight", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         TRVTableItemInfo& t = d.AddTable(1, 1);
         SetCellLines(*t.Cells(0, 0), {u"a", u"b", u"c"});
         t.Cells(0, 0)->BestHeight = 5;
         // The option lets BestHeight cut the three lines to a row of 5, so the table is 11.
         t.TableOptions.Include(rvtoIgnoreContentHeight);
         return t;
     },
     "width=300 height=11 cols=2+294 rows=2+5", {}},
    {"middle and bottom alignment", 300,
     [](TableLayoutDoc& d) -> TRVTableItemInfo& {
         // Cell (0,0)'s three lines make the row 48. Middle places one line (48 - 16) / 2 = 16
         // below the content top of 3, so at 19; bottom places it 32 below, at 35.
         TRVTableItemInfo& t = d.AddTable(1, 3, {u"", u"x", u"y"});
         SetCellLines(*t.Cells(0, 0), {u"a", u"b", u"c"});
         t.Cells(0, 1)->VAlign = rvcMiddle;
         t.Cells(0, 2)->VAlign = rvcBottom;
         return t;
     },
     "width=300 height=54 cols=2+95,101+95,200+96 rows=2+48",
     {{{0, 0}, "2,2,97,50@3,3"}, {{0, 1}, "101,2,97,50@102,19"}, {{0, 2}, "200,2,98,50@201,35"}}},
};

class TableLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TableLayoutCases, ColumnsRowsAndBoxes)
{
    const LayoutCase& c = GetParam();
    TableLayoutDoc d;
    TRVTableItemInfo& table = c.build(d);
    // The text width is the client less 10, so a case's available width is its text width.
    d.Format(c.available + 10);
    EXPECT_EQ(TableSummary(table), c.summary);
    for (const auto& [place, box] : c.boxes)
        EXPECT_EQ(CellBox(table, place.first, place.second), box) << place.first << "," << place.second;
}

INSTANTIATE_TEST_SUITE_P(Table, TableLayoutCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Every cell box lies inside the table, and the table inside the coordinate limit.
void ExpectInside(const TRVTableItemInfo& table)
{
    const TRVTableItemFormattingInfo& info = table.FormattingInfo;
    EXPECT_GE(info.Width, 0);
    EXPECT_LE(info.Width, int32_t(platform::kCoordinateLimit));
    EXPECT_LE(info.Height, int32_t(platform::kCoordinateLimit));
    for (int32_t r = 0; r < table.RowCount(); ++r)
        for (int32_t c = 0; c < table.ColCount(); ++c)
            if (const TRVTableCellData* cell = table.Cells(r, c)) {
                EXPECT_GE(cell->CellLeft, 0);
                EXPECT_GE(cell->CellTop, 0);
                EXPECT_LE(int64_t(cell->CellLeft) + cell->CellWidth, info.Width);
                EXPECT_LE(int64_t(cell->CellTop) + cell->CellHeight, info.Height);
            }
}

TEST(TableLayout, HugeAndZeroInputsLayOutWithoutOverflow)
{
    // Each change goes to a fresh 2 x 3 table whose cell (0,1) spans two columns and two rows.
    // INT_MIN as BestWidth is a huge negative percentage.
    const std::function<void(TRVTableItemInfo&)> changes[] = {
        [](TRVTableItemInfo& t) { t.BestWidth = INT_MAX; },
        [](TRVTableItemInfo& t) { t.BestWidth = INT_MIN; },
        [](TRVTableItemInfo& t) { t.CellHSpacing = INT_MAX; },
        [](TRVTableItemInfo& t) { t.CellVSpacing = INT_MAX; t.CellVPadding = INT_MAX; },
        [](TRVTableItemInfo& t) { t.TableBorderWidth = INT_MAX; t.CellBorderWidth = INT_MAX; },
        [](TRVTableItemInfo& t) { t.Cells(0, 0)->BestWidth = INT_MIN; t.Cells(1, 0)->BestWidth = INT_MAX; },
        [](TRVTableItemInfo& t) { t.Cells(0, 0)->BestHeight = INT_MAX; },
        [](TRVTableItemInfo& t) { t.CellHPadding = 0; t.CellHSpacing = 0; t.BorderHSpacing = 0; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        TableLayoutDoc d;
        TRVTableItemInfo& t = d.AddTable(2, 3, {u"a", u"b", u"c", u"d", u"e", u"f"});
        t.SpanCells(0, 1, 2, 2);
        changes[i](t);
        d.Format(310);
        SCOPED_TRACE(i);
        ExpectInside(t);
    }
}

TEST(TableLayout, HugeWidthsSaturateAtTheLimit)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(1, 1, {u"a"});
    // Both a pixel width of INT_MAX and a percentage of INT_MIN clamp the table width to
    // kCoordinateLimit.
    t.BestWidth = INT_MAX;
    d.Format(310);
    EXPECT_EQ(t.FormattingInfo.Width, int32_t(platform::kCoordinateLimit));
    t.BestWidth = INT_MIN; // 2^31 percent of 300
    d.Format(310);
    EXPECT_EQ(t.FormattingInfo.Width, int32_t(platform::kCoordinateLimit));
}

TEST(TableLayout, TheDocumentPlacesTheTableBetweenItsLines)
{
    TableLayoutDoc d;
    d.Text(u"above");
    d.AddTable(1, 1, {u"a"});
    d.Text(u"below");
    const std::string dump = d.Format(310);
    // "above" ends at 21 and the table is 22 high, so "below" starts at 21 + 22 = 43.
    EXPECT_NE(dump.find("d1 item=1 kind=-60 left=5 top=21 width=300 height=22"), std::string::npos) << dump;
    EXPECT_NE(dump.find("d2 item=2 text=1+5 left=5 top=43"), std::string::npos) << dump;
}

TEST(TableLayout, ASameWidthRelayoutFormatsNoCell)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(2, 2, {u"a", u"b", u"c", u"d"});
    d.Format(310);
    // One Format lays each cell out once. FormatPasses counts the cell's layouts, so the counts
    // below show whether a later pass laid the cell out again.
    EXPECT_EQ(t.Cells(0, 0)->FormatPasses(), 1);
    // A pass that does not ask for reformatting keeps the table's layout at the same width.
    d.data.Format(false, true, false, false, false, nullptr, 0, false);
    EXPECT_EQ(t.Cells(0, 0)->FormatPasses(), 1);
    EXPECT_EQ(t.Cells(1, 1)->FormatPasses(), 1);
    // Another width lays it out again.
    d.data.SetClientSize(410, 100000);
    d.data.Format(false, true, false, false, false, nullptr, 0, false);
    EXPECT_EQ(t.Cells(1, 1)->FormatPasses(), 2);
    // A client of 410 gives the table its full text width of 400.
    EXPECT_EQ(t.FormattingInfo.Width, 400);
}

TEST(TableLayout, EachPassWorksOutItsOwnMinimalWidth)
{
    TableLayoutDoc d;
    TRVTableItemInfo& t = d.AddTable(2, 2, {u"a", u"b", u"c", u"d"});
    d.Format(310);
    EXPECT_EQ(t.FormattingInfo.Width, 300);
    EXPECT_EQ(t.MinimalWidthOfPass.width, 50); // 10 of borders and paddings, two columns of 20
    // A cell that grew since: the next pass, even at the same width, finds the wider minimum
    // instead of the one the last pass kept.
    SetCellPicture(*t.Cells(0, 0), 400);
    // The cell now holds a 400-wide picture in place of its text.
    d.data.Format(false, true, false, false, false, nullptr, 0, false);
    EXPECT_EQ(t.MinimalWidthOfPass.width, 432); // 10, then 400 and the picture's spacing, then 20
    EXPECT_EQ(t.FormattingInfo.Width, 432);
}

TEST(TableLayout, DeepNestingFormatsEachCellOncePerLayout)
{
    TableLayoutDoc d;
    std::vector<TRVTableItemInfo*> tables;
    TCustomRVData* into = &d.data;
    // Thirty-two tables are nested, each in the first cell of the one before. That cell is cleared
    // first, so the next table is its only item, while the second cell keeps "x".
    for (int depth = 0; depth < 32; ++depth) {
        TRVTableItemInfo& t = d.AddTable(1, 2, {u"", u"x"}, into);
        t.Cells(0, 0)->Clear();
        tables.push_back(&t);
        into = t.Cells(0, 0);
    }
    // Only the innermost first cell gets text, so every table's width depends on the text at the
    // bottom of the chain.
    SetCellLines(*tables.back()->Cells(0, 0), {u"deepest"});
    d.Format(2000);
    for (TRVTableItemInfo* t : tables) {
        // Every cell at every depth counts a single layout pass after one Format.
        EXPECT_EQ(t->Cells(0, 0)->FormatPasses(), 1);
        EXPECT_EQ(t->Cells(0, 1)->FormatPasses(), 1);
    }
    // The innermost text lies inside every table around it.
    ExpectInside(*tables.front());
    EXPECT_GT(tables.back()->Cells(0, 0)->DrawItems().Count(), 0);
}

TEST(TableLayout, ACellPassKeepsTheOuterPassCache)
{
    // Text after the table is measured with the cache of the outer pass: were it freed by a cell
    // pass, the pass would measure with a dangling cache (AddressSanitizer catches it).
    TableLayoutDoc d;
    d.Text(u"before");
    TRVTableItemInfo& t = d.AddTable(1, 1, {u"cell"});
    d.Text(u"after");
    const std::string dump = d.Format(310);
    EXPECT_NE(dump.find("\"after\""), std::string::npos);
    EXPECT_EQ(t.Cells(0, 0)->DrawItems().Count(), 1);
    // Once the format is over, the data holds no font info cache.
    EXPECT_EQ(d.data.KeptFontInfoCache(), nullptr);
}

} // namespace
} // namespace vellum::testing
