// wenlocke-cli log: goldens on every notebook of the sample, the rule that each row's figures are
// what diff --json says of the same pair, the cache (a second run reads it, a damaged file is
// refused with one stderr line and rebuilt) and the exit codes.
#include "core/snapshot_marks.h"
#include "tests/golden_file.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wenlocke::testing::RunCli;

const std::string kSample = std::string(WENLOCKE_SOURCE_DIR) + "/sample";

// Each run gets its own cache folder, so that no run reads what another wrote.
class CliLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_cache);
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        // Nor any run the user's own marks.
        setenv("XDG_DATA_HOME", (m_cache / "data").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CACHE_HOME");
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(m_cache);
    }
    fs::path m_cache = fs::temp_directory_path() / ("wenlocke-log-cache-" + std::to_string(std::random_device()()));
};

std::vector<std::string> SampleNotebooks()
{
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator(kSample + "/data3"))
        ids.push_back(entry.path().filename().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The number after "KEY": in a JSON line.
std::string Field(const std::string& json, const std::string& key)
{
    const std::string label = "\"" + key + "\": ";
    const size_t at = json.find(label);
    if (at == std::string::npos)
        return "?";
    const size_t begin = at + label.size();
    size_t end = begin;
    while (end < json.size() && (std::islower(static_cast<unsigned char>(json[end])) || std::isdigit(static_cast<unsigned char>(json[end]))))
        ++end;
    return end > begin ? json.substr(begin, end - begin) : "?";
}

// Every cache line ending in three numbers gets 9 as the first of them (the inserted count).
std::string WithInsertedCountsOf9(const std::string& bytes)
{
    const auto digits = [](const std::string& line, size_t begin, size_t end) {
        return end > begin && std::all_of(line.begin() + long(begin), line.begin() + long(end),
                                          [](unsigned char c) { return std::isdigit(c); });
    };
    std::string out;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        const size_t third = line.rfind(' ');
        const size_t second = third == std::string::npos || third == 0 ? std::string::npos : line.rfind(' ', third - 1);
        const size_t first = second == std::string::npos || second == 0 ? std::string::npos : line.rfind(' ', second - 1);
        if (first != std::string::npos && digits(line, first + 1, second) && digits(line, second + 1, third) &&
            digits(line, third + 1, line.size()))
            line = line.substr(0, first) + " 9" + line.substr(second);
        out += line + '\n';
    }
    return out;
}

TEST_F(CliLogTest, SampleGoldens)
{
    std::string text;
    std::string json;
    for (const std::string& id : SampleNotebooks()) {
        const auto run = RunCli("log " + Quoted(kSample) + " --notebook " + id);
        EXPECT_EQ(run.exitCode, 0) << id << run.err;
        EXPECT_EQ(run.err, "") << id;
        text += "== " + id + "\n" + run.out;
        json += "== " + id + "\n" + RunCli("log " + Quoted(kSample) + " --notebook " + id + " --json").out;
    }
    wenlocke::testing::ExpectGoldenFile("log/expected/sample.txt", text);
    wenlocke::testing::ExpectGoldenFile("log/expected/sample.json", json);
    // From the cache the same bytes come out.
    std::string again;
    for (const std::string& id : SampleNotebooks())
        again += "== " + id + "\n" + RunCli("log " + Quoted(kSample) + " --notebook " + id).out;
    EXPECT_EQ(again, text);
}

// Sessions: goldens of the sample, and at any gap every save is in exactly one session whose
// sums are its saves' figures as log prints them.
TEST_F(CliLogTest, SessionsSumTheRowsLogPrints)
{
    std::string text;
    std::string json;
    for (const std::string& id : SampleNotebooks()) {
        text += "== " + id + "\n" + RunCli("log " + Quoted(kSample) + " --notebook " + id + " --sessions").out;
        json += "== " + id + "\n" + RunCli("log " + Quoted(kSample) + " --notebook " + id + " --sessions --gap 60 --json").out;
        const auto sumOf = [](const std::string& lines, const std::string& key) {
            uint64_t sum = 0;
            std::istringstream in(lines);
            for (std::string line; std::getline(in, line);)
                if (const std::string value = Field(line, key); value != "?")
                    sum += std::stoull(value);
            return sum;
        };
        const std::string rows = RunCli("log " + Quoted(kSample) + " --notebook " + id + " --json").out;
        const auto rowCount = uint64_t(std::count(rows.begin(), rows.end(), '\n') - 2);
        for (const char* gap : {"0", "30", "1440"}) {
            SCOPED_TRACE(id + " gap " + gap);
            const auto run = RunCli("log " + Quoted(kSample) + " --notebook " + id + " --sessions --json --gap " + gap);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(sumOf(run.out, "saves"), rowCount);
            EXPECT_EQ(sumOf(run.out, "inserted"), sumOf(rows, "inserted"));
            EXPECT_EQ(sumOf(run.out, "deleted"), sumOf(rows, "deleted"));
        }
    }
    wenlocke::testing::ExpectGoldenFile("log/expected/sessions.txt", text);
    wenlocke::testing::ExpectGoldenFile("log/expected/sessions.json", json);
}

