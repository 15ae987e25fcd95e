// The comparison as a web page: a small pair's whole page is kept; every change of the list has
// its anchor in the document, and the text's own markup characters are escaped.
#include "tests/golden_file.h"
#include "tests/vellum/compare/compare_test_util.h"

#include "vellum/compare/comparison_html.h"

#include <gtest/gtest.h>

namespace vellum::compare::testing {
namespace {

std::string ComparisonHtml(ExportDoc& older, ExportDoc& newer)
{
    const auto comparison = CompareDocuments(older.data(), newer.data());
    ExportDoc target;
    ComparisonStyles styles;
    const auto changes = BuildComparisonDocument(*comparison, target.Style(), target.data(), &styles);
    return WriteComparisonHtml(target.data(), styles, changes, {"比较结果：旧 → 新", {"旧：旧　新：新", "共 5 处修改"}});
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(ComparisonHtml, SmallPairGolden)
{
    ExportDoc older;
    ExportDoc newer;
    AddLines(older, {u"The quick brown fox.", u"第一段", u"第二段", u"<旧> & \"结尾\""});
    AddLines(newer, {u"The quick red fox.", u"第二段", u"第一段", u"<新> & \"结尾\"", u""});
    const std::string html = ComparisonHtml(older, newer);
    // Each change listed links to its anchor, which stands once in the document.
    EXPECT_EQ(Count(html, "<li><a href=\"#change-"), 5u) << html;
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Count(html, "<a id=\"change-" + std::to_string(n) + "\">"), 1u) << n;
    EXPECT_EQ(Count(html, "<p>&lt;<a id=\"change-4\"></a><del>旧</del><ins>新</ins>&gt; &amp; &quot;结尾&quot;</p>"), 1u)
        << html;
    wenlocke::testing::ExpectGoldenFile("compare/expected/comparison_small_pair.html", html);
}

} // namespace
} // namespace vellum::compare::testing
