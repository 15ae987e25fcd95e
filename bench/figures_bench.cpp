// Change figures on the snapshot list. In one run:
// - F40: a notebook of 40 snapshots of about 1 MB each (the W-kind text, each save deleting a few
//   paragraphs somewhere and one save equal to the one before), every row's figures through the
//   window's SnapshotFigures on its two workers: cold (empty cache) and from the cache, with the
//   time to the first row and the longest gap of the window's event loop; beside it the peer,
//   `wenlocke-cli diff --json` run pair by pair (one process per pair, as a script would).
// - N10000: a data folder whose notebook has 10,000 small snapshots: choosing it in the window
//   (list filled, figures started: fillMs), the longest event-loop gap while the rows in view
//   fill in and the list is scrolled to the middle and the end, the rows computed (only those
//   shown or near them) and the bytes the rows' figures hold per row (counted from the data they
//   carry, not measured on the heap); beside it the rows added one by one, as the
//   window added them before.
// - 写作日历 on N10000 with its figures cached: from Open to the days drawn, with the longest
//   event-loop gap; beside it the floor, every snapshot file read once. And drawing the calendar of
//   10,000 saves over a year, beside QCalendarWidget drawing its month.
#include "app/activity/activity_chart.h"
#include "app/activity/writing_calendar.h"
#include "app/rows/list_rows.h"
#include "app/main_window.h"
#include "app/rows/snapshot_figures.h"
#include "bench/loop_watch.h"
#include "bench/workloads.h"
#include "core/catalog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using wenlocke::bench::LoopWatch;
using wenlocke::bench::Workload;

constexpr int kSnapshots = 40;
constexpr size_t kParagraphs = 7400; // about 1 MB as RVF
constexpr int kManyRows = 10000;

fs::path BenchFolder()
{
    static const fs::path folder = fs::temp_directory_path() / ("figures_bench_" + std::to_string(getpid()));
    return folder;
}

std::string Stamp(int i)
{
    char stamp[15];
    std::snprintf(stamp, sizeof stamp, "2024%02d%02d%02d%02d%02d", 1 + i / 28800 % 12, 1 + i / 1440 % 28, i / 60 % 24,
                  i % 60, 0);
    return stamp;
}

// The workload without paragraphs [FIRST, FIRST + COUNT).
Workload Without(const Workload& w, size_t first, size_t count)
{
    Workload edited = w;
    edited.runs.clear();
    size_t paragraph = 0;
    for (const auto& run : w.runs) {
        paragraph += run.paraStart ? 1 : 0;
        if (paragraph - 1 < first || paragraph - 1 >= first + count)
            edited.runs.push_back(run);
    }
    return edited;
}

// data3/F40/ with the 40 snapshots; made once.
const std::vector<std::string>& FortyFiles()
{
    static std::vector<std::string> files = [] {
        const Workload base = wenlocke::bench::MakeWorkload("F", kParagraphs, 49);
        fs::create_directories(BenchFolder() / "data3/F40");
        std::vector<std::string> made;
        for (int i = 0; i < kSnapshots; ++i) {
            // Save 20 equals save 19; the others each lose a different block of paragraphs.
            const int edit = i == 20 ? 19 : i;
            const Workload w = Without(base, size_t(edit) * 150, size_t(5 + edit));
            const fs::path path = BenchFolder() / "data3/F40" / (Stamp(i * 7) + ".txt");
            std::ofstream(path, std::ios::binary) << w.Rvf();
            made.push_back(path.string());
        }
        return made;
    }();
    return files;
}

// The data folder with groups.txt, items.txt and the 10,000-row notebook N10000.
std::string ManyRowsFolder()
{
    static const std::string folder = [] {
        const fs::path root = BenchFolder();
        fs::create_directories(root / "data3/N10000");
        std::ofstream(root / "groups.txt") << "g1,bench,2024-01-01\r\n";
        std::ofstream(root / "items.txt") << "g1,F40,forty,2024-01-01\r\ng1,N10000,many,2024-01-01\r\n";
        std::ofstream(root / "lishi.ini") << "";
        const std::string small = "-8 1 0\n0 1 0 0 0 0\n";
        // Each file gets a time of its own, as saves minutes apart have. Written in one burst,
        // files of one size would share the clock's tick, and such files are read again to be
        // told apart, which a real history never asks for.
        const auto firstSave = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
        for (int i = 0; i < kManyRows; ++i) {
            const fs::path file = root / "data3/N10000" / (Stamp(i) + ".txt");
            std::ofstream(file, std::ios::binary) << small << "line " << i % 7 << "\n";
            fs::last_write_time(file, firstSave + std::chrono::minutes(52 * i) + std::chrono::nanoseconds(1 + i * 7919 % 999'999'999));
        }
        FortyFiles();
        return root.string() + "/";
    }();
    return folder;
}