// Every row but the oldest says what diff --json says of it and the snapshot before it.
TEST_F(CliLogTest, MatchesDiffPairByPair)
{
    int pairs = 0;
    for (const std::string& id : SampleNotebooks()) {
        const std::string dir = kSample + "/data3/" + id + "/";
        const std::string log = RunCli("log " + Quoted(kSample) + " --notebook " + id + " --json").out;
        std::vector<std::string> rows; // newest first
        for (size_t at = log.find("{\"snapshot\""); at != std::string::npos; at = log.find("{\"snapshot\"", at + 1))
            rows.push_back(log.substr(at, log.find('}', at) - at));
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            const std::string newer = rows[i].substr(14, 14);
            const std::string older = rows[i + 1].substr(14, 14);
            const auto diff = RunCli("diff --json " + Quoted(dir + older + ".txt") + " " + Quoted(dir + newer + ".txt"));
            const std::string head = diff.out.substr(0, diff.out.find("\"changes\""));
            SCOPED_TRACE(id + " " + older + " " + newer);
            EXPECT_EQ(Field(rows[i], "inserted"), Field(head, "inserted"));
            EXPECT_EQ(Field(rows[i], "deleted"), Field(head, "deleted"));
            EXPECT_EQ(Field(rows[i], "same"), Field(head, "same"));
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 30);
}

TEST_F(CliLogTest, DamagedCacheIsRefusedAndRebuilt)
{
    const std::string args = "log " + Quoted(kSample) + " --notebook 1001";
    const auto first = RunCli(args);
    ASSERT_EQ(first.exitCode, 0);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_cache / "wenlocke"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // Every entry claims 9 characters inserted: a cache that were trusted in part would show it.
    std::ifstream in(files[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    bytes = WithInsertedCountsOf9(bytes);
    std::ofstream(files[0], std::ios::binary) << bytes;
    const auto damaged = RunCli(args);
    EXPECT_EQ(damaged.exitCode, 0);
    EXPECT_EQ(damaged.out, first.out);
    EXPECT_EQ(damaged.err, "wenlocke-cli log: 已忽略缓存文件 " + files[0].string() + "：校验和不符\n");
    const auto rebuilt = RunCli(args);
    EXPECT_EQ(rebuilt.err, "");
    EXPECT_EQ(rebuilt.out, first.out);
}

// A snapshot file named with a carriage return, a Chinese character, an escape and a backslash:
// its stamp, the name's first 14 bytes in GBK, is printed as valid UTF-8 with those bytes
// escaped, and JSON keeps the escapes, so the stamp's exact bytes come back.
TEST_F(CliLogTest, StampsThatAreNoStampsArePrintedEscaped)
{
    platform::testing::TempFolder folder;
    folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
    folder.Write("items.txt", "g,n1,One,2024-01-01\r\n");
    std::ifstream in(kSample + "/data3/1001/20240311081502.txt", std::ios::binary);
    std::stringstream snapshot;
    snapshot << in.rdbuf();
    folder.Write("data3/n1/2024\r你\x1B\\abcde.txt", snapshot.str());
    const std::string args = "log " + Quoted(folder.Path()) + " --notebook n1";
    const auto text = RunCli(args);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "2024\\x0D\\xC4\\xE3\\x1B\\\\abcde  共 290 字\n");
    const auto json = RunCli(args + " --json");
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, "{\"snapshots\": [\n  {\"snapshot\": \"2024\\\\x0D\\\\xC4\\\\xE3\\\\x1B\\\\\\\\abcde\", "
                        "\"inserted\": 290, \"deleted\": 0, \"insertedItems\": 0, \"deletedItems\": 0, \"same\": false, "
                        "\"formatOnly\": false, \"partial\": false, \"unreadable\": false, \"star\": false, \"note\": \"\", \"dropSoon\": false}\n]}\n");
}

