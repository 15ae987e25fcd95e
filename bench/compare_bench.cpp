// Comparing two W1-size snapshots: one with 200 scattered edits (inserts, deletes and
// replacements of 1-20 characters in 200 paragraphs), and an unrelated one (another seed). Our
// Myers diff runs beside dtl (Wu's O(NP) algorithm, libdtl-dev) on the same id sequences: the
// same two-level driver (lines, then tokens inside changed runs) calls one or the other. The
// whole comparison (the one the window, the rows and the CLI make, summary included) is timed
// from the two read documents, and the diff alone from their texts.
// dtl has no cost bound, so on the unrelated pair (about 200,000 line edits, O(NP) = 10^10
// steps) it is not run; ours stops at its bound and reports the run replaced whole.
#include "core/snapshot_comparison.h"
#include "app/view/vellum_snapshot_view.h"
#include "bench/loop_watch.h"
#include "bench/table_workload.h"
#include "bench/workloads.h"
#include "platform/codepage.h"
#include "vellum/compare/snapshot_compare.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <dtl/dtl.hpp>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

using namespace vellum::compare;
using wenlocke::bench::Workload;

// W1 with 200 of its paragraphs edited, one edit each.
Workload EditedW1()
{
    return wenlocke::bench::EditedWorkload(wenlocke::bench::W1(), 200, 200);
}

std::unique_ptr<wenlocke::SnapshotDocument> Read(const Workload& workload)
{
    auto doc = std::make_unique<wenlocke::SnapshotDocument>();
    vellum::TRVMemoryStream stream(workload.Rvf());
    if (!wenlocke::OpenSnapshot(*doc, stream))
        std::abort();
    return doc;
}

struct Pair {
    std::unique_ptr<wenlocke::SnapshotDocument> older;
    std::unique_ptr<wenlocke::SnapshotDocument> newer;
};

const Pair& Scattered()
{
    static const Pair pair{Read(wenlocke::bench::W1()), Read(EditedW1())};
    return pair;
}

const Pair& Unrelated()
{
    static const Pair pair{Read(wenlocke::bench::W1()),
                           Read(wenlocke::bench::MakeWorkload("W1b", 100000, 0x5EED0002))};
    return pair;
}

// dtl's edit script as runs. dtl gives up nothing by cost, so the bound is not applied.
std::optional<std::vector<EditRun>> DtlDiff(std::span<const uint32_t> a, std::span<const uint32_t> b,
                                            const DiffLimits&, DiffStop* stop)
{
    if (stop)
        *stop = DiffStop::None;
    std::vector<uint32_t> va(a.begin(), a.end());
    std::vector<uint32_t> vb(b.begin(), b.end());
    dtl::Diff<uint32_t, std::vector<uint32_t>> diff(va, vb);
    diff.compose();
    std::vector<EditRun> runs;
    for (const auto& [element, info] : diff.getSes().getSequence()) {
        const EditKind kind = info.type == dtl::SES_COMMON ? EditKind::Equal
                              : info.type == dtl::SES_DELETE ? EditKind::Delete
                                                             : EditKind::Insert;
        if (!runs.empty() && runs.back().kind == kind)
            ++runs.back().count;
        else
            runs.push_back({kind, 1});
    }
    return runs;
}

wenlocke::ComparisonRequest WithDiffer(CompareLimits::Differ differ)
{
    wenlocke::ComparisonRequest request;
    request.limits.differ = differ;
    return request;
}

void Compare(benchmark::State& state, const Pair& pair, CompareLimits::Differ differ)
{
    const wenlocke::ComparisonRequest request = WithDiffer(differ);
    size_t hunks = 0;
    uint64_t changed = 0;
    for (auto _ : state) {
        const wenlocke::SnapshotComparison result({*pair.older}, {*pair.newer}, request);
        hunks = result.Details()->hunks.size();
        changed = result.Summary().inserted + result.Summary().deleted;
        benchmark::DoNotOptimize(result.Details());
    }
    state.counters["hunks"] = static_cast<double>(hunks);
    state.counters["changedChars"] = static_cast<double>(changed);
}