void SetCache(const std::string& name)
{
    const fs::path cache = BenchFolder() / name;
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
}

std::vector<std::string> RowsOf(const std::string& dir)
{
    return wenlocke::FillSnapshotList(dir);
}

// Every row of F40 through the window's figures; COLD empties the cache first.
void FortyRows(benchmark::State& state, bool cold)
{
    wenlocke::bench::EnsureQtApplication();
    ManyRowsFolder();
    const std::string dir = (BenchFolder() / "data3/F40").string();
    const std::vector<std::string> rows = RowsOf(dir);
    QListWidget list;
    list.resize(300, 700); // every row in view
    list.show();
    wenlocke::SnapshotFigures figures(list);
    SetCache("cache");
    if (!cold) {
        wenlocke::AddTextRows(list, rows);
        figures.Start(dir, rows);
        LoopWatch warm(2);
        warm.RunUntil([&] { return !figures.Busy(); });
    }
    for (auto _ : state) {
        if (cold)
            fs::remove_all(BenchFolder() / "cache");
        list.clear();
        LoopWatch watch(2);
        wenlocke::AddTextRows(list, rows);
        figures.Start(dir, rows);
        qint64 firstRow = -1;
        watch.RunUntil([&] {
            if (firstRow < 0 && figures.DoneCount() > 0)
                firstRow = watch.clock.elapsed();
            return figures.DoneCount() == rows.size();
        });
        state.SetIterationTime(double(watch.clock.elapsed()) / 1000.0);
        state.counters["firstRowMs"] = double(firstRow);
        state.counters["longestGapMs"] = double(watch.gap);
    }
}

void BM_FortyRowsCold(benchmark::State& s) { FortyRows(s, true); }
void BM_FortyRowsFromCache(benchmark::State& s) { FortyRows(s, false); }

// The peer: diff --json on each neighbouring pair, one process each.
void BM_FortyRowsDiffPeer(benchmark::State& state)
{
    const std::vector<std::string>& files = FortyFiles();
    const std::string cli = fs::read_symlink("/proc/self/exe").parent_path() / "wenlocke-cli";
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (size_t i = 1; i < files.size(); ++i) {
            const std::string command = "'" + cli + "' diff --json '" + files[i - 1] + "' '" + files[i] + "' >/dev/null";
            benchmark::DoNotOptimize(std::system(command.c_str()));
        }
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
    }
}

// Choosing the 10,000-row notebook in the window, then scrolling to the middle and the end while
// the rows in view fill in.
void BM_TenThousandRows(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string folder = ManyRowsFolder();
    SetCache("cache-many");
    for (auto _ : state) {
        fs::remove_all(BenchFolder() / "cache-many");
        wenlocke::MainWindowEnvironment environment;
        environment.dataArgument = folder;
        environment.workArea = QRect(0, 0, 1280, 1040);
        wenlocke::MainWindow window(std::move(environment));
        window.show();
        window.Parts().groupList->setCurrentRow(0);
        QApplication::processEvents();
        LoopWatch watch(2);
        window.Parts().notebookList->setCurrentRow(1);
        const qint64 filled = watch.clock.elapsed();
        // The gap counted from here on is the one while the figures fill in; the click is fillMs.
        watch.lastTick = filled;
        watch.gap = 0;
        QScrollBar& bar = *window.Parts().snapshotList->verticalScrollBar();
        watch.RunUntil([&] { return !window.Parts().figures->Busy(); });
        const qint64 firstScreen = watch.clock.elapsed();
        bar.setValue(bar.maximum() / 2);
        watch.RunUntil([&] { return !window.Parts().figures->Busy(); });
        bar.setValue(bar.maximum());
        watch.RunUntil([&] { return !window.Parts().figures->Busy(); });
        QApplication::processEvents();
        // What the rows' figures hold, counted from the data they carry: per role an entry (its
        // number and a QVariant), the figures inside the variant (no heap when they fit), and
        // the two texts' UTF-16 buffers with their headers.
        double held = 0;
        int rows = 0;
        for (int row = 0; row < window.Parts().snapshotList->count(); ++row) {
            const QListWidgetItem* item = window.Parts().snapshotList->item(row);
            if (!item->data(wenlocke::SnapshotFigures::kFiguresRole).isValid())
                continue;
            ++rows;
            held += 3.0 * (sizeof(int) + sizeof(QVariant)) + (sizeof(wenlocke::ChangeFigures) > 3 * sizeof(void*) ? sizeof(wenlocke::ChangeFigures) : 0);
            for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)})
                held += 16.0 + 2.0 * double(item->data(role).toString().capacity());
        }
        const double heldPerRow = held / std::max(rows, 1);
        state.SetIterationTime(double(filled) / 1000.0);
        state.counters["bytesPerRow"] = heldPerRow;
        state.counters["fillMs"] = double(filled);
        state.counters["firstScreenMs"] = double(firstScreen);
        state.counters["rowsComputed"] = double(window.Parts().figures->DoneCount());
        state.counters["longestGapMs"] = double(watch.gap);
        QApplication::processEvents();
    }
}

