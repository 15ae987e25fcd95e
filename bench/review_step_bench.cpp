// Review in the window: while a comparison is shown, Down in the snapshot list compares the next
// snapshot with the one before it. A notebook of five 1 MB snapshots (W2, then 50 scattered edits
// at each save); from the key press to the first paint of the new comparison, with a 5 ms timer
// on the window's thread recording the longest gap between its ticks (the time the window could
// not answer input). The peer is the same step with the view at the top (no place to keep), so the
// cost of keeping the place shows beside it.
#include "app/main_window.h"
#include "app/message_sink.h"
#include "bench/loop_watch.h"
#include "bench/workloads.h"
#include "vellum/layout/custom_rv_formatted_data.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace wenlocke;

constexpr int kSnapshots = 5;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A data folder whose one notebook holds the five snapshots, oldest first.
fs::path WriteNotebook()
{
    const fs::path dir = fs::temp_directory_path() / ("review_step_bench_" + std::to_string(getpid()));
    WriteFile(dir / "groups.txt", "g1,W2,2024-01-01\r\n");
    WriteFile(dir / "items.txt", "g1,1,W2,2024-01-01\r\n");
    bench::Workload snapshot = bench::W2();
    for (int i = 0; i < kSnapshots; ++i) {
        WriteFile(dir / "data3" / "1" / ("2024010112" + std::to_string(10 + i) + "00.txt"), snapshot.Rvf());
        snapshot = bench::EditedWorkload(snapshot, 50, 5000 + static_cast<uint64_t>(i));
    }
    return dir;
}

class SilentSink : public MessageSink {
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
};

void WaitUntilShown(const MainWindow& window)
{
    while (window.ComparisonRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ReviewStep(benchmark::State& state, bool keepPlace)
{
    bench::EnsureQtApplication();
    const fs::path dir = WriteNotebook();
    SilentSink sink;
    MainWindowEnvironment environment;
    environment.dataArgument = dir.string();
    environment.workArea = QRect(0, 0, 1280, 1000);
    environment.messages = &sink;
    MainWindow window(std::move(environment));
    window.show();
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    double firstPaint = 0;
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Parts().snapshotList->setCurrentRow(1);
        window.CompareWithPrevious();
        WaitUntilShown(window);
        window.Parts().snapshotView->ScrollToTop(keepPlace ? window.Parts().snapshotView->ScrollTop() + 20000 : 0);
        window.Parts().snapshotList->setFocus();
        state.ResumeTiming();
        for (int row = 1; row + 1 < kSnapshots; ++row) {
            bench::LoopWatch watch;
            QTest::keyClick(window.Parts().snapshotList, Qt::Key_Down);
            watch.RunUntil([&] { return !window.ComparisonRunning(); });
            window.Parts().snapshotView->Widget()->repaint();
            firstPaint = std::max(firstPaint, static_cast<double>(watch.clock.elapsed()));
            // The layout may go on after the first paint; the window must keep answering.
            watch.RunUntil([&] { return !window.Parts().snapshotView->FindDocument()->LayoutPending(); });
            longestGap = std::max(longestGap, static_cast<double>(watch.Longest()));
        }
    }
    state.counters["slowestStepMs"] = firstPaint;
    state.counters["longestGapMs"] = longestGap;
    fs::remove_all(dir);
}

void BM_ReviewStepKeepingPlace(benchmark::State& s) { ReviewStep(s, true); }
void BM_ReviewStepAtTop(benchmark::State& s) { ReviewStep(s, false); }

BENCHMARK(BM_ReviewStepKeepingPlace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReviewStepAtTop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
