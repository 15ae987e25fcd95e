// History at a glance in the window, on a copy of the sample: the change figures on the snapshot
// rows (the rows' text unchanged, the figures those `log` prints), the history search's links from
// its summary to the change that removed or added the text, 查找这段文字的历史 for the view's
// selection, and the results dropped when another data folder opens.
#include "app/find/find_bar.h"
#include "app/search/history_search.h"
#include "app/main_window.h"
#include "core/change_locate.h"
#include "app/search/selection_history.h"
#include "app/rows/snapshot_figures.h"
#include "tests/golden_file.h"
#include "tests/platform/temp_folder.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "window_test_util.h"

#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class HistoryGlanceTest : public testing::SampleWindowTest {
protected:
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
    void WaitForComparison()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->ComparisonRunning(); }, 20000));
        QApplication::processEvents();
    }
    // Saves WIDGET to the folder WENLOCKE_FIND_SHOTS names, for looking at it by eye.
    void Shoot(const char* name, QWidget& widget) const
    {
        if (const char* folder = std::getenv("WENLOCKE_FIND_SHOTS"))
            widget.grab().save(QString::fromUtf8(folder) + '/' + name, "PNG");
    }
    // "ITEM:OFFSET-ITEM:OFFSET" of the view's selection.
    std::string Selection() const
    {
        const vellum::ItemSelectionBounds b = m_window->Parts().snapshotView->FindDocument()->GetSelectionInItems(true);
        return std::to_string(b.start.itemNo) + ":" + std::to_string(b.start.offset) + "-" +
               std::to_string(b.end.itemNo) + ":" + std::to_string(b.end.offset);
    }
    // The text selected in the view (UTF-8).
    std::string SelectedText() const
    {
        vellum::TCustomRVFormattedData* doc = m_window->Parts().snapshotView->FindDocument();
        if (!doc)
            return {};
        const vellum::TRVRawByteString bytes = vellum::GetSelectionText(*doc, true);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), qsizetype(bytes.size() / 2))
            .toStdString();
    }
};

// The figures `log` prints for NOTEBOOK, oldest first, from its golden file.
std::vector<std::string> LoggedFigures(const std::string& notebook)
{
    std::istringstream golden(testing::ReadGoldenFile("log/expected/sample.txt"));
    std::vector<std::string> figures;
    bool inside = false;
    for (std::string line; std::getline(golden, line);) {
        if (line.starts_with("== "))
            inside = line == "== " + notebook;
        else if (inside)
            figures.insert(figures.begin(), line.substr(16));
    }
    return figures;
}

TEST_F(HistoryGlanceTest, RowsKeepTheirTextAndGetTheFiguresLogPrints)
{
    const struct {
        int group;
        int notebook;
        const char* id;
    } notebooks[] = {{0, 0, "1001"}, {0, 1, "1002"}, {1, 1, "2002"}};
    for (const auto& n : notebooks) {
        SCOPED_TRACE(n.id);
        Choose(n.group, n.notebook);
        QListWidget& list = *m_window->Parts().snapshotList;
        std::vector<QString> texts;
        for (int row = 0; row < list.count(); ++row)
            texts.push_back(list.item(row)->text());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->Parts().figures->Busy(); }, 20000));
        QApplication::processEvents();
        Shoot((std::string("figures_") + n.id + ".png").c_str(), *m_window);
        const std::vector<std::string> logged = LoggedFigures(n.id);
        ASSERT_EQ(int(logged.size()), list.count());
        for (int row = 0; row < list.count(); ++row) {
            const QListWidgetItem& item = *list.item(row);
            EXPECT_EQ(item.text(), texts[size_t(row)]);
            EXPECT_TRUE(item.data(SnapshotFigures::kFiguresRole).isValid()) << row;
            EXPECT_EQ(item.data(Qt::ToolTipRole).toString().section('\n', 0, 0).toStdString(), logged[size_t(row)]) << row;
            EXPECT_FALSE(item.data(Qt::AccessibleDescriptionRole).toString().isEmpty()) << row;
        }
    }
    // Words for the screen reader: the oldest row names its size, a same save says so.
    Choose(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->Parts().figures->Busy(); }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(m_window->Parts().snapshotList->item(0)->data(Qt::AccessibleDescriptionRole).toString(), U("最早的版本，共 157 字"));
    EXPECT_EQ(m_window->Parts().snapshotList->item(3)->data(Qt::AccessibleDescriptionRole).toString(), U("与上一个版本相比无变化"));
    EXPECT_EQ(m_window->Parts().snapshotList->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
              U("与上一个版本相比插入 0 字，删除 40 字"));
}

