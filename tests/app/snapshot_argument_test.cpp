// A snapshot file as the program's argument: the data folder holding it is found and the file's
// rows are chosen; a file in no data folder is explained in Chinese.
#include "app/memory/snapshot_argument.h"

#include "app/main_window.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

TEST(SnapshotArgument, DataFolderOfASnapshotFile)
{
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    // The loose file holds a snapshot line like the sample's, so refusing it later depends on
    // where it sits, not on what it contains.
    std::ofstream(fs::path(folder.Path()) / "loose.txt") << "-8 1 3\r\n";
    const struct {
        fs::path argument;
        std::optional<fs::path> expected;
    } cases[] = {
        {data / "data3" / "1001" / "20240311084007.txt", data},
        {data / "groups.txt", data},
        {data / "data3" / "1001", std::nullopt},
        {fs::path(folder.Path()) / "loose.txt", std::nullopt},
        {data / "data3" / "1001" / "none.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.string());
        const std::optional<std::string> found = DataFolderOfSnapshot(c.argument.string());
        // An ASSERT here stops the test on a mismatch, so the dereference of the expected path
        // below only runs when both sides have a value.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(fs::path(*found), *c.expected);
        }
    }
}

TEST(SnapshotArgument, ChoosesTheFilesRowsOrExplains)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    ASSERT_TRUE(testing::CopySample(data)) << testing::kBuildSampleFirst;
    const std::string file = (data / "data3" / "1001" / "20240311084007.txt").string();
    {
        testing::RecordingSink sink;
        // The window opens on the folder found for the file, which the previous test shows is the
        // data folder.
        const auto window = testing::ShowWindow(*DataFolderOfSnapshot(file), sink);
        // The file is the second snapshot (row 1) of the first notebook of the first group, and
        // its name 20240311084007 appears in the status text as 2024年03月11日 08点40分07秒.
        ChooseSnapshotArgument(*window, file);
        EXPECT_EQ(window->Parts().groupList->currentRow(), 0);
        EXPECT_EQ(window->Parts().notebookList->currentRow(), 0);
        EXPECT_EQ(window->Parts().snapshotList->currentRow(), 1);
        EXPECT_EQ(window->StatusText().toStdString(), "现在打开的文档是：2024年03月11日 08点40分07秒 保存的");
        EXPECT_TRUE(sink.errors.empty());
    }
    {
        const std::string loose = (fs::path(folder.Path()) / "loose.txt").string();
        // Each test has its own temporary folder, so the loose file is written again here.
        std::ofstream(loose) << "-8 1 3\r\n";
        testing::RecordingSink sink;
        const auto window = testing::ShowWindow("", sink);
        ChooseSnapshotArgument(*window, loose);
        // A file outside any data folder gives exactly one error, with its path on a line of its
        // own.
        ASSERT_EQ(sink.errors.size(), 1u);
        EXPECT_EQ(sink.errors[0].toStdString(), "这个快照文件不在数据文件夹里，无法打开：\n" + loose +
                                                    "\n请打开保存它的数据文件夹（其中有 groups.txt 的文件夹），再选择这个快照。");
    }
}

} // namespace
} // namespace wenlocke
