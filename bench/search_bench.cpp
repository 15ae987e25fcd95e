// Searching a data folder's history: one notebook of 1,000 snapshots of about 200 KB each, most
// of them unchanged from the one before (a new version every tenth save, as real histories go),
// and one of 1,000 distinct snapshots; about 200 MB each. The search runs on the workers it uses
// in the window; its wall time, the time to its first result, the longest wait between two
// results (the progress bar moves on each) and how soon a cancel returns are reported beside
// what `dump --stats` does to the same files: read each one and parse it, on one thread; and
// beside ripgrep (`rg -c`, when installed) counting the same query in the distinct snapshots'
// text exported as UTF-8, one file each.
#include "core/snapshot_search.h"
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSnapshots = 1000;
constexpr size_t kParagraphs = 1500; // about 200 KB of RVF
constexpr int kSameRun = 10;         // saves that keep the same bytes

// The data folder, made on first use and removed when the program ends.
struct BenchFolder {
    fs::path path;
    uint64_t sameBytes = 0;
    uint64_t distinctBytes = 0;

    bool kept = false;

    // WENLOCKE_SEARCH_BENCH_DIR names a folder that is kept, and used again when it is complete,
    // so that the command line and ripgrep can search the same snapshots outside the benchmark.
    BenchFolder()
    {
        if (const char* dir = std::getenv("WENLOCKE_SEARCH_BENCH_DIR"); dir && *dir) {
            path = dir;
            kept = true;
            if (Reuse())
                return;
        } else {
            path = fs::temp_directory_path() / ("wenlocke-search-bench-" + std::to_string(::getpid()));
        }
        fs::create_directories(path / "data3" / "same");
        fs::create_directories(path / "data3" / "distinct");
        std::ofstream(path / "groups.txt") << "g,Bench,2024-01-01\r\n";
        std::ofstream(path / "items.txt") << "g,same,Same,2024-01-01\r\ng,distinct,Distinct,2024-01-01\r\n";
        std::string same;
        for (int i = 0; i < kSnapshots; ++i) {
            const std::string distinct = wenlocke::bench::MakeWorkload("S", kParagraphs, 1000 + i).Rvf();
            if (i % kSameRun == 0)
                same = distinct;
            Write("same", i, same);
            Write("distinct", i, distinct);
            sameBytes += same.size();
            distinctBytes += distinct.size();
        }
    }
    ~BenchFolder()
    {
        if (!kept)
            fs::remove_all(path);
    }

    // A kept folder that holds every snapshot (the last one written last).
    bool Reuse()
    {
        const fs::path last = path / "data3" / "distinct" / Name(kSnapshots - 1);
        if (!fs::exists(path / "items.txt") || !fs::exists(last))
            return false;
        for (int i = 0; i < kSnapshots; ++i) {
            sameBytes += fs::file_size(path / "data3" / "same" / Name(i));
            distinctBytes += fs::file_size(path / "data3" / "distinct" / Name(i));
        }
        return true;
    }

    static std::string Name(int index)
    {
        char name[32];
        std::snprintf(name, sizeof name, "2024%010d.txt", index);
        return name;
    }

    void Write(const char* notebook, int index, const std::string& bytes) const
    {
        std::ofstream(path / "data3" / notebook / Name(index), std::ios::binary) << bytes;
    }
    std::string DataDir() const { return path.string() + "/"; }
};

const BenchFolder& Folder()
{
    static const BenchFolder folder;
    return folder;
}

const char* NotebookName(int64_t which)
{
    return which == 0 ? "same" : "distinct";
}

wenlocke::SearchPlan Plan(int64_t which)
{
    wenlocke::SearchPlan plan;
    wenlocke::PlanSearch(Folder().DataDir(), std::string(NotebookName(which)), plan);
    return plan;
}

uint64_t Bytes(int64_t which)
{
    return which == 0 ? Folder().sameBytes : Folder().distinctBytes;
}

// A query the workloads hold now and then: four ideographs from the middle of one of them.
std::u16string Query()
{
    const auto workload = wenlocke::bench::MakeWorkload("S", kParagraphs, 1000);
    const std::u16string_view text = workload.Utf16(workload.runs[kParagraphs]);
    return std::u16string(text.substr(text.size() / 2, 4));
}

// A character the workloads never hold (they draw from the common ideographs), so that every
// snapshot is searched and none matches.
constexpr char16_t kAbsentCharacter = u'\u9F98';