// The diff alone: both sides' texts built once, then lines, tokens and clean-up.
void DiffOnly(benchmark::State& state, const Pair& pair, CompareLimits::Differ differ)
{
    Comparison comparison;
    ItemKeyTable keys;
    comparison.older.Build(pair.older->Data, keys);
    comparison.newer.Build(pair.newer->Data, keys);
    CompareLimits limits;
    limits.differ = differ;
    for (auto _ : state) {
        CompareSources(comparison, limits);
        benchmark::DoNotOptimize(comparison.hunks.data());
    }
    state.counters["hunks"] = static_cast<double>(comparison.hunks.size());
    state.counters["replacedRuns"] = static_cast<double>(comparison.replacedRuns);
}

void BM_ScatteredWhole_Ours(benchmark::State& s) { Compare(s, Scattered(), DiffIds); }
void BM_ScatteredWhole_Dtl(benchmark::State& s) { Compare(s, Scattered(), DtlDiff); }
void BM_ScatteredDiff_Ours(benchmark::State& s) { DiffOnly(s, Scattered(), DiffIds); }
void BM_ScatteredDiff_Dtl(benchmark::State& s) { DiffOnly(s, Scattered(), DtlDiff); }
void BM_UnrelatedWhole_Ours(benchmark::State& s) { Compare(s, Unrelated(), DiffIds); }
void BM_UnrelatedDiff_Ours(benchmark::State& s) { DiffOnly(s, Unrelated(), DiffIds); }

// Building the comparison document of the scattered pair (what the window's thread does before
// laying it out).
void BM_ScatteredDocument_Ours(benchmark::State& state)
{
    const Pair& pair = Scattered();
    wenlocke::SnapshotComparison comparison({*pair.older}, {*pair.newer});
    for (auto _ : state) {
        const wenlocke::ShownComparison shown = comparison.BuildShown();
        benchmark::DoNotOptimize(shown.document->Data.CountItems());
    }
}

// Building the two side documents of the scattered pair instead, for the comparison side by side.
void BM_ScatteredSides_Ours(benchmark::State& state)
{
    const Pair& pair = Scattered();
    wenlocke::SnapshotComparison comparison({*pair.older}, {*pair.newer});
    for (auto _ : state) {
        const wenlocke::ShownComparison shown = comparison.BuildSideBySide();
        benchmark::DoNotOptimize(shown.sides.blocks.size());
    }
}

// The whole comparison as the window's thread makes it: tokens, diff, tables, moves and the
// comparison document, from the two read documents.
void WholeWithDocument(benchmark::State& state, const Pair& pair, CompareLimits::Differ differ)
{
    const wenlocke::ComparisonRequest request = WithDiffer(differ);
    size_t changes = 0;
    for (auto _ : state) {
        wenlocke::SnapshotComparison comparison({*pair.older}, {*pair.newer}, request);
        const wenlocke::ShownComparison shown = comparison.BuildShown();
        changes = shown.changes.size();
        benchmark::DoNotOptimize(shown.document->Data.CountItems());
    }
    state.counters["changes"] = static_cast<double>(changes);
}

// The 1000 x 4 table of the table benchmarks, and a copy with 50 cells of its last column
// changed, one every 20 rows.
const Pair& ChangedTable()
{
    static const Pair pair = [] {
        Pair made{wenlocke::bench::BuildTable(), wenlocke::bench::BuildTable()};
        auto& table = dynamic_cast<vellum::TRVTableItemInfo&>(*made.newer->Data.ItemAt(0));
        for (int32_t k = 0; k < 50; ++k)
            wenlocke::bench::SetCell(*table.Cells(k * 20, 3), "changed cell " + std::to_string(k), 0);
        return made;
    }();
    return pair;
}

void BM_ScatteredWithDocument_Ours(benchmark::State& s) { WholeWithDocument(s, Scattered(), DiffIds); }
void BM_ScatteredWithDocument_Dtl(benchmark::State& s) { WholeWithDocument(s, Scattered(), DtlDiff); }
void BM_Table50Cells_Ours(benchmark::State& s) { WholeWithDocument(s, ChangedTable(), DiffIds); }
void BM_Table50Cells_Dtl(benchmark::State& s) { WholeWithDocument(s, ChangedTable(), DtlDiff); }

