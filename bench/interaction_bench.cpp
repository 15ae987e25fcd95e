// Selecting and moving in the snapshot view as a user does it, offscreen, W1 in an 800 x 1000
// view, with a read-only QTextEdit (selectable by mouse and keyboard) holding the same content
// measured in the same run. Both get the same Qt events, and after each step the paint that
// step asked for is delivered at once, as the event loop would deliver it: what each widget
// marked dirty, after moving the pixels it could keep. p50/p99 per step in ms, wall and
// processor time, warm (a first pass is not kept).
//   Drag: a 200-step drag in word mode from the top of the view down to its bottom.
//   AutoScroll: 50 auto-scroll ticks with the pointer 40 pixels below the view (ours: the
//     control's tick; QTextEdit: its bar moved as far, 480 pixels, and the pointer moved).
//   SelectToEnd: Shift+Ctrl+End from the top with its paint.
//   PageDown: 100 Page Downs from the top.
#include "app/view/vellum_snapshot_view.h"
#include "bench/step_times.h"
#include "bench/workloads.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace wenlocke;
using bench::ReportSteps;
using bench::StepTimes;

constexpr int kWidth = 800;
constexpr int kHeight = 1000;
constexpr int kDragSteps = 200;
constexpr int kTicks = 50;
constexpr int kPages = 100;
// Ours scrolls 10 units a tick with the pointer more than 20 pixels below; W1 has units of 48
// pixels (BM_AutoScroll reports it as pixelsPerTick), and QTextEdit scrolls as far.
constexpr int kTickPixels = 480;

const std::string& W1File()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "wenlocke_interaction_bench_W1.rvf").string();
        std::ofstream(file, std::ios::binary) << bench::W1().Rvf();
        return file;
    }();
    return path;
}

struct QtReady {
    QtReady() { bench::EnsureQtApplication(); }
};

void ShowSized(QWidget& frame)
{
    frame.resize(kWidth, kHeight);
    frame.show();
    QCoreApplication::processEvents();
}

void Move(QWidget& client, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, client.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&client, &move);
}

// Delivers what the last step posted, as the event loop does before it paints, and with it the
// paint the step asked for (no timers run). CLIENT names the widget painted.
void PaintPending(QWidget& client)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(client.window(), QEvent::UpdateRequest);
}

// The point of drag step I: down the view, across its width and back.
QPoint DragPoint(int i)
{
    const int x = 20 + (i * 37) % (kWidth - 60);
    return {x, 20 + i * (kHeight - 40) / kDragSteps};
}

// ---- Ours --------------------------------------------------------------------------------------

