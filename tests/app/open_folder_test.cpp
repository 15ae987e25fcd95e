// Opening a data folder after start-up: where a command-line path lies, Ctrl+O with a scripted
// folder chooser, a dropped folder, a folder that holds no data, and the empty group list's hint.
#include "core/data_folder.h"
#include "app/main_window.h"
#include "app/memory/open_folder.h"
#include "tests/platform/temp_folder.h"
#include "recording_view.h"
#include "window_test_util.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

// Each argument is resolved against two folders, and the cases show the rule. An empty argument
// gives an empty result. An absolute path is normalized to end in exactly one separator, so
// "/srv/data//" gives "/srv/data/". A relative path is normalized too ("./here/../here" gives
// "here") and then taken from the current folder if it exists there. Otherwise it goes below the
// program's folder, whether that folder exists or not.
TEST(DataFolder, CommandLinePathRule)
{
    TempFolder current;
    TempFolder program;
    // "here" exists only in the current folder, while "both" exists in each, so the "both" case
    // shows which folder wins.
    current.MakeFolder("here");
    current.MakeFolder("both");
    program.MakeFolder("both");
    // Dir() is joined straight onto relative names in the expected values, so it already ends in a
    // separator.
    const std::string cur = current.Dir();
    const std::string prog = program.Dir();
    struct Case {
        std::string argument;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"/srv/data", "/srv/data/"},
        {"/srv/data//", "/srv/data/"},
        {"/", "/"},
        {"here", cur + "here/"},
        {"here/", cur + "here/"},
        {"./here/../here", cur + "here/"},
        // Found in the current folder first, even when the program's folder has one too.
        {"both", cur + "both/"},
        // Missing in the current folder: below the program's folder, existing or not.
        {"sample", prog + "sample/"},
        {"sub/dir", prog + "sub/dir/"},
    };
    // The argument is streamed into the failure message, so a failing row names its own case.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDataDir(c.argument, cur, prog), c.expected) << c.argument;
}

// DroppedFolder scans the URLs in order and returns the first that is a local, existing folder,
// without its trailing separator. It returns an empty string when none qualifies, including for an
// empty list.
TEST(DataFolder, DroppedFolderIsTheFirstLocalFolder)
{
    TempFolder folder;
    folder.MakeFolder("data");
    const std::string file = folder.Write("note.txt", "x");
    const QUrl dataUrl = QUrl::fromLocalFile(QString::fromStdString(folder / "data"));
    // The folder URL is last, after a web URL and a local file, so both earlier entries must be
    // skipped.
    EXPECT_EQ(DroppedFolder({QUrl("https://example.org/data"), QUrl::fromLocalFile(QString::fromStdString(file)), dataUrl}),
              folder / "data");
    // A dropped path with a trailing slash still comes back as folder / "data", with no trailing
    // separator.
    EXPECT_EQ(DroppedFolder({QUrl::fromLocalFile(QString::fromStdString(folder / "data/"))}), folder / "data");
    EXPECT_EQ(DroppedFolder({QUrl::fromLocalFile(QString::fromStdString(file))}), "");
    EXPECT_EQ(DroppedFolder({}), "");
}

class OpenFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        // The data folder holds a group list, an item list, settings and one snapshot file whose
        // content is not a document. The recording view only records the load, so that file is
        // enough.
        m_data.Write("groups.txt", "g1,Home\r\n");
        m_data.Write("items.txt", "g1,nb7,List\r\n");
        // meige_time and zuiduo_file are the values the tests later read back as "7" and "20" in
        // the interval and count edits.
        m_data.Write("lishi.ini", "[load]\r\nmeige_time=7\r\nzuiduo_file=20\r\n");
        m_data.Write("data3/nb7/20120101000000.txt", "not a document");
        MainWindowEnvironment environment;
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        environment.makeView = testing::RecordingViewFactory();
        // The environment gives no data folder, so the window starts with nothing open and
        // DataFolder() is empty.
        m_window = std::make_unique<MainWindow>(std::move(environment));
        // The chooser is replaced so no real dialog opens. Each call is counted in m_asked and
        // returns m_answer, and an empty m_answer acts as a cancelled dialog.
        m_window->Parts().folderOpener->SetChooser([this](QWidget*) {
            ++m_asked;
            return m_answer;
        });
    }
    MainWindow& Form() { return *m_window; }
    // Sends a drag-enter and then a drop, as a real drag does. Whether the enter was accepted is
    // kept, and the drop is sent either way, so a test can check both the refusal and its effect.
    void Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        m_enterAccepted = enter.isAccepted();
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
    }

    TempFolder m_data;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
    // An empty value is what the scripted chooser returns for a cancel.
    std::optional<std::string> m_answer;
    int m_asked = 0;
    bool m_enterAccepted = false;
};

