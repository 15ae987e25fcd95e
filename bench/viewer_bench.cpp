// The snapshot view as a user meets it, offscreen, on an 800 x 1000 client area, with QTextEdit
// showing the same content beside it in the same run.
//   FirstOpen: the first open of W1 in a fresh process (glyphs and fonts loaded on the way);
//     run before anything else has drawn text.
//   Open: what a click on a snapshot row does: clear, repaint, load the RVF file, lay out, and
//     the first paint (a grab of the client area). Peer: QTextEdit::setHtml and its first grab.
//     Counters: residentMB, the memory the open document holds above the empty view.
//   Wheel: 200 wheel notches down W1, each painted at once; p50/p99 per step in ms, wall and
//     processor time, after a first pass that loads the glyphs. Peer: QTextEdit scrolled by 40
//     pixels a step.
//   WidthChange: the client area 20 pixels narrower or wider, laid out and painted again.
#include "app/view/vellum_snapshot_view.h"
#include "bench/step_times.h"
#include "bench/workloads.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wenlocke;
using bench::ReportSteps;
using bench::StepTimes;

constexpr int kWidth = 800;
constexpr int kHeight = 1000;
constexpr int kWheelSteps = 200;
constexpr int kPeerScrollPixels = 40;
constexpr double kMiB = 1024.0 * 1024.0;

const bench::Workload& WorkloadOf(int64_t number)
{
    return number == 1 ? bench::W1() : bench::W2();
}

// The workload as a snapshot file, written once per process.
const std::string& WorkloadFile(int64_t number)
{
    static std::map<int64_t, std::string> files;
    auto it = files.find(number);
    if (it != files.end())
        return it->second;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("wenlocke_viewer_bench_W" + std::to_string(number) + ".rvf"))
                                 .string();
    std::ofstream(path, std::ios::binary) << WorkloadOf(number).Rvf();
    return files.emplace(number, path).first->second;
}

// Sizes the top-level widget FRAME so that its client area CLIENT is kWidth x kHeight.
void ShowWithClientSize(QWidget& frame, QWidget& client)
{
    frame.resize(kWidth, kHeight);
    frame.show();
    QCoreApplication::processEvents();
    frame.resize(frame.width() + kWidth - client.width(), frame.height() + kHeight - client.height());
    QCoreApplication::processEvents();
}

// Delivers what is waiting, the paint of what a scroll uncovered among it.
void PaintPending()
{
    QCoreApplication::processEvents();
}

// Makes the application before the widgets that follow it are made.
struct QtReady {
    QtReady() { bench::EnsureQtApplication(); }
};

// ---- Ours --------------------------------------------------------------------------------------

struct OurView {
    OurView() { ShowWithClientSize(*view.Widget(), *view.View().Viewport()); }
    // The click on a snapshot row, and the first paint after it.
    void Open(const std::string& path)
    {
        view.ClearDocument();
        view.RefreshEditors();
        view.LoadRvfFile(path);
        view.FormatDocument();
        benchmark::DoNotOptimize(view.View().Viewport()->grab());
    }
    QtReady ready;
    VellumSnapshotView view{nullptr};
};

void BM_FirstOpen(benchmark::State& state)
{
    const std::string& path = WorkloadFile(state.range(0));
    OurView ours;
    for (auto _ : state)
        ours.Open(path);
}
BENCHMARK(BM_FirstOpen)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state)
{
    const std::string& path = WorkloadFile(state.range(0));
    OurView ours;
    ours.view.ClearDocument();
    const size_t before = bench::ResidentBytes();
    for (auto _ : state)
        ours.Open(path);
    state.counters["residentMB"] = (double(bench::ResidentBytes()) - double(before)) / kMiB;
    state.counters["drawItems"] = ours.view.Edit().RVData().DrawItems().Count();
}
BENCHMARK(BM_Open)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Wheel(benchmark::State& state)
{
    OurView ours;
    ours.Open(WorkloadFile(1));
    vellum::TVellumEdit& edit = ours.view.Edit();
    StepTimes steps;
    for (auto _ : state) {
        edit.VertScrollTo(0, true);
        PaintPending();
        for (int i = 0; i < kWheelSteps; ++i)
            steps.Measure([&] {
                edit.WheelNotch(true);
                PaintPending();
            });
        steps.warm = true;
    }
    ReportSteps(state, steps);
    state.counters["pixelsPerStep"] = edit.VerticalUnit() * edit.WheelStep;
}
BENCHMARK(BM_Wheel)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WidthChange(benchmark::State& state)
{
    OurView ours;
    ours.Open(WorkloadFile(state.range(0)));
    QWidget& widget = *ours.view.Widget();
    const int wide = widget.width();
    bool narrow = true;
    for (auto _ : state) {
        widget.resize(narrow ? wide - 20 : wide, widget.height());
        benchmark::DoNotOptimize(ours.view.View().Viewport()->grab());
        narrow = !narrow;
    }
}
BENCHMARK(BM_WidthChange)->Arg(1)->Arg(2)->Iterations(6)->Unit(benchmark::kMillisecond);

// ---- QTextEdit ---------------------------------------------------------------------------------

struct PeerView {
    PeerView()
    {
        edit.setReadOnly(true);
        ShowWithClientSize(edit, *edit.viewport());
    }
    void Open(const QString& html)
    {
        edit.setHtml(html);
        benchmark::DoNotOptimize(edit.viewport()->grab());
    }
    QtReady ready;
    QTextEdit edit;
};

void BM_PeerOpen(benchmark::State& state)
{
    const QString html = bench::ToHtml(WorkloadOf(state.range(0)));
    PeerView peer;
    const size_t before = bench::ResidentBytes();
    for (auto _ : state)
        peer.Open(html);
    state.counters["residentMB"] = (double(bench::ResidentBytes()) - double(before)) / kMiB;
}
BENCHMARK(BM_PeerOpen)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeerWheel(benchmark::State& state)
{
    PeerView peer;
    peer.Open(bench::ToHtml(bench::W1()));
    QScrollBar& bar = *peer.edit.verticalScrollBar();
    StepTimes steps;
    for (auto _ : state) {
        bar.setValue(0);
        PaintPending();
        for (int i = 0; i < kWheelSteps; ++i)
            steps.Measure([&] {
                bar.setValue(bar.value() + kPeerScrollPixels);
                PaintPending();
            });
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PeerWheel)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
