// wenlocke-cli find and search: goldens on the sample, exit codes, and a search over a data folder
// made here whose occurrences, unchanged snapshots and unreadable file are known.
#include "platform/codepage.h"
#include "tests/golden_file.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"
#include "tests/core/table_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wenlocke::testing::ExpectGoldenFile;
using wenlocke::testing::RunCli;

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample";

struct GoldenRun {
    const char* golden;
    std::string arguments;
    int exitCode;
};

TEST(CliSearchGolden, SampleAnswers)
{
    const GoldenRun runs[] = {
        {"find_shopping_dont.txt", "find '" + kSample + "/data3/1001/20240313203348.txt' \"DON'T\"", 0},
        {"find_shopping_dont_case.txt", "find '" + kSample + "/data3/1001/20240313203348.txt' \"DON'T\" --case", 1},
        {"find_tables_milk.txt", "find '" + kSample + "/data3/3001/20240320100000.txt' 牛奶", 0},
        {"find_tables_cells.txt", "find '" + kSample + "/data3/3001/20240320100000.txt' 元", 0},
        {"search_milk.json", "search '" + kSample + "' 牛奶 --json", 0},
        {"search_version.txt", "search '" + kSample + "' 版本", 0},
        {"search_nothing.json", "search '" + kSample + "' 不存在的字 --json --notebook 2001", 1},
    };
    for (const GoldenRun& run : runs) {
        const auto result = RunCli(run.arguments);
        EXPECT_EQ(result.exitCode, run.exitCode) << run.golden << ": " << result.err;
        ExpectGoldenFile(std::string("search/") + run.golden, result.out);
    }
}

TEST(CliSearch, BadArgumentsAndFolders)
{
    const std::pair<std::string, int> runs[] = {
        {"find", 2},
        {"find '" + kSample + "/data3/1001/20240313203348.txt'", 2},
        {"find '" + kSample + "/data3/1001/missing.txt' x", 2},
        {"find '" + kSample + "/data3/1001/20240313203348.txt' x --case --case", 2},
        {"find '" + kSample + "/data3/1001/20240313203348.txt' ''", 1},
        {"search '" + kSample + "'", 2},
        {"search '" + kSample + "/data3' x", 2},
        {"search '" + kSample + "' x --notebook", 2},
        {"search '" + kSample + "' x --notebook 9999", 2},
        {"search '" + kSample + "' x --json --json", 2},
    };
    for (const auto& [arguments, exitCode] : runs)
        EXPECT_EQ(RunCli(arguments).exitCode, exitCode) << arguments;
}

// One paragraph of TEXT (UTF-8, stored as GBK bytes) as a snapshot's RVF.
std::string SnapshotOf(const std::u16string& text)
{
    vellum::table_test::TableDoc doc;
    doc.AddText(platform::FromUtf16(text, platform::kCodePageGbk));
    return doc.Write();
}

// Two paragraphs of one text record, cut before the second line as a crash while saving leaves
// it: the record is incomplete, and only FIRST can be read.
std::string CutSnapshotOf(const std::u16string& first, const std::u16string& second)
{
    vellum::table_test::TableDoc doc;
    doc.AddText(platform::FromUtf16(first, platform::kCodePageGbk));
    const std::string secondBytes = platform::FromUtf16(second, platform::kCodePageGbk);
    doc.AddText(secondBytes);
    const std::string whole = doc.Write();
    return whole.substr(0, whole.rfind(secondBytes));
}