TEST_F(OpenFolderTest, CtrlOOpensTheChosenFolderAsStartUpWould)
{
    // The window is shown, activated and focused on the group list, and events are processed. This
    // lets the Ctrl+O shortcut reach the window and makes isVisible() meaningful.
    Form().show();
    QApplication::setActiveWindow(m_window.get());
    Form().Parts().groupList->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(Form().Parts().folderOpener->Hint->isVisible());
    EXPECT_EQ(Form().Parts().folderOpener->OpenAction->text(), QString::fromUtf8("打开数据文件夹…"));
    // The answer has no trailing separator, but DataFolder() is expected to equal Dir(), which has
    // one, so opening normalizes the path.
    m_answer = m_data.Path();
    QTest::keyClick(Form().Parts().groupList, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(Form().DataFolder(), m_data.Dir());
    ASSERT_EQ(Form().Parts().groupList->count(), 1);
    EXPECT_EQ(Form().Parts().groupList->item(0)->text(), QString::fromUtf8("Home(分组)"));
    // These values come from the folder's lishi.ini, not from the defaults "3" and "50" shown when
    // no folder is open.
    EXPECT_EQ(Form().Parts().intervalEdit->text(), "7");
    EXPECT_EQ(Form().Parts().countEdit->text(), "20");
    EXPECT_FALSE(Form().Parts().folderOpener->Hint->isVisible());
    EXPECT_TRUE(m_sink.errors.empty());

    // A cancelled dialog changes nothing.
    Form().Parts().groupList->setCurrentRow(0);
    Form().Parts().notebookList->setCurrentRow(0);
    Form().Parts().snapshotList->setCurrentRow(0);
    m_answer.reset();
    Form().Parts().folderOpener->ChooseAndOpen();
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(Form().Parts().snapshotList->count(), 1);
    EXPECT_FALSE(Form().Parts().statusLabel->text().isEmpty());

    // Opening again starts afresh: no notebook, snapshot or status text of the folder before.
    m_answer = m_data.Path() + "/";
    Form().Parts().folderOpener->ChooseAndOpen();
    EXPECT_EQ(Form().Parts().groupList->count(), 1);
    EXPECT_EQ(Form().Parts().notebookList->count(), 0);
    EXPECT_EQ(Form().Parts().snapshotList->count(), 0);
    EXPECT_EQ(Form().SnapshotFolder(), "");
    EXPECT_TRUE(Form().Parts().statusLabel->text().isEmpty());
}

// Calling OpenDataFolder directly, unlike the chooser or a drop, first empties the window. After
// the failed open, no folder is set, no groups are listed and the edits show the defaults "3" and
// "50".
TEST_F(OpenFolderTest, AFolderWithoutDataShowsStartUpsErrorAndCreatesNothing)
{
    TempFolder empty;
    Form().OpenDataFolder(m_data.Path());
    Form().OpenDataFolder(empty.Path());
    // Exactly one error is expected: opening the good folder first reports none, so the only error
    // comes from the folder with no group list.
    ASSERT_EQ(m_sink.errors.size(), 1u);
    // Start-up's text for the same folder.
    EXPECT_TRUE(m_sink.errors[0].startsWith(QString::fromStdString("Cannot open file \"" + empty.Dir() + "groups.txt\". ")))
        << m_sink.errors[0].toStdString();
    EXPECT_EQ(Form().Parts().groupList->count(), 0);
    EXPECT_EQ(Form().DataFolder(), "");
    EXPECT_EQ(Form().Parts().intervalEdit->text(), "3");
    EXPECT_EQ(Form().Parts().countEdit->text(), "50");
    // Confirming now has no folder to write to.
    Form().ConfirmButtonClick();
    EXPECT_EQ(m_sink.errors.size(), 2u);
    EXPECT_TRUE(fs::is_empty(empty.Path()));
}

// A folder the user chooses or drops that holds no group list is refused before anything is
// emptied: the open folder stays, and the box says in Chinese what a data folder holds.
TEST_F(OpenFolderTest, AChosenFolderWithoutDataIsRefusedAndTheOpenOneStays)
{
    TempFolder empty;
    Form().OpenDataFolder(m_data.Path());
    const std::string open = Form().DataFolder();
    // The same refusal is checked on both paths, the scripted chooser and a drop. Each adds
    // exactly one error, which is why the total after the loop is 2.
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped);
        if (dropped) {
            Drop({QUrl::fromLocalFile(QString::fromStdString(empty.Path()))});
        } else {
            m_answer = empty.Path();
            Form().Parts().folderOpener->ChooseAndOpen();
        }
        ASSERT_FALSE(m_sink.errors.empty());
        const QString said = m_sink.errors.back();
        EXPECT_TRUE(said.contains(QStringLiteral("不是数据文件夹"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("groups.txt"))) << said.toStdString();
        // The folder opened before the refusal is still open, with its one group still listed.
        EXPECT_EQ(Form().DataFolder(), open);
        EXPECT_EQ(Form().Parts().groupList->count(), 1);
    }
    EXPECT_EQ(m_sink.errors.size(), 2u);
}

TEST_F(OpenFolderTest, ADroppedFolderOpens)
{
    TempFolder other;
    const std::string file = other.Write("note.txt", "x");
    // A drop holding only a file is refused at drag-enter, and nothing opens.
    Drop({QUrl::fromLocalFile(QString::fromStdString(file))});
    EXPECT_FALSE(m_enterAccepted);
    EXPECT_EQ(Form().DataFolder(), "");
    // The file comes first and the folder second, so the folder is found past the file, as
    // DroppedFolder's own test shows. m_asked stays 0 because a drop never consults the chooser.
    Drop({QUrl::fromLocalFile(QString::fromStdString(file)), QUrl::fromLocalFile(QString::fromStdString(m_data.Path()))});
    EXPECT_TRUE(m_enterAccepted);
    EXPECT_EQ(Form().DataFolder(), m_data.Dir());
    EXPECT_EQ(Form().Parts().groupList->count(), 1);
    EXPECT_EQ(m_asked, 0);
}

} // namespace
} // namespace wenlocke
