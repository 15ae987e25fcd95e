// Reads arbitrary bytes as two RVF documents (the first four bytes, little-endian, give the first
// one's length) and compares them: the marked text, the change list and the comparison document
// laid out on the recording canvas, and handed over as tracked-changes RTF and as a web page. A
// document compared with itself must show no change.
#include "core/comparison_export.h"
#include "core/snapshot_comparison.h"
#include "fuzz/snapshot_input.h"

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

    Require(wenlocke::SnapshotComparison({older}, {older}).Summary().same);
    wenlocke::SnapshotComparison comparison({older}, {newer});
    compare::MarkedText(*comparison.Details());
    for (const compare::Change& change : comparison.Changes())
        Require(change.begin <= change.end);

    const wenlocke::ShownComparison shown = comparison.BuildShown();
    auto& document = shown.document->Data;
    for (const compare::MarkedChange& change : shown.changes)
        Require(change.end.itemNo < std::max(1, document.CountItems()));
    document.SetCanvas(&canvas);
    document.SetClientSize(600, 100000);
    document.FormatWhole();

    for (const auto format : {wenlocke::ComparisonExport::RevisionRtf, wenlocke::ComparisonExport::Html}) {
        std::string bytes;
        wenlocke::RenderComparison(comparison, {"20240321090000", "x"}, format, bytes);
    }
    return 0;
}