// The query of a benchmark whose argument WHICH is 0 (the workloads' query) or 1 (an absent one).
std::u16string QueryFor(int64_t which)
{
    return which == 0 ? Query() : std::u16string(1, kAbsentCharacter);
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Search(benchmark::State& state)
{
    const wenlocke::SearchPlan plan = Plan(state.range(0));
    const std::u16string query = QueryFor(state.range(1));
    double firstMs = 0, longestGapMs = 0;
    size_t skipped = 0, matched = 0;
    for (auto _ : state) {
        std::mutex mutex;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        bool first = true;
        skipped = matched = 0;
        longestGapMs = 0;
        wenlocke::RunSnapshotSearch(plan, query, {}, wenlocke::SearchThreads(), [&](const wenlocke::SnapshotResult& r) {
            const Clock::time_point now = Clock::now();
            if (first)
                firstMs = Milliseconds(now - start);
            first = false;
            longestGapMs = std::max(longestGapMs, Milliseconds(now - last));
            last = now;
            skipped += r.skippedSame;
            matched += r.count > 0;
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Bytes(state.range(0))));
    state.counters["firstResultMs"] = firstMs;
    state.counters["longestGapMs"] = longestGapMs;
    state.counters["skippedSame"] = double(skipped);
    state.counters["matched"] = double(matched);
    state.counters["threads"] = wenlocke::SearchThreads();
}
// Arguments: the notebook (same, distinct) and the query (the workloads', an absent character).
BENCHMARK(BM_Search)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->MeasureProcessCPUTime();

// What `dump --stats` does to each file: read it whole and parse it into a snapshot document.
void BM_DumpStatsReading(benchmark::State& state)
{
    const wenlocke::SearchPlan plan = Plan(state.range(0));
    const wenlocke::SearchNotebook& notebook = plan.notebooks.at(0);
    for (auto _ : state) {
        for (const std::string& stamp : notebook.stamps) {
            wenlocke::SnapshotDocument doc;
            vellum::TRVMemoryStream stream(platform::ReadWholeFile(notebook.snapshotDir + "/" + stamp + ".txt"));
            benchmark::DoNotOptimize(vellum::ReadRvfStream(doc.Data, stream));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Bytes(state.range(0))));
}
BENCHMARK(BM_DumpStatsReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

// A cancel 200 ms into a search of the distinct snapshots: how long until the search returns.
void BM_CancelLatency(benchmark::State& state)
{
    const wenlocke::SearchPlan plan = Plan(1);
    const std::u16string query = Query();
    double latencyMs = 0;
    size_t searched = 0;
    for (auto _ : state) {
        std::stop_source stop;
        std::atomic<size_t> results{0};
        Clock::time_point stopped;
        std::jthread search([&] {
            wenlocke::RunSnapshotSearch(plan, query, {}, wenlocke::SearchThreads(),
                                        [&](const wenlocke::SnapshotResult&) { ++results; }, stop.get_token());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stopped = Clock::now();
        stop.request_stop();
        search.join();
        latencyMs = Milliseconds(Clock::now() - stopped);
        searched = results;
    }
    state.counters["cancelMs"] = latencyMs;
    state.counters["searchedBeforeCancel"] = double(searched);
}
// The distinct snapshots' text as UTF-8 files, as the text export writes it, made on first use.
const fs::path& ExportedText()
{
    static const fs::path dir = [] {
        const fs::path out = Folder().path / "text";
        fs::create_directories(out);
        const wenlocke::SearchPlan plan = Plan(1);
        const wenlocke::SearchNotebook& notebook = plan.notebooks.at(0);
        for (const std::string& stamp : notebook.stamps) {
            wenlocke::SnapshotDocument doc;
            wenlocke::OpenSnapshot(doc, notebook.snapshotDir + "/" + stamp + ".txt");
            std::string utf8;
            vellum::WriteUtf8Text(doc.Data, false, false, utf8);
            std::ofstream(out / (stamp + ".txt"), std::ios::binary) << utf8;
        }
        return out;
    }();
    return dir;
}

// ripgrep counting the query in the exported text, as a whole process on its default threads.
void BM_RipgrepPeer(benchmark::State& state)
{
    if (std::system("rg --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("rg (ripgrep) is not installed");
        return;
    }
    const std::string query = platform::Utf16ToUtf8(QueryFor(state.range(0)));
    const std::string command = "rg -c -F '" + query + "' '" + ExportedText().string() + "'";
    size_t files = 0;
    for (auto _ : state) {
        files = 0;
        FILE* out = ::popen(command.c_str(), "r");
        char line[4096];
        while (out && std::fgets(line, sizeof line, out))
            ++files;
        if (out)
            ::pclose(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Bytes(1)));
    state.counters["matched"] = double(files);
    state.SetLabel(query);
}
BENCHMARK(BM_RipgrepPeer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK(BM_CancelLatency)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
