// The real window program keeps its memory: the rows chosen at start are written while it runs,
// and SIGTERM ends it as closing the window does, writing the memory once more.
#include "app/memory/window_memory.h"
#include "tests/platform/temp_folder.h"
#include "program_process.h"
#include "window_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

TEST(MemoryOnTerminate, WrittenWhileRunningAndOnSigterm)
{
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    const fs::path config = fs::path(folder.Path()) / "config";
    const fs::path memoryFile = config / "wenlocke" / "wenlocke.conf";
    const pid_t pid = testing::StartProgram(config, {data.string(), "--select", "2,2,1"});
    ASSERT_GT(pid, 0);
    // Written once the rows chosen at start have rested, with nothing closed.
    const bool written = testing::WaitForFile(memoryFile, std::chrono::seconds(20));
    fs::remove(memoryFile);
    const int status = testing::Terminate(pid);
    ASSERT_TRUE(written);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QString reason;
    const std::optional<WindowMemory> memory = ReadWindowMemory(QString::fromStdString(memoryFile.string()), &reason);
    ASSERT_TRUE(memory) << reason.toStdString();
    EXPECT_EQ(memory->lastFolder.toStdString(), data.string());
    EXPECT_EQ(memory->groupRow.toStdString(), "学习(分组)");
    EXPECT_EQ(memory->notebookRow.toStdString(), "修订对比");
    EXPECT_EQ(memory->snapshotRow.toStdString(), "2024年03月21日 09点30分00秒 保存的");
    EXPECT_FALSE(memory->geometry.isEmpty());
}

} // namespace
} // namespace wenlocke
