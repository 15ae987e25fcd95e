// The paragraph store of one notebook's history beside the plain scan: a history of saves of a
// 1 MB note (W2's kind, about 11,500 paragraphs), each save the one before with three edits
// (bench::EditedWorkload), written to a data folder once. Measured: today's history search over
// the files (each read once, on the search's workers), the store built from nothing on as many
// workers, the store's size beside the snapshots' bytes, one save added to a current store, the
// ages of the newest snapshot's paragraphs, and the lost paragraphs, first with every comparison
// they need made and then with the comparisons' findings kept in the store.
// WENLOCKE_STORE_BENCH_SAVES sets the number of saves (100 unless given).
#include "bench/workloads.h"
#include "core/paragraph_history.h"
#include "core/snapshot_search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace wenlocke;

int SaveCount()
{
    const char* saves = std::getenv("WENLOCKE_STORE_BENCH_SAVES");
    return saves && std::atoi(saves) > 1 ? std::atoi(saves) : 100;
}

// The history, made on first use and removed when the program ends.
struct History {
    fs::path path = fs::temp_directory_path() / ("wenlocke-store-bench-" + std::to_string(::getpid()));
    std::vector<RowFile> files;
    uint64_t bytes = 0;

    History()
    {
        fs::create_directories(path / "data3" / "n");
        std::ofstream(path / "groups.txt") << "g,Bench,2024-01-01\r\n";
        std::ofstream(path / "items.txt") << "g,n,Note,2024-01-01\r\n";
        bench::Workload note = bench::MakeWorkload("W2", 11500, 2);
        for (int i = 0; i < SaveCount(); ++i) {
            if (i > 0)
                note = bench::EditedWorkload(note, 3, uint64_t(i));
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "2024%010d", i); // fourteen digits, as a save's name
            const fs::path file = path / "data3" / "n" / (std::string(stamp) + ".txt");
            const std::string rvf = note.Rvf();
            std::ofstream(file, std::ios::binary) << rvf;
            bytes += rvf.size();
            files.push_back({stamp, file.string(), RowSkip::None});
        }
    }
    ~History() { fs::remove_all(path); }
};

History& TheHistory()
{
    static History history;
    return history;
}

void BM_PlainScan(benchmark::State& state)
{
    History& history = TheHistory();
    SearchPlan plan;
    PlanSearch(history.path.string() + "/", std::string("n"), plan);
    for (auto _ : state) {
        size_t matched = 0;
        RunSnapshotSearch(plan, u"的", {}, SearchThreads(),
                          [&](const SnapshotResult& r) { matched += r.count > 0 ? 1 : 0; });
        state.counters["matched"] = double(matched);
    }
    state.counters["saves"] = double(history.files.size());
    state.counters["snapshotMB"] = double(history.bytes) / 1e6;
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_StoreBuild(benchmark::State& state)
{
    History& history = TheHistory();
    size_t bytes = 0;
    for (auto _ : state) {
        ParagraphStore store;
        store.Update(history.files, SearchThreads());
        state.PauseTiming();
        bytes = store.Serialize().size();
        state.counters["texts"] = double(store.TextCount());
        state.counters["paragraphs"] = double(store.Paragraphs().size());
        state.ResumeTiming();
    }
    state.counters["storeMB"] = double(bytes) / 1e6;
    state.counters["storePercent"] = 100.0 * double(bytes) / double(history.bytes);
}
BENCHMARK(BM_StoreBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A store current with every save, kept for the benchmarks after it.
ParagraphStore& CurrentStore()
{
    static ParagraphStore store = [] {
        ParagraphStore s;
        s.Update(TheHistory().files, SearchThreads());
        return s;
    }();
    return store;
}

void BM_AddOneSave(benchmark::State& state)
{
    History& history = TheHistory();
    const std::vector<RowFile> before(history.files.begin(), history.files.end() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        ParagraphStore store;
        store.Update(before, SearchThreads());
        state.ResumeTiming();
        store.Update(history.files, SearchThreads());
        benchmark::DoNotOptimize(store.LastParsed());
    }
}
BENCHMARK(BM_AddOneSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BlameNewest(benchmark::State& state)
{
    ParagraphStore& store = CurrentStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParagraphAges(store, store.Snapshots().size() - 1));
    state.counters["paragraphs"] = double(store.Snapshots().back().paragraphs.size());
}
BENCHMARK(BM_BlameNewest)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Arg 0: every comparison made (the store's findings dropped first); 1: the findings kept.
void BM_Lost(benchmark::State& state)
{
    History& history = TheHistory();
    const std::vector<std::string> paths = StoredPaths(history.files);
    size_t lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ParagraphStore fresh;
        ParagraphStore& store = state.range(0) == 0 ? fresh : CurrentStore();
        if (state.range(0) == 0)
            fresh.Update(history.files, SearchThreads());
        else
            LostParagraphs(store, CompareFilesJudge(store, paths)); // the comparisons made once
        state.ResumeTiming();
        lost = LostParagraphs(store, CompareFilesJudge(store, paths)).size();
    }
    state.counters["lost"] = double(lost);
}
BENCHMARK(BM_Lost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
