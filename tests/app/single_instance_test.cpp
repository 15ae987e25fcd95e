// One window per memory file: what a second start hands over, how it travels, what the window does
// with it, a socket left by a window that died, and the real program handing a snapshot file and
// rows to the window already running, or opening a window of its own that leaves the memory alone.
#include "app/single_instance.h"

#include "app/memory/memory_keeper.h"
#include "app/memory/window_memory.h"
#include "app/view/snapshot_view.h"
#include "tests/platform/temp_folder.h"
#include "program_process.h"
#include "window_test_util.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;
using Kind = InstanceRequest::Kind;

TEST(SingleInstance, ArgumentBecomesAnAbsoluteRequest)
{
    platform::testing::TempFolder folder;
    const std::string base = folder.Path() + "/";
    fs::create_directories(base + "here/data");
    fs::create_directories(base + "program/sample");
    std::ofstream(base + "here/data/20240311084007.txt") << "-8 1 3\r\n";
    const struct {
        std::string argument;
        InstanceRequest expected;
    } cases[] = {
        {"", {Kind::Raise, ""}},
        {"data", {Kind::Folder, base + "here/data/"}},
        {"data/", {Kind::Folder, base + "here/data/"}},
        {"sample", {Kind::Folder, base + "program/sample/"}},
        {base + "elsewhere", {Kind::Folder, base + "elsewhere/"}},
        {"data/20240311084007.txt", {Kind::SnapshotFile, base + "here/data/20240311084007.txt"}},
        {"./data/../data/20240311084007.txt", {Kind::SnapshotFile, base + "here/data/20240311084007.txt"}},
        {base + "here/data/20240311084007.txt", {Kind::SnapshotFile, base + "here/data/20240311084007.txt"}},
    };
    for (const auto& c : cases) {
        const InstanceRequest request = RequestForArgument(c.argument, base + "here/", base + "program/");
        EXPECT_EQ(int(request.kind), int(c.expected.kind)) << c.argument;
        EXPECT_EQ(request.path, c.expected.path) << c.argument;
    }
}

TEST(SingleInstance, RequestsTravelAsOneLine)
{
    const InstanceRequest requests[] = {
        {Kind::Raise, ""},
        {Kind::Folder, "/home/用户/笔记 历史/"},
        {Kind::SnapshotFile, "/tmp/a\nb/\"c\".txt"},
        {Kind::Folder, "/data/", {2, 2, 1}},
        {Kind::Raise, "", {0}},
    };
    for (const InstanceRequest& request : requests) {
        const QByteArray line = EncodeRequest(request);
        EXPECT_EQ(line.count('\n'), 1) << request.path;
        EXPECT_TRUE(line.endsWith('\n')) << request.path;
        EXPECT_EQ(DecodeRequest(line), request) << request.path;
    }
    // What no start sends is no request.
    const char* refused[] = {
        "", "ok\n", "[]\n", "{\"kind\":\"open\",\"path\":\"/tmp\"}\n", "{\"kind\":\"folder\",\"path\":\"tmp\"}\n",
        "{\"kind\":\"file\"}\n", "{\"kind\":\"folder\",\"path\":\"/tmp\"",
        "{\"kind\":\"raise\",\"select\":[1,2,3,4]}\n", "{\"kind\":\"raise\",\"select\":[-1]}\n",
        "{\"kind\":\"raise\",\"select\":[1.5]}\n", "{\"kind\":\"raise\",\"select\":\"2,2\"}\n",
        "{\"kind\":\"raise\",\"select\":[\"2\"]}\n",
    };
    for (const char* line : refused)
        EXPECT_FALSE(DecodeRequest(QByteArray(line))) << line;
}

TEST(SingleInstance, SocketNamedAfterTheMemoryFile)
{
    const QString a = InstanceSocketPath(QStringLiteral("/home/a/.config/wenlocke/wenlocke.conf"));
    EXPECT_EQ(a, InstanceSocketPath(QStringLiteral("/home/a/.config//wenlocke/./wenlocke.conf")));
    EXPECT_NE(a, InstanceSocketPath(QStringLiteral("/tmp/test-1/wenlocke/wenlocke.conf")));
    EXPECT_TRUE(a.section(QLatin1Char('/'), -1).startsWith(QStringLiteral("wenlocke-")));
    qputenv("XDG_RUNTIME_DIR", "/run/user/4321");
    EXPECT_TRUE(InstanceSocketPath(QStringLiteral("/x")).startsWith(QStringLiteral("/run/user/4321/wenlocke-")));
    qunsetenv("XDG_RUNTIME_DIR");
}

