// L1: 20,000 list paragraphs of the W1 kind in three levels ("%0:s.", "%0:s.%1:s." and a Symbol
// bullet). In one run: numbering them (NumberDocument), formatting at 760 on the Qt canvas, and
// painting an 800 x 1000 view in the middle, beside the same text without markers; and
// QTextDocument with QTextList of the same structure, built with QTextCursor and laid out at 760.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "platform/qt/qt_canvas.h"
#include "vellum/document/document_numbering.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/paint/paint_document.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vellum;

constexpr size_t kParagraphs = 20000;
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 1000;

const wenlocke::bench::Workload& L1()
{
    static const wenlocke::bench::Workload workload = wenlocke::bench::MakeWorkload("L1", kParagraphs, 26);
    return workload;
}

// The level of paragraph NO: a level-0 item, two level-1 items, two bullets, and again.
int32_t LevelOf(size_t no)
{
    static const int32_t kPattern[] = {0, 1, 1, 2, 2};
    return kPattern[no % 5];
}

void AddListStyle(TRVStyle& style)
{
    TRVListInfo& list = style.ListStyles().Add();
    const char* formats[] = {"%0:s.", "%0:s.%1:s.", "\xB7"};
    const TRVListType types[] = {rvlstDecimal, rvlstDecimal, rvlstBullet};
    for (int l = 0; l < 3; ++l) {
        TRVListLevel& level = list.Levels.Add();
        level.ListType = types[l];
        level.FormatString = formats[l];
        level.MarkerIndent = 24 * l;
        level.LeftIndent = 24 * l + 24;
        level.FirstIndent = 0;
        if (l == 2)
            level.Font().Name = u"Symbol";
    }
}

// L1 built item by item, with or without a marker before each paragraph.
struct ListDocument {
    explicit ListDocument(bool markers)
    {
        wenlocke::bench::EnsureQtApplication();
        AddListStyle(doc.Style);
        const int32_t listNo = doc.Style.ListStyles().Count() - 1;
        const wenlocke::bench::Workload& l1 = L1();
        size_t paragraph = 0;
        for (const wenlocke::bench::WorkloadRun& run : l1.runs) {
            const bool newPara = run.paraStart && !markers;
            if (run.paraStart && markers)
                Append(std::make_unique<TRVMarkerItemInfo>(&doc.Data, listNo, LevelOf(paragraph), 1, false), true, {});
            paragraph += run.paraStart;
            auto item = std::make_unique<TRVTextItemInfo>(&doc.Data);
            item->StyleNo = run.styleNo;
            Append(std::move(item), newPara, TRVRawByteString(l1.Gbk(run)));
        }
        NumberDocument(doc.Data);
        doc.Data.SetCanvas(&canvas);
        doc.Data.SetClientSize(770, 100000000);
    }
    void Append(std::unique_ptr<TCustomRVItemInfo> item, bool paraStart, const TRVRawByteString& text)
    {
        item->Options = paraStart ? 0 : rvioContinuesParagraph;
        doc.Data.InsertItemAt(doc.Data.CountItems(), text, std::move(item));
    }
    void Format() { doc.Data.FormatWhole(); }

    platform::QtImageCanvas canvas{1, 1, 96, 96};
    wenlocke::SnapshotDocument doc;
};

ListDocument& WithMarkers()
{
    static ListDocument list(true);
    return list;
}

ListDocument& WithoutMarkers()
{
    static ListDocument plain(false);
    return plain;
}

void BM_NumberL1(benchmark::State& state)
{
    ListDocument& list = WithMarkers();
    for (auto _ : state)
        NumberDocument(list.doc.Data);
    state.counters["markers"] = double(list.doc.Data.Markers.Count());
}
BENCHMARK(BM_NumberL1)->Unit(benchmark::kMillisecond);

void BM_FormatL1(benchmark::State& state)
{
    ListDocument& list = state.range(0) ? WithMarkers() : WithoutMarkers();
    for (auto _ : state)
        list.Format();
    state.counters["lines"] = double(list.doc.Data.Lines().size());
    state.counters["draw_items"] = double(list.doc.Data.DrawItems().Count());
}
BENCHMARK(BM_FormatL1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A full view in the middle of the document; arg 1 with markers, 0 the same text without.
void BM_PaintL1Middle(benchmark::State& state)
{
    ListDocument& list = state.range(0) ? WithMarkers() : WithoutMarkers();
    list.Format();
    list.doc.Data.ScrollToY(list.doc.Data.DocumentHeight() / 2);
    platform::QtImageCanvas canvas(kViewWidth, kViewHeight);
    const platform::Rect clip{0, 0, kViewWidth, kViewHeight};
    PaintArgs args;
    args.canvas = &canvas;
    args.clip = clip;
    PaintReport report;
    for (auto _ : state) {
        canvas.FillRect(clip, clWhite);
        report = PaintDocument(list.doc.Data, args);
        canvas.Image(); // the glyphs reach the pixels
    }
}
BENCHMARK(BM_PaintL1Middle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// --- The peer ---------------------------------------------------------------------------------

// The same paragraphs as blocks of three QTextLists: level 1 and 2 lists start again under each
// item of the level above, as the list style's levels do.
struct PeerL1 {
    PeerL1()
    {
        wenlocke::bench::EnsureQtApplication();
        doc = std::make_unique<QTextDocument>();
        doc->setDocumentMargin(0);
        const QTextCharFormat formats[4] = {wenlocke::bench::StyleFormat(0), wenlocke::bench::StyleFormat(1),
                                            wenlocke::bench::StyleFormat(2), wenlocke::bench::StyleFormat(3)};
        const QTextListFormat::Style styles[3] = {QTextListFormat::ListDecimal, QTextListFormat::ListDecimal,
                                                  QTextListFormat::ListDisc};
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock();
        QTextList* lists[3] = {nullptr, nullptr, nullptr};
        const wenlocke::bench::Workload& l1 = L1();
        size_t paragraph = 0;
        for (const wenlocke::bench::WorkloadRun& run : l1.runs) {
            if (run.paraStart) {
                if (paragraph > 0)
                    cursor.insertBlock();
                const int32_t level = LevelOf(paragraph++);
                for (int deeper = level + 1; deeper < 3; ++deeper)
                    lists[deeper] = nullptr;
                if (lists[level]) {
                    lists[level]->add(cursor.block());
                } else {
                    QTextListFormat format;
                    format.setStyle(styles[level]);
                    format.setIndent(level + 1);
                    lists[level] = cursor.createList(format);
                }
            }
            cursor.insertText(QString::fromUtf16(l1.Utf16(run).data(), qsizetype(l1.Utf16(run).size())),
                              formats[run.styleNo]);
        }
        cursor.endEditBlock();
    }

    int LayOut(int width)
    {
        doc->setTextWidth(width);
        doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        int lines = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        return lines;
    }

    std::unique_ptr<QTextDocument> doc;
};

void BM_QTextDocumentL1(benchmark::State& state)
{
    static PeerL1 peer;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peer.doc->setTextWidth(560); // the next layout starts from another width
        state.ResumeTiming();
        lines = peer.LayOut(760);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_QTextDocumentL1)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
