// The table's edge cases written out byte for byte: RVF records (hex mode, the body decoded
// into readable bytes), RTF rows and plain text. Rebaselined by scripts/rebaseline.
#include <gtest/gtest.h>

#include "tests/golden_file.h"
#include "tests/vellum/rvf/printable_bytes.h"
#include "tests/core/table_test_util.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rvf_hex.h"

#include <functional>

namespace vellum {
namespace {

using table_test::TableDoc;

// The snapshot RVF options with the rvfoSaveBinary bit cleared, so the writer emits hex mode,
// whose body lines ReadableRvf can decode.
constexpr TRVFOptions kHexOptions = wenlocke::kSnapshotRvfOptions & ~(TRVFOptions{1} << rvfoSaveBinary);

// One golden file per case: the name also gives the file path table/<name>.txt, and build runs on
// a fresh TableDoc.
struct GoldenCase {
    const char* name;
    std::function<void(TableDoc&)> build;
};

const GoldenCase kCases[] = {
    {"spanned_2x2",
     [](TableDoc& d) { d.AddTable(2, 2, {"a", "", "c", "d"}).SpanCells(0, 0, 2, 1); }},
    {"empty_cell", [](TableDoc& d) { d.AddTable(1, 2, {"", "b"}); }},
    {"row_lists",
     [](TableDoc& d) {
         TRVTableItemInfo& t = d.AddTable(3, 1, {"a", "b", "c"});
         // Rows 1 and 2 each get one non-default row property, so each shows up on its own in the
         // record.
         t.Rows[1].VAlign = rvcBottom;
         t.Rows[2].PageBreakBefore = true;
     }},
    {"paddings_3_3", [](TableDoc& d) { d.AddTable(1, 1).SetCellPadding(3); }},
    {"paddings_3_1", [](TableDoc& d) { d.AddTable(1, 1).CellHPadding = 3; }},
    {"best_width_percent",
     [](TableDoc& d) {
         TRVTableItemInfo& t = d.AddTable(1, 2, {"x", "y"});
         t.BestWidth = -50;
         t.TableBorderWidth = 1;
         t.BorderStyle = rvtbRaisedColor;
         t.BorderColor = 0x0000FF;
         t.BorderLightColor = 0x00FF00;
         t.Cells(0, 1)->Color = 0xFF0000;
         t.Cells(0, 1)->BestWidth = 40;
         t.Cells(0, 1)->VAlign = rvcMiddle;
     }},
    {"vertical_merge",
     [](TableDoc& d) {
         TRVTableItemInfo& t = d.AddTable(3, 2, {"a", "b", "c", "d", "e", "f"});
         // The arguments are row, column, colSpan, rowSpan, so cell (0,0) covers rows 0 and 1 of
         // column 0; slot (1,0) then has no cell of its own.
         t.SpanCells(0, 0, 1, 2);
         t.HeadingRowCount = 1;
         t.CellBorderWidth = 1;
     }},
    {"nested",
     [](TableDoc& d) {
         // Only one text is given, so cell (0,1) keeps its single empty item until it is cleared
         // just below.
         TRVTableItemInfo& t = d.AddTable(1, 2, {"out"});
         TRVTableCellData& cell = *t.Cells(0, 1);
         // The cell is cleared first so that the nested table becomes its only item, not a second
         // one after the empty text.
         cell.Clear();
         auto inner = std::make_unique<TRVTableItemInfo>(&cell, 1, 2);
         inner->ParaNo = 0;
         // The reference is taken before the move, because inner is empty once AppendItem owns the
         // table.
         TRVTableItemInfo& added = *inner;
         cell.AppendItem(std::move(inner));
         table_test::SetCellText(*added.Cells(0, 0), "in");
     }},
};

// The record with its hex body decoded, so that the entries can be read.
std::string ReadableRvf(const std::string& bytes)
{
    std::string out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Lines end in CRLF; a last line without one runs to the end of the buffer, and pos = end
        // + 2 then passes the size and ends the loop.
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        // Only lines longer than 8 characters that begin with this 8-character marker are decoded;
        // any other line, or one whose decode gives no bytes, is copied as written.
        const RvfHexResult decoded = line.size() > 8 && line.substr(0, 8) == "54504630" ? DecodeRvfHex(line) : RvfHexResult{};
        out += decoded.bytes.empty() ? std::string(line) : "body: " + vellum::testing::Printable(decoded.bytes);
        out += "\n";
        pos = end + 2;
    }
    return out;
}

std::string Rtf(const TableDoc& d)
{
    TRVMemoryStream stream;
    RtfWriteOptions options;
    // EXPECT rather than ASSERT, since the helper returns a value; on a failed write the bytes so
    // far still reach the golden comparison.
    EXPECT_TRUE(WriteRtf(d.data, stream, options));
    return stream.Bytes();
}

std::string Text(const TableDoc& d)
{
    TRVMemoryStream stream;
    EXPECT_TRUE(WriteText(d.data, "", stream, 80, false, true, false, false));
    // Made printable like the RVF body, so control bytes in the text output stay readable in the
    // golden file.
    return vellum::testing::Printable(stream.Bytes());
}

TEST(TableGolden, RecordsRtfAndText)
{
    for (const GoldenCase& c : kCases) {
        TableDoc d(kHexOptions);
        c.build(d);
        const std::string rvf = d.Write();
        // ASSERT stops the whole test at the first case whose RVF write fails, naming that case.
        ASSERT_TRUE(d.ok) << c.name;
        const std::string out = "RVF\n" + ReadableRvf(rvf) + "\nRTF\n" + Rtf(d) + "\n\nTEXT\n" + Text(d) + "\n";
        wenlocke::testing::ExpectGoldenFile(std::string("table/") + c.name + ".txt", out);
    }
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

// The sample's table snapshot as `wenlocke-cli dump` prints it: spans both ways, borders, a
// nested table, numbering that goes on in a cell, Chinese text.
TEST(TableGolden, SampleTableDump)
{
    wenlocke::SnapshotDocument doc;
    // The sample path is taken from the source tree, so the test does not depend on the working
    // directory.
    const bool ok = wenlocke::OpenSnapshot(doc, std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/3001/20240320100000.txt");
    EXPECT_TRUE(ok);
    // ok is passed to DumpJson, so a failed open also gives a dump to compare rather than skipping
    // the check.
    wenlocke::testing::ExpectGoldenFile("table/sample_3001_20240320100000.json", wenlocke::DumpJson(doc, ok));
}

} // namespace
} // namespace vellum