// The running window given a request with rows: it opens what the request names, chooses the rows
// and gives the view the keyboard focus, whatever had it before.
class ForwardedRowsTest : public testing::SampleWindowTest {};

TEST_F(ForwardedRowsTest, RowsAreChosenAndTheViewFocused)
{
    const std::string sample = m_folder.Path() + "/";
    const struct {
        InstanceRequest request;
        int group, notebook, snapshot;
    } cases[] = {
        {{Kind::Raise, "", {2, 2, 3}}, 2, 2, 3},
        {{Kind::Folder, sample, {2, 1, 0}}, 2, 1, 0},
        // A row that does not exist leaves the rows before it chosen.
        {{Kind::Raise, "", {2, 2, 99}}, 2, 2, -1},
        {{Kind::SnapshotFile, sample + "data3/3002/20240321150000.txt", {2, 2, 1}}, 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.path + " " + std::to_string(c.request.selectRows.back()));
        m_window->Parts().groupList->setFocus();
        ApplyInstanceRequest(*m_window, c.request);
        EXPECT_EQ(m_window->Parts().groupList->currentRow(), c.group);
        EXPECT_EQ(m_window->Parts().notebookList->currentRow(), c.notebook);
        EXPECT_EQ(m_window->Parts().snapshotList->currentRow(), c.snapshot);
        EXPECT_EQ(QApplication::focusWidget(), m_window->Parts().snapshotView->Widget());
    }
    EXPECT_TRUE(m_sink.errors.empty());
}

// A socket file bound by a process that ended without removing it.
void LeaveStaleSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
    ASSERT_TRUE(fs::exists(path));
}

// Handles events until COUNT requests arrived or five seconds passed.
void WaitForRequests(const std::vector<InstanceRequest>& received, size_t count)
{
    QElapsedTimer timer;
    timer.start();
    while (received.size() < count && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(SingleInstance, StaleSocketIsReplacedAndRequestsArrive)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    const QString path = QString::fromStdString(folder.Path() + "/wenlocke-test");
    LeaveStaleSocket(path.toStdString());
    InstanceServer first;
    ASSERT_TRUE(first.Listen(path));
    // A second server finds the first answering and does not take its place.
    InstanceServer second;
    EXPECT_FALSE(second.Listen(path));
    const InstanceRequest sent[] = {{Kind::SnapshotFile, "/data/data3/1001/1.txt"}, {Kind::Raise, ""}};
    // Requests that arrive before the window is there wait for it.
    std::atomic<bool> handed = false;
    std::thread client([&] { handed = HandToRunningInstance(path, sent[0]); });
    QElapsedTimer timer;
    timer.start();
    while (!handed && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    EXPECT_TRUE(handed);
    std::vector<InstanceRequest> received;
    first.SetReceiver([&received](const InstanceRequest& request) { received.push_back(request); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], sent[0]);
    std::thread again([&] { HandToRunningInstance(path, sent[1]); });
    WaitForRequests(received, 2);
    again.join();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], sent[1]);
}

