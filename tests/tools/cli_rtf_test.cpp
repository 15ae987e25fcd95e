// wenlocke-cli rtf over the sample snapshots: every one is written, the whole document equals the
// Select All copy, two of them against golden files; usage and read errors.
#include "tests/golden_file.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using wenlocke::testing::RunCli;
using wenlocke::testing::TempFile;

const std::string kSampleDir = std::string(WENLOCKE_SOURCE_DIR) + "/sample/data3";

std::vector<std::filesystem::path> SampleSnapshots()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSampleDir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// RTF without the cell edges: a table's columns come from its layout, which Select All makes
// on the test canvas at the client's width and the whole document's write makes for 600 pixels
// without fonts; everything else must be the same bytes.
std::string WithoutCellEdges(const std::string& rtf)
{
    constexpr std::string_view kCellEdge = "\\cellx";
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t found = rtf.find(kCellEdge, pos);
        if (found == std::string::npos)
            break;
        const size_t keyEnd = found + kCellEdge.size();
        const size_t digits = keyEnd + (keyEnd < rtf.size() && rtf[keyEnd] == '-' ? 1 : 0);
        size_t stop = digits;
        while (stop < rtf.size() && rtf[stop] >= '0' && rtf[stop] <= '9')
            ++stop;
        out.append(rtf, pos, keyEnd - pos);
        pos = stop > digits ? stop : keyEnd;
    }
    out.append(rtf, pos);
    return out;
}

TEST(CliRtf, EverySampleIsWrittenAndSelectAllGivesTheSameBytes)
{
    // A sample folder that is missing or moved must fail here, not pass with nothing checked.
    const std::vector<std::filesystem::path> files = SampleSnapshots();
    ASSERT_GT(files.size(), 20u);
    for (const auto& file : files) {
        const auto whole = RunCli("rtf " + Quoted(file));
        EXPECT_EQ(whole.exitCode, 0) << file << ": " << whole.err;
        EXPECT_EQ(whole.out.rfind("{\\rtf1\\ansi\\ansicpg936\\uc1", 0), 0u) << file;
        EXPECT_EQ(whole.out.back(), '}') << file;
        const auto selected = RunCli("rtf " + Quoted(file) + " --select-all");
        EXPECT_EQ(selected.exitCode, 0) << file;
        EXPECT_TRUE(WithoutCellEdges(selected.out) == WithoutCellEdges(whole.out)) << file;
    }
}

TEST(CliRtf, GoldenSamples)
{
    for (const char* name : {"1002/20240317201530.txt", "读书/20240316203519.txt"}) {
        const auto run = RunCli("rtf '" + kSampleDir + "/" + name + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string golden = name;
        std::replace(golden.begin(), golden.end(), '/', '_');
        wenlocke::testing::ExpectGoldenFile("export/rtf/sample_" + golden.substr(0, golden.size() - 4) + ".rtf",
                                            run.out);
    }
}

TEST(CliRtf, OutputFileUsageAndBadInput)
{
    const platform::testing::TempFolder folder;
    const std::string out = folder / "out.rtf";
    const std::string sample = kSampleDir + "/1001/20240311081502.txt";
    ASSERT_EQ(RunCli("rtf '" + sample + "' -o '" + out + "'").exitCode, 0);
    std::stringstream written;
    written << std::ifstream(out, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), RunCli("rtf '" + sample + "'").out);

    EXPECT_EQ(RunCli("rtf").exitCode, 2);
    EXPECT_EQ(RunCli("rtf a b").exitCode, 2);
    EXPECT_NE(RunCli("rtf /nonexistent/snapshot.txt").exitCode, 0);

    // A snapshot cut in the middle: what was read is written, and the command says it failed.
    std::stringstream bytes;
    bytes << std::ifstream(sample, std::ios::binary).rdbuf();
    const TempFile cut(bytes.str().substr(0, bytes.str().size() / 2));
    const auto run = RunCli("rtf " + Quoted(cut.path));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(run.err.find("not a complete RVF document"), std::string::npos) << run.err;
}

} // namespace
