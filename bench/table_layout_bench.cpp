// Laying out and painting the 1000 x 4 table of bench/table_workload.h on the real fonts (Qt's
// image canvas, offscreen), beside QTextDocument's layout and drawContents of the same table as
// HTML: a layout at text width 760, a relayout at 660, a relayout at the same width, painting an
// 800 x 1000 view at the top, the middle and the end, a hit test into a cell near the end, and
// the snapshot's RVF opened to its first paint.
#include "bench/table_workload.h"
#include "platform/qt/qt_canvas.h"
#include "vellum/paint/paint_document.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

using namespace vellum;
using wenlocke::bench::BuildTable;
using wenlocke::bench::TableHtml;

// The client width is the text width plus this, so Format(doc, 760) sets a client width of 770.
constexpr int32_t kMargins = 10; // the view's left and right margins
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 1000;

// One 1 x 1 canvas shared by every layout; the documents measure text on it but never paint into
// it. It is never deleted.
platform::QtImageCanvas& Canvas()
{
    static platform::QtImageCanvas* canvas = [] {
        wenlocke::bench::EnsureQtApplication();
        return new platform::QtImageCanvas(1, 1, 96, 96);
    }();
    return *canvas;
}

void Format(wenlocke::SnapshotDocument& doc, int32_t textWidth, bool reformatting = true)
{
    doc.Data.SetCanvas(&Canvas());
    doc.Data.SetClientSize(textWidth + kMargins, kViewHeight);
    // The fourth argument is the reformatting flag passed through; only the same-width relayout
    // passes false.
    doc.Data.Format(false, true, false, reformatting, false, nullptr, 0, false);
}

// Assumes item 0 is the table, which holds because BuildTable appends nothing else; the cast is
// unchecked.
TRVTableItemInfo& TableOf(wenlocke::SnapshotDocument& doc)
{
    return static_cast<TRVTableItemInfo&>(*doc.Data.ItemAt(0));
}

wenlocke::SnapshotDocument& LaidOut()
{
    // Laid out once at 760 and shared by the relayout, paint and hit-test benchmarks; each of them
    // leaves it back at 760 and scrolled to the top.
    static std::unique_ptr<wenlocke::SnapshotDocument> doc = [] {
        auto d = BuildTable();
        Format(*d, 760);
        return d;
    }();
    return *doc;
}

void BM_Layout760(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the table is paused, so only Format is timed; freeing it is paused as well.
        state.PauseTiming();
        auto doc = BuildTable();
        state.ResumeTiming();
        Format(*doc, 760);
        benchmark::DoNotOptimize(doc->Data.DocumentHeight());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Layout760)->Unit(benchmark::kMillisecond);

void BM_Relayout660(benchmark::State& state)
{
    wenlocke::SnapshotDocument& doc = LaidOut();
    for (auto _ : state) {
        Format(doc, 660);
        state.PauseTiming();
        // Restoring 760 is untimed, so every timed pass starts from the 760 layout and the
        // reported height is the one at 760.
        Format(doc, 760);
        state.ResumeTiming();
    }
    state.counters["height"] = double(TableOf(doc).FormattingInfo.Height);
}
BENCHMARK(BM_Relayout660)->Unit(benchmark::kMillisecond);

void BM_RelayoutSameWidth(benchmark::State& state)
{
    wenlocke::SnapshotDocument& doc = LaidOut();
    // The last cell of the last row; the change in its pass counter shows how many times a
    // same-width relayout formatted it across all iterations.
    TRVTableCellData& cell = *TableOf(doc).Cells(999, 3);
    const int32_t before = cell.FormatPasses();
    for (auto _ : state)
        Format(doc, 760, false);
    state.counters["cell_passes"] = double(cell.FormatPasses() - before);
}
BENCHMARK(BM_RelayoutSameWidth)->Unit(benchmark::kMillisecond);

