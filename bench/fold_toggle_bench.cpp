// Only the changes, toggled: the comparison document of a 1 MB pair with 5 changes (W2 with 5
// paragraphs edited) built again from the comparison kept, folded (2 paragraphs of context, what
// the toggle turns on) and whole (what it turns back to). The comparison itself is made once; the
// toggle never diffs again. Layout of the document built is not part of these numbers.
#include "bench/workloads.h"
#include "core/snapshot_comparison.h"
#include "core/snapshot_document.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <benchmark/benchmark.h>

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

struct FivePair {
    std::unique_ptr<wenlocke::SnapshotDocument> older = Read(wenlocke::bench::W2());
    std::unique_ptr<wenlocke::SnapshotDocument> newer = Read(wenlocke::bench::EditedWorkload(wenlocke::bench::W2(), 5, 5));
    wenlocke::SnapshotComparison comparison{{*older}, {*newer}};
};

FivePair& Pair()
{
    static FivePair pair;
    return pair;
}

void BuildShown(benchmark::State& state, std::optional<uint32_t> foldContext)
{
    FivePair& pair = Pair();
    vellum::compare::ComparisonOptions options;
    options.foldContext = foldContext;
    size_t items = 0;
    for (auto _ : state) {
        wenlocke::ShownComparison shown = pair.comparison.BuildShown(options);
        items = static_cast<size_t>(shown.document->Data.CountItems());
        benchmark::DoNotOptimize(shown.changes.data());
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["changes"] = static_cast<double>(pair.comparison.Summary().changes);
}

void BM_FoldToggleOn(benchmark::State& state)
{
    BuildShown(state, 2);
}
BENCHMARK(BM_FoldToggleOn)->Unit(benchmark::kMillisecond);

void BM_FoldToggleOff(benchmark::State& state)
{
    BuildShown(state, std::nullopt);
}
BENCHMARK(BM_FoldToggleOff)->Unit(benchmark::kMillisecond);

} // namespace
