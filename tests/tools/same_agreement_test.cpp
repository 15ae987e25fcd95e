// One meaning of "same": for every neighbouring pair of the sample's snapshots and of a notebook
// made here (a save that only lost a picture, one that only changed formatting, one with the same
// bytes and another time, saves of text), the row's figures, the summary the view's worker gets,
// `log --json` and `diff`'s exit status all say the same of whether the save changed anything.
#include "core/figure_text.h"
#include "core/notebook_figures.h"
#include "core/snapshot_comparison.h"
#include "tests/core/rvf_writer_test_util.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample";

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample snapshot with its one picture record (a "-3" record: its header and three lines) taken
// out, nothing else.
std::string WithoutPicture(const std::string& rvf)
{
    std::istringstream in(rvf);
    std::string out;
    int drop = 0;
    for (std::string line; std::getline(in, line);) {
        if (drop > 0) {
            --drop;
            continue;
        }
        if (line.rfind("-3 3 ", 0) == 0) {
            drop = 3;
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// Paragraphs of text, every item in STYLENO (1 is the bold blue heading of the snapshot sheet).
std::string Paragraphs(const std::vector<std::string>& lines, int32_t styleNo)
{
    vellum::writer_test::WriterDoc doc;
    for (const std::string& line : lines)
        doc.Text(line, 0, styleNo);
    return doc.Write();
}

// What a row is against the one before it: o the oldest, s same, f formatting alone changed,
// c text or items changed.
struct NotebookCase {
    std::string dataDir;
    std::string notebook;
    std::string rows; // oldest first
};

// The "same" field and the other flags of each row of `log --json`, newest first.
std::vector<std::string> LogRows(const NotebookCase& c)
{
    const std::string log = RunCli("log " + Quoted(c.dataDir) + " --notebook " + Quoted(c.notebook) + " --json").out;
    std::vector<std::string> rows;
    for (size_t at = log.find("{\"snapshot\""); at != std::string::npos; at = log.find("{\"snapshot\"", at + 1))
        rows.push_back(log.substr(at, log.find('}', at) - at));
    return rows;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void ExpectAgreement(const NotebookCase& c)
{
    const std::string dir = c.dataDir + "/data3/" + c.notebook + "/";
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(dir))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), c.rows.size()) << c.notebook;
    std::vector<RowFile> files;
    for (const std::string& path : paths)
        files.push_back({fs::path(path).stem().string(), path, RowSkip::None});
    FigureWalker walker(files, nullptr);
    const std::vector<std::string> log = LogRows(c);
    ASSERT_EQ(log.size(), paths.size()) << c.notebook;
    for (size_t row = 1; row < paths.size(); ++row) {
        SCOPED_TRACE(c.notebook + " " + files[row].stamp);
        const bool same = c.rows[row] == 's';
        const bool formatOnly = c.rows[row] == 'f';
        const ChangeFigures figures = walker.Row(row);
        EXPECT_EQ(figures.same, same) << FigureText(figures);
        EXPECT_EQ(figures.formatOnly, formatOnly) << FigureText(figures);
        const ComparisonSummary summary = SnapshotComparison(paths[row - 1], paths[row]).Summary();
        EXPECT_EQ(summary.same, same);
        EXPECT_EQ(summary.formatOnly, formatOnly);
        const std::string& logRow = log[paths.size() - 1 - row];
        EXPECT_TRUE(Has(logRow, same ? "\"same\": true" : "\"same\": false")) << logRow;
        EXPECT_TRUE(Has(logRow, formatOnly ? "\"formatOnly\": true" : "\"formatOnly\": false")) << logRow;
        const std::string pair = Quoted(paths[row - 1]) + " " + Quoted(paths[row]);
        const testing::CliRun json = RunCli("diff --json --formatting " + pair);
        EXPECT_EQ(json.exitCode, same ? 0 : 1) << json.err;
        EXPECT_EQ(json.out.rfind(same ? "{\"same\": true" : "{\"same\": false", 0), 0u) << json.out;
        // Without --formatting, formatting alone leaves the exit status 0.
        EXPECT_EQ(RunCli("diff " + pair).exitCode, same || formatOnly ? 0 : 1);
    }
}

TEST(SameAgreement, SampleNeighbours)
{
    const NotebookCase cases[] = {
        {kSample, "1001", "occccccc"},  {kSample, "1002", "occsccscccc"}, {kSample, "2001", "occcccc"},
        {kSample, "2002", "occcccscc"}, {kSample, "3001", "occc"},        {kSample, "3002", "occcccc"},
        {kSample, "读书", "occc"},
    };
    for (const NotebookCase& c : cases)
        ExpectAgreement(c);
}

TEST(SameAgreement, MadeNotebook)
{
    platform::testing::TempFolder folder;
    folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
    folder.Write("items.txt", "g,n,Notebook,2024-01-01\r\n");
    const std::string picture = ReadFile(kSample + "/data3/3002/20240321090000.txt");
    const std::string plain = Paragraphs({"Hello world", "second line"}, 0);
    const std::string heading = Paragraphs({"Hello world", "second line"}, 1);
    const std::string saves[] = {
        picture,
        WithoutPicture(picture),
        plain,
        heading,
        heading,
        Paragraphs({"Hello world", "second line", "third"}, 1),
    };
    for (size_t i = 0; i < std::size(saves); ++i) {
        const std::string path = folder.Write("data3/n/2024010100000" + std::to_string(i) + ".txt", saves[i]);
        // Each save an hour after the one before: the two equal saves differ in time alone.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    ExpectAgreement({folder.Path(), "n", "occfsc"});
}

} // namespace
} // namespace wenlocke
