// The main window under Qt's offscreen platform: layout from an injected work area, the three
// list clicks on a data folder made for each test, the status label, and the confirm button.
#include "app/main_window.h"
#include "app/client_area_follower.h"

#include "app/main_window_texts.h"
#include "app/explanation_fold.h"
#include "app/screenshot.h"
#include "app/startup.h"
#include "platform/codepage.h"
#include "tests/platform/temp_folder.h"
#include "recording_view.h"
#include "window_test_util.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#include <filesystem>
#include <fstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

using testing::EnsureApplication;
using testing::RecordingSink;

std::string Gbk(const char* utf8)
{
    return platform::Utf8ToCodePage(utf8, platform::kCodePageGbk);
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

const QRect kWorkArea(0, 0, 1280, 1040);

// A data folder with two groups, three notebooks and a snapshot folder whose files are made in
// an order the list must not keep.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        m_dir = m_folder.Path();
        WriteFile(m_dir / "groups.txt", Gbk("g1,家庭\r\ng2,工作\r\n"));
        WriteFile(m_dir / "items.txt", Gbk("g1,nb7,购物清单\ng2,nb8,会议\ng1,nb9,日记\n"));
        WriteFile(m_dir / "lishi.ini", "[load]\r\nmeige_time=7\r\nzuiduo_file=20\r\n");
        for (const char* name : {"20120101000000.txt", "20111231235959.txt", "20111231235959.bak"})
            WriteFile(m_dir / "data3" / "nb7" / name, "not a document");
        fs::create_directories(m_dir / "data3" / "nb7" / "sub");
    }
    void TearDown() override
    {
        m_window.reset();
    }

    MainWindow& Open(std::string argument, QRect workArea = kWorkArea)
    {
        MainWindowEnvironment environment;
        environment.dataArgument = std::move(argument);
        environment.workArea = workArea;
        environment.messages = &m_sink;
        environment.makeView = testing::RecordingViewFactory();
        m_window = std::make_unique<MainWindow>(std::move(environment));
        return *m_window;
    }
    MainWindow& OpenData() { return Open(m_dir.string()); }

    const testing::RecordingView& View() const
    {
        return dynamic_cast<const testing::RecordingView&>(*m_window->Parts().snapshotView);
    }
    std::string NotebookDir() const { return (m_dir / "data3" / "nb7").string(); }

    // Group 家庭, notebook 购物清单, snapshot row ROW.
    void ChooseSnapshot(int row)
    {
        m_window->Parts().groupList->setCurrentRow(0);
        m_window->Parts().notebookList->setCurrentRow(0);
        m_window->Parts().snapshotList->setCurrentRow(row);
    }

    platform::testing::TempFolder m_folder;
    fs::path m_dir;
    RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

const QString kRow1 = QString::fromUtf8("2011年12月31日 23点59分59秒 保存的");
const QString kRow2 = QString::fromUtf8("2012年01月01日 00点00分00秒 保存的");

