// RTF export of W1 with the viewer's default options into a memory stream: the whole document,
// the Select All copy (formatted once on the recording canvas, untimed), and the whole document
// with every run in a Unicode style (the \u path); beside QTextDocument::toHtml of the same
// runs. Counters give the output sizes, the memory one output holds, and bytes_per_second.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/codepage.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/style/rv_style.h"

#include <QString>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vellum;

struct ReadW1 {
    std::unique_ptr<platform::RecordingCanvas> canvas = std::make_unique<platform::RecordingCanvas>(1, 1, 96, 96);
    std::unique_ptr<wenlocke::SnapshotDocument> doc = std::make_unique<wenlocke::SnapshotDocument>();
};

std::unique_ptr<ReadW1> ReadDocument()
{
    auto read = std::make_unique<ReadW1>();
    TRVMemoryStream stream(wenlocke::bench::W1().Rvf());
    wenlocke::OpenSnapshot(*read->doc, stream);
    return read;
}

ReadW1& W1Document()
{
    static std::unique_ptr<ReadW1> read = ReadDocument();
    return *read;
}

// W1 with its text styles made Unicode and every run's GBK bytes turned into UTF-16.
ReadW1& UnicodeW1()
{
    static std::unique_ptr<ReadW1> read = [] {
        auto r = ReadDocument();
        TCustomRVData& data = r->doc->Data;
        TFontInfos& styles = r->doc->Style.TextStyles();
        for (int i = 0; i < styles.Count(); ++i)
            styles[i].Unicode = true;
        for (int32_t i = 0; i < data.CountItems(); ++i) {
            TCustomRVItemInfo& item = *data.ItemAt(i);
            if (item.StyleNo < 0 || item.UnicodeText())
                continue;
            item.Text = Utf16ToBytes(platform::ToUtf16(item.Text, platform::kCodePageGbk));
            item.Options |= rvioUnicodeText;
        }
        return r;
    }();
    return *read;
}

FixedClientData& SelectedW1()
{
    ReadW1& read = W1Document();
    static bool formatted = false;
    if (!formatted) {
        read.doc->Data.SetCanvas(read.canvas.get());
        read.doc->Data.SetClientSize(770, 1000000);
        read.doc->Data.FormatWhole();
        read.doc->Data.SelectAll();
        formatted = true;
    }
    return read.doc->Data;
}

void Write(benchmark::State& state, const TCustomRVData& data, bool selectionOnly)
{
    RtfWriteOptions options;
    options.selectionOnly = selectionOnly;
    // The writer's memory: resident bytes while one output is held (its string only grows, so
    // this is its peak).
    const size_t before = wenlocke::bench::ResidentBytes();
    {
        TRVMemoryStream held;
        WriteRtf(data, held, options);
        state.counters["held_MB"] = double(wenlocke::bench::ResidentBytes() - before) / 1e6;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        TRVMemoryStream stream;
        WriteRtf(data, stream, options);
        bytes = stream.Size();
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["bytes"] = double(bytes);
    state.counters["items"] = double(data.CountItems());
}

void BM_WriteRtfWhole(benchmark::State& state)
{
    Write(state, W1Document().doc->Data, false);
}
BENCHMARK(BM_WriteRtfWhole)->Unit(benchmark::kMillisecond);

void BM_WriteRtfSelectAll(benchmark::State& state)
{
    Write(state, SelectedW1(), true);
}
BENCHMARK(BM_WriteRtfSelectAll)->Unit(benchmark::kMillisecond);

void BM_WriteRtfUnicodeRuns(benchmark::State& state)
{
    Write(state, UnicodeW1().doc->Data, false);
}
BENCHMARK(BM_WriteRtfUnicodeRuns)->Unit(benchmark::kMillisecond);

// The peer: the same runs in a QTextDocument, written as HTML.
void BM_QTextDocumentToHtml(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    QTextDocument doc;
    wenlocke::bench::FillTextDocument(doc, wenlocke::bench::W1());
    const size_t before = wenlocke::bench::ResidentBytes();
    {
        const QString held = doc.toHtml();
        state.counters["held_MB"] = double(wenlocke::bench::ResidentBytes() - before) / 1e6;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const QString html = doc.toHtml();
        bytes = size_t(html.size()) * 2;
        benchmark::DoNotOptimize(html.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_QTextDocumentToHtml)->Unit(benchmark::kMillisecond);

} // namespace
