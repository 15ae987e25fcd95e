// Reads arbitrary bytes as two RVF documents (the first four bytes, little-endian, give the first
// one's length) and compares them: the marked text, the change list and the comparison document
// laid out on the recording canvas. A document compared with itself must show no change.
#include "fuzz/snapshot_input.h"
#include "vellum/compare/comparison_document.h"
#include "vellum/compare/marked_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const size_t first = std::min<size_t>(size - 4, data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
    wenlocke::SnapshotDocument older;
    wenlocke::SnapshotDocument newer;
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    wenlocke::ReadSnapshotInput(data + 4, first, older, canvas);
    wenlocke::ReadSnapshotInput(data + 4 + first, size - 4 - first, newer, canvas);

    Require(compare::CompareDocuments(older.Data, older.Data)->Same());
    const auto comparison = compare::CompareDocuments(older.Data, newer.Data);
    compare::MarkedText(*comparison);
    for (const compare::Change& change : compare::ListChanges(*comparison))
        Require(change.begin <= change.end);

    wenlocke::SnapshotDocument shown;
    shown.Style.SetTextStyles(newer.Style.TextStyles());
    shown.Style.SetParaStyles(newer.Style.ParaStyles());
    shown.Style.SetListStyles(newer.Style.ListStyles());
    const auto changes = compare::BuildComparisonDocument(*comparison, shown.Style, shown.Data);
    for (const compare::MarkedChange& change : changes)
        Require(change.end.itemNo < std::max(1, shown.Data.CountItems()));
    shown.Data.SetCanvas(&canvas);
    shown.Data.SetClientSize(600, 100000);
    shown.Data.FormatWhole();
    return 0;
}
