// Tracked changes in RTF: the date words of the revision table, the words that open a revision,
// and a write without revisions that stays as it was.
#include "tests/vellum/export/export_test_util.h"
#include "vellum/export/rtf_revisions.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

struct TimeCase {
    int year, month, day, hour, minute;
    std::optional<int32_t> expected; // minute | hour << 6 | day << 11 | month << 16 | (year - 1900) << 20 | weekday << 29
};

const TimeCase kTimes[] = {
    {2024, 3, 21, 9, 0, -2017220032},   // a Thursday
    {2024, 3, 21, 9, 30, -2017220002},
    {1900, 1, 1, 0, 0, 536938496},      // a Monday, the first date there is
    {2024, 2, 29, 12, 30, -2017268962}, // a leap day
    {2411, 12, 31, 23, 59, -537068037}, // a Saturday, the last date there is
    {1899, 12, 31, 0, 0, std::nullopt},
    {2412, 1, 1, 0, 0, std::nullopt},
    {2023, 2, 29, 0, 0, std::nullopt},
    {2024, 13, 1, 0, 0, std::nullopt},
    {2024, 1, 1, 24, 0, std::nullopt},
    {2024, 1, 1, 0, 60, std::nullopt},
};

TEST(RtfRevisions, RevisionTimes)
{
    for (const TimeCase& c : kTimes)
        EXPECT_EQ(RtfRevisionTime(c.year, c.month, c.day, c.hour, c.minute), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
}

TEST(RtfRevisions, WordsAndTable)
{
    RtfRevisions revisions;
    revisions.deletedBy = {u"旧", -2017220032};
    revisions.insertedBy = {u"new", std::nullopt};
    EXPECT_EQ(RtfRevisionWords(revisions, RtfRevision::Deleted), "\\deleted\\revauth1\\revdttm-2017220032");
    EXPECT_EQ(RtfRevisionWords(revisions, RtfRevision::Inserted), "\\revised\\revauth2");
    EXPECT_EQ(RtfRevisionWords(revisions, RtfRevision::None), "");
    std::string table;
    AppendRtfRevisionTable(table, revisions, 936, true);
    EXPECT_EQ(table, "{\\*\\revtbl {Unknown;}{\\uc2\\u26087 \\'be\\'c9\\uc1;}{new;}}");
}

// Revisions that mark nothing add only their table: every run, item and break is written as
// without them.
TEST(RtfRevisions, UnmarkedWriteDiffersOnlyByTheTable)
{
    ExportDoc doc;
    doc.Text(u"第一段").Text(u"second", false).Text(u"第二段").Tab().Picture();
    const auto rtf = [&doc](const RtfRevisions* revisions) {
        RtfWriteOptions options;
        options.revisions = revisions;
        TRVMemoryStream stream;
        EXPECT_TRUE(WriteRtf(doc.data(), stream, options));
        return stream.TakeBytes();
    };
    RtfRevisions revisions;
    revisions.deletedBy = {u"a", std::nullopt};
    revisions.insertedBy = {u"b", std::nullopt};
    revisions.textStyle = [](int32_t, int32_t&) { return RtfRevision::None; };
    revisions.item = [](const TCustomRVData&, int32_t) { return RtfRevision::None; };
    revisions.breakBefore = [](const TCustomRVData&, int32_t) { return RtfRevision::None; };
    std::string marked = rtf(&revisions);
    const std::string table = "{\\*\\revtbl {Unknown;}{a;}{b;}}";
    const size_t at = marked.find(table);
    ASSERT_NE(at, std::string::npos) << marked;
    marked.erase(at, table.size());
    EXPECT_EQ(marked, rtf(nullptr));
}

} // namespace
} // namespace vellum::testing
