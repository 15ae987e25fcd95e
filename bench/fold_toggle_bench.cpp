// Only the changes, toggled, on a 1 MB pair with 5 changes (W2 with 5 paragraphs edited):
//   FoldToggleOn/Off: the comparison document built again from the comparison kept, folded (2
//     paragraphs of context, what the toggle turns on) and whole (what it turns back to). The
//     comparison itself is made once; the toggle never diffs again. No layout.
//   FoldToggleInWindow/on|off: what the user waits for in the window (1280 x 1000, the pair
//     compared and shown inline): Ctrl+Shift+O's action from its trigger to the first paint of the
//     view. Counter layoutDoneMs: until the layout in slices that follows has placed the last item
//     (the window answers input meanwhile).
#include "app/main_window.h"
#include "app/message_sink.h"
#include "app/view/vellum_snapshot_view.h"
#include "bench/loop_watch.h"
#include "bench/workloads.h"
#include "core/snapshot_comparison.h"
#include "core/snapshot_document.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A data folder whose one notebook holds the pair, older first.
fs::path WritePair()
{
    const fs::path dir = fs::temp_directory_path() / ("fold_toggle_bench_" + std::to_string(getpid()));
    WriteFile(dir / "groups.txt", "g1,W2,2024-01-01\r\n");
    WriteFile(dir / "items.txt", "g1,1,W2,2024-01-01\r\n");
    WriteFile(dir / "data3" / "1" / "20240101121000.txt", wenlocke::bench::W2().Rvf());
    WriteFile(dir / "data3" / "1" / "20240101121100.txt", wenlocke::bench::EditedWorkload(wenlocke::bench::W2(), 5, 5).Rvf());
    return dir;
}

class SilentSink : public wenlocke::MessageSink {
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
};

// Range 1 times turning the folds on, 0 turning them off; each iteration first sets the other
// state, untimed.
void BM_FoldToggleInWindow(benchmark::State& state)
{
    const bool on = state.range(0) == 1;
    wenlocke::bench::EnsureQtApplication();
    const fs::path dir = WritePair();
    SilentSink sink;
    wenlocke::MainWindowEnvironment environment;
    environment.dataArgument = dir.string();
    environment.workArea = QRect(0, 0, 1280, 1000);
    environment.messages = &sink;
    wenlocke::MainWindow window(std::move(environment));
    window.show();
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithPrevious();
    while (window.ComparisonRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QAction& toggle = *window.Parts().onlyChangesAction;
    const auto& data = dynamic_cast<wenlocke::VellumSnapshotView&>(*window.Parts().snapshotView).Edit().RVData();
    double layoutDone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        toggle.setChecked(!on);
        window.Parts().snapshotView->FindDocument();
        QApplication::processEvents();
        state.ResumeTiming();
        wenlocke::bench::LoopWatch watch;
        toggle.trigger();
        window.Parts().snapshotView->Widget()->repaint();
        state.PauseTiming();
        watch.RunUntil([&] { return !data.LayoutPending(); });
        layoutDone = std::max(layoutDone, static_cast<double>(watch.clock.elapsed()));
        state.ResumeTiming();
    }
    state.counters["layoutDoneMs"] = layoutDone;
    state.counters["changes"] = window.ChangeCount();
    fs::remove_all(dir);
}
BENCHMARK(BM_FoldToggleInWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
