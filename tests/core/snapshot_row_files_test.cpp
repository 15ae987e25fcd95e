// Which file each row of the snapshot list stands for: its stamp's file; a later row with the
// same stamp is a duplicate, a stamp with nothing at its name has no file, and a link (even a
// dangling one) or a pipe is still the row's file, to be opened and found unreadable.
#include "core/catalog.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace wenlocke {
namespace {

using platform::testing::TempFolder;

TEST(SnapshotRowFiles, EveryRowIsListedAndStandsForItsStampsFile)
{
    TempFolder folder;
    folder.Write("20990101000001.txt", "a");
    folder.Write("20990101000001.txt~", "b");
    folder.Write("20990101000002.bak", "c");
    mkfifo((folder / "20990101000003.txt").c_str(), 0644);
    std::filesystem::create_symlink(folder / "gone", folder / "20990101000004.txt");
    struct Expected {
        const char* stamp;
        RowSkip skip;
    };
    const Expected expected[] = {
        {"20990101000001", RowSkip::None},
        {"20990101000001", RowSkip::DuplicateStamp},
        {"20990101000002", RowSkip::NoFile},
        {"20990101000003", RowSkip::None},
        {"20990101000004", RowSkip::None},
    };
    const std::vector<std::string> rows = FillSnapshotList(folder.Path());
    const std::vector<RowFile> files = SnapshotRowFiles(folder.Path(), rows);
    ASSERT_EQ(rows.size(), std::size(expected));
    ASSERT_EQ(files.size(), rows.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].stamp, expected[i].stamp) << i;
        EXPECT_EQ(files[i].path, SnapshotPath(folder.Path(), rows[i])) << i;
        EXPECT_EQ(files[i].skip, expected[i].skip) << i;
    }
    EXPECT_STREQ(RowSkipReason(RowSkip::NoFile), "no such file");
    EXPECT_STREQ(RowSkipReason(RowSkip::DuplicateStamp), "duplicate stamp");
    EXPECT_STREQ(RowSkipReason(RowSkip::None), "");
}

} // namespace
} // namespace wenlocke
