// A 1000 x 4 table of W1's first 1000 paragraphs (row number, run 1, run 2 bold, run 3; border
// 1, spacing 0, padding 2): reading its RVF beside QTextDocument::setHtml of the same table, and
// writing it as RVF, RTF and text beside QTextDocument::toHtml and toPlainText. The read also
// reports the memory a cell holds beyond its text.
#include "core/snapshot_document.h"
#include "bench/table_workload.h"
#include "bench/workloads.h"
#include "platform/codepage.h"
#include "vellum/document/item_registry.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/table/table_item_info.h"

#include <QString>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vellum;
using wenlocke::bench::W1;
using wenlocke::bench::WorkloadRun;

using wenlocke::bench::BuildTable;
using wenlocke::bench::kRows;
using wenlocke::bench::kCols;

// Built on the first call only, by a function-local static: the table is written to RVF once and
// every later call returns the same bytes, while the built document itself is freed when the
// lambda ends.
const std::string& TableRvf()
{
    static const std::string bytes = [] {
        auto doc = BuildTable();
        TRVMemoryStream stream;
        WriteRvf(doc->Data, stream);
        return stream.Bytes();
    }();
    return bytes;
}

const wenlocke::SnapshotDocument& TableDocument()
{
    // A second, separate build of the table that lives for the whole process; the write benchmarks
    // all serialize this one document.
    static const std::unique_ptr<wenlocke::SnapshotDocument> doc = BuildTable();
    return *doc;
}

using wenlocke::bench::TableHtml;

void BM_ReadTableRvf(benchmark::State& state)
{
    const std::string& bytes = TableRvf();
    size_t textBytes = 0;
    // Called only to learn the byte count of the cell text; the document it builds is discarded,
    // and this runs before the loop, so it is not timed.
    BuildTable(&textBytes);
    size_t perCell = 0;
    for (auto _ : state) {
        // Resident size before the new document exists; the growth measured after the read is what
        // one read of the table holds.
        const size_t before = wenlocke::bench::ResidentBytes();
        auto doc = std::make_unique<wenlocke::SnapshotDocument>();
        TRVMemoryStream stream(bytes);
        if (!ReadRvfStream(doc->Data, stream))
            state.SkipWithError("the table did not read");
        state.PauseTiming();
        const size_t after = wenlocke::bench::ResidentBytes();
        // The growth beyond the text bytes, spread over all 4000 cells; for example, growth of
        // 2,000,000 with 400,000 text bytes gives 1,600,000 / 4000 = 400 bytes a cell. The
        // comparison keeps the unsigned subtraction from wrapping and yields 0 when the growth is
        // no larger than the text. Only the last iteration's value is reported.
        perCell = after > before + textBytes ? (after - before - textBytes) / (kRows * kCols) : 0;
        // The document is freed while timing is paused, so its teardown is not counted in the
        // read.
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rvf_bytes"] = double(bytes.size());
    state.counters["bytes_per_cell_beyond_text"] = double(perCell);
}
BENCHMARK(BM_ReadTableRvf)->Unit(benchmark::kMillisecond);

void BM_PeerSetHtml(benchmark::State& state)
{
    // The Qt application is made before any QTextDocument is created.
    wenlocke::bench::EnsureQtApplication();
    const QString html = TableHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        // Reading the block count keeps the parse from being optimized away.
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_PeerSetHtml)->Unit(benchmark::kMillisecond);

void BM_WriteTableRvf(benchmark::State& state)
{
    const wenlocke::SnapshotDocument& doc = TableDocument();
    for (auto _ : state) {
        TRVMemoryStream stream;
        WriteRvf(doc.Data, stream);
        benchmark::DoNotOptimize(stream.Size());
    }
}
BENCHMARK(BM_WriteTableRvf)->Unit(benchmark::kMillisecond);

void BM_WriteTableRtf(benchmark::State& state)
{
    const wenlocke::SnapshotDocument& doc = TableDocument();
    size_t size = 0;
    for (auto _ : state) {
        TRVMemoryStream stream;
        // Default RTF options; the reported size is that of the last iteration's output.
        WriteRtf(doc.Data, stream, RtfWriteOptions());
        size = stream.Size();
    }
    state.counters["rtf_bytes"] = double(size);
}
BENCHMARK(BM_WriteTableRtf)->Unit(benchmark::kMillisecond);

void BM_WriteTableText(benchmark::State& state)
{
    const wenlocke::SnapshotDocument& doc = TableDocument();
    for (auto _ : state) {
        TRVMemoryStream stream;
        // The same WriteText arguments as the UTF-16 whole-document write of the text export
        // benchmark.
        WriteText(doc.Data, "", stream, 80, false, true, true, false);
        benchmark::DoNotOptimize(stream.Size());
    }
}
BENCHMARK(BM_WriteTableText)->Unit(benchmark::kMillisecond);

QTextDocument& PeerDocument()
{
    // Parsed once and never deleted, so the peer write benchmarks time only serialization and not
    // setHtml.
    static QTextDocument* doc = [] {
        wenlocke::bench::EnsureQtApplication();
        auto* d = new QTextDocument;
        d->setHtml(TableHtml());
        return d;
    }();
    return *doc;
}

void BM_PeerToHtml(benchmark::State& state)
{
    QTextDocument& doc = PeerDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml().size());
}
BENCHMARK(BM_PeerToHtml)->Unit(benchmark::kMillisecond);

void BM_PeerToPlainText(benchmark::State& state)
{
    QTextDocument& doc = PeerDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toPlainText().size());
}
BENCHMARK(BM_PeerToPlainText)->Unit(benchmark::kMillisecond);

} // namespace