// Memory a comparison of the unrelated pair holds above the two documents, at its end.
void BM_UnrelatedMemory_Ours(benchmark::State& state)
{
    const Pair& pair = Unrelated();
    double held = 0;
    for (auto _ : state) {
        const size_t before = wenlocke::bench::ResidentBytes();
        const wenlocke::SnapshotComparison result({*pair.older}, {*pair.newer});
        held = static_cast<double>(wenlocke::bench::ResidentBytes()) - static_cast<double>(before);
        benchmark::DoNotOptimize(result.Details());
    }
    state.counters["heldMB"] = held / 1e6;
}

// The window's compare in a fresh view 800 x 1000: from the command to the first paint of the
// comparison, with a 5 ms timer on the window's thread recording the longest gap between its
// ticks (the time the window could not answer input), up to that paint and on until the
// comparison is laid out whole.
std::string TempSnapshot(const std::string& name, const std::string& bytes)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("compare_bench_" + std::to_string(getpid()) + "_" + name + ".rvf");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// The view in a window of its own, WIDTH wide; side by side, the two sides share its place.
struct ViewWindow {
    explicit ViewWindow(int width, bool sideBySide) : view(&window)
    {
        window.resize(width, 1000);
        view.Widget()->setGeometry(0, 0, width, 1000);
        view.SetSideBySide(sideBySide);
        window.show();
    }
    QWidget window;
    wenlocke::VellumSnapshotView view;
};

// With OPENFIRST the newer snapshot is open and painted before the compare, as when a user chose
// its row and then pressed Ctrl+D: the fonts its first screen needs are ready.
void WindowCompare(benchmark::State& state, const Workload& older, const Workload& newer, bool sideBySide = false,
                   bool openFirst = false)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string olderPath = TempSnapshot("older", older.Rvf());
    const std::string newerPath = TempSnapshot("newer", newer.Rvf());
    ViewWindow shown(sideBySide ? 1600 : 800, sideBySide);
    wenlocke::VellumSnapshotView& view = shown.view;
    if (openFirst) {
        view.LoadRvfFile(newerPath);
        view.FormatDocument();
        shown.window.repaint();
        view.SelectAll(); // the whole layout, done before the timing starts
        shown.window.repaint();
        QApplication::processEvents();
    }
    double firstPaint = 0;
    double newerPaint = 0; // the right side alone, side by side
    double longestGap = 0;
    double laidOutAt = 0;
    double longestGapThroughout = 0;
    for (auto _ : state) {
        wenlocke::bench::LoopWatch watch;
        const QElapsedTimer& clock = watch.clock;
        bool done = false;
        bool laidOut = false;
        view.SetLayoutListener([&] { laidOut = true; });
        // As the window does once the comparison is shown: its first change selected.
        view.ShowComparison(olderPath, newerPath, [&](const wenlocke::ComparisonSummary&) {
            done = true;
            view.SelectChange(0);
        });
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        shown.window.repaint();
        newerPaint = static_cast<double>(clock.elapsed());
        // Side by side, the left side is laid out and painted after the right one.
        while (sideBySide && !view.Sides().Ready())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        shown.window.repaint();
        firstPaint = static_cast<double>(clock.elapsed());
        longestGap = static_cast<double>(watch.Longest());
        // The layout may go on after the first paint, between events: the window must keep
        // answering until it ends. (A view laid out whole before its first paint never calls.)
        QElapsedTimer wait;
        wait.start();
        while (!laidOut && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        laidOutAt = static_cast<double>(clock.elapsed());
        longestGapThroughout = laidOut ? static_cast<double>(watch.Longest()) : longestGap;
        watch.tick.stop();
        view.SetLayoutListener(nullptr);
        view.ClearDocument();
    }
    state.counters["firstPaintMs"] = firstPaint;
    if (sideBySide)
        state.counters["rightPaintMs"] = newerPaint;
    state.counters["longestGapMs"] = longestGap;
    state.counters["laidOutMs"] = laidOutAt;
    state.counters["longestGapThroughoutMs"] = longestGapThroughout;
    std::filesystem::remove(olderPath);
    std::filesystem::remove(newerPath);
}

