// Dragging W1 selected whole out of the view, through the fake drag service: the start of the
// drag (the queued start-drag request up to the loop's start, which renders nothing) and each
// format rendered when the receiver asks for it. Beside it in the same run, a read-only
// QTextEdit holding the same runs: createMimeDataFromSelection for its Select All, then its
// text/plain and text/html requests.
#include "core/snapshot_style.h"
#include "bench/workloads.h"
#include "platform/testing/fake_drag.h"
#include "platform/testing/fake_window.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/control/vellum_edit.h"

#include <QMimeData>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace vellum;

struct DraggedW1 {
    DraggedW1()
    {
        const std::string file = (std::filesystem::temp_directory_path() / "wenlocke_drag_bench_W1.rvf").string();
        std::ofstream(file, std::ios::binary) << wenlocke::bench::W1().Rvf();
        wenlocke::SetupSnapshotStyle(style);
        control.SetStyle(&style);
        control.SetCanvas(&canvas);
        control.SetReadOnly(true);
        control.SetDragService(&drags);
        control.CreateWnd(window);
        control.LoadRvfFile(file);
        control.FormatDocument();
        control.SelectAll();
        std::filesystem::remove(file);
    }
    ~DraggedW1() { control.DestroyWnd(); }

    // A press on the selection's first character, then the pointer far away with the button
    // held: the queued request starts the drag.
    void Press()
    {
        const TRVDrawLineInfo& first = control.RVData().DrawItems()[0];
        const platform::Point at{first.Left + 2, first.Top + first.Height / 2};
        window.pointer = {at, true, false, false};
        MouseInput input;
        input.at = at;
        input.leftDown = true;
        control.MouseDown(input);
        window.pointer.at = {at.x + 50, at.y + 50};
    }

    platform::FakeWindow window{{800, 1000}, 0};
    platform::RecordingCanvas canvas{1, 1, 96, 96};
    platform::FakeDragService drags;
    TRVStyle style;
    TVellumEdit control;
};

DraggedW1& W1Dragged()
{
    static DraggedW1 w1;
    return w1;
}

void BM_DragW1_Start(benchmark::State& state)
{
    DraggedW1& w = W1Dragged();
    for (auto _ : state) {
        state.PauseTiming();
        w.Press();
        state.ResumeTiming();
        w.window.RunQueuedCalls();
    }
    if (w.drags.Drags().size() < size_t(state.iterations()))
        state.SkipWithError("no drag started");
}

void BM_DragW1_Render(benchmark::State& state)
{
    static const char* types[] = {"text/plain", "text/rtf", "application/x-vellum-rvf"};
    DraggedW1& w = W1Dragged();
    if (w.drags.Drags().empty()) {
        w.Press();
        w.window.RunQueuedCalls();
    }
    state.SetLabel(types[state.range(0)]);
    size_t bytes = 0;
    for (auto _ : state) {
        const platform::DragPayload payload = w.drags.AskLast(types[state.range(0)]);
        bytes = payload.Bytes().size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
    if (bytes == 0)
        state.SkipWithError("empty data");
}

// QTextEdit keeps making its drag data protected.
class PeerEdit : public QTextEdit {
public:
    using QTextEdit::createMimeDataFromSelection;
};

PeerEdit& Peer()
{
    static PeerEdit* edit = [] {
        wenlocke::bench::EnsureQtApplication();
        auto* e = new PeerEdit;
        e->setReadOnly(true);
        wenlocke::bench::FillTextDocument(*e->document(), wenlocke::bench::W1());
        e->selectAll();
        return e;
    }();
    return *edit;
}

void BM_QTextEditW1_CreateMimeData(benchmark::State& state)
{
    PeerEdit& edit = Peer();
    for (auto _ : state)
        delete edit.createMimeDataFromSelection();
}

void BM_QTextEditW1_Render(benchmark::State& state)
{
    static const char* types[] = {"text/plain", "text/html"};
    PeerEdit& edit = Peer();
    state.SetLabel(types[state.range(0)]);
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QMimeData> data(edit.createMimeDataFromSelection());
        state.ResumeTiming();
        bytes = size_t(data->data(types[state.range(0)]).size());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_DragW1_Start)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DragW1_Render)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QTextEditW1_CreateMimeData)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QTextEditW1_Render)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