// The real program: a second start with the same configuration hands its snapshot file to the
// window running and ends at once; that window opens the file (its memory says so). A start with
// another configuration is a window of its own.
TEST(SingleInstance, SecondStartHandsItsFileToTheFirst)
{
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    const fs::path config = fs::path(folder.Path()) / "config";
    const fs::path otherConfig = fs::path(folder.Path()) / "other";
    const fs::path memoryFile = config / "wenlocke" / "wenlocke.conf";
    const pid_t first = testing::StartProgram(config, {data.string(), "--select", "2,2,1"});
    ASSERT_GT(first, 0);
    const pid_t other = testing::StartProgram(otherConfig, {data.string()});
    ASSERT_GT(other, 0);
    const bool firstWritten = testing::WaitForFile(memoryFile, std::chrono::seconds(20));
    fs::remove(memoryFile);
    const pid_t second = testing::StartProgram(config, {(data / "data3" / "1001" / "20240311084007.txt").string()});
    int secondStatus = testing::WaitForExit(second, std::chrono::seconds(20));
    if (secondStatus == -1)
        testing::Terminate(second);
    // The first window writes its memory once the rows it was handed have rested.
    const std::string expectedRow = "2024年03月11日 08点40分07秒 保存的";
    std::optional<WindowMemory> memory;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(memory && memory->snapshotRow.toStdString() == expectedRow) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QString reason;
        memory = ReadWindowMemory(QString::fromStdString(memoryFile.string()), &reason);
    }
    const bool otherRuns = testing::WaitForExit(other, std::chrono::seconds(0)) == -1;
    const int otherStatus = testing::Terminate(other);
    const int firstStatus = testing::Terminate(first);
    ASSERT_TRUE(firstWritten);
    ASSERT_NE(secondStatus, -1) << "the second start did not end";
    ASSERT_TRUE(WIFEXITED(secondStatus));
    EXPECT_EQ(WEXITSTATUS(secondStatus), 0);
    EXPECT_TRUE(otherRuns);
    EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->snapshotRow.toStdString(), expectedRow);
    EXPECT_EQ(memory->lastFolder.toStdString(), data.string());
}

// The memory file at MEMORYFILE once its snapshot row is ROW, within twenty seconds.
std::optional<WindowMemory> WaitForRow(const fs::path& memoryFile, const std::string& row)
{
    std::optional<WindowMemory> memory;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(memory && memory->snapshotRow.toStdString() == row) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QString reason;
        memory = ReadWindowMemory(QString::fromStdString(memoryFile.string()), &reason);
    }
    return memory;
}

// The real program: a second start's --select reaches the window running, which chooses those
// rows (its memory says so); a start with --new-window runs beside it and never writes the memory,
// not even when a signal ends it.
TEST(SingleInstance, SecondStartHandsItsRowsAndANewWindowLeavesTheMemory)
{
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    const fs::path config = fs::path(folder.Path()) / "config";
    const fs::path memoryFile = config / "wenlocke" / "wenlocke.conf";
    const pid_t first = testing::StartProgram(config, {data.string(), "--select", "2,2,1"});
    ASSERT_GT(first, 0);
    const bool firstWritten = testing::WaitForFile(memoryFile, std::chrono::seconds(20));
    const pid_t second = testing::StartProgram(config, {"--select", "2,2,3"});
    const int secondStatus = testing::WaitForExit(second, std::chrono::seconds(20));
    if (secondStatus == -1)
        testing::Terminate(second);
    const std::optional<WindowMemory> handed = WaitForRow(memoryFile, "2024年03月21日 14点00分00秒 保存的");
    // With the memory file gone, whatever writes it next is seen.
    fs::remove(memoryFile);
    const pid_t own = testing::StartProgram(config, {data.string(), "--new-window", "--select", "2,2,5"});
    ASSERT_GT(own, 0);
    // Long enough for it to have handed over and ended, or to have written its memory.
    const int ownEarly = testing::WaitForExit(own, std::chrono::seconds(2 + MemoryKeeper::kSaveDelayMs / 1000 + 2));
    const int ownStatus = ownEarly == -1 ? testing::Terminate(own) : ownEarly;
    // The first window may write again (it was raised), but only the new one chose row 5.
    QString reason;
    const std::optional<WindowMemory> after = ReadWindowMemory(QString::fromStdString(memoryFile.string()), &reason);
    const bool ownWrote = after && after->snapshotRow.toStdString() == "2024年03月21日 16点00分00秒 保存的";
    const int firstStatus = testing::Terminate(first);
    ASSERT_TRUE(firstWritten);
    ASSERT_NE(secondStatus, -1) << "the second start did not end";
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->snapshotRow.toStdString(), "2024年03月21日 14点00分00秒 保存的");
    EXPECT_EQ(ownEarly, -1) << "the new window handed over and ended";
    EXPECT_TRUE(WIFEXITED(ownStatus) && WEXITSTATUS(ownStatus) == 0);
    EXPECT_FALSE(ownWrote);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
}

} // namespace
} // namespace wenlocke
