// The real window program keeps its memory: the rows chosen at start are written while it runs,
// and SIGTERM ends it as closing the window does, writing the memory once more.
#include "app/memory/window_memory.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

// Starts the window program on FOLDER with ARGS, offscreen, its memory under CONFIG.
pid_t StartWindow(const fs::path& folder, const fs::path& config, const char* select)
{
    const std::string program = std::string(WENLOCKE_BIN_DIR) + "/wenlocke";
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    execl(program.c_str(), program.c_str(), folder.c_str(), "--select", select, static_cast<char*>(nullptr));
    _exit(127);
}

bool WaitForFile(const fs::path& path, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(path);
}

TEST(MemoryOnTerminate, WrittenWhileRunningAndOnSigterm)
{
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    const fs::path config = fs::path(folder.Path()) / "config";
    const fs::path memoryFile = config / "wenlocke" / "wenlocke.conf";
    const pid_t pid = StartWindow(data, config, "2,2,1");
    ASSERT_GT(pid, 0);
    // Written once the rows chosen at start have rested, with nothing closed.
    const bool written = WaitForFile(memoryFile, std::chrono::seconds(20));
    fs::remove(memoryFile);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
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