struct OurView {
    OurView()
    {
        ShowSized(*view.Widget());
        view.ClearDocument();
        view.LoadRvfFile(W1File());
        view.FormatDocument();
        view.Widget()->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget& Client() { return *view.View().Viewport(); }
    vellum::TVellumEdit& Edit() { return view.Edit(); }
    void Top()
    {
        Edit().KeyPressed({platform::VirtualKey::Home, false, true, false});
        Client().repaint();
        PaintPending(Client());
    }
    QtReady ready;
    VellumSnapshotView view{nullptr};
};

void BM_Drag(benchmark::State& state)
{
    OurView ours;
    StepTimes steps;
    for (auto _ : state) {
        ours.Top();
        QTest::mousePress(&ours.Client(), Qt::LeftButton, Qt::NoModifier, DragPoint(0));
        for (int i = 1; i <= kDragSteps; ++i)
            steps.Measure([&] {
                Move(ours.Client(), DragPoint(i));
                PaintPending(ours.Client());
            });
        QTest::mouseRelease(&ours.Client(), Qt::LeftButton, Qt::NoModifier, DragPoint(kDragSteps));
        steps.warm = true;
    }
    ReportSteps(state, steps);
    state.counters["clientWidth"] = ours.Client().width();
}
BENCHMARK(BM_Drag)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoScroll(benchmark::State& state)
{
    OurView ours;
    StepTimes steps;
    const QPoint below(300, ours.Client().height() + 40);
    for (auto _ : state) {
        ours.Top();
        QTest::mousePress(&ours.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        Move(ours.Client(), below);
        for (int i = 0; i < kTicks; ++i)
            steps.Measure([&] {
                ours.Edit().AutoScrollTick();
                PaintPending(ours.Client());
            });
        QTest::mouseRelease(&ours.Client(), Qt::LeftButton, Qt::NoModifier, below);
        steps.warm = true;
    }
    ReportSteps(state, steps);
    state.counters["pixelsPerTick"] = ours.Edit().ScrollSpeedV() * ours.Edit().VerticalUnit();
}
BENCHMARK(BM_AutoScroll)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SelectToEnd(benchmark::State& state)
{
    OurView ours;
    StepTimes steps;
    for (auto _ : state) {
        ours.Top();
        steps.Measure([&] {
            ours.Edit().KeyPressed({platform::VirtualKey::End, true, true, false});
            PaintPending(ours.Client());
        });
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_SelectToEnd)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_PageDown(benchmark::State& state)
{
    OurView ours;
    StepTimes steps;
    for (auto _ : state) {
        ours.Top();
        for (int i = 0; i < kPages; ++i)
            steps.Measure([&] {
                ours.Edit().KeyPressed({platform::VirtualKey::PageDown});
                PaintPending(ours.Client());
            });
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PageDown)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- QTextEdit ---------------------------------------------------------------------------------

struct PeerView {
    PeerView()
    {
        edit.setReadOnly(true);
        edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        ShowSized(edit);
        edit.setHtml(bench::ToHtml(bench::W1()));
        edit.setFocus();
        QCoreApplication::processEvents();
    }
    QWidget& Client() { return *edit.viewport(); }
    void Top()
    {
        QTest::keyClick(&edit, Qt::Key_Home, Qt::ControlModifier);
        Client().repaint();
        PaintPending(Client());
    }
    QtReady ready;
    QTextEdit edit;
};

void BM_PeerDrag(benchmark::State& state)
{
    PeerView peer;
    StepTimes steps;
    for (auto _ : state) {
        peer.Top();
        QTest::mousePress(&peer.Client(), Qt::LeftButton, Qt::NoModifier, DragPoint(0));
        for (int i = 1; i <= kDragSteps; ++i)
            steps.Measure([&] {
                Move(peer.Client(), DragPoint(i));
                PaintPending(peer.Client());
            });
        QTest::mouseRelease(&peer.Client(), Qt::LeftButton, Qt::NoModifier, DragPoint(kDragSteps));
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PeerDrag)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PeerAutoScroll(benchmark::State& state)
{
    PeerView peer;
    StepTimes steps;
    QScrollBar& bar = *peer.edit.verticalScrollBar();
    const QPoint below(300, peer.Client().height() + 40);
    for (auto _ : state) {
        peer.Top();
        QTest::mousePress(&peer.Client(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        for (int i = 0; i < kTicks; ++i)
            steps.Measure([&] {
                bar.setValue(bar.value() + kTickPixels);
                Move(peer.Client(), below);
                PaintPending(peer.Client());
            });
        QTest::mouseRelease(&peer.Client(), Qt::LeftButton, Qt::NoModifier, below);
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PeerAutoScroll)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PeerSelectToEnd(benchmark::State& state)
{
    PeerView peer;
    StepTimes steps;
    for (auto _ : state) {
        peer.Top();
        steps.Measure([&] {
            QTest::keyClick(&peer.edit, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
            PaintPending(peer.Client());
        });
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PeerSelectToEnd)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_PeerPageDown(benchmark::State& state)
{
    PeerView peer;
    StepTimes steps;
    for (auto _ : state) {
        peer.Top();
        for (int i = 0; i < kPages; ++i)
            steps.Measure([&] {
                QTest::keyClick(&peer.edit, Qt::Key_PageDown);
                PaintPending(peer.Client());
            });
        steps.warm = true;
    }
    ReportSteps(state, steps);
}
BENCHMARK(BM_PeerPageDown)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
