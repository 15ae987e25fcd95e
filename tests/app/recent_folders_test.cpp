// 打开最近 and 打开示例: the folders opened in a run join the menu most recent first, an entry
// opens its folder, Ctrl+O starts in the folder opened last, the sample is found beside the
// program or in the data directories, and the user's copy is made once, writable, and opened.
#include "app/main_window.h"
#include "app/memory/open_folder.h"
#include "app/memory/recent_folders.h"
#include "recording_view.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

// Writes a minimal data folder under UNDER. GROUP is its group name, which the tests use to tell
// from the group list which folder was opened.
void WriteDataFolder(const TempFolder& folder, const std::string& under, const std::string& group)
{
    folder.Write(under + "groups.txt", "g1," + group + "\r\n");
    folder.Write(under + "items.txt", "g1,nb7,List\r\n");
    folder.Write(under + "lishi.ini", "[load]\r\nmeige_time=7\r\nzuiduo_file=20\r\n");
    folder.Write(under + "data3/nb7/20120101000000.txt", "not a document");
}

class RecentFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        // Each name serves as both the subfolder and the group name, so a group list starting with
        // "a/" shows that folder "a" is open.
        for (const char* name : {"a/", "b/", "c/"})
            WriteDataFolder(m_data, name, name);
        MainWindowEnvironment environment;
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        environment.makeView = testing::RecordingViewFactory();
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->show();
    }
    // Clears XDG_DATA_HOME, which one test sets, so it does not reach the tests that run after it.
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    QString Folder(const char* name) const { return QString::fromStdString(m_data / name); }
    // Emits aboutToShow before reading the actions, so the menu is rebuilt from the current list
    // as it would be when a user opens it.
    QStringList MenuTexts()
    {
        emit m_window->Parts().recentFolders->RecentMenu->aboutToShow();
        QStringList texts;
        for (const QAction* action : m_window->Parts().recentFolders->RecentMenu->actions())
            texts << action->text();
        return texts;
    }

    TempFolder m_data;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(RecentFoldersTest, OpenedFoldersJoinTheMenuMostRecentFirst)
{
    RecentFolders& recent = *m_window->Parts().recentFolders;
    // Nothing remembered: the entry is greyed.
    EXPECT_FALSE(recent.RecentMenu->menuAction()->isEnabled());
    // Seeds two remembered entries, one of them ("old1") a folder that does not exist. The entry
    // is enabled once the list is not empty.
    recent.SetFolders({Folder("old1"), Folder("b")});
    EXPECT_TRUE(recent.RecentMenu->menuAction()->isEnabled());
    struct Step {
        const char* open;
        QStringList expected;
    };
    // Opening puts the folder first and removes its earlier place. Opening "b" moves it from third
    // to first and keeps three entries, "c" adds a fourth, and "none" fails to open and is not
    // added. Entries are kept without a trailing separator.
    const Step steps[] = {
        {"a", {Folder("a"), Folder("old1"), Folder("b")}},
        {"b", {Folder("b"), Folder("a"), Folder("old1")}},
        {"c", {Folder("c"), Folder("b"), Folder("a"), Folder("old1")}},
        // A folder without a group list is not a data folder and is not kept.
        {"none", {Folder("c"), Folder("b"), Folder("a"), Folder("old1")}},
    };
    for (const Step& step : steps) {
        m_window->OpenDataFolder(m_data / step.open);
        EXPECT_EQ(recent.Folders(), step.expected) << step.open;
        EXPECT_EQ(MenuTexts(), step.expected) << step.open;
    }
    // The menu is in the group list's context menu, and an entry opens its folder.
    EXPECT_TRUE(m_window->Parts().groupList->actions().contains(recent.RecentMenu->menuAction()));
    // After the steps, the order is c, b, a, old1, so index 2 is "a".
    recent.RecentMenu->actions()[2]->trigger();
    EXPECT_EQ(m_window->DataFolder(), m_data / "a/");
    EXPECT_EQ(m_window->Parts().groupList->item(0)->text().startsWith(QStringLiteral("a/")), true);
}

