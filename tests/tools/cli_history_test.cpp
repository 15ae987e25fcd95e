// wenlocke-cli blame and lost: goldens on every notebook of the sample, a second run that reads
// the store from the cache and answers the same, and the exit codes.
#include "tests/golden_file.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wenlocke::testing::RunCli;

const std::string kSample = "'" + std::string(WENLOCKE_SOURCE_DIR) + "/sample'";

// Each run gets its own cache folder, so that no run reads what another wrote.
class CliHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_cache);
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CACHE_HOME");
        fs::remove_all(m_cache);
    }
    fs::path m_cache = fs::temp_directory_path() / ("wenlocke-history-cache-" + std::to_string(std::random_device()()));
};

std::vector<std::string> SampleNotebooks()
{
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator(std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3"))
        ids.push_back(entry.path().filename().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every notebook's answers to COMMAND (with EXTRA arguments), each under its id, but SKIPPED's.
std::string AllNotebooks(const std::string& command, const std::string& extra, const std::string& skipped)
{
    std::string out;
    for (const std::string& id : SampleNotebooks()) {
        if (id == skipped)
            continue;
        const auto run = RunCli(command + " " + kSample + " --notebook " + id + extra);
        EXPECT_EQ(run.exitCode, 0) << id << run.err;
        out += "== " + id + "\n" + run.out;
    }
    return out;
}

TEST_F(CliHistoryTest, SampleGoldens)
{
    const struct {
        const char* command;
        const char* extra;
        const char* golden;
        const char* skipped; // a notebook whose answer would be too long to read
    } cases[] = {
        {"blame", "", "history/expected/blame.txt", "2002"},
        {"blame", " --json", "history/expected/blame.json", "2002"},
        {"lost", "", "history/expected/lost.txt", ""},
        {"lost", " --json", "history/expected/lost.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string first = AllNotebooks(c.command, c.extra, c.skipped);
        wenlocke::testing::ExpectGoldenFile(c.golden, first);
        // The second run answers from the store the first one left in the cache.
        EXPECT_EQ(AllNotebooks(c.command, c.extra, c.skipped), first);
    }
    // An older save of the first notebook: its ages end there.
    const auto at = RunCli("blame " + kSample + " --notebook 1001 --at 20240313072011 --json");
    EXPECT_EQ(at.exitCode, 0) << at.err;
    wenlocke::testing::ExpectGoldenFile("history/expected/blame_at.json", at.out);
}

TEST_F(CliHistoryTest, ExitCodes)
{
    const struct {
        std::string args;
        int exitCode;
        std::string err;
    } cases[] = {
        {"blame /nonexistent --notebook 1001", 2, "wenlocke-cli blame: \"/nonexistent/\" is not a readable data folder\n"},
        {"lost " + kSample + " --notebook 9999", 2, "wenlocke-cli lost: no notebook \"9999\"\n"},
        {"blame " + kSample + " --notebook 1001 --at 19990101000000", 2, "wenlocke-cli blame: no snapshot 19990101000000\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

} // namespace
