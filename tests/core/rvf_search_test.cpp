// The search's one call over a snapshot's bytes: which way it takes for each kind of file, what
// it finds, and that one document serves file after file (a file's style tables do not reach the
// next one).
#include "core/snapshot_document.h"
#include "core/snapshot_scratch.h"
#include "vellum/document/item_registry.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/search/rvf_search.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

// One item of GBK text "中文 x" in a style of its own, number 6, that the file's style tables
// bring: the window's styles are 0 to 5.
std::string OwnStyleSnapshot()
{
    wenlocke::SnapshotDocument doc;
    TFontInfo& gbk = doc.Style.TextStyles().Add();
    gbk.StyleName = u"GBK text";
    gbk.Charset = GB2312_CHARSET;
    auto item = CreateItemByStyleNo(&doc.Data, 6);
    item->ParaNo = 0;
    doc.Data.AppendItem("\xD6\xD0\xCE\xC4 x", std::move(item));
    TRVMemoryStream stream;
    WriteRvf(doc.Data, stream);
    return stream.Bytes();
}

const char* WayName(RvfSearchWay way)
{
    switch (way) {
    case RvfSearchWay::RuledOut:
        return "ruled out";
    case RvfSearchWay::Lines:
        return "lines";
    case RvfSearchWay::WholeRead:
        return "whole read";
    }
    return "?";
}

TEST(RvfSearch, WayAndMatchesFileAfterFileInOneDocument)
{
    const std::string text = "-8 1 3\r\n0 1 0 0 0 0\r\n\xD6\xD0\xCE\xC4 Milk\r\n0 1 0 0 0 0\r\nmilk ab\r\n";
    // In the order searched: the second file names style 6 without tables of its own, which only
    // the first file's tables held.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string query;
        RvfSearchWay way;
        size_t count;
        std::u16string firstText;
        std::u16string before;
        bool partial;
        bool unreadable;
    } cases[] = {
        {"own style tables", OwnStyleSnapshot(), u"\u4E2D", RvfSearchWay::Lines, 1, u"\u4E2D", u"", false, false},
        // Style 6 is unknown here: the whole read refuses the file.
        {"style of the file before", "-8 1 3\r\n6 1 0 0 0 0\r\nab\r\n", u"ab", RvfSearchWay::WholeRead, 0, u"", u"",
         false, true},
        {"text records", text, u"milk", RvfSearchWay::Lines, 2, u"Milk", u"\u4E2D\u6587 ", false, false},
        {"matching case", text, u"milk", RvfSearchWay::Lines, 1, u"milk", u"", false, false},
        {"a character the bytes lack", text, u"\u9F98", RvfSearchWay::RuledOut, 0, u"", u"", false, false},
        {"no caseless unit", text, u"b", RvfSearchWay::Lines, 1, u"b", u"milk a", false, false},
        {"a name instead of a style number", "-8 1 3\r\n\"Normal\" 1 0 0 0 0\r\nab\r\n", u"b",
         RvfSearchWay::WholeRead, 1, u"b", u"a", false, false},
        {"cut short", text.substr(0, 37), u"\u4E2D", RvfSearchWay::WholeRead, 1, u"\u4E2D", u"", true, false},
        {"not RVF", "not a snapshot", u"a", RvfSearchWay::WholeRead, 0, u"", u"", false, true},
    };
    wenlocke::SnapshotScratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchOptions options;
        options.matchCase = std::string(c.name) == "matching case";
        RvfSearch search(c.query, options, scratch);
        const RvfSearchResult found = search.Search(c.bytes);
        EXPECT_STREQ(WayName(found.way), WayName(c.way));
        EXPECT_EQ(found.count, c.count);
        EXPECT_EQ(found.first.text, c.firstText);
        EXPECT_EQ(found.first.before, c.before);
        EXPECT_EQ(found.partial, c.partial);
        EXPECT_EQ(found.unreadable, c.unreadable);
    }
}

} // namespace
} // namespace vellum
