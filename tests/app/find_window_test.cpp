// Find and the history search in the window on a copy of the sample: the find bar's keys, count,
// highlights and selection; the history search's results, summaries, scope, cancel and a result
// opening its snapshot with the find bar showing the same text.
#include "app/find/find_bar.h"
#include "app/search/history_search.h"
#include "app/main_window.h"
#include "app/view/vellum_snapshot_view.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class FindWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        ASSERT_TRUE(testing::CopySample(m_folder.Path())) << testing::kBuildSampleFirst;
        m_window = testing::ShowWindow(m_folder.Path(), m_sink);
    }

    vellum::TVellumRVData& Data() const
    {
        return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView).Edit().RVData();
    }
    void Choose(int group, int notebook, int snapshot)
    {
        m_window->Parts().groupList->setCurrentRow(group);
        m_window->Parts().notebookList->setCurrentRow(notebook);
        m_window->Parts().snapshotList->setCurrentRow(snapshot);
    }
    // "ITEM:OFFSET-ITEM:OFFSET" of the view's selection.
    std::string Selection() const
    {
        const vellum::ItemSelectionBounds b = Data().GetSelectionInItems(true);
        return std::to_string(b.start.itemNo) + ":" + std::to_string(b.start.offset) + "-" +
               std::to_string(b.end.itemNo) + ":" + std::to_string(b.end.offset);
    }
    // The count and the notice the bar shows, with the selection, after KEY (with MODIFIERS).
    std::string Step(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
        const FindBar& bar = *m_window->Parts().findBar;
        return bar.CountLabel()->text().toStdString() + " " + bar.NoticeLabel()->text().toStdString() + " " +
               Selection();
    }
    // Saves the window and the history search to the folder WENLOCKE_FIND_SHOTS names, for
    // looking at them by eye.
    void Shoot(const char* name, QWidget& widget) const
    {
        if (const char* folder = std::getenv("WENLOCKE_FIND_SHOTS"))
            widget.grab().save(QString::fromUtf8(folder) + '/' + name, "PNG");
    }
    // The first line of the selection lies wholly inside the part of the view that shows.
    bool SelectionShows() const
    {
        const vellum::DrawPosition at = Data().ItemToDrawPosition(Data().GetSelectionInItems(true).start);
        if (!at.Valid())
            return false;
        const auto& line = Data().DrawItems()[at.drawItemNo];
        const QRect view = m_window->Parts().snapshotView->Widget()->geometry();
        return line.Top >= Data().GetVScrollPos() &&
               line.Top + line.Height <= Data().GetVScrollPos() + Data().GetClientHeight() &&
               !view.intersects(m_window->Parts().findBar->geometry());
    }
    void SearchAndWait(const char* text, int scope)
    {
        HistorySearch& search = *m_window->Parts().historySearch;
        search.Open();
        search.Field()->setText(U(text));
        search.Scope()->setCurrentIndex(scope);
        search.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !search.Running(); }, 20000));
        QApplication::processEvents();
    }

    platform::testing::TempFolder m_folder;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(FindWindowTest, FindBarKeysCountAndHighlights)
{
    Choose(0, 0, 4); // 购物清单, 2024-03-13 20:33
    FindBar& bar = *m_window->Parts().findBar;
    EXPECT_FALSE(bar.isVisible());
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.Field()->hasFocus());
    // The bar takes the bottom of the view's place: the view ends just above it.
    const QRect view = m_window->Parts().snapshotView->Widget()->geometry();
    EXPECT_EQ(bar.geometry().top(), view.bottom() + 1);
    EXPECT_EQ(bar.geometry().width(), view.width());
    bar.Field()->insert(U("超市")); // as an input method commits it
    EXPECT_EQ(bar.CountLabel()->text(), "1/3");
    EXPECT_EQ(Selection(), "14:1-14:5");
    ASSERT_EQ(Data().Highlights().size(), 3u);
    EXPECT_TRUE(Data().Highlights()[0].current);
    EXPECT_EQ(Data().Highlights()[2].start.itemNo, 17);
    Shoot("find_bar.png", *m_window);
    QWidget* field = bar.Field();
    const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, std::string> steps[] = {
        {{Qt::Key_Return, Qt::NoModifier}, "2/3  16:5-16:9"},
        {{Qt::Key_F3, Qt::NoModifier}, "3/3  17:5-17:9"},
        {{Qt::Key_F3, Qt::NoModifier}, "1/3 已从头开始 14:1-14:5"},
        {{Qt::Key_F3, Qt::ShiftModifier}, "3/3 已从末尾开始 17:5-17:9"},
        {{Qt::Key_Return, Qt::ShiftModifier}, "2/3 已从末尾开始 16:5-16:9"},
    };
    for (const auto& [key, expected] : steps)
        EXPECT_EQ(Step(field, key.first, key.second), expected);
    EXPECT_TRUE(Data().Highlights()[1].current);
    // Typing on from the current match keeps it when it still matches; nothing found says so.
    bar.Field()->insert(U("会员"));
    EXPECT_EQ(bar.CountLabel()->text(), "1/1");
    bar.Field()->insert(U("卡号"));
    EXPECT_EQ(bar.CountLabel()->text(), U("无结果"));
    EXPECT_TRUE(Data().Highlights().empty());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(Data().Highlights().empty());
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(FindWindowTest, MatchCaseAndCopyOfTheCurrentMatch)
{
    Choose(0, 0, 4);
    FindBar& bar = *m_window->Parts().findBar;
    bar.Open(U("DON'T"));
    EXPECT_EQ(bar.CountLabel()->text(), "1/1");
    // Ctrl+C in the field copies the query while it is selected, else the current match.
    bar.Field()->deselect();
    QTest::keyClick(bar.Field(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Don't");
    QGuiApplication::clipboard()->clear();
    m_window->Parts().snapshotView->Widget()->setFocus();
    m_window->Parts().copyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Don't");
    bar.MatchCase()->setChecked(true);
    EXPECT_EQ(bar.CountLabel()->text(), U("无结果"));
    bar.Field()->setText("Don't");
    EXPECT_EQ(bar.CountLabel()->text(), "1/1");
    // Another snapshot: the bar finds again in it.
    m_window->Parts().snapshotList->setCurrentRow(0);
    EXPECT_EQ(bar.CountLabel()->text(), "1/1");
    bar.Field()->setText(U("牛奶"));
    EXPECT_EQ(bar.CountLabel()->text(), "1/1");
}

TEST_F(FindWindowTest, HistorySearchOverEveryNotebook)
{
    SearchAndWait("牛奶", 1);
    HistorySearch& search = *m_window->Parts().historySearch;
    QTreeWidget& results = *search.Results();
    ASSERT_EQ(results.topLevelItemCount(), 2);
    QTreeWidgetItem* shopping = results.topLevelItem(0);
    EXPECT_EQ(shopping->text(0),
              U("购物清单 (1001)：最早出现于 3月11日 08:15，最后出现于 3月12日 19:05，3月13日 07:20 起已不存在"));
    ASSERT_EQ(shopping->childCount(), 3);
    EXPECT_EQ(shopping->child(0)->text(0), "2024-03-12 19:05:33");
    EXPECT_EQ(shopping->child(2)->text(0), "2024-03-11 08:15:02");
    EXPECT_EQ(shopping->child(0)->text(2), "1");
    EXPECT_EQ(shopping->child(0)->text(3), U("● 【牛奶】 2盒"));
    QTreeWidgetItem* copies = results.topLevelItem(1);
    EXPECT_EQ(copies->text(0), U("复制样例 (3001)：最早出现于 3月20日 10:00，最后出现于 3月20日 10:00"));
    ASSERT_EQ(copies->childCount(), 1);
    EXPECT_EQ(copies->child(0)->text(2), "2");
    EXPECT_EQ(search.Status()->text(), U("已搜索 50/50 个快照，3 个与前一个相同，搜索完成"));
    EXPECT_EQ(search.Progress()->value(), 50);
    Shoot("history_search.png", search);
    // Choosing a result opens its snapshot with the find bar on the same text.
    search.OpenResult(shopping->child(0));
    EXPECT_EQ(m_window->Parts().groupList->currentRow(), 0);
    EXPECT_EQ(m_window->Parts().notebookList->currentRow(), 0);
    EXPECT_EQ(m_window->Parts().snapshotList->currentRow(), 2);
    EXPECT_TRUE(m_window->Parts().findBar->isVisible());
    EXPECT_EQ(m_window->Parts().findBar->Field()->text(), U("牛奶"));
    EXPECT_EQ(m_window->Parts().findBar->CountLabel()->text(), "1/1");
    EXPECT_FALSE(Selection().starts_with("-1"));
    // The search window does not cover the middle of the view, where the result shows.
    QWidget& view = *m_window->Parts().snapshotView->Widget();
    const QPoint viewMiddle = view.mapToGlobal(view.rect().center());
    EXPECT_FALSE(search.frameGeometry().contains(viewMiddle));
    Shoot("search_result_opened.png", *m_window);
}

TEST_F(FindWindowTest, HistorySearchScopeAndCancel)
{
    HistorySearch& search = *m_window->Parts().historySearch;
    // The current notebook needs one chosen.
    search.Field()->setText(U("版本"));
    search.Scope()->setCurrentIndex(0);
    search.Start();
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(search.Status()->text(), U("请先在主窗口左侧选择记事本，或改为全部记事本"));
    Choose(1, 0, 0); // 会议记录
    SearchAndWait("版本", 0);
    ASSERT_EQ(search.Results()->topLevelItemCount(), 1);
    EXPECT_EQ(search.Results()->topLevelItem(0)->childCount(), 6);
    EXPECT_EQ(search.Status()->text(), U("已搜索 7/7 个快照，搜索完成"));
    // Cancel stops at once and keeps what was found; a new search starts over.
    search.Scope()->setCurrentIndex(1);
    search.Start();
    EXPECT_TRUE(search.Running());
    QTest::mouseClick(search.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(search.Running());
    EXPECT_TRUE(search.Status()->text().endsWith(U("，已取消")));
    // Closing the window while a search runs stops its workers cleanly.
    search.Start();
    m_window.reset();
}

// In a short window every match F3 reaches shows above the bar, the last lines of the view
// included, and closing the bar gives the view its height back.
TEST_F(FindWindowTest, MatchesNeverLieUnderTheBar)
{
    m_window->resize(800, 560);
    QApplication::processEvents();
    const QRect whole = m_window->Parts().snapshotView->Widget()->geometry();
    Choose(0, 0, 4);
    FindBar& bar = *m_window->Parts().findBar;
    bar.Open(QStringLiteral("\uFF0C")); // every comma
    const int count = static_cast<int>(bar.Finder().Matches().size());
    ASSERT_GT(count, 5);
    for (int step = 0; step < count; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(SelectionShows()) << Selection();
        bar.FindNext();
    }
    bar.Close();
    EXPECT_EQ(m_window->Parts().snapshotView->Widget()->geometry(), whole);
}

} // namespace
} // namespace wenlocke

namespace wenlocke {
namespace {

// A history-search hit deep in a long note opens with its match in the middle of the view, in
// a tall window and a short one, not only somewhere inside it.
TEST_F(FindWindowTest, HistorySearchHitOpensCentred)
{
    const struct {
        int width;
        int height;
        const char* text;
    } cases[] = {{1280, 1040, "用例 4001："}, {800, 560, "用例 4001："}, {800, 560, "用例 7777："}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_window->resize(c.width, c.height);
        QApplication::processEvents();
        SearchAndWait(c.text, 1);
        QTreeWidget& results = *m_window->Parts().historySearch->Results();
        ASSERT_EQ(results.topLevelItemCount(), 1);
        ASSERT_GE(results.topLevelItem(0)->childCount(), 1);
        m_window->Parts().snapshotList->setCurrentRow(0); // away from the hit, so opening it scrolls anew
        m_window->Parts().historySearch->OpenResult(results.topLevelItem(0)->child(0));
        QApplication::processEvents();
        ASSERT_EQ(m_window->Parts().findBar->CountLabel()->text(), "1/1");
        ASSERT_TRUE(SelectionShows()) << Selection();
        const vellum::DrawPosition at = Data().ItemToDrawPosition(Data().GetSelectionInItems(true).start);
        const auto& line = Data().DrawItems()[at.drawItemNo];
        const int middle = Data().GetVScrollPos() + Data().GetClientHeight() / 2;
        EXPECT_LE(std::abs(line.Top + line.Height / 2 - middle), line.Height) << Data().GetVScrollPos();
        m_window->Parts().findBar->Close();
    }
}

} // namespace
} // namespace wenlocke