TEST_F(MainWindowTest, LaysOutFromTheWorkArea)
{
    struct Case {
        QSize area;
        QRect view, snapshotList, settingsBox, otherSystemsBox;
    };
    const Case cases[] = {
        {{1280, 1040}, {256, 56, 1016, 787}, {8, 288, 241, 555}, {8, 856, 1264, 74},
         {8, 940, 1264, 73}},
        {{1024, 768}, {256, 56, 760, 515}, {8, 288, 241, 283}, {8, 584, 1008, 74},
         {8, 668, 1008, 73}},
        // Lower than 700: the boxes fold, and the view and the list take what they leave.
        {{1024, 699}, {256, 56, 760, 513}, {8, 288, 241, 281}, {8, 582, 1008, 44}, {8, 632, 1008, 40}},
        // Too small for the lists and the view: their sizes stop at zero.
        {{200, 400}, {256, 56, 0, 214}, {8, 288, 241, 0}, {8, 283, 184, 44}, {8, 333, 184, 40}},
    };
    for (const Case& c : cases) {
        MainWindow& window = Open(std::string(), QRect(QPoint(0, 0), c.area));
        EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry(), c.view) << c.area.height();
        EXPECT_EQ(window.Parts().snapshotList->geometry(), c.snapshotList) << c.area.height();
        EXPECT_EQ(window.Parts().settingsBox->geometry(), c.settingsBox) << c.area.height();
        EXPECT_EQ(window.Parts().otherSystemsBox->geometry(), c.otherSystemsBox) << c.area.height();
    }
    MainWindow& window = Open(std::string());
    EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry().bottom() + 1, 843);
    EXPECT_EQ(window.Parts().snapshotList->geometry().bottom() + 1, 843);
    EXPECT_EQ(window.Parts().groupList->geometry(), QRect(8, 56, 241, 89));
    EXPECT_EQ(window.Parts().notebookList->geometry(), QRect(8, 152, 241, 129));
    EXPECT_EQ(window.Parts().intervalEdit->geometry(), QRect(145, 42, 40, 20));
    EXPECT_EQ(window.Parts().countEdit->geometry(), QRect(390, 42, 40, 20));
    EXPECT_EQ(window.Parts().confirmButton->geometry(), QRect(504, 41, 42, 22));
    EXPECT_EQ(window.Parts().statusLabel->pos(), QPoint(512, 35));
    EXPECT_EQ(window.Parts().otherSystemsText->pos(), QPoint(7, 19));
}

// Shown, the window lays itself out from its client area as from a work area 23 pixels higher,
// and again whenever the client area changes: the bottom group box ends 4 pixels above the
// client area's bottom, whatever the desktop's decorations left of the screen.
TEST_F(MainWindowTest, LaysOutAgainForEachClientSize)
{
    struct Case {
        QSize client;
        QRect view, snapshotList, settingsBox, otherSystemsBox;
        bool shortTexts;
    };
    const Case cases[] = {
        // The client area of a maximized window on the 1280 x 1040 work area above.
        {{1280, 1017}, {256, 56, 1016, 787}, {8, 288, 241, 555}, {8, 856, 1264, 74},
         {8, 940, 1264, 73}, false},
        // A taller title bar on the same screen.
        {{1280, 990}, {256, 56, 1016, 760}, {8, 288, 241, 528}, {8, 829, 1264, 74},
         {8, 913, 1264, 73}, false},
        {{1024, 700}, {256, 56, 760, 470}, {8, 288, 241, 238}, {8, 539, 1008, 74},
         {8, 623, 1008, 73}, false},
        // Folded below a work area of 700.
        {{800, 600}, {256, 56, 536, 437}, {8, 288, 241, 205}, {8, 506, 784, 44},
         {8, 556, 784, 40}, true},
        {{960, 507}, {256, 56, 696, 344}, {8, 288, 241, 112}, {8, 413, 944, 44},
         {8, 463, 944, 40}, true},
        // Back to full size: nothing of the smaller layout stays.
        {{1366, 705}, {256, 56, 1102, 475}, {8, 288, 241, 243}, {8, 544, 1350, 74},
         {8, 628, 1350, 73}, false},
    };
    MainWindow& window = Open(std::string());
    // First shown, before any desktop resizes it, the window keeps the work area's layout.
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1280, 1017));
    EXPECT_EQ(window.Parts().otherSystemsBox->geometry(), QRect(8, 940, 1264, 73));
    for (const Case& c : cases) {
        window.resize(c.client);
        QApplication::processEvents();
        ASSERT_EQ(window.size(), c.client);
        EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry(), c.view) << c.client.height();
        EXPECT_EQ(window.Parts().snapshotList->geometry(), c.snapshotList) << c.client.height();
        EXPECT_EQ(window.Parts().settingsBox->geometry(), c.settingsBox) << c.client.height();
        EXPECT_EQ(window.Parts().otherSystemsBox->geometry(), c.otherSystemsBox) << c.client.height();
        EXPECT_EQ(window.Parts().otherSystemsBox->geometry().bottom() + 1, c.client.height() - 4);
        EXPECT_TRUE(window.rect().contains(window.Parts().otherSystemsBox->geometry())) << c.client.height();
        const ExplanatoryTexts texts = c.shortTexts ? ShortExplanatoryTexts() : LongExplanatoryTexts();
        // Folded, the label shows one cut line and names the whole text.
        const bool folded = c.otherSystemsBox.height() < 73;
        EXPECT_EQ(window.Parts().explanationFold->Folded(), folded) << c.client.height();
        const QLabel* text = window.Parts().otherSystemsText;
        EXPECT_EQ(folded ? text->accessibleName() : text->text(), texts.otherSystems) << c.client.width();
    }
}