// Stars and notes set as the window sets them show on their rows, a starred one the count drops
// soon flagged; the marks of snapshots gone
// from the folder are listed where their stamps fall; a damaged marks file is named on stderr
// and the rows show no marks.
TEST_F(CliLogTest, MarksShowOnTheirRowsAndGoneOnesStayListed)
{
    platform::testing::TempFolder folder;
    folder.Write("groups.txt", "g,Group,2024-01-01\r\n");
    folder.Write("items.txt", "g,n1,One,2024-01-01\r\n");
    // Five kept: the newest goes after five more saves, soon enough to be flagged when starred.
    folder.Write("lishi.ini", "[load]\r\nmeige_time=5\r\nzuiduo_file=5\r\n");
    std::ifstream in(kSample + "/data3/1001/20240311081502.txt", std::ios::binary);
    std::stringstream snapshot;
    snapshot << in.rdbuf();
    for (const char* stamp : {"20240102000000", "20240104000000"})
        folder.Write("data3/n1/" + std::string(stamp) + ".txt", snapshot.str());
    const std::string file = (m_cache / "data/wenlocke/marks.txt").string();
    wenlocke::SnapshotMarks marks(file);
    for (const auto& [stamp, mark] : std::vector<std::pair<std::string, wenlocke::SnapshotMark>>{
             {"20240101000000", {true, "最早的草稿"}},
             {"20240102000000", {false, "初稿 \"一\""}},
             {"20240103000000", {true, ""}},
             {"20240104000000", {true, "定稿"}},
             {"20240105000000", {false, "x"}}})
        ASSERT_TRUE(marks.Set("n1", stamp, mark));
    ASSERT_TRUE(marks.Set("n2", "20240104000000", {true, "another notebook's"}));
    std::string reason;
    ASSERT_TRUE(marks.Save(reason)) << reason;

    const std::string args = "log " + Quoted(folder.Path()) + " --notebook n1";
    const auto text = RunCli(args);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out, "20240105000000  已不在文件夹中  x\n"
                        "20240104000000  无变化  ★ 定稿  将被清理\n"
                        "20240103000000  已不在文件夹中  ★\n"
                        "20240102000000  共 290 字  初稿 \"一\"\n"
                        "20240101000000  已不在文件夹中  ★ 最早的草稿\n");
    const auto json = RunCli(args + " --json");
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"snapshots\": [\n"
              "  {\"snapshot\": \"20240105000000\", \"gone\": true, \"star\": false, \"note\": \"x\", \"dropSoon\": false},\n"
              "  {\"snapshot\": \"20240104000000\", \"inserted\": 0, \"deleted\": 0, \"insertedItems\": 0, \"deletedItems\": 0, "
              "\"same\": true, \"formatOnly\": false, \"partial\": false, \"unreadable\": false, \"star\": true, \"note\": \"定稿\", \"dropSoon\": true},\n"
              "  {\"snapshot\": \"20240103000000\", \"gone\": true, \"star\": true, \"note\": \"\", \"dropSoon\": false},\n"
              "  {\"snapshot\": \"20240102000000\", \"inserted\": 290, \"deleted\": 0, \"insertedItems\": 0, \"deletedItems\": 0, "
              "\"same\": false, \"formatOnly\": false, \"partial\": false, \"unreadable\": false, \"star\": false, "
              "\"note\": \"初稿 \\\"一\\\"\", \"dropSoon\": false},\n"
              "  {\"snapshot\": \"20240101000000\", \"gone\": true, \"star\": true, \"note\": \"最早的草稿\", \"dropSoon\": false}\n"
              "]}\n");

    std::ofstream(file, std::ios::binary | std::ios::app) << "x";
    const auto damaged = RunCli(args);
    EXPECT_EQ(damaged.exitCode, 0);
    EXPECT_EQ(damaged.err, "wenlocke-cli log: 已忽略标记文件 " + file + "：文件不完整\n");
    EXPECT_EQ(damaged.out, "20240104000000  无变化\n20240102000000  共 290 字\n");
}

TEST_F(CliLogTest, ExitCodes)
{
    const struct {
        std::string args;
        const char* err;
    } cases[] = {
        {"log " + Quoted(kSample) + " --notebook 1001 --bogus",
         "wenlocke-cli log: 无法接受参数 \"--bogus\"\nusage: wenlocke-cli log DATADIR --notebook ID [--sessions [--gap MINUTES]] [--json]\n"},
        {"log " + Quoted(kSample) + " --notebook 999", "wenlocke-cli log: no notebook \"999\"\n"},
        {"log /nonexistent --notebook 1001", "wenlocke-cli log: \"/nonexistent/\" is not a readable data folder\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

} // namespace
