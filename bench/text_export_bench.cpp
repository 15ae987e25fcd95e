// Plain-text export of W1 as a whole document (text only): in UTF-16, 8-bit and as UTF-8
// through the UTF-16 write, beside QTextDocument::toPlainText of the same runs; Select All's
// GetSelectionText (formatted once on the recording canvas, untimed); and text access: the
// first length (which builds the index), later 100-character reads, and the line on screen and
// the word at scattered places (what a screen reader asks at each caret move) beside
// QTextDocument's line of a laid-out block and QTextBoundaryFinder's word.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/testing/recording_canvas.h"
#include "vellum/control/text_access.h"
#include "vellum/export/text_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace vellum;

struct ReadW1 {
    std::unique_ptr<platform::RecordingCanvas> canvas;
    std::unique_ptr<wenlocke::SnapshotDocument> doc;
    bool formatted = false;
};

ReadW1& W1Document()
{
    static ReadW1 read = [] {
        ReadW1 r;
        r.canvas = std::make_unique<platform::RecordingCanvas>(1, 1, 96, 96);
        r.doc = std::make_unique<wenlocke::SnapshotDocument>();
        TRVMemoryStream stream(wenlocke::bench::W1().Rvf());
        wenlocke::OpenSnapshot(*r.doc, stream);
        return r;
    }();
    return read;
}

FixedClientData& FormattedW1()
{
    ReadW1& read = W1Document();
    if (!read.formatted) {
        read.doc->Data.SetCanvas(read.canvas.get());
        read.doc->Data.SetClientSize(770, 1000000);
        read.doc->Data.FormatWhole();
        read.formatted = true;
    }
    return read.doc->Data;
}

