// Copying W1 selected whole (formatted once on the recording canvas, untimed): each format's
// writer on its own (RVF block, UTF-8 text, RTF), and all formats written and placed on Qt's
// clipboard, as the Copy action does. Beside it in the same run, a QTextEdit holding the same
// runs: selectAll and copy.
//
// Under an X server (QT_QPA_PLATFORM=xcb, e.g. in xvfb-run) the *_XclipRead benchmarks also time
// how long xclip takes to read one target from each side's clipboard, while this process
// serves the request; elsewhere they are skipped.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/control/copy_formats.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vellum;

struct SelectedW1 {
    platform::RecordingCanvas canvas{1, 1, 96, 96};
    wenlocke::SnapshotDocument doc;
};

SelectedW1& W1Selected()
{
    static std::unique_ptr<SelectedW1> w1 = [] {
        auto w = std::make_unique<SelectedW1>();
        TRVMemoryStream stream(wenlocke::bench::W1().Rvf());
        wenlocke::OpenSnapshot(w->doc, stream);
        w->doc.Data.SetCanvas(&w->canvas);
        w->doc.Data.SetClientSize(770, 1000000);
        w->doc.Data.FormatWhole();
        w->doc.Data.SelectAll();
        return w;
    }();
    return *w1;
}

CopySource SourceOf(SelectedW1& w)
{
    return CopySource{w.doc.Data, clWindow, nullptr, 96};
}

size_t ContentBytes(const platform::ClipboardContent& content)
{
    size_t bytes = 0;
    for (const platform::ClipboardFormat& format : content.formats)
        bytes += format.bytes ? format.bytes->size() : 0;
    return bytes;
}

void RenderOne(benchmark::State& state, CopyFormatId id)
{
    SelectedW1& w = W1Selected();
    const CopyFormat* format = FindCopyFormat(id);
    size_t bytes = 0;
    for (auto _ : state) {
        platform::ClipboardContent content;
        if (!format->render(SourceOf(w), content))
            state.SkipWithError("the writer failed");
        bytes = ContentBytes(content);
        benchmark::DoNotOptimize(content);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_CopyW1_Rvf(benchmark::State& state) { RenderOne(state, CopyFormatId::Rvf); }
void BM_CopyW1_Text(benchmark::State& state) { RenderOne(state, CopyFormatId::Text); }
void BM_CopyW1_Rtf(benchmark::State& state) { RenderOne(state, CopyFormatId::Rtf); }

// The Copy action's work: every default format written, then one placement on Qt's clipboard.
void PlaceW1()
{
    SelectedW1& w = W1Selected();
    platform::ClipboardContent content;
    RenderCopyFormats(SourceOf(w), w.doc.Data.Settings().Options, content);
    platform::QtClipboard().Place(platform::ClipboardSelection::Clipboard, std::move(content));
}

void BM_CopyW1_AllAndPlace(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    for (auto _ : state)
        PlaceW1();
    QGuiApplication::clipboard()->clear();
}

QTextEdit& PeerEdit()
{
    static QTextEdit* edit = [] {
        wenlocke::bench::EnsureQtApplication();
        auto* e = new QTextEdit;
        e->setReadOnly(true);
        wenlocke::bench::FillTextDocument(*e->document(), wenlocke::bench::W1());
        return e;
    }();
    return *edit;
}

void BM_QTextEditW1_SelectAllCopy(benchmark::State& state)
{
    QTextEdit& edit = PeerEdit();
    for (auto _ : state) {
        edit.selectAll();
        edit.copy();
    }
    QGuiApplication::clipboard()->clear();
}

// How long xclip takes to read TYPE while this process serves it; the bytes read as a counter.
void XclipRead(benchmark::State& state, const char* type)
{
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs an X server (QT_QPA_PLATFORM=xcb)");
        return;
    }
    for (auto _ : state) {
        QProcess xclip;
        QElapsedTimer timer;
        timer.start();
        xclip.start("xclip", {"-selection", "clipboard", "-t", type, "-o"});
        // The clipboard's requests reach this process through its event loop, and xclip's
        // output is drained there too.
        while (xclip.state() != QProcess::NotRunning && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QByteArray out = xclip.readAllStandardOutput();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["MB"] = double(out.size()) / 1e6;
        if (out.isEmpty())
            state.SkipWithError("xclip read nothing");
    }
}

void BM_CopyW1_XclipRead(benchmark::State& state)
{
    static const char* types[] = {"UTF8_STRING", "text/rtf", "application/x-vellum-rvf"};
    wenlocke::bench::EnsureQtApplication();
    PlaceW1();
    state.SetLabel(types[state.range(0)]);
    XclipRead(state, types[state.range(0)]);
}

void BM_QTextEditW1_XclipRead(benchmark::State& state)
{
    static const char* types[] = {"text/plain", "text/html"};
    QTextEdit& edit = PeerEdit();
    edit.selectAll();
    edit.copy();
    state.SetLabel(types[state.range(0)]);
    XclipRead(state, types[state.range(0)]);
}

} // namespace

BENCHMARK(BM_CopyW1_Rvf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyW1_Text)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyW1_Rtf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyW1_AllAndPlace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QTextEditW1_SelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyW1_XclipRead)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QTextEditW1_XclipRead)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