TEST_F(RecentFoldersTest, FolderDialogStartsInTheFolderOpenedLast)
{
    DataFolderOpener& opener = *m_window->Parts().folderOpener;
    // With nothing remembered and nothing opened, the dialog has no start folder.
    EXPECT_EQ(opener.StartFolder(), "");
    m_window->Parts().recentFolders->SetFolders({Folder("b"), Folder("a")});
    // Before any open, the start folder is the first remembered entry, kept as stored without a
    // trailing separator.
    EXPECT_EQ(opener.StartFolder(), m_data / "b");
    m_window->OpenDataFolder(m_data / "c");
    // After an open, the start folder is the opened folder with its trailing separator.
    EXPECT_EQ(opener.StartFolder(), m_data / "c/");
}

TEST_F(RecentFoldersTest, SampleLinkOnlyWhileNothingIsOpenAndASampleExists)
{
    RecentFolders& recent = *m_window->Parts().recentFolders;
    struct Case {
        bool sample;
        const char* open; // nullptr: nothing open
        bool linkShown;
    };
    // The link shows only when a sample is set and no folder is open. The menu action shows
    // whenever a sample is set, whether or not a folder is open.
    const Case cases[] = {{false, nullptr, false}, {true, nullptr, true}, {true, "a", false}, {false, "a", false}};
    for (const Case& c : cases) {
        // Opening the folder that does not exist clears the window, which serves as the
        // nothing-open case.
        m_window->OpenDataFolder(c.open ? m_data / c.open : m_data / "none");
        // An empty path means that no installed sample is known.
        recent.SetInstalledSample(c.sample ? m_data / "a/" : "");
        EXPECT_EQ(recent.SampleLink->isVisible(), c.linkShown) << c.sample << " " << (c.open ? c.open : "-");
        EXPECT_EQ(recent.OpenSampleAction->isVisible(), c.sample);
    }
}

