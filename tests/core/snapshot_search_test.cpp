// The search across the sample's snapshots on one worker and on four: every snapshot's result is
// the same whichever worker read it and in whatever order, and the totals are the sample's. The
// ThreadSanitizer build runs this to watch the workers.
#include "core/snapshot_search.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace wenlocke {
namespace {

struct Totals {
    size_t results = 0;
    size_t matched = 0; // snapshots that hold the query
    size_t count = 0;   // matches in all of them
    size_t skippedSame = 0;
};

using ResultKey = std::pair<size_t, size_t>; // notebook, snapshot

std::map<ResultKey, SnapshotResult> Search(const SearchPlan& plan, const std::u16string& query, int threads)
{
    std::map<ResultKey, SnapshotResult> results;
    RunSnapshotSearch(plan, query, {}, threads, [&](const SnapshotResult& result) {
        results.emplace(ResultKey{result.notebook, result.snapshot}, result);
    });
    return results;
}

Totals Sum(const std::map<ResultKey, SnapshotResult>& results)
{
    Totals totals;
    for (const auto& [key, result] : results) {
        ++totals.results;
        totals.matched += result.count > 0;
        totals.count += result.count;
        totals.skippedSame += result.skippedSame;
    }
    return totals;
}

TEST(SnapshotSearch, SameResultsOnOneWorkerAndOnFour)
{
    SearchPlan plan;
    ASSERT_EQ(PlanSearch(WENLOCKE_SOURCE_DIR "/sample/", std::nullopt, plan), PlanStatus::Ok);
    ASSERT_EQ(plan.snapshots, 50u);
    const struct {
        std::u16string query;
        Totals totals;
    } cases[] = {
        {u"\u4F1A\u8BAE", {50, 7, 7, 3}}, // 会议
        {u"TOM", {50, 14, 69, 3}},
        {u"\u9F98", {50, 0, 0, 3}}, // in no snapshot
    };
    for (const auto& c : cases) {
        const auto one = Search(plan, c.query, 1);
        const auto four = Search(plan, c.query, 4);
        const Totals totals = Sum(four);
        EXPECT_EQ(totals.results, c.totals.results);
        EXPECT_EQ(totals.matched, c.totals.matched);
        EXPECT_EQ(totals.count, c.totals.count);
        EXPECT_EQ(totals.skippedSame, c.totals.skippedSame);
        ASSERT_EQ(one.size(), four.size());
        for (const auto& [key, result] : one) {
            const SnapshotResult& other = four.at(key);
            EXPECT_EQ(other.count, result.count);
            EXPECT_EQ(other.skippedSame, result.skippedSame);
            EXPECT_EQ(other.unreadable, result.unreadable);
            EXPECT_EQ(other.partial, result.partial);
            EXPECT_EQ(other.before + u"|" + other.text + u"|" + other.after,
                      result.before + u"|" + result.text + u"|" + result.after);
        }
    }
}

} // namespace
} // namespace wenlocke