void Write(benchmark::State& state, bool unicode)
{
    const TCustomRVData& data = W1Document().doc->Data;
    size_t bytes = 0;
    for (auto _ : state) {
        TRVMemoryStream stream;
        WriteText(data, "", stream, 80, false, true, unicode, false);
        bytes = stream.Size();
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["items"] = double(data.CountItems());
}

void BM_WriteTextUtf16(benchmark::State& state)
{
    Write(state, true);
}
BENCHMARK(BM_WriteTextUtf16)->Unit(benchmark::kMillisecond);

void BM_WriteTextAnsi(benchmark::State& state)
{
    Write(state, false);
}
BENCHMARK(BM_WriteTextAnsi)->Unit(benchmark::kMillisecond);

// The clipboard's text/plain path: the UTF-16 write turned into UTF-8 a piece at a time.
void BM_WriteTextUtf8(benchmark::State& state)
{
    const TCustomRVData& data = W1Document().doc->Data;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string utf8;
        WriteUtf8Text(data, false, false, utf8);
        bytes = utf8.size();
        benchmark::DoNotOptimize(utf8.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteTextUtf8)->Unit(benchmark::kMillisecond);

// The same text as the whole UTF-16 write and one conversion of it, which the piecewise write
// must equal.
void BM_WriteTextUtf16ThenUtf8(benchmark::State& state)
{
    const TCustomRVData& data = W1Document().doc->Data;
    size_t bytes = 0;
    for (auto _ : state) {
        TRVMemoryStream stream;
        WriteText(data, "", stream, 80, false, true, true, false);
        const std::string utf8 = Utf16TextToUtf8(stream.Bytes());
        bytes = utf8.size();
        benchmark::DoNotOptimize(utf8.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteTextUtf16ThenUtf8)->Unit(benchmark::kMillisecond);

// The conversion alone, on the UTF-16 text of W1: what the UTF-8 path adds to the write. Beside it
// Qt's own conversion of the same text.
const std::string& W1Utf16Text()
{
    static const std::string text = [] {
        TRVMemoryStream stream;
        WriteText(W1Document().doc->Data, "", stream, 80, false, true, true, false);
        return stream.Bytes();
    }();
    return text;
}

void BM_Utf16ToUtf8Only(benchmark::State& state)
{
    const std::string& utf16 = W1Utf16Text();
    for (auto _ : state) {
        const std::string utf8 = Utf16TextToUtf8(utf16);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf16.size()));
}
BENCHMARK(BM_Utf16ToUtf8Only)->Unit(benchmark::kMillisecond);

void BM_QStringToUtf8(benchmark::State& state)
{
    const std::string& utf16 = W1Utf16Text();
    const QString text(reinterpret_cast<const QChar*>(utf16.data()), qsizetype(utf16.size() / 2));
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf16.size()));
}
BENCHMARK(BM_QStringToUtf8)->Unit(benchmark::kMillisecond);

// The peer: the same runs in a QTextDocument, its whole text as a QString.
void BM_QTextDocumentToPlainText(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    QTextDocument doc;
    wenlocke::bench::FillTextDocument(doc, wenlocke::bench::W1());
    qsizetype chars = 0;
    for (auto _ : state) {
        const QString text = doc.toPlainText();
        chars = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_QTextDocumentToPlainText)->Unit(benchmark::kMillisecond);

void BM_GetSelectionTextSelectAll(benchmark::State& state)
{
    FixedClientData& data = FormattedW1();
    data.SelectAll();
    size_t bytes = 0;
    for (auto _ : state) {
        const TRVRawByteString text = GetSelectionText(data, true);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GetSelectionTextSelectAll)->Unit(benchmark::kMillisecond);

// The first question of an assistive tool: the length, which writes the text and its index.
void BM_TextAccessFirstLength(benchmark::State& state)
{
    FixedClientData& data = W1Document().doc->Data;
    int32_t length = 0;
    for (auto _ : state) {
        TextAccess access(data);
        length = access.Length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_TextAccessFirstLength)->Unit(benchmark::kMillisecond);

// Later reads of 100 characters at scattered places, as the QString the accessible view returns.
void BM_TextAccessRead100(benchmark::State& state)
{
    FixedClientData& data = W1Document().doc->Data;
    TextAccess access(data);
    const int32_t length = access.Length();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> place(0, length - 100);
    for (auto _ : state) {
        const int32_t start = place(random);
        const std::u16string_view part = access.TextRange(start, start + 100);
        const QString text = QString::fromUtf16(part.data(), qsizetype(part.size()));
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(BM_TextAccessRead100)->Unit(benchmark::kMicrosecond);

// The line on screen and the word at a scattered place, on W1 formatted 770 pixels wide.
void BM_TextAccessLineAndWord(benchmark::State& state)
{
    FixedClientData& data = FormattedW1();
    TextAccess access(data);
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> place(0, access.Length() - 1);
    for (auto _ : state) {
        const int32_t at = place(random);
        benchmark::DoNotOptimize(access.LineAt(at));
        benchmark::DoNotOptimize(access.WordAt(at));
    }
}
BENCHMARK(BM_TextAccessLineAndWord)->Unit(benchmark::kMicrosecond);

// The same questions of a QTextDocument laid out 770 pixels wide: the block at the place, its
// line, and the word around the place by QTextBoundaryFinder.
void BM_QTextDocumentLineAndWord(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    QTextDocument doc;
    wenlocke::bench::FillTextDocument(doc, wenlocke::bench::W1());
    doc.setTextWidth(770);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, doc.characterCount() - 2);
    for (auto _ : state) {
        const int at = place(random);
        const QTextBlock block = doc.findBlock(at);
        const int inBlock = at - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        benchmark::DoNotOptimize(line.textStart() + line.textLength());
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, block.text());
        words.setPosition(inBlock);
        benchmark::DoNotOptimize(words.toPreviousBoundary() + words.toNextBoundary());
    }
}
BENCHMARK(BM_QTextDocumentLineAndWord)->Unit(benchmark::kMicrosecond);

} // namespace
