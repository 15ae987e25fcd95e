// The history search's summary line: dates carry the year only when the summary spans more than
// one, and the parts the window makes links of join to the whole line.
#include "core/snapshot_search.h"

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

TEST(SearchSummary, YearOnlyWhenTheSpanCrossesOne)
{
    const struct {
        NotebookSummary summary;
        const char* text;
    } cases[] = {
        {{"20240311081502", "20240312190533", "20240313072011"},
         "最早出现于 3月11日 08:15，最后出现于 3月12日 19:05，3月13日 07:20 起已不存在"},
        {{"20240311081502", "20240311081502", std::nullopt}, "最早出现于 3月11日 08:15，最后出现于 3月11日 08:15"},
        {{"20231231235000", "20240101000500", std::nullopt},
         "最早出现于 2023年12月31日 23:50，最后出现于 2024年1月1日 00:05"},
        {{"20231230100000", "20231231100000", "20240102080000"},
         "最早出现于 2023年12月30日 10:00，最后出现于 2023年12月31日 10:00，2024年1月2日 08:00 起已不存在"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SummaryText(c.summary), c.text);
        const SummaryParts parts = SummaryTextParts(c.summary);
        EXPECT_EQ(parts.first + parts.last + (parts.goneSince.empty() ? "" : "，" + parts.goneSince), c.text);
    }
}

} // namespace
} // namespace wenlocke
