// Layout dumps of documents with tables (the `wenlocke-cli layout` form, cells indented under
// their table) compared with tests/golden/table/layout_*.txt; rebaselined by scripts/rebaseline.
#include <gtest/gtest.h>

#include "tests/golden_file.h"
#include "tests/vellum/table/table_layout_doc.h"

#include <functional>

namespace vellum::testing {
namespace {

// Each case names its golden file (table/layout_<name>.txt) and the test, and build adds the
// tables between the "text before" and "text after" paragraphs that MatchesDump writes.
struct DumpCase {
    const char* name;
    std::function<void(TableLayoutDoc&)> build;
};

const DumpCase kCases[] = {
    {"spans",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(3, 3, {u"甲乙丙丁", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"});
         // The fourth argument is the row span, as the layout tests' boxes show, so cell (0,0)
         // spans two columns and cell (1,2) spans two rows.
         t.SpanCells(0, 0, 2, 1);
         t.SpanCells(1, 2, 1, 2);
     }},
    {"nested",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 2, {u"outer"});
         // The inner table goes into the outer table's second cell, after the empty item that cell
         // keeps, and a third table goes into the inner one's second cell: three levels.
         TRVTableItemInfo& inner = d.AddTable(2, 1, {u"in 1", u"in 2"}, t.Cells(0, 1));
         d.AddTable(1, 1, {u"deeper"}, inner.Cells(1, 0));
     }},
    {"vertical_alignment",
     [](TableLayoutDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 4, {u"", u"top", u"middle", u"bottom"});
         // Four lines make this cell set the row's height, so the other three cells have room for
         // their top, middle and bottom alignment to show.
         SetCellLines(*t.Cells(0, 0), {u"1", u"2", u"3", u"4"});
         t.Cells(0, 1)->VAlign = rvcTop;
         t.Cells(0, 2)->VAlign = rvcMiddle;
         t.Cells(0, 3)->VAlign = rvcBottom;
     }},
    {"centred_and_right_aligned",
     [](TableLayoutDoc& d) {
         TParaInfo& centred = d.Style().ParaStyles().Add();
         centred.Alignment = rvaCenter;
         // Add appends the style, so its number is the count less one.
         const int32_t centredNo = d.Style().ParaStyles().Count() - 1;
         TRVTableItemInfo& right = d.AddTable(1, 1, {u"right"});
         right.BestWidth = 100;
         right.ParaNo = kParaRight;
         TRVTableItemInfo& middle = d.AddTable(1, 2, {u"centre", u"d"});
         // A negative BestWidth is a percentage: -50 asks for half the text width.
         middle.BestWidth = -50;
         middle.ParaNo = centredNo;
     }},
};

class TableLayoutGolden : public ::testing::TestWithParam<DumpCase> {};

TEST_P(TableLayoutGolden, MatchesDump)
{
    TableLayoutDoc d;
    d.Text(u"text before");
    GetParam().build(d);
    d.Text(u"text after");
    // A client of 410 leaves a text width of 400, as the layout tests that format at their width
    // plus 10 show.
    wenlocke::testing::ExpectGoldenFile(std::string("table/layout_") + GetParam().name + ".txt", d.Format(410));
}

INSTANTIATE_TEST_SUITE_P(Cases, TableLayoutGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellum::testing