// The peer: the same rows added one by one into the window's list, as the window did before.
void BM_TenThousandRowsOneByOne(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string folder = ManyRowsFolder();
    const std::vector<std::string> rows = RowsOf(folder + "data3/N10000");
    wenlocke::MainWindowEnvironment environment;
    environment.dataArgument = folder;
    environment.workArea = QRect(0, 0, 1280, 1040);
    wenlocke::MainWindow window(std::move(environment));
    window.show();
    for (auto _ : state) {
        window.Parts().snapshotList->clear();
        QElapsedTimer clock;
        clock.start();
        for (const std::string& row : rows)
            wenlocke::AddTextRow(*window.Parts().snapshotList, row);
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
    }
}

// The calendar window on N10000, its figures in the cache from a first run.
void BM_CalendarFromCache(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    const std::string folder = ManyRowsFolder();
    const std::string dir = folder + "data3/N10000";
    SetCache("cache-calendar");
    QListWidget list;
    wenlocke::AddTextRows(list, RowsOf(dir));
    wenlocke::WritingCalendar calendar({nullptr, &list, [dir] { return dir; }, [](int, int) {}, [] { return QRect(); }});
    calendar.Open();
    LoopWatch warm(2);
    warm.RunUntil([&] { return !calendar.Busy(); });
    for (auto _ : state) {
        LoopWatch watch(2);
        calendar.RowsChanged();
        watch.RunUntil([&] { return !calendar.Busy(); });
        QApplication::processEvents();
        state.SetIterationTime(double(watch.clock.elapsed()) / 1000.0);
        state.counters["longestGapMs"] = double(watch.gap);
        state.counters["days"] = double(calendar.Chart()->Days().size());
    }
}

// The floor the calendar stands on: every snapshot of N10000 read once.
void BM_ReadEveryFilePeer(benchmark::State& state)
{
    const std::string dir = ManyRowsFolder() + "data3/N10000";
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// 10,000 saves every 52 minutes for a year, each changing a few dozen characters.
void BM_CalendarPaint(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    std::vector<std::string> stamps;
    std::vector<wenlocke::ChangeFigures> figures;
    for (int i = 0; i < kManyRows; ++i) {
        const int64_t minute = int64_t(i) * 52;
        char stamp[15];
        std::snprintf(stamp, sizeof stamp, "2024%02d%02d%02d%02d00", int(1 + minute / 43200 % 12), int(1 + minute / 1440 % 30),
                      int(minute / 60 % 24), int(minute % 60));
        stamps.push_back(stamp);
        wenlocke::ChangeFigures f;
        f.oldest = i == 0;
        f.inserted = f.oldest ? 5000 : uint64_t(i % 97);
        f.deleted = f.oldest ? 0 : uint64_t(i % 31);
        figures.push_back(f);
    }
    wenlocke::ActivityChart chart(nullptr);
    chart.SetHistory(wenlocke::WritingDays(stamps, figures), wenlocke::SizesOverTime(figures), stamps);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["width"] = chart.width();
}

// The peer: Qt's own calendar drawing its month.
void BM_QCalendarWidgetPaintPeer(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    QCalendarWidget calendar;
    calendar.resize(calendar.sizeHint());
    QImage image(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        calendar.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

BENCHMARK(BM_FortyRowsCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FortyRowsFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FortyRowsDiffPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenThousandRowsOneByOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CalendarFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadEveryFilePeer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalendarPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCalendarWidgetPaintPeer)->Unit(benchmark::kMillisecond);

} // namespace
