// Find in the open snapshot on W1: building the folded text once per document and case mode (the
// first keystroke after opening pays it), then each keystroke's search with the highlight ranges
// it hands the painter, beside QString::indexOf with Qt::CaseInsensitive counting the same query
// over the same text (paragraphs joined by line ends). Queries: two ideographs, a longer
// ideograph run and an English word typed in lower case.
#include "core/snapshot_document.h"
#include "bench/workloads.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/search/text_matcher.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vellum;
using wenlocke::bench::W1;

wenlocke::SnapshotDocument& W1Document()
{
    static const std::unique_ptr<wenlocke::SnapshotDocument> doc = [] {
        auto read = std::make_unique<wenlocke::SnapshotDocument>();
        TRVMemoryStream stream(W1().Rvf());
        wenlocke::OpenSnapshot(*read, stream);
        return read;
    }();
    return *doc;
}

const SearchableText& W1Text()
{
    static const SearchableText text(W1Document().Data, MatchOptions{});
    return text;
}

// The workload's text as the peer searches it.
const QString& W1QString()
{
    static const QString text = [] {
        QString joined;
        joined.reserve(qsizetype(W1().utf16.size() + W1().paragraphCount));
        for (const auto& run : W1().runs) {
            if (run.paraStart && !joined.isEmpty())
                joined += '\n';
            const std::u16string_view part = W1().Utf16(run);
            joined.append(QStringView(part.data(), qsizetype(part.size())));
        }
        return joined;
    }();
    return text;
}

// A query taken from the workload: LENGTH units at the middle of run RUN, lower-cased.
std::u16string QueryAt(size_t run, size_t length)
{
    const std::u16string_view text = W1().Utf16(W1().runs[run]);
    std::u16string query(text.substr(text.size() / 2, length));
    for (char16_t& c : query)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    return query;
}

std::u16string Query(int which)
{
    switch (which) {
    case 0:
        return QueryAt(150001, 2);
    case 1:
        return QueryAt(150001, 8);
    default:
        return u"the";
    }
}

void BM_BuildFoldedText(benchmark::State& state)
{
    const TCustomRVData& data = W1Document().Data;
    for (auto _ : state) {
        const SearchableText text(data, MatchOptions{state.range(0) != 0});
        benchmark::DoNotOptimize(text.Units());
    }
    state.counters["units"] = double(W1Text().Units());
}
BENCHMARK(BM_BuildFoldedText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindKeystroke(benchmark::State& state)
{
    const SearchableText& text = W1Text();
    const std::u16string query = Query(int(state.range(0)));
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<TextMatch> matches = text.FindAll(query, SIZE_MAX, false);
        std::vector<HighlightRange> ranges;
        ranges.reserve(matches.size());
        for (const TextMatch& m : matches)
            ranges.push_back({{m.startItem, m.startOffset}, {m.endItem, m.endOffset}, false});
        count = ranges.size();
        benchmark::DoNotOptimize(ranges.data());
    }
    state.counters["matches"] = double(count);
}
BENCHMARK(BM_FindKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_QStringIndexOfCaseInsensitive(benchmark::State& state)
{
    const QString& text = W1QString();
    const std::u16string query16 = Query(int(state.range(0)));
    const QString query = QString::fromUtf16(query16.data(), qsizetype(query16.size()));
    size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (qsizetype at = text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(query, at + query.size(), Qt::CaseInsensitive))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = double(count);
}
BENCHMARK(BM_QStringIndexOfCaseInsensitive)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The search alone: counting without describing the matches.
void BM_FindCountOnly(benchmark::State& state)
{
    const SearchableText& text = W1Text();
    const std::u16string query = Query(int(state.range(0)));
    size_t count = 0;
    for (auto _ : state) {
        count = text.Count(query);
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = double(count);
}
BENCHMARK(BM_FindCountOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
