// The remembered folders, geometry and rows: written and read back whole, and a file that is
// not ours (broken, foreign, another version) refused rather than half used.
#include "app/memory/window_memory.h"
#include "tests/platform/temp_folder.h"

#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace wenlocke {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // A temporary ofstream truncates any existing file and writes the bytes unchanged because of
    // binary mode.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(WindowMemoryTest, RoundTrip)
{
    platform::testing::TempFolder folder;
    // The sub folder is not created by the test, so writing must make it.
    const QString path = QString::fromStdString(folder / "sub/wenlocke.conf");
    WindowMemory memory;
    memory.lastFolder = QString::fromUtf8("/home/用户/历史 数据");
    // The values include a comma and an equals sign, which a key=value file has to keep intact.
    memory.recentFolders = {memory.lastFolder, QStringLiteral("/data/b,c"), QStringLiteral("/x=y")};
    // The explicit length keeps the embedded zero byte and the bytes after it, so geometry must
    // round-trip as raw data.
    memory.geometry = QByteArray("\x01\x00\xd9\xd0[geometry]\n", 16);
    memory.groupRow = QString::fromUtf8("家庭");
    memory.notebookRow = QString::fromUtf8("购物清单");
    memory.snapshotRow = QString::fromUtf8("2012年01月01日 00点00分00秒 保存的");
    memory.sessionRows = true;
    memory.onlyStarred = true;
    ASSERT_TRUE(WriteWindowMemory(path, memory));
    QString reason;
    const std::optional<WindowMemory> read = ReadWindowMemory(path, &reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->lastFolder, memory.lastFolder);
    EXPECT_EQ(read->recentFolders, memory.recentFolders);
    EXPECT_EQ(read->geometry, memory.geometry);
    EXPECT_EQ(read->groupRow, memory.groupRow);
    EXPECT_EQ(read->notebookRow, memory.notebookRow);
    EXPECT_EQ(read->snapshotRow, memory.snapshotRow);
    EXPECT_TRUE(read->sessionRows);
    EXPECT_TRUE(read->onlyStarred);
}

TEST(WindowMemoryTest, ScrollPlaceAndZoomRoundTripAndOddValuesAreBounded)
{
    platform::testing::TempFolder folder;
    const std::string path = folder / "wenlocke.conf";
    struct Case {
        std::string zoomLine; // as a hand-edited file may hold it
        std::string scrollLine;
        int zoom;
        int scroll;
    };
    // A zoom above 400 drops to 400 and one below 50 rises to 50; a negative scroll becomes 0;
    // text that is not a number, or a missing line, gives the defaults 100 and 0.
    const Case cases[] = {
        {"zoom=150", "scroll=4321", 150, 4321},
        {"zoom=1000", "scroll=-7", 400, 0},
        {"zoom=10", "scroll=12", 50, 12},
        {"zoom=abc", "scroll=x", 100, 0},
        {"", "", 100, 0},
    };
    for (const Case& c : cases) {
        // The [wenlocke] group with format=1 marks the file as the program's own; without it, the
        // file is refused.
        WriteBytes(path, "[wenlocke]\nformat=1\n[view]\n" + c.zoomLine + "\n[place]\n" + c.scrollLine + "\n");
        QString reason;
        const std::optional<WindowMemory> read = ReadWindowMemory(QString::fromStdString(path), &reason);
        ASSERT_TRUE(read) << c.zoomLine << " " << reason.toStdString();
        EXPECT_EQ(read->zoomPercent, c.zoom) << c.zoomLine;
        EXPECT_EQ(read->scrollTop, c.scroll) << c.scrollLine;
        // Writing the bounded values and reading them again gives the same numbers, so one load
        // settles an odd value for good.
        ASSERT_TRUE(WriteWindowMemory(QString::fromStdString(path), *read));
        const std::optional<WindowMemory> again = ReadWindowMemory(QString::fromStdString(path), &reason);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->zoomPercent, c.zoom) << c.zoomLine;
        EXPECT_EQ(again->scrollTop, c.scroll) << c.scrollLine;
    }
}

// The comparison's options and 只看修改 come back as they were written; a unit the file does
// not name is the standard one.
TEST(WindowMemoryTest, CompareOptionsRoundTrip)
{
    platform::testing::TempFolder folder;
    const std::string path = folder / "wenlocke.conf";
    using vellum::compare::Granularity;
    const struct {
        std::string lines; // the [compare] group as a file may hold it
        bool space;
        bool width;
        bool format;
        Granularity granularity;
        bool onlyChanges;
    } cases[] = {
        {"ignoreSpace=true\nignoreWidth=false\nignoreFormat=true\ngranularity=word", true, false, true, Granularity::Word, false},
        {"ignoreWidth=true\ngranularity=char\nonlyChanges=true", false, true, false, Granularity::Character, true},
        {"granularity=paragraph\nonlyChanges=false", false, false, false, Granularity::Paragraph, false},
        {"granularity=sentence\nonlyChanges=1", false, false, false, Granularity::Standard, true},
        {"", false, false, false, Granularity::Standard, false},
    };
    for (const auto& c : cases) {
        WriteBytes(path, "[wenlocke]\nformat=1\n[compare]\n" + c.lines + "\n");
        QString reason;
        const std::optional<WindowMemory> read = ReadWindowMemory(QString::fromStdString(path), &reason);
        ASSERT_TRUE(read) << c.lines << " " << reason.toStdString();
        EXPECT_EQ(read->compareOptions.ignoreSpace, c.space) << c.lines;
        EXPECT_EQ(read->compareOptions.ignoreWidth, c.width) << c.lines;
        EXPECT_EQ(read->compareOptions.ignoreFormat, c.format) << c.lines;
        EXPECT_EQ(read->compareOptions.granularity, c.granularity) << c.lines;
        EXPECT_EQ(read->onlyChanges, c.onlyChanges) << c.lines;
        ASSERT_TRUE(WriteWindowMemory(QString::fromStdString(path), *read));
        const std::optional<WindowMemory> again = ReadWindowMemory(QString::fromStdString(path), &reason);
        ASSERT_TRUE(again);
        // Compares the whole options struct, so any field lost in writing shows up here.
        EXPECT_EQ(again->compareOptions, read->compareOptions) << c.lines;
        EXPECT_EQ(again->onlyChanges, c.onlyChanges) << c.lines;
    }
}

