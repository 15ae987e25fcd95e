// The one comparison of two snapshot files: what its summary says of pairs that differ in text,
// formatting, nothing, or not at all readable, and the sheets of the documents it builds to show.
#include "core/snapshot_comparison.h"
#include "tests/core/rvf_writer_test_util.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace wenlocke {
namespace {

using platform::testing::TempFolder;

// A snapshot of one paragraph per line, every item in STYLENO (1: the sheet's bold heading).
std::string Snapshot(const std::vector<std::string>& lines, int32_t styleNo = 0)
{
    vellum::writer_test::WriterDoc doc;
    for (const std::string& line : lines)
        doc.Text(line, 0, styleNo);
    return doc.Write();
}

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3/";

TEST(SnapshotComparison, SummaryOfPairs)
{
    TempFolder folder;
    const std::string hello = Snapshot({"Hello world", "second line"});
    struct Case {
        const char* name;
        std::string older; // bytes; "-" for no file at all
        std::string newer;
        bool same;
        bool formatOnly;
        bool olderUnreadable;
        bool newerUnreadable;
        bool newerPartial;
        uint64_t inserted;
        uint64_t deleted;
        uint64_t formatChanges;
    };
    const Case cases[] = {
        {"identical", hello, hello, true, false, false, false, false, 0, 0, 0},
        {"heading", hello, Snapshot({"Hello world", "second line"}, 1), false, true, false, false, false, 0, 0, 2},
        {"word added", hello, Snapshot({"Hello there world", "second line"}), false, false, false, false, false, 6, 0,
         0},
        // Lines differ but no character or item does.
        {"empty paragraph", "-8 1 3\r\n", "-8 1 3\r\n0 1 0 0 0 0\r\n\r\n", true, false, false, false, false, 0, 0, 0},
        {"cut short", hello, hello + "not a record\n", true, false, false, false, true, 0, 0, 0},
        {"no older file", "-", hello, false, false, true, false, false, 0, 0, 0},
        {"no newer file", hello, "-", false, false, false, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string older = c.older == "-" ? folder / "missing-old.txt" : folder.Write("old.txt", c.older);
        const std::string newer = c.newer == "-" ? folder / "missing-new.txt" : folder.Write("new.txt", c.newer);
        const SnapshotComparison comparison(older, newer);
        const ComparisonSummary& s = comparison.Summary();
        EXPECT_EQ(s.same, c.same);
        EXPECT_EQ(s.formatOnly, c.formatOnly);
        EXPECT_EQ(s.olderUnreadable, c.olderUnreadable);
        EXPECT_EQ(s.newerUnreadable, c.newerUnreadable);
        EXPECT_EQ(s.newerPartial, c.newerPartial);
        EXPECT_EQ(s.inserted, c.inserted);
        EXPECT_EQ(s.deleted, c.deleted);
        EXPECT_EQ(s.formatChanges, c.formatChanges);
        EXPECT_EQ(s.Compared(), comparison.Details() != nullptr);
        const std::string missing = c.olderUnreadable ? older : c.newerUnreadable ? newer : "";
        EXPECT_EQ(comparison.ReadError().empty(), missing.empty()) << comparison.ReadError();
        EXPECT_NE(comparison.ReadError().find(missing), std::string::npos) << comparison.ReadError();
    }
}

// Items, moves and formatting of a sample pair, counted as the window's label shows them.
TEST(SnapshotComparison, CountsOfASamplePair)
{
    const struct {
        const char* older;
        const char* newer;
        uint64_t inserted;
        uint64_t deleted;
        uint64_t insertedItems;
        uint64_t deletedItems;
    } cases[] = {
        {"3002/20240321090000.txt", "3002/20240321093000.txt", 43, 17, 2, 1},
        {"1001/20240311081502.txt", "1001/20240311084007.txt", 11, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newer);
        const ComparisonSummary s = SnapshotComparison(kSample + c.older, kSample + c.newer).Summary();
        EXPECT_EQ(s.inserted, c.inserted);
        EXPECT_EQ(s.deleted, c.deleted);
        EXPECT_EQ(s.insertedItems, c.insertedItems);
        EXPECT_EQ(s.deletedItems, c.deletedItems);
        EXPECT_FALSE(s.same);
    }
}

TEST(SnapshotComparison, CancelledBeforeItStartsComparesNothing)
{
    TempFolder folder;
    const std::string path = folder.Write("a.txt", Snapshot({"one"}));
    std::atomic<bool> cancel{true};
    ComparisonRequest request;
    request.limits.cancel = &cancel;
    SnapshotComparison comparison(path, path, request);
    EXPECT_TRUE(comparison.Summary().cancelled);
    EXPECT_FALSE(comparison.Details());
    EXPECT_FALSE(comparison.BuildShown().document);
}

// Each built document has the sheet of its own snapshot: the newer one's paragraph and list styles
// for the shown document and the newer side, the older one's for the older side; text styles gain
// the marked copies.
TEST(SnapshotComparison, ShownDocumentsTakeTheirSnapshotsStyles)
{
    TempFolder folder;
    const std::string older = folder.Write("old.txt", Snapshot({"one", "two"}));
    const std::string newer = kSample + "3002/20240321090000.txt";
    SnapshotComparison comparison(older, newer);
    const SnapshotDocument plain;
    SnapshotDocument read;
    ASSERT_TRUE(OpenSnapshot(read, newer));
    ASSERT_NE(read.Style.ListStyles().Count(), plain.Style.ListStyles().Count());
    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide);
        const ShownComparison shown = sideBySide ? comparison.BuildSideBySide() : comparison.BuildShown();
        ASSERT_TRUE(shown.document);
        EXPECT_EQ(shown.document->Style.ListStyles().Count(), read.Style.ListStyles().Count());
        EXPECT_EQ(shown.document->Style.ParaStyles().Count(), read.Style.ParaStyles().Count());
        EXPECT_GT(shown.document->Style.TextStyles().Count(), read.Style.TextStyles().Count());
        EXPECT_EQ(comparison.Summary().changes, int(shown.changes.size()));
        EXPECT_TRUE(comparison.Summary().shown);
        ASSERT_EQ(bool(shown.olderSide), sideBySide);
        if (sideBySide) {
            EXPECT_EQ(shown.olderSide->Style.ListStyles().Count(), plain.Style.ListStyles().Count());
        }
    }
}

// The history search's link: the located change comes with the summary of the same comparison.
TEST(SnapshotComparison, LocatesTheChangeHoldingAText)
{
    TempFolder folder;
    const std::string older = folder.Write("old.txt", Snapshot({"a1", "x", "milk", "b", "c"}));
    const std::string newer = folder.Write("new.txt", Snapshot({"a2", "x", "b", "c", "dd"}));
    const struct {
        std::u16string text;
        bool inserted;
        std::optional<size_t> located;
    } cases[] = {{u"milk", false, 1}, {u"dd", true, 2}, {u"b", false, std::nullopt}};
    for (const auto& c : cases) {
        ComparisonRequest request;
        request.locate = LocateQuery{c.text, false, c.inserted};
        EXPECT_EQ(SnapshotComparison(older, newer, request).Summary().located, c.located);
    }
    EXPECT_EQ(SnapshotComparison(older, newer).Summary().located, std::nullopt);
}

} // namespace
} // namespace wenlocke
