// A comparison handed over as a file: W2 (about a megabyte of text) against itself with 200
// scattered edits, compared once (untimed); then the comparison document built and written as RTF
// with tracked changes, and built and written as one web page, each the way 另存为 and
// `diff --rtf/--html` make them; and built, laid out for A4 and drawn into a PDF as 另存为 PDF and
// `diff --pdf` make it (Qt's PDF writer, real fonts). Counters give the text compared, the bytes
// written and the pages.
#include "core/comparison_export.h"
#include "core/printed_pages.h"
#include "bench/workloads.h"
#include "platform/qt/qt_page_surface.h"
#include "vellum/compare/comparison_html.h"
#include "vellum/compare/comparison_rtf.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using wenlocke::bench::Workload;

std::unique_ptr<wenlocke::SnapshotDocument> Read(const Workload& workload)
{
    auto doc = std::make_unique<wenlocke::SnapshotDocument>();
    vellum::TRVMemoryStream stream(workload.Rvf());
    if (!wenlocke::OpenSnapshot(*doc, stream))
        std::abort();
    return doc;
}

struct ComparedPair {
    std::unique_ptr<wenlocke::SnapshotDocument> older = Read(wenlocke::bench::W2());
    std::unique_ptr<wenlocke::SnapshotDocument> newer = Read(wenlocke::bench::EditedWorkload(wenlocke::bench::W2(), 200, 200));
    wenlocke::SnapshotComparison comparison{{*older}, {*newer}};
};

ComparedPair& Pair()
{
    static ComparedPair pair;
    return pair;
}

void Export(benchmark::State& state, wenlocke::ComparisonExport format)
{
    ComparedPair& pair = Pair();
    size_t written = 0;
    for (auto _ : state) {
        std::string bytes;
        if (!wenlocke::RenderComparison(pair.comparison, {"20240321090000", "20240321093000"}, format, bytes))
            state.SkipWithError("the comparison could not be written");
        written = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["text_bytes"] = double(wenlocke::bench::W2().gbk.size());
    state.counters["changes"] = double(pair.comparison.Summary().changes);
    state.counters["written_bytes"] = double(written);
}

void BM_RevisionRtf(benchmark::State& state)
{
    Export(state, wenlocke::ComparisonExport::RevisionRtf);
}

void BM_Html(benchmark::State& state)
{
    Export(state, wenlocke::ComparisonExport::Html);
}

void BM_Pdf(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    ComparedPair& pair = Pair();
    const std::string heading = wenlocke::PageHeading("W2", "20240321090000", "20240321093000");
    size_t written = 0;
    int pages = 0;
    for (auto _ : state) {
        const std::string bytes = platform::WritePdf(heading, [&](platform::PageSurface& surface) {
            pages = wenlocke::PrintComparison(pair.comparison, heading, surface);
            return pages > 0;
        });
        if (bytes.empty())
            state.SkipWithError("the PDF could not be made");
        written = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["text_bytes"] = double(wenlocke::bench::W2().gbk.size());
    state.counters["written_bytes"] = double(written);
    state.counters["pages"] = double(pages);
}

BENCHMARK(BM_RevisionRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