// At the list's own width the figures do not fit beside the rows' text, so each changed row
// shows its bar along its foot, long enough to compare rows by eye; deleted runs are dashed.
TEST_F(HistoryGlanceTest, BarsAreReadableAtTheListsOwnWidth)
{
    Choose(2, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->Parts().figures->Busy(); }, 20000));
    QApplication::processEvents();
    QListWidget& list = *m_window->Parts().snapshotList;
    const QImage rows = list.viewport()->grab().toImage();
    const struct {
        int row;
        const char* figures;
        int insertedAtLeast;
        int deletedAtLeast;
        int deletedAtMost;
    } cases[] = {
        {0, "共 97 字", 24, 0, 0},
        {2, "+1 −10", 1, 14, 30},
        {5, "+45 −43", 30, 20, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figures);
        const QRect rect = list.visualItemRect(list.item(c.row));
        int inserted = 0;
        int deleted = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = rows.pixel(x, rect.bottom()) & 0xFFFFFF;
            inserted += pixel == 0x2e8b3e;
            deleted += pixel == 0xc62828;
        }
        EXPECT_GE(inserted, c.insertedAtLeast);
        EXPECT_GE(deleted, c.deletedAtLeast);
        EXPECT_LE(deleted, c.deletedAtMost);
    }
}

TEST_F(HistoryGlanceTest, SummaryLinksOpenTheChange)
{
    SearchAndWait("牛奶", 1);
    HistorySearch& search = *m_window->Parts().historySearch;
    QLabel* links = search.SummaryLinks(0);
    ASSERT_TRUE(links);
    EXPECT_TRUE(links->text().contains(U("<a href=\"gone\">3月13日 07:20 起已不存在</a>"))) << links->text().toStdString();
    EXPECT_TRUE(links->text().contains(U("<a href=\"first\">最早出现于 3月11日 08:15</a>")));
    Shoot("summary_links.png", search);
    const size_t copies = search.Results()->topLevelItem(1)->data(0, Qt::UserRole).toULongLong();
    const std::string data3 = m_folder.Path() + "/data3/";
    const struct {
        size_t notebook;
        bool gone;
        int notebookRow;
        std::string older;
        std::string newer;
    } links_[] = {
        // Gone since: the first snapshot without the text against the one before it.
        {0, true, 0, data3 + "1001/20240312190533.txt", data3 + "1001/20240313072011.txt"},
        // First seen in 复制样例's newest snapshot: the insertion.
        {copies, false, 0, data3 + "3001/20240320093000.txt", data3 + "3001/20240320100000.txt"},
    };
    for (const auto& link : links_) {
        SCOPED_TRACE(link.newer);
        search.OpenSummaryLink(link.notebook, link.gone);
        WaitForComparison();
        ASSERT_TRUE(m_window->Comparing());
        EXPECT_EQ(m_window->Parts().snapshotList->currentItem()->text().toStdString().substr(0, 4), "2024");
        const std::string opened = Selection();
        Shoot(link.gone ? "gone_link_opened.png" : "first_link_opened.png", *m_window);
        // The same change as the user reaches with F7 from the first change, which a comparison
        // selects when it is shown.
        const std::optional<size_t> change = ChangeHoldingText(link.older, link.newer, u"牛奶", false, !link.gone);
        ASSERT_TRUE(change);
        m_window->CompareWithPrevious();
        WaitForComparison();
        for (size_t step = 0; step < *change; ++step)
            m_window->GoToChange(1);
        EXPECT_EQ(opened, Selection());
        EXPECT_NE(opened, "-1:-1--1:-1");
    }
}

TEST_F(HistoryGlanceTest, SelectionHistoryAndFolderChange)
{
    Choose(0, 0, 2);
    m_window->Parts().findBar->Open(U("牛奶"));
    ASSERT_EQ(SelectedText(), "牛奶");
    m_window->Parts().snapshotView->Widget()->setFocus();
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    HistorySearch& search = *m_window->Parts().historySearch;
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(search.Field()->text(), U("牛奶"));
    EXPECT_EQ(search.Scope()->currentIndex(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.Running(); }, 20000));
    QApplication::processEvents();
    ASSERT_EQ(search.Results()->topLevelItemCount(), 1);
    EXPECT_TRUE(search.Results()->topLevelItem(0)->text(0).startsWith(U("购物清单 (1001)")));
    // Another data folder: the old results would open unrelated rows, so they go.
    platform::testing::TempFolder other;
    fs::copy(m_folder.Path(), other.Path(), fs::copy_options::recursive);
    m_window->OpenDataFolder(other.Path());
    EXPECT_EQ(search.Results()->topLevelItemCount(), 0);
    EXPECT_EQ(search.Status()->text(), "");
}

TEST(SelectionSearchText, FirstLineAtMostTwoHundred)
{
    const QString longLine(300, u'字');
    const std::pair<QString, QString> cases[] = {
        {U("  牛奶 2盒 \n第二行"), U("牛奶 2盒")},
        {U("\n\n牛奶\r\n"), U("牛奶")},
        {longLine, QString(200, u'字')},
        {QString(199, u'a') + QString::fromUtf16(u"\U0001F600"), QString(199, u'a')},
        {QString(), QString()},
    };
    for (const auto& [selection, expected] : cases)
        EXPECT_EQ(SelectionSearchText(selection), expected) << selection.toStdString();
}

} // namespace
} // namespace wenlocke