// F7 in the shown comparison of the scattered pair: selecting the next change and scrolling it to
// the middle of the view, then painting, timed over every change in turn (CPU time per step).
void BM_WindowNextChange(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string olderPath = TempSnapshot("older", wenlocke::bench::W1().Rvf());
    const std::string newerPath = TempSnapshot("newer", EditedW1().Rvf());
    wenlocke::VellumSnapshotView view(nullptr);
    view.Widget()->resize(800, 1000);
    view.Widget()->show();
    int changes = 0;
    view.ShowComparison(olderPath, newerPath, [&](const wenlocke::ComparisonSummary& summary) { changes = summary.changes; });
    while (changes == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double longest = 0;
    int index = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view.SelectChange(index);
        view.Widget()->repaint();
        longest = std::max(longest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        index = (index + 1) % changes;
    }
    state.counters["changes"] = changes;
    state.counters["longestStepMs"] = longest;
    view.ClearDocument();
    std::filesystem::remove(olderPath);
    std::filesystem::remove(newerPath);
}

// CPU time of the user-interface thread, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wheel notches down the shown comparison of the scattered pair, each sent to the view and
// painted (both sides, the bands, and the other side levelled, side by side): CPU time per notch,
// its median, 99th percentile and longest.
void WheelNotches(benchmark::State& state, bool sideBySide)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string olderPath = TempSnapshot("older", wenlocke::bench::W1().Rvf());
    const std::string newerPath = TempSnapshot("newer", EditedW1().Rvf());
    ViewWindow shown(sideBySide ? 1600 : 800, sideBySide);
    wenlocke::VellumSnapshotView& view = shown.view;
    bool done = false;
    view.ShowComparison(olderPath, newerPath, [&](const wenlocke::ComparisonSummary&) { done = true; });
    // Scrolling is timed once the layouts have ended: a notch while one still goes on finishes it
    // first, a one-time cost that is not what each notch costs.
    while (!done || (sideBySide && !view.Sides().Ready()) || view.FindDocument()->LayoutPending() ||
           (sideBySide && view.Sides().OlderEdit().LayoutPending()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    shown.window.repaint();
    QWidget* target = &view.View();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    std::vector<double> notches;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        shown.window.repaint();
        notches.push_back(ThreadCpuMs() - start);
    }
    std::sort(notches.begin(), notches.end());
    const auto at_ = [&](double q) { return notches[std::min(notches.size() - 1, static_cast<size_t>(q * notches.size()))]; };
    state.counters["medianMs"] = at_(0.5);
    state.counters["p99Ms"] = at_(0.99);
    state.counters["longestMs"] = notches.back();
    state.counters["scrolledTo"] = view.ScrollTop();
    if (sideBySide)
        state.counters["leftScrolledTo"] = view.Sides().OlderEdit().RVData().GetVScrollPos();
    view.ClearDocument();
    std::filesystem::remove(olderPath);
    std::filesystem::remove(newerPath);
}

void BM_WindowScattered(benchmark::State& s) { WindowCompare(s, wenlocke::bench::W1(), EditedW1()); }
void BM_WindowScatteredAfterOpen(benchmark::State& s) { WindowCompare(s, wenlocke::bench::W1(), EditedW1(), false, true); }
void BM_WindowScatteredSideBySide(benchmark::State& s) { WindowCompare(s, wenlocke::bench::W1(), EditedW1(), true); }
void BM_WheelInline(benchmark::State& s) { WheelNotches(s, false); }
void BM_WheelSideBySide(benchmark::State& s) { WheelNotches(s, true); }
void BM_WindowUnrelated(benchmark::State& s)
{
    WindowCompare(s, wenlocke::bench::W1(), wenlocke::bench::MakeWorkload("W1b", 100000, 0x5EED0002));
}

BENCHMARK(BM_WindowScattered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowScatteredAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowScatteredSideBySide)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WheelInline)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_WheelSideBySide)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_WindowNextChange)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_WindowUnrelated)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScatteredWhole_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredWhole_Dtl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredDiff_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredDiff_Dtl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredDocument_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredSides_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScatteredWithDocument_Ours)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
BENCHMARK(BM_ScatteredWithDocument_Dtl)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
BENCHMARK(BM_Table50Cells_Ours)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
BENCHMARK(BM_Table50Cells_Dtl)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
BENCHMARK(BM_UnrelatedWhole_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnrelatedDiff_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnrelatedMemory_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