TEST_F(RecentFoldersTest, OpenSampleMakesAWritableCopyOnceAndOpensIt)
{
    TempFolder installed;
    WriteDataFolder(installed, "sample/", "Sample");
    // The installed sample's settings file is made read-only, so the check below shows that the
    // user's copy is made writable.
    fs::permissions(installed / "sample/lishi.ini", fs::perms::owner_read | fs::perms::group_read);
    TempFolder home;
    // UserSampleFolder is read from XDG_DATA_HOME, so pointing it at a temporary home keeps the
    // copy out of the real user's data.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string user = home / "wenlocke/sample/";
    EXPECT_EQ(UserSampleFolder(), user);
    RecentFolders& recent = *m_window->Parts().recentFolders;
    recent.SetInstalledSample(installed / "sample/");
    recent.SampleLink->linkActivated(QStringLiteral("sample"));
    EXPECT_EQ(m_window->DataFolder(), user);
    ASSERT_TRUE(fs::exists(user + "lishi.ini"));
    const fs::perms perms = fs::status(user + "lishi.ini").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    // Settings confirmed in the copy stay there: a second use keeps the copy as it is.
    home.Write("wenlocke/sample/lishi.ini", "[load]\r\nmeige_time=9\r\nzuiduo_file=30\r\n");
    m_window->OpenDataFolder(m_data / "a");
    recent.OpenSampleAction->trigger();
    EXPECT_EQ(m_window->DataFolder(), user);
    EXPECT_EQ(m_window->Parts().intervalEdit->text(), "9");
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST(InstalledSampleTest, FoundBesideTheProgramThenInTheDataDirectories)
{
    TempFolder root;
    WriteDataFolder(root, "build/bin/sample/", "b");
    WriteDataFolder(root, "prefix/share/wenlocke/sample/", "p");
    WriteDataFolder(root, "xdg2/wenlocke/sample/", "x");
    root.Write("prefix/bin/wenlocke", "");
    root.Write("empty/bin/wenlocke", "");
    // XDG_DATA_DIRS has three entries: xdg1 without a sample, a relative entry, and xdg2 with one.
    // The third case expects xdg2, so the search gets past the first two.
    const std::string dataDirs = root / "xdg1" + ":relative/dir:" + root / "xdg2";
    setenv("XDG_DATA_DIRS", dataDirs.c_str(), 1);
    struct Case {
        std::string programFolder;
        std::string expected;
    };
    // The search tries the sample folder beside the program first, then share/wenlocke/sample
    // beside the program's bin folder, then each data directory. Each result is made weakly
    // canonical and given one trailing separator, and a program folder works with or without its
    // separator.
    const Case cases[] = {
        {root / "build/bin/", fs::weakly_canonical(root / "build/bin/sample").string() + "/"},
        {root / "prefix/bin", fs::weakly_canonical(root / "prefix/share/wenlocke/sample").string() + "/"},
        {root / "empty/bin/", fs::weakly_canonical(root / "xdg2/wenlocke/sample").string() + "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInstalledSample(c.programFolder), c.expected) << c.programFolder;
    // With only xdg1, which holds no sample, and no sample near the program, nothing is found.
    setenv("XDG_DATA_DIRS", (root / "xdg1").c_str(), 1);
    EXPECT_EQ(FindInstalledSample(root / "empty/bin/"), "");
    unsetenv("XDG_DATA_DIRS");
}

TEST(InstalledSampleTest, ACopyThatCannotBeMadeSaysWhy)
{
    TempFolder root;
    WriteDataFolder(root, "sample/", "s");
    // A file is put where the copy's parent folder must go, so the copy cannot be made and must
    // explain why.
    root.Write("blocked", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(EnsureUserSample(root / "sample/", root / "blocked/wenlocke/sample/", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // The copy creates missing parent folders and copies the sample down to its snapshot file.
    EXPECT_TRUE(EnsureUserSample(root / "sample/", root / "ok/sample/", &error)) << error;
    EXPECT_TRUE(fs::exists(root / "ok/sample/data3/nb7/20120101000000.txt"));
}

// The copy never goes through a link: not one at the copy's place, nor one already inside a
// half-made copy; and only what it copied is made writable, nothing that was there before.
TEST(InstalledSampleTest, TheCopyNeverFollowsALink)
{
    TempFolder root;
    WriteDataFolder(root, "sample/", "s");
    fs::create_directories(root / "elsewhere");
    const std::string outside = root.Write("elsewhere/kept.txt", "x");
    fs::permissions(outside, fs::perms::owner_read);
    // The copy's target path is a link to another folder. The copy must be refused with a reason,
    // and no file may appear in the linked folder.
    fs::create_directory_symlink(root / "elsewhere", root / "linked");
    std::string error;
    EXPECT_FALSE(EnsureUserSample(root / "sample/", root / "linked/", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "elsewhere/groups.txt"));
    // A half-made copy whose data3 is a link elsewhere, and a read-only file of the user's.
    fs::create_directories(root / "user");
    // A half-made copy holds data3 as a link elsewhere, plus the user's own read-only file. The
    // return value is not checked, only what the copy touched.
    fs::create_directory_symlink(root / "elsewhere", root / "user/data3");
    const std::string own = root.Write("user/notes.txt", "mine");
    fs::permissions(own, fs::perms::owner_read);
    error.clear();
    EnsureUserSample(root / "sample/", root / "user/", &error);
    // Nothing is written through the data3 link, and neither the linked file nor the user's file
    // gains write permission.
    EXPECT_FALSE(fs::exists(root / "elsewhere/nb7"));
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::owner_write, fs::perms::none);
    // symlink_status is used so the check does not follow a link: groups.txt was still copied at
    // the top level.
    EXPECT_TRUE(fs::exists(fs::symlink_status(root / "user/groups.txt")));
}

} // namespace
} // namespace wenlocke
