// Numbering list markers (RecalcAllCounters): 40,000 markers nested in three levels as real lists
// are, and the crafted 40,000 level-5 markers without a marker of a higher level, whose walks
// back each ran to the start of the list before numbering became one pass.
#include "vellum/document/marker_item_info.h"
#include "vellum/document/marker_numbering.h"
#include "vellum/style/rv_style.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace vellum;

struct MarkerSet {
    TRVStyle style;
    std::vector<std::unique_ptr<TRVMarkerItemInfo>> items;
    TRVMarkerList list;

    explicit MarkerSet(int levels)
    {
        style.ListStyles().Clear();
        TRVListInfo& info = style.ListStyles().Add();
        const char* formats[] = {"%0:s.", "%0:s.%1:s.", "%0:s.%1:s.%2:s", "%3:s", "%4:s", "%0:s.%5:s"};
        for (int l = 0; l < levels; ++l) {
            TRVListLevel& level = info.Levels.Add();
            level.ListType = l == 1 ? rvlstLowerAlpha : rvlstDecimal;
            level.FormatString = formats[l];
        }
    }
    void Add(int32_t level)
    {
        items.push_back(std::make_unique<TRVMarkerItemInfo>(nullptr, 0, level, 1, false));
        list.InsertAt(list.Count(), items.back().get());
    }
};

void BM_NumberNested40000(benchmark::State& state)
{
    MarkerSet set(3);
    for (int i = 0; i < 40000; ++i)
        set.Add(i % 7 == 0 ? 0 : i % 3 == 0 ? 1 : 2);
    for (auto _ : state)
        RecalcAllCounters(set.list, &set.style);
    state.SetItemsProcessed(state.iterations() * 40000);
}

void BM_NumberCrafted40000(benchmark::State& state)
{
    MarkerSet set(6);
    for (int i = 0; i < 40000; ++i)
        set.Add(5);
    for (auto _ : state)
        RecalcAllCounters(set.list, &set.style);
    state.SetItemsProcessed(state.iterations() * 40000);
}

BENCHMARK(BM_NumberNested40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberCrafted40000)->Unit(benchmark::kMillisecond);

} // namespace