TEST(CliSearch, GeneratedFolderWithKnownOccurrences)
{
    platform::testing::TempFolder folder;
    folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
    folder.Write("items.txt", "g,n1,One,2024-01-01\r\ng,n2,Two,2024-01-01\r\ng,n3,Three,2024-01-01\r\n");
    // Nine snapshots, so that the last is the first of a worker's second run of snapshots and
    // still sees that its bytes equal the one before it.
    const std::u16string n1[] = {u"alpha", u"needle one", u"needle one", u"needle needle", u"", u"gone now",
                                 u"gone now", u"still gone", u"still gone"};
    for (int i = 0; i < 9; ++i) {
        const std::string name = "data3/n1/2024010" + std::to_string(i + 1) + "000000.txt";
        folder.Write(name, i == 4 ? std::string("not a snapshot") : SnapshotOf(n1[i]));
    }
    folder.Write("data3/n2/20240201000000.txt", SnapshotOf(u"NEEDLE"));
    folder.Write("data3/n2/20240202000000.txt", SnapshotOf(u"ｎｅｅｄｌｅ and Needle"));
    // Saves cut short count for what they hold before the cut: the needle is still there in the
    // first, gone from the second.
    folder.Write("data3/n3/20240301000000.txt", SnapshotOf(u"needle"));
    folder.Write("data3/n3/20240302000000.txt", CutSnapshotOf(u"needle kept", u"needle lost"));
    folder.Write("data3/n3/20240303000000.txt", CutSnapshotOf(u"all gone", u"needle lost"));
    const auto result = RunCli("search '" + folder.Path() + "' needle --json");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, R"({
  "query": "needle",
  "searched": 14,
  "skippedSame": 3,
  "unreadable": [
    {"group": "g", "notebook": "n1", "snapshot": "20240105000000"}
  ],
  "partial": [
    {"group": "g", "notebook": "n3", "snapshot": "20240302000000"},
    {"group": "g", "notebook": "n3", "snapshot": "20240303000000"}
  ],
  "skipped": [],
  "matches": [
    {"group": "g", "notebook": "n1", "notebookName": "One", "snapshot": "20240104000000", "count": 2, "context": "«needle» needle"},
    {"group": "g", "notebook": "n1", "notebookName": "One", "snapshot": "20240103000000", "count": 1, "context": "«needle» one"},
    {"group": "g", "notebook": "n1", "notebookName": "One", "snapshot": "20240102000000", "count": 1, "context": "«needle» one"},
    {"group": "g", "notebook": "n2", "notebookName": "Two", "snapshot": "20240202000000", "count": 2, "context": "«ｎｅｅｄｌｅ» and Needle"},
    {"group": "g", "notebook": "n2", "notebookName": "Two", "snapshot": "20240201000000", "count": 1, "context": "«NEEDLE»"},
    {"group": "g", "notebook": "n3", "notebookName": "Three", "snapshot": "20240302000000", "count": 1, "context": "«needle» kept"},
    {"group": "g", "notebook": "n3", "notebookName": "Three", "snapshot": "20240301000000", "count": 1, "context": "«needle»"}
  ],
  "notebooks": [
    {"group": "g", "notebook": "n1", "first": "20240102000000", "last": "20240104000000", "goneSince": "20240106000000"},
    {"group": "g", "notebook": "n2", "first": "20240201000000", "last": "20240202000000", "goneSince": null},
    {"group": "g", "notebook": "n3", "first": "20240301000000", "last": "20240302000000", "goneSince": "20240303000000"}
  ]
}
)");
    // Matching case leaves only the lower-case ASCII needles; the summary line says it is gone.
    const auto exact = RunCli("search '" + folder.Path() + "' Needle --case --notebook n2");
    EXPECT_EQ(exact.out, "g/n2 Two: 最早出现于 2月2日 00:00，最后出现于 2月2日 00:00\n"
                         "  20240202000000  1  ｎｅｅｄｌｅ and «Needle»\n"
                         "2 snapshots searched, 0 unchanged, 0 unreadable\n");
    EXPECT_EQ(RunCli("search '" + folder.Path() + "' haystack").exitCode, 1);
    // What lies after a cut is not searched.
    EXPECT_EQ(RunCli("search '" + folder.Path() + "' lost --notebook n3").out,
              "3 snapshots searched, 0 unchanged, 0 unreadable, 2 read in part\n");
}

// A catalog that names a group and a notebook over and over: each notebook's snapshots are
// searched once, under the first rows that show them.
TEST(CliSearch, RepeatedCatalogLinesSearchEachNotebookOnce)
{
    platform::testing::TempFolder folder;
    std::string groups, items;
    for (int i = 0; i < 2000; ++i) {
        groups += "g,Group,2024-01-01\r\nh,Other,2024-01-01\r\n";
        items += "g,n1,One,2024-01-01\r\nh,n1,Again,2024-01-01\r\n";
    }
    folder.Write("groups.txt", groups);
    folder.Write("items.txt", items);
    folder.Write("data3/n1/20240101000000.txt", SnapshotOf(u"needle"));
    folder.Write("data3/n1/20240102000000.txt", SnapshotOf(u"hay"));
    const auto result = RunCli("search '" + folder.Path() + "' needle --json");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"searched\": 2,"), std::string::npos) << result.out.substr(0, 200);
    EXPECT_NE(result.out.find("\"notebooks\": [\n    {\"group\": \"g\", \"notebook\": \"n1\", \"first\": \"20240101000000\", "
                              "\"last\": \"20240101000000\", \"goneSince\": \"20240102000000\"}\n  ]"),
              std::string::npos)
        << result.out;
}

// A snapshot file whose name is no stamp, with a carriage return and GBK bytes in it: its row is
// printed as valid UTF-8 with those bytes escaped, in the text and, recoverably, in JSON.
TEST(CliSearch, NamesThatAreNoStampsArePrintedEscaped)
{
    platform::testing::TempFolder folder;
    folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
    folder.Write("items.txt", "g,n1,One,2024-01-01\r\n");
    folder.Write("data3/n1/2024\r\xC4\xE3.txt", SnapshotOf(u"needle"));
    const auto text = RunCli("search '" + folder.Path() + "' needle");
    EXPECT_NE(text.out.find("2024\\x0D"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\r'), std::string::npos);
    const auto json = RunCli("search '" + folder.Path() + "' needle --json");
    EXPECT_NE(json.out.find("\"snapshot\": \"2024\\\\x0D"), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("\xEF\xBF\xBD"), std::string::npos);
}

} // namespace