// An 800 x 1000 view at the top, the middle (0.5) or the end (1.0) of the table.
void BM_PaintView(benchmark::State& state)
{
    wenlocke::SnapshotDocument& doc = LaidOut();
    const int32_t range = doc.Data.DocumentHeight() - kViewHeight;
    // Arg 0, 1 or 2 scrolls to 0, half of the range or the whole range; for a height of 51000 the
    // range is 50000, and arg 1 scrolls to 25000. The product is taken in 64 bits.
    doc.Data.ScrollToY(int32_t(int64_t(range) * state.range(0) / 2));
    // A view-sized canvas of its own, separate from the measuring canvas.
    platform::QtImageCanvas canvas(kViewWidth, kViewHeight, 96, 96);
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = {0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        // The view is cleared before each paint and flushed after it, so each iteration paints the
        // whole view from scratch.
        canvas.FillRect(args.clip, clWindow);
        PaintDocument(doc.Data, args);
        canvas.Flush();
    }
    // Scrolls back to the top so the other benchmarks see the shared document unscrolled.
    doc.Data.ScrollToY(0);
}
BENCHMARK(BM_PaintView)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HitTestCellNearEnd(benchmark::State& state)
{
    wenlocke::SnapshotDocument& doc = LaidOut();
    TRVTableItemInfo& table = TableOf(doc);
    const TRVTableCellData& target = *table.Cells(990, 2);
    // A point 20 pixels right of and 5 below the top-left corner of row 991's third cell; CellAt
    // finds the cell, and the hit test then takes coordinates relative to the cell's content.
    const int32_t x = target.CellLeft + 20, y = target.CellTop + 5;
    for (auto _ : state) {
        const CellPlace place = table.CellAt(x, y);
        benchmark::DoNotOptimize(place.Cell->HitTest(x - place.Cell->ContentLeft, y - place.Cell->ContentTop, false));
    }
}
BENCHMARK(BM_HitTestCellNearEnd)->Unit(benchmark::kMicrosecond);

void BM_OpenToFirstPaint(benchmark::State& state)
{
    TRVMemoryStream out;
    // The RVF bytes are made once, outside the loop; each iteration then reads, formats and paints
    // a fresh document.
    WriteRvf(BuildTable()->Data, out);
    const std::string bytes = out.Bytes();
    platform::QtImageCanvas canvas(kViewWidth, kViewHeight, 96, 96);
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = {0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        auto doc = std::make_unique<wenlocke::SnapshotDocument>();
        TRVMemoryStream stream(bytes);
        ReadRvfStream(doc->Data, stream);
        // A text width of 790 gives a client width of 800, the width of the view.
        Format(*doc, kViewWidth - kMargins);
        PaintDocument(doc->Data, args);
        canvas.Flush();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

// ---- QTextDocument ---------------------------------------------------------------------------

void BM_PeerLayout760(benchmark::State& state)
{
    wenlocke::bench::EnsureQtApplication();
    const QString html = TableHtml();
    for (auto _ : state) {
        // Only setTextWidth and the size query are timed; asking for documentSize makes the layout
        // complete inside the timed part.
        state.PauseTiming();
        auto doc = std::make_unique<QTextDocument>();
        doc->setHtml(html);
        state.ResumeTiming();
        doc->setTextWidth(760);
        benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PeerLayout760)->Unit(benchmark::kMillisecond);

QTextDocument& PeerLaidOut()
{
    // The peer counterpart of LaidOut: parsed and laid out at 760 once, never deleted.
    static QTextDocument* doc = [] {
        wenlocke::bench::EnsureQtApplication();
        auto* d = new QTextDocument;
        d->setHtml(TableHtml());
        d->setTextWidth(760);
        d->documentLayout()->documentSize();
        return d;
    }();
    return *doc;
}

void BM_PeerRelayout660(benchmark::State& state)
{
    QTextDocument& doc = PeerLaidOut();
    for (auto _ : state) {
        doc.setTextWidth(660);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
        state.PauseTiming();
        // Going back to 760, with the size query forcing that layout, is untimed, as in
        // BM_Relayout660.
        doc.setTextWidth(760);
        doc.documentLayout()->documentSize();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PeerRelayout660)->Unit(benchmark::kMillisecond);

void BM_PeerDrawContents(benchmark::State& state)
{
    QTextDocument& doc = PeerLaidOut();
    const qreal range = doc.size().height() - kViewHeight;
    // The same top, middle and end places as BM_PaintView; the painter is translated up by top and
    // the clip starts at top, so the band in view lands at the image's origin.
    const qreal top = range * qreal(state.range(0)) / 2;
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(0, -top);
        doc.drawContents(&painter, QRectF(0, top, kViewWidth, kViewHeight));
    }
}
BENCHMARK(BM_PeerDrawContents)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