// Some platforms change a window's size without a resize event (Qt 6.4 maximizing on Wayland):
// the layout follows the window's real size all the same.
class ResizeEventEater : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Resize; }
};

TEST_F(MainWindowTest, FollowsTheClientAreaWithoutAResizeEvent)
{
    struct Case {
        QSize client;
        QRect view, otherSystemsBox;
    };
    const Case cases[] = {
        {{1280, 990}, {256, 56, 1016, 760}, {8, 913, 1264, 73}},
        {{1024, 700}, {256, 56, 760, 470}, {8, 623, 1008, 73}},
        {{800, 600}, {256, 56, 536, 437}, {8, 556, 784, 40}},
    };
    MainWindow& window = Open(std::string());
    window.show();
    QApplication::processEvents();
    ResizeEventEater eater;
    window.installEventFilter(&eater);
    for (const Case& c : cases) {
        window.resize(c.client);
        QApplication::processEvents();
        EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry(), c.view) << c.client.height();
        EXPECT_EQ(window.Parts().otherSystemsBox->geometry(), c.otherSystemsBox) << c.client.height();
    }
}

TEST(FitClientToAreaTest, RestoredWindowStaysInsideTheAvailableArea)
{
    struct Case {
        QSize client, frameExtra, available, expected;
    };
    const Case cases[] = {
        // The client area of a maximized window plus a 37-pixel title bar: 14 too tall.
        {{1280, 1017}, {0, 37}, {1280, 1040}, {1280, 1003}},
        {{1280, 1017}, {10, 40}, {1280, 1040}, {1270, 1000}},
        // Already inside: kept.
        {{1000, 700}, {10, 40}, {1280, 1040}, {1000, 700}},
        {{1280, 1017}, {0, 0}, {1280, 1040}, {1280, 1017}},
        // Decorations larger than the screen: nothing rather than a negative size.
        {{300, 300}, {50, 500}, {200, 400}, {150, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitClientToArea(c.client, c.frameExtra, c.available), c.expected) << c.client.height();
}

// Wayland gives the whole output as available: a margin for the panels it does not report.
TEST(FitClientToAreaTest, UsableAreaAndPlace)
{
    const QRect screen(0, 0, 1280, 1000);
    const QRect panelled(0, 32, 1280, 968);
    EXPECT_EQ(UsableArea(screen, screen, true), QRect(32, 32, 1216, 936));
    EXPECT_EQ(UsableArea(screen, screen, false), screen);
    EXPECT_EQ(UsableArea(panelled, screen, true), panelled);
    const QRect second(1280, 0, 1920, 1080);
    EXPECT_EQ(UsableArea(second, second, true), QRect(1312, 32, 1856, 1016));
    const struct {
        QRect frame;
        QRect area;
        QPoint expected;
    } cases[] = {
        {{100, 100, 800, 600}, {0, 32, 1280, 968}, {100, 100}},
        // Above the panel, below the bottom, beyond the right or the left edge: brought in.
        {{100, 0, 800, 600}, {0, 32, 1280, 968}, {100, 32}},
        {{100, 700, 800, 600}, {0, 32, 1280, 968}, {100, 400}},
        {{900, 100, 800, 600}, {0, 32, 1280, 968}, {480, 100}},
        {{-50, 100, 800, 600}, {0, 32, 1280, 968}, {0, 100}},
        // On the second screen: kept there.
        {{1300, 10, 800, 600}, {1280, 0, 1920, 1080}, {1300, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramePositionInArea(c.frame, c.area), c.expected) << c.frame.x() << "," << c.frame.y();
}

// A window shown in a size remembered on a larger screen, placed partly off this one, is brought
// inside the screen's available area.
TEST_F(MainWindowTest, RememberedSizeFitsTheScreen)
{
    MainWindow& window = Open(std::string());
    window.show();
    QApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    window.setGeometry(QRect(available.topLeft() + QPoint(200, 150), available.size() + QSize(300, 200)));
    QApplication::processEvents();
    ASSERT_FALSE(available.contains(window.frameGeometry()));
    window.Parts().clientArea->FitToScreen();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in " << available.width() << "x"
        << available.height();
    // The layout followed the new client area.
    EXPECT_EQ(window.Parts().otherSystemsBox->geometry().bottom() + 1, window.height() - 4);
}

TEST_F(MainWindowTest, ShortLabelTextsWhereTheLongOnesWouldBeCut)
{
    const struct {
        int width;
        ExplanatoryTexts expected;
    } cases[] = {{979, ShortExplanatoryTexts()}, {980, LongExplanatoryTexts()},
                 {1280, LongExplanatoryTexts()}};
    for (const auto& c : cases) {
        MainWindow& window = Open(std::string(), QRect(0, 0, c.width, 1040));
        EXPECT_EQ(window.Parts().historyExplanation->text(), c.expected.historyExplanation) << c.width;
        EXPECT_EQ(window.Parts().capacityNote->text(), c.expected.capacityNote) << c.width;
        EXPECT_EQ(window.Parts().otherSystemsText->text(), c.expected.otherSystems) << c.width;
    }
    EXPECT_NE(ShortExplanatoryTexts().otherSystems, LongExplanatoryTexts().otherSystems);
    EXPECT_EQ(LongExplanatoryTexts().otherSystems.count(u'\n'), 2);
}

// WIDGET inside BOX, and every line of a label's text too: nothing cut at the right or below.
void ExpectInsideBox(const QWidget* widget, const QGroupBox* box)
{
    if (widget->isHidden())
        return;
    const QRect inside = box->contentsRect();
    EXPECT_LE(widget->geometry().right(), inside.right()) << widget->objectName().toStdString();
    EXPECT_LE(widget->geometry().bottom(), box->rect().bottom()) << widget->objectName().toStdString();
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label)
        return;
    for (const QString& line : label->text().split(u'\n'))
        EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(line), inside.right() + 1) << line.toStdString();
}

// A 1920 x 1080 screen at 200 % leaves a work area of 960 x 530: the boxes fold to one line each,
// the view keeps two thirds of the window's height, nothing in the boxes is cut, and 说明 shows
// every explanation. Higher, on the same width, the boxes unfold with nothing cut either.
TEST_F(MainWindowTest, SmallScreenFoldsTheExplanations)
{
    for (const int height : {530, 768}) {
        MainWindow& window = Open(std::string(), QRect(0, 0, 960, height));
        window.show();
        QApplication::processEvents();
        const MainWindowParts& parts = window.Parts();
        const bool folded = height < 700;
        EXPECT_EQ(parts.explanationFold->Folded(), folded);
        EXPECT_EQ(parts.explanationFold->Button->isVisible(), folded);
        EXPECT_EQ(parts.historyExplanation->isVisible(), !folded);
        const double share = double(parts.snapshotView->Widget()->height()) / window.height();
        EXPECT_GT(share, folded ? 0.66 : 0.6) << height;
        for (QWidget* widget : std::initializer_list<QWidget*>{parts.historyExplanation, parts.capacityNote, parts.intervalLabel,
                                                              parts.intervalEdit, parts.intervalUnitLabel, parts.countEdit,
                                                              parts.countUnitLabel, parts.confirmButton})
            ExpectInsideBox(widget, parts.settingsBox);
        for (QWidget* widget : std::initializer_list<QWidget*>{parts.otherSystemsText, parts.explanationFold->Button})
            ExpectInsideBox(widget, parts.otherSystemsBox);
        if (!folded)
            continue;
        // One line, cut with an ellipsis before the button.
        EXPECT_FALSE(parts.otherSystemsText->text().contains(u'\n'));
        EXPECT_TRUE(parts.otherSystemsText->text().endsWith(QStringLiteral("…")));
        EXPECT_LT(parts.otherSystemsText->geometry().right(), parts.explanationFold->Button->x());
        EXPECT_EQ(parts.intervalEdit->geometry(), QRect(145, 17, 40, 20));
        EXPECT_EQ(parts.confirmButton->geometry(), QRect(504, 16, 42, 22));
        EXPECT_EQ(parts.explanationFold->Button->text(), QStringLiteral("说明"));
        parts.explanationFold->Button->click();
        ASSERT_EQ(m_sink.messages.size(), 1u);
        const ExplanatoryTexts texts = ShortExplanatoryTexts();
        EXPECT_EQ(m_sink.messages[0], texts.historyExplanation + u'\n' + texts.capacityNote + QStringLiteral("\n\n") + texts.otherSystems);
    }
    // Taller again, the row goes back under the explanation.
    MainWindow& window = Open(std::string(), QRect(0, 0, 960, 530));
    window.show();
    window.resize(960, 745);
    QApplication::processEvents();
    EXPECT_FALSE(window.Parts().explanationFold->Folded());
    EXPECT_EQ(window.Parts().intervalEdit->geometry(), QRect(145, 42, 40, 20));
    EXPECT_EQ(window.Parts().otherSystemsText->text(), ShortExplanatoryTexts().otherSystems);
}

TEST_F(MainWindowTest, WithoutArgumentEverythingStaysEmpty)
{
    MainWindow& window = Open(std::string());
    EXPECT_EQ(window.Parts().groupList->count(), 0);
    EXPECT_EQ(window.Parts().notebookList->count(), 0);
    EXPECT_EQ(window.Parts().snapshotList->count(), 0);
    EXPECT_EQ(window.Parts().intervalEdit->text(), "3");
    EXPECT_EQ(window.Parts().countEdit->text(), "50");
    EXPECT_TRUE(window.Parts().statusLabel->text().isEmpty());
    EXPECT_TRUE(window.DataFolder().empty());
    EXPECT_TRUE(View().LoadedPath().empty());
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_EQ(window.windowTitle(), "Wenlocke");
}

TEST_F(MainWindowTest, RelativeArgumentLiesBelowTheProgramFolder)
{
    MainWindowEnvironment environment;
    environment.dataArgument = m_dir.filename().string();
    environment.programFolder = m_dir.parent_path().string() + "/";
    environment.workArea = kWorkArea;
    environment.messages = &m_sink;
    MainWindow window(std::move(environment));
    EXPECT_EQ(window.DataFolder(), m_dir.string() + "/");
    EXPECT_EQ(window.Parts().groupList->count(), 2);
}

TEST_F(MainWindowTest, ClickingGroupNotebookAndSnapshot)
{
    MainWindow& window = OpenData();
    EXPECT_EQ(window.DataFolder(), m_dir.string() + "/");
    EXPECT_EQ(Rows(window.Parts().groupList), QStringList({QString::fromUtf8("家庭(分组)"),
                                                 QString::fromUtf8("工作(分组)")}));
    EXPECT_EQ(window.Parts().intervalEdit->text(), "7");
    EXPECT_EQ(window.Parts().countEdit->text(), "20");

    window.Parts().groupList->setCurrentRow(0);
    EXPECT_EQ(Rows(window.Parts().notebookList),
              QStringList({QString::fromUtf8("购物清单"), QString::fromUtf8("日记")}));
    EXPECT_EQ(window.Parts().snapshotList->count(), 0);

    window.Parts().notebookList->setCurrentRow(0);
    EXPECT_EQ(window.SnapshotFolder(), NotebookDir());
    // Sorted oldest first; the .bak file is listed under its stamp; the plain folder is not.
    EXPECT_EQ(Rows(window.Parts().snapshotList), QStringList({kRow1, kRow1, kRow2}));
    EXPECT_TRUE(window.Parts().statusLabel->text().isEmpty());

    window.Parts().snapshotList->setCurrentRow(2);
    EXPECT_EQ(window.Parts().statusLabel->text(), QString::fromUtf8("现在打开的文档是：") + kRow2);
    EXPECT_EQ(View().LoadedPath(), NotebookDir() + "/20120101000000.txt");
    // Both rows of the .txt/.bak pair open the .txt file.
    for (int row : {1, 0}) {
        window.Parts().snapshotList->setCurrentRow(row);
        EXPECT_EQ(View().LoadedPath(), NotebookDir() + "/20111231235959.txt") << row;
    }
    EXPECT_TRUE(m_sink.errors.empty());
    EXPECT_TRUE(m_sink.messages.empty());
}

// The rows --select names are chosen as clicks choose them; the first missing row is named and
// the rows before it stay chosen.
TEST_F(MainWindowTest, SelectRowsChoosesAsClicksDo)
{
    MainWindow& window = OpenData();
    EXPECT_EQ(SelectRows(window, {0, 0, 2}), "");
    EXPECT_EQ(window.Parts().statusLabel->text(), QString::fromUtf8("现在打开的文档是：") + kRow2);
    EXPECT_EQ(View().LoadedPath(), NotebookDir() + "/20120101000000.txt");
    EXPECT_EQ(SelectRows(window, {1, 1}), "no notebook row 1");
    EXPECT_EQ(window.Parts().groupList->currentRow(), 1);
    EXPECT_EQ(Rows(window.Parts().notebookList), QStringList({QString::fromUtf8("会议")}));
    EXPECT_EQ(SelectRows(window, {2}), "no group row 2");
    EXPECT_EQ(window.Parts().groupList->currentRow(), 1);
}

TEST_F(MainWindowTest, AnotherGroupKeepsSnapshotsAndView)
{
    MainWindow& window = OpenData();
    ChooseSnapshot(2);
    const QString label = window.Parts().statusLabel->text();
    window.Parts().groupList->setCurrentRow(1);
    EXPECT_EQ(Rows(window.Parts().notebookList), QStringList({QString::fromUtf8("会议")}));
    EXPECT_EQ(window.Parts().snapshotList->count(), 3);
    EXPECT_EQ(window.Parts().statusLabel->text(), label);
    EXPECT_EQ(View().LoadedPath(), NotebookDir() + "/20120101000000.txt");
    // A notebook without a snapshot folder empties the list, but not the view.
    window.Parts().notebookList->setCurrentRow(0);
    EXPECT_EQ(window.Parts().snapshotList->count(), 0);
    EXPECT_EQ(window.SnapshotFolder(), (m_dir / "data3" / "nb8").string());
    EXPECT_EQ(window.Parts().statusLabel->text(), label);
}

TEST_F(MainWindowTest, VanishedSnapshotEmptiesViewAndStillNamesRow)
{
    MainWindow& window = OpenData();
    ChooseSnapshot(2);
    ASSERT_FALSE(View().LoadedPath().empty());
    fs::remove(m_dir / "data3" / "nb7" / "20111231235959.txt");
    window.Parts().snapshotList->setCurrentRow(0);
    EXPECT_EQ(window.Parts().statusLabel->text(), QString::fromUtf8("现在打开的文档是：") + kRow1);
    EXPECT_TRUE(View().LoadedPath().empty());
    // The view was emptied and repainted, and nothing was loaded.
    EXPECT_EQ(View().calls, (std::vector<std::string>{"clear", "refresh", "load " + NotebookDir() +
                             "/20120101000000.txt", "format", "clear", "refresh"}));
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(MainWindowTest, HandlersNeedASelectedRow)
{
    MainWindow& window = OpenData();
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().groupList->clearSelection();
    window.GroupListClick();
    window.NotebookListClick();
    window.SnapshotListClick();
    EXPECT_EQ(window.Parts().notebookList->count(), 2);
    EXPECT_TRUE(window.SnapshotFolder().empty());
    EXPECT_TRUE(window.Parts().statusLabel->text().isEmpty());
}

TEST_F(MainWindowTest, MissingGroupListStillShowsStoredSettings)
{
    fs::remove(m_dir / "groups.txt");
    MainWindow& window = OpenData();
    EXPECT_EQ(window.Parts().groupList->count(), 0);
    // The stored values, not 3 and 50, so that confirming cannot overwrite them unseen.
    EXPECT_EQ(window.Parts().intervalEdit->text(), "7");
    EXPECT_EQ(window.Parts().countEdit->text(), "20");
    ASSERT_EQ(m_sink.errors.size(), 1u);
    const QString expectedStart =
        QString::fromUtf8("Cannot open file \"") + QString::fromStdString(m_dir.string()) + "/groups.txt\". ";
    EXPECT_TRUE(m_sink.errors[0].startsWith(expectedStart)) << m_sink.errors[0].toStdString();
    EXPECT_TRUE(m_sink.errors[0].endsWith(u'.'));
}

TEST_F(MainWindowTest, CatalogErrorsEndTheHandlerAndKeepItsRows)
{
    WriteFile(m_dir / "groups.txt", Gbk("g1,家庭\r\n\r\ng2,工作\r\n"));
    MainWindow& window = OpenData();
    EXPECT_EQ(Rows(window.Parts().groupList), QStringList({QString::fromUtf8("家庭(分组)")}));
    EXPECT_EQ(m_sink.errors, std::vector<QString>({"List index out of bounds (1)"}));

    WriteFile(m_dir / "items.txt", Gbk("g1,nb7,购物清单\ng1,nb9\ng1,nb10,x\n"));
    window.Parts().groupList->setCurrentRow(0);
    EXPECT_EQ(Rows(window.Parts().notebookList), QStringList({QString::fromUtf8("购物清单")}));
    ASSERT_EQ(m_sink.errors.size(), 2u);
    EXPECT_EQ(m_sink.errors[1], "List index out of bounds (2)");

    fs::remove(m_dir / "items.txt");
    window.Parts().groupList->clearSelection();
    window.Parts().groupList->setCurrentRow(0);
    EXPECT_EQ(window.Parts().notebookList->count(), 0);
    ASSERT_EQ(m_sink.errors.size(), 3u);
    EXPECT_TRUE(m_sink.errors[2].startsWith("Cannot open file \"")) << m_sink.errors[2].toStdString();
}

TEST_F(MainWindowTest, ConfirmWritesValidValuesOnly)
{
    const QString saved = QString::fromUtf8("设置成功，下次打开记事本将生效。");
    const QString badNumber = QString::fromUtf8("数字格式不对，请重新设置。");
    const QString tooSmall = QString::fromUtf8("值太小，请重新设置。");
    const struct {
        const char* interval;
        const char* count;
        QString message;
        const char* storedInterval;
        const char* storedCount;
    } cases[] = {
        {"1", "1", saved, "1", "1"},
        {"007", "$A", saved, "7", "10"},
        {"0", "5", tooSmall, "7", "20"},
        {"5", "-5", tooSmall, "7", "20"},
        {"", "5", badNumber, "7", "20"},
        {"12a", "5", badNumber, "7", "20"},
        {"5", "12 ", badNumber, "7", "20"},
        {"5", "99999999999", badNumber, "7", "20"},
    };
    for (const auto& c : cases) {
        SetUp();
        MainWindow& window = OpenData();
        window.Parts().intervalEdit->setText(c.interval);
        window.Parts().countEdit->setText(c.count);
        window.Parts().confirmButton->click();
        ASSERT_EQ(m_sink.messages.size(), 1u) << c.interval << "/" << c.count;
        EXPECT_EQ(m_sink.messages[0], c.message) << c.interval << "/" << c.count;
        const std::string ini = ReadFile(m_dir / "lishi.ini");
        EXPECT_NE(ini.find(std::string("meige_time=") + c.storedInterval), std::string::npos) << ini;
        EXPECT_NE(ini.find(std::string("zuiduo_file=") + c.storedCount), std::string::npos) << ini;
        // The fields keep what the user typed.
        EXPECT_EQ(window.Parts().intervalEdit->text(), c.interval);
        m_sink.messages.clear();
    }
}

TEST_F(MainWindowTest, ControlsLookAndTabOrder)
{
    MainWindow& window = Open(std::string());
    EXPECT_EQ(window.Parts().statusLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(window.Parts().groupList->font().pixelSize(), 12);
    EXPECT_TRUE(window.Parts().titleLabel->font().bold());
    EXPECT_EQ(window.Parts().titleLabel->font().pixelSize(), 16);
    // "宋体" must reach an installed family with Chinese glyphs, not a Latin fallback.
    const QString family = QFontInfo(window.Parts().groupList->font()).family();
    EXPECT_TRUE(family.contains("UMing") || family.contains("CJK")) << family.toStdString();

    std::vector<QWidget*> chain;
    for (QWidget* w = window.Parts().snapshotView->Widget(); chain.size() < 7; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
    }
    const std::vector<QWidget*> expected = {window.Parts().snapshotView->Widget(), window.Parts().groupList,
                                            window.Parts().notebookList, window.Parts().snapshotList, window.Parts().intervalEdit,
                                            window.Parts().countEdit, window.Parts().confirmButton};
    EXPECT_EQ(chain, expected);
}

// What a screen reader reads of the window through Qt's accessibility interfaces: a frame named
// by its caption, the lists and settings fields by name, and the view by the snapshot it shows.
TEST_F(MainWindowTest, AssistiveToolsHearNamesAndAFrame)
{
    MainWindow& window = OpenData();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Wenlocke");
    auto name = [](QWidget* widget) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
    };
    const std::pair<QWidget*, const char*> names[] = {
        {window.Parts().groupList, "分组"},
        {window.Parts().notebookList, "记事本"},
        {window.Parts().snapshotList, "历史记录"},
        {window.Parts().intervalEdit, "历史保存系统设置：每隔"},
        {window.Parts().countEdit, "分钟保存一次，每个记事本最多保存"},
        {window.Parts().snapshotView->Widget(), "快照内容"},
    };
    for (const auto& [widget, expected] : names)
        EXPECT_EQ(name(widget), QString::fromUtf8(expected)) << expected;
    // The labels before the fields label them (beside the group box that holds them).
    for (const auto& [field, label] : {std::pair<QWidget*, QLabel*>{window.Parts().intervalEdit, window.Parts().intervalLabel}, {window.Parts().countEdit, window.Parts().intervalUnitLabel}}) {
        std::vector<QObject*> labelling;
        for (const auto& relation : QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label))
            labelling.push_back(relation.first->object());
        EXPECT_EQ(labelling, (std::vector<QObject*>{label, window.Parts().settingsBox})) << label->text().toStdString();
    }

    ChooseSnapshot(2);
    EXPECT_EQ(name(window.Parts().snapshotView->Widget()), QString::fromUtf8("现在打开的文档是：") + kRow2);
    // A row whose file vanished still names the view after it.
    ChooseSnapshot(0);
    EXPECT_EQ(name(window.Parts().snapshotView->Widget()), QString::fromUtf8("现在打开的文档是：") + kRow1);
}

} // namespace
} // namespace wenlocke
