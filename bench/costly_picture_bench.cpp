// Opening a snapshot whose pictures are costly metafiles (the five kinds of
// platform/testing/costly_metafiles.h, each 400 x 300): from selecting its row until every
// picture has been played and painted, with a 5 ms timer on the window's thread recording the
// longest gap between its ticks (the time the window could not answer input). The peer plays
// the pictures on the window's thread while it paints, as the window did before.
#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/startup.h"
#include "bench/loop_watch.h"
#include "bench/workloads.h"
#include "platform/qt/picture_cache.h"
#include "platform/testing/costly_metafiles.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace wenlocke;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// A data folder whose one snapshot is a line of text and each costly picture after it.
fs::path WriteNotebook()
{
    const fs::path dir = fs::temp_directory_path() / ("costly_picture_bench_" + std::to_string(getpid()));
    WriteFile(dir / "groups.txt", "g1,P,2024-01-01\r\n");
    WriteFile(dir / "items.txt", "g1,1,P,2024-01-01\r\n");
    std::string rvf = "-8 1 3\r\n0 1 0 0 0 0\r\nPictures\r\n";
    for (const auto& kind : platform::testing::CostlyMetafileKinds())
        rvf += "-3 3 -1 0 0 0\r\npicture\r\nTMetafile\r\n" + Hex(platform::testing::MakeCostlyMetafile(kind.kind)) +
               "\r\n";
    WriteFile(dir / "data3" / "1" / "20240101121000.txt", rvf);
    return dir;
}

class SilentSink : public MessageSink {
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
};

void OpenCostlySnapshot(benchmark::State& state, bool inBackground)
{
    bench::EnsureQtApplication();
    const fs::path dir = WriteNotebook();
    SilentSink sink;
    MainWindowEnvironment environment;
    environment.dataArgument = dir.string();
    environment.workArea = QRect(0, 0, 1280, 1600);
    environment.messages = &sink;
    MainWindow window(std::move(environment));
    window.show();
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    platform::PictureCache& cache = platform::PictureCache::Shared();
    if (inBackground)
        PlayPicturesInBackground();
    double longestGap = 0;
    double allShown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Parts().snapshotList->setCurrentRow(-1);
        QApplication::processEvents();
        cache.Clear();
        state.ResumeTiming();
        bench::LoopWatch watch;
        window.Parts().snapshotList->setCurrentRow(0);
        // Until the pictures that show have been played and none waits for the worker.
        watch.RunUntil([&] { return cache.Stats().plays > 0 && cache.QueuedPlays() == 0; });
        // The paints that show the played pictures, which the worker's word queued.
        const qint64 played = watch.clock.elapsed();
        watch.RunUntil([&] { return watch.clock.elapsed() > played + 100; });
        longestGap = std::max(longestGap, double(watch.Longest()));
        allShown = std::max(allShown, double(watch.clock.elapsed()));
    }
    cache.PlayInBackground({});
    state.counters["longestGapMs"] = longestGap;
    state.counters["allShownMs"] = allShown;
    fs::remove_all(dir);
}

void BM_OpenCostlyPicturesOnWorker(benchmark::State& s) { OpenCostlySnapshot(s, true); }
void BM_OpenCostlyPicturesWhilePainting(benchmark::State& s) { OpenCostlySnapshot(s, false); }

BENCHMARK(BM_OpenCostlyPicturesOnWorker)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenCostlyPicturesWhilePainting)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