TEST(WindowMemoryTest, MissingFileIsAnEmptyMemory)
{
    platform::testing::TempFolder folder;
    QString reason;
    // A missing file is the first-run case: it reads as an empty memory with an empty reason, not
    // as a refusal.
    const std::optional<WindowMemory> read = ReadWindowMemory(QString::fromStdString(folder / "none.conf"), &reason);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->lastFolder.isEmpty());
    EXPECT_TRUE(reason.isEmpty());
}

TEST(WindowMemoryTest, RefusesFilesThatAreNotOurs)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Every kind of foreign content gives the same reason, including a well-formed file whose
    // format is 2 and a completely empty file, which, unlike a missing one, is refused.
    const Case cases[] = {
        {"binary garbage", std::string("\x7f" "ELF\x02\x01\x01\x00\xff\xfe[[[", 14), "不是本程序的配置文件"},
        {"another program's ini", "[General]\nlast=/tmp\n[folders]\nlast=/home/x\n", "不是本程序的配置文件"},
        {"a later version", "[wenlocke]\nformat=2\n[folders]\nlast=/home/x\n", "不是本程序的配置文件"},
        {"empty file", "", "不是本程序的配置文件"},
        {"json", "{\"folders\": {\"last\": \"/home/x\"}}", "不是本程序的配置文件"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so no case reads what another one wrote.
        platform::testing::TempFolder folder;
        const std::string path = folder / "wenlocke.conf";
        WriteBytes(path, c.bytes);
        QString reason;
        EXPECT_FALSE(ReadWindowMemory(QString::fromStdString(path), &reason)) << c.name;
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.name;
        // The next save replaces it with a file that reads back.
        WindowMemory memory;
        memory.lastFolder = QStringLiteral("/data");
        ASSERT_TRUE(WriteWindowMemory(QString::fromStdString(path), memory)) << c.name;
        const std::optional<WindowMemory> read = ReadWindowMemory(QString::fromStdString(path), &reason);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->lastFolder, QStringLiteral("/data")) << c.name;
        // Only what this save wrote comes back; no part of the refused file survives.
        EXPECT_TRUE(read->groupRow.isEmpty()) << c.name;
    }
}

// A pipe at the name is not opened to wait for a writer: it is refused with the notice of a
// malformed file, and the next save puts a file in its place.
TEST(WindowMemoryTest, RefusesAPipeWithoutWaiting)
{
    platform::testing::TempFolder folder;
    const std::string path = folder / "wenlocke.conf";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    QString reason;
    EXPECT_FALSE(ReadWindowMemory(QString::fromStdString(path), &reason));
    // A pipe gets a different reason from a foreign file.
    EXPECT_EQ(reason, QString::fromUtf8("格式错误"));
    WindowMemory memory;
    memory.lastFolder = QStringLiteral("/data");
    // The save succeeds even though the name held a pipe, and the file read back afterwards is a
    // regular one.
    ASSERT_TRUE(WriteWindowMemory(QString::fromStdString(path), memory));
    const std::optional<WindowMemory> read = ReadWindowMemory(QString::fromStdString(path), &reason);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lastFolder, QStringLiteral("/data"));
}

TEST(WindowMemoryTest, RecentFoldersMostRecentFirstWithoutRepeats)
{
    struct Case {
        QStringList before;
        QString folder;
        QStringList after;
    };
    // The chosen folder moves to the front with its earlier copy removed, an empty folder leaves
    // the list unchanged, and the list holds at most 8 entries, so adding "/9" to eight entries
    // drops "/8".
    const Case cases[] = {
        {{}, QStringLiteral("/a"), {QStringLiteral("/a")}},
        {{QStringLiteral("/a"), QStringLiteral("/b")}, QStringLiteral("/b"), {QStringLiteral("/b"), QStringLiteral("/a")}},
        {{QStringLiteral("/a")}, QString(), {QStringLiteral("/a")}},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, QStringLiteral("/9"), {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithRecentFolder(c.before, c.folder), c.after) << c.folder.toStdString();
}

TEST(WindowMemoryTest, PathFollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    // The path is the XDG_CONFIG_HOME value followed by wenlocke/wenlocke.conf.
    EXPECT_EQ(WindowMemoryPath(), QStringLiteral("/cfg/wenlocke/wenlocke.conf"));
    // A relative value is not a base directory: the default applies.
    qputenv("XDG_CONFIG_HOME", "rel");
    EXPECT_TRUE(WindowMemoryPath().endsWith(QStringLiteral("/.config/wenlocke/wenlocke.conf")));
    // Puts back the value read at the start, for the tests that follow.
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
} // namespace wenlocke
