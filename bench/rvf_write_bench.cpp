// Writing W1 as RVF (whole with the view's options, as the select-all selection the view copies,
// and whole without binary blocks and raw UTF-16), the output read back in the same run as the
// yardstick, a selection inside a 10 MB one-item paragraph, and QTextDocument's HTML and ODF
// writers on the same runs beside them. Loading is never timed.
//
// Counters: output_MB (bytes written), peak_MB (resident high-water mark of one write above the
// loaded document), limit_MB (1.5 x output + 1 MB).
#include "core/snapshot_document.h"
#include "core/snapshot_style.h"
#include "bench/workloads.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace vellum;

constexpr double kMb = 1024.0 * 1024.0;

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return 0;
}

// W1 read once as the view reads it.
wenlocke::SnapshotDocument& W1Document()
{
    static wenlocke::SnapshotDocument* doc = [] {
        auto* made = new wenlocke::SnapshotDocument;
        TRVMemoryStream stream(wenlocke::bench::W1().Rvf());
        ReadRvfStream(made->Data, stream);
        return made;
    }();
    return *doc;
}

// Peak resident bytes of one call of WRITE above what the process held before it.
template <typename Write>
double PeakOfOneWrite(Write write)
{
    malloc_trim(0);
    const long before = StatusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    write();
    return (StatusKb("VmHWM:") - before) * 1024.0;
}

void ReportWrite(benchmark::State& state, size_t outputBytes, double peak)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outputBytes));
    state.counters["output_MB"] = double(outputBytes) / kMb;
    state.counters["peak_MB"] = peak / kMb;
    state.counters["limit_MB"] = 1.5 * double(outputBytes) / kMb + 1.0;
}

void RunWrite(benchmark::State& state, TRVFOptions options, bool selectAll)
{
    wenlocke::SnapshotDocument& doc = W1Document();
    doc.Data.Settings().RVFOptions = options;
    const RvfItemRange all = WholeDocumentRange(doc.Data);
    const RvfItemRange* selection = selectAll ? &all : nullptr;
    size_t bytes = 0;
    const double peak = PeakOfOneWrite([&] {
        TRVMemoryStream stream;
        WriteRvf(doc.Data, stream, selection);
        bytes = stream.Size();
    });
    for (auto _ : state) {
        TRVMemoryStream stream;
        if (!WriteRvf(doc.Data, stream, selection))
            state.SkipWithError("writing failed");
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    doc.Data.Settings().RVFOptions = wenlocke::kSnapshotRvfOptions;
    ReportWrite(state, bytes, peak);
}

void BM_WriteW1_Document(benchmark::State& state)
{
    RunWrite(state, wenlocke::kSnapshotRvfOptions, false);
}

void BM_WriteW1_SelectAll(benchmark::State& state)
{
    RunWrite(state, wenlocke::kSnapshotRvfOptions, true);
}

void BM_WriteW1_DocumentWithoutBinary(benchmark::State& state)
{
    RunWrite(state, wenlocke::kSnapshotRvfOptions & ~OptionBit<TRVFOptions>(rvfoSaveBinary), false);
}

// The reader on the writer's own output: the yardstick for bytes per second.
void BM_ReadBackW1(benchmark::State& state)
{
    TRVMemoryStream written;
    WriteRvf(W1Document().Data, written);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<wenlocke::SnapshotDocument>();
        written.Seek(0);
        state.ResumeTiming();
        if (!ReadRvfStream(doc->Data, written))
            state.SkipWithError("the output did not read back");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written.Size()));
}

// One paragraph of one 10 MB GBK item; the selection leaves out a character at each end.
void BM_SelectionInside10MbItem(benchmark::State& state)
{
    wenlocke::SnapshotDocument doc;
    std::string text;
    const std::string& gbk = wenlocke::bench::W2().gbk;
    while (text.size() < (10u << 20))
        text += gbk.substr(0, std::min(gbk.size(), (10u << 20) - text.size()));
    doc.Data.AppendItem(text, std::make_unique<TRVTextItemInfo>(&doc.Data));
    const RvfItemRange range{0, 3, 0, static_cast<int32_t>(text.size()) - 1};
    size_t bytes = 0;
    const double peak = PeakOfOneWrite([&] {
        TRVMemoryStream stream;
        WriteRvf(doc.Data, stream, &range);
        bytes = stream.Size();
    });
    for (auto _ : state) {
        TRVMemoryStream stream;
        if (!WriteRvf(doc.Data, stream, &range))
            state.SkipWithError("writing failed");
    }
    ReportWrite(state, bytes, peak);
}

// ---- Peers on the same runs ----------------------------------------------------------------------

QTextDocument& W1TextDocument()
{
    static QTextDocument* doc = [] {
        wenlocke::bench::EnsureQtApplication();
        auto* made = new QTextDocument;
        wenlocke::bench::FillTextDocument(*made, wenlocke::bench::W1());
        return made;
    }();
    return *doc;
}

void BM_Peer_QTextDocument_toHtml(benchmark::State& state)
{
    QTextDocument& doc = W1TextDocument();
    size_t bytes = 0;
    const double peak = PeakOfOneWrite([&] { bytes = size_t(doc.toHtml().toUtf8().size()); });
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml().size());
    ReportWrite(state, bytes, peak);
}

void BM_Peer_QTextDocumentWriter_ODF(benchmark::State& state)
{
    QTextDocument& doc = W1TextDocument();
    auto writeOdf = [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "ODF");
        writer.write(&doc);
        return size_t(buffer.size());
    };
    size_t bytes = 0;
    const double peak = PeakOfOneWrite([&] { bytes = writeOdf(); });
    for (auto _ : state)
        benchmark::DoNotOptimize(writeOdf());
    ReportWrite(state, bytes, peak);
}

BENCHMARK(BM_WriteW1_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteW1_SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteW1_DocumentWithoutBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBackW1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionInside10MbItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_QTextDocument_toHtml)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Peer_QTextDocumentWriter_ODF)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
