// wenlocke-cli catalog on the bundled sample and on broken data folders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "tests/platform/temp_folder.h"
#include "tests/tools/cli_run.h"

namespace {

using wenlocke::testing::CliRun;

CliRun RunCatalog(const std::string& dataDir)
{
    // The path is wrapped in single quotes so a folder with spaces stays one argument on the
    // command line.
    return wenlocke::testing::RunCli("catalog '" + dataDir + "'");
}

size_t Count(const std::string& text, const std::string& piece)
{
    // Counts every match, overlapping ones too, because each search resumes one past the start of
    // the last match. For example, "aa" is found twice in "aaa".
    size_t count = 0;
    for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1))
        ++count;
    return count;
}

TEST(CliCatalog, ListsTheSample)
{
    CliRun run = RunCatalog(std::string(WENLOCKE_BIN_DIR) + "/sample");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each entry is searched as one substring, so an entry that spans two lines also checks that
    // they are adjacent. The 旧笔记 entry shows that notebook 2003 has no snapshot lines before group
    // g3's heading.
    const char* lines[] = {
        "家庭(分组) [g1]\n",
        "  购物清单 [1001]\n",
        "    2024年03月11日 08点15分02秒 保存的\n",
        "工作(分组) [g2]\n",
        "  旧笔记 [2003]\n学习(分组) [g3]\n",
        "学习(分组) [g3]\n  读书笔记 [读书]\n    2024年03月09日 21点00分15秒 保存的\n",
        "settings: meige_time=5 zuiduo_file=40\n",
    };
    for (const char* line : lines)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin:\n" << run.out;
    EXPECT_EQ(Count(run.out, "保存的\n"), 50u);
    // Oldest first within a notebook.
    EXPECT_LT(run.out.find("2024年03月08日 09点00分11秒"), run.out.find("2024年03月16日 11点00分03秒"));
}

// Each test gets an empty temporary folder, and Write places a file in it under the given name.
class BrokenFolder : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& bytes) { m_folder.Write(name, bytes); }
    platform::testing::TempFolder m_folder;
};

TEST_F(BrokenFolder, MissingGroupListFails)
{
    // Nothing is written to the folder, so groups.txt is missing, stdout stays empty and the exit
    // code is 1.
    CliRun run = RunCatalog(m_folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Cannot open file \"" + m_folder.Path() + "/groups.txt\". "),
              std::string::npos)
        << run.err;
}

TEST_F(BrokenFolder, ShortLinesStopReadingButKeepEarlierRows)
{
    // The groups file has an empty third line, and the second items line has only two fields.
    Write("groups.txt", "g1,A\r\ng2,B\r\n\r\ng3,C\r\n");
    Write("items.txt", "g1,n1,N1\r\ng1,n2\r\ng1,n3,N3\r\ng2,n4,N4\r\n");
    CliRun run = RunCatalog(m_folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    // Group g3 after the empty line and item n3 after the short line are absent, while n4 still
    // appears under B.
    EXPECT_EQ(run.out, "A(分组) [g1]\n  N1 [n1]\nB(分组) [g2]\n  N4 [n4]\n");
    EXPECT_NE(run.err.find("List index out of bounds (1)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("List index out of bounds (2)"), std::string::npos) << run.err;
}

} // namespace
