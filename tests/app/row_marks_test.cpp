// Stars and notes on the snapshot rows: the keys and the row menu mark the row they act on, the
// row shows its mark and a screen reader hears it, a starred row the count drops soon is flagged,
// 只看有星标 lists only starred rows, the comparison label and the history search name a marked
// save, and the marks outlive the window in the user's data.
#include "app/rows/row_marks.h"

#include "app/rows/snapshot_figures.h"
#include "app/search/history_search.h"
#include "app/shortcut_list.h"
#include "tests/app/window_test_util.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace wenlocke {
namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

class RowMarksTest : public testing::SampleWindowTest {
protected:
    // Notebook 1002, its figures all in; ROW chosen (opened).
    void ChooseNotebook1002(int row)
    {
        Choose(0, 1, row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->Parts().figures->Busy(); }, 20000));
        QApplication::processEvents();
    }
    QListWidget& List() const { return *m_window->Parts().snapshotList; }
    RowMarks& Marks() const { return *m_window->Parts().rowMarks; }
    QString Shown(int row) const { return List().item(row)->data(RowMarks::kMarkRole).toString(); }
    QString Description(int row) const { return List().item(row)->data(Qt::AccessibleDescriptionRole).toString(); }
    std::vector<int> VisibleRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < List().count(); ++row)
            if (!List().isRowHidden(row))
                rows.push_back(row);
        return rows;
    }
};

TEST_F(RowMarksTest, KeysMarkTheRowWhichShowsAndSaysIt)
{
    ChooseNotebook1002(3);
    ASSERT_EQ(List().count(), 11);
    m_window->Parts().rowMarks->StarAction->trigger();
    EXPECT_EQ(Shown(3), U("★"));
    EXPECT_EQ(Description(3), U("与上一个版本相比无变化，已加星标"));

    QString asked = U("?");
    Marks().AskNote = [&](const QString& current) {
        asked = current;
        return std::optional<QString>(U("  定稿\n"));
    };
    Marks().NoteAction->trigger();
    EXPECT_EQ(asked, U(""));
    EXPECT_EQ(Shown(3), U("★ 定稿"));
    EXPECT_EQ(Description(3), U("与上一个版本相比无变化，已加星标，备注：定稿"));
    // Cancelled: the note stays.
    Marks().AskNote = [&](const QString& current) {
        asked = current;
        return std::optional<QString>();
    };
    Marks().NoteAction->trigger();
    EXPECT_EQ(asked, U("定稿"));
    EXPECT_EQ(Shown(3), U("★ 定稿"));

    // The row menu's entries act on the menu's row, not the chosen one.
    Marks().AskNote = [](const QString&) { return std::optional<QString>(U("删了一段")); };
    Marks().SetMenuRow(1);
    Marks().NoteAction->trigger();
    Marks().SetMenuRow(-1);
    EXPECT_EQ(Shown(1), U("删了一段"));
    EXPECT_EQ(Description(1), U("与上一个版本相比插入 0 字，删除 40 字，备注：删了一段"));
    EXPECT_EQ(List().item(1)->data(Qt::ToolTipRole).toString(), U("+0 −40\n与上一个版本相比插入 0 字，删除 40 字\n删了一段"));
    EXPECT_EQ(Shown(3), U("★ 定稿"));
    Marks().SetMenuRow(5);
    Marks().StarAction->trigger();
    Marks().SetMenuRow(-1);
    EXPECT_EQ(Shown(5), U("★"));
    // Unstarred, a noted row keeps its note; an unmarked row has no mark and its figures' words.
    Marks().StarAction->trigger();
    EXPECT_EQ(Shown(3), U("定稿"));
    EXPECT_EQ(Description(3), U("与上一个版本相比无变化，备注：定稿"));
    EXPECT_FALSE(List().item(0)->data(RowMarks::kMarkRole).isValid());
    EXPECT_EQ(Description(0), U("最早的版本，共 157 字"));

    // The comparison label names the marked save.
    m_window->CompareRowWithPrevious(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->ComparisonRunning(); }, 20000));
    EXPECT_TRUE(m_window->StatusText().contains(List().item(3)->text() + U(" 定稿  新：") + List().item(4)->text()))
        << m_window->StatusText().toStdString();
    m_window->LeaveComparison();

    // Another window on the same data reads them back from the user's data, not the data folder.
    m_window.reset();
    m_window = testing::ShowWindow(m_folder.Path(), m_sink);
    ChooseNotebook1002(0);
    EXPECT_EQ(Shown(1), U("删了一段"));
    EXPECT_EQ(Shown(3), U("定稿"));
    EXPECT_EQ(Shown(5), U("★"));
    if (const char* folder = std::getenv("WENLOCKE_FIND_SHOTS"))
        m_window->grab().save(QString::fromUtf8(folder) + U("/marks.png"), "PNG");
    EXPECT_TRUE(std::filesystem::exists(m_cache.Path() + "/wenlocke/marks.txt"));
    EXPECT_TRUE(m_sink.messages.empty());
    EXPECT_TRUE(m_sink.errors.empty());

    // The history search lists a snapshot whose note holds the text, its mark after its time.
    HistorySearch& search = *m_window->Parts().historySearch;
    search.SearchFor(U("一段"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.Running(); }, 20000));
    std::vector<QString> found;
    for (int notebook = 0; notebook < search.Results()->topLevelItemCount(); ++notebook)
        for (int row = 0; row < search.Results()->topLevelItem(notebook)->childCount(); ++row) {
            const QTreeWidgetItem& result = *search.Results()->topLevelItem(notebook)->child(row);
            found.push_back(result.text(0) + U(" | ") + result.text(2) + U(" | ") + result.text(3));
        }
    EXPECT_EQ(found, std::vector<QString>{U("2024-03-11 22:30:40 删了一段 | 0 | 备注：删了一段")});
    search.close();

    // Ten kept: the starred row with five newer goes within five saves and is flagged, a noted
    // row is not; with eleven it goes in six, not flagged.
    m_window->Parts().countEdit->setText(U("10"));
    m_window->ConfirmButtonClick();
    EXPECT_EQ(Shown(5), U("★ · 将被清理"));
    EXPECT_TRUE(Description(5).endsWith(U("，已加星标，将被清理"))) << Description(5).toStdString();
    EXPECT_EQ(Shown(1), U("删了一段"));
    m_window->Parts().countEdit->setText(U("11"));
    m_window->ConfirmButtonClick();
    EXPECT_EQ(Shown(5), U("★"));

    // The keys are in the F1 table.
    std::vector<QString> listed;
    for (const ShortcutRow& row : WindowShortcuts(*m_window))
        listed.push_back(row.keys + U(" ") + row.what);
    for (const char* expected : {"Ctrl+B 加星标", "F2 添加备注…", "Ctrl+Shift+B 只看有星标"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), U(expected)), listed.end()) << expected;
}

TEST_F(RowMarksTest, OnlyStarredRowsAreListedWhileFiltering)
{
    ChooseNotebook1002(2);
    Marks().StarAction->trigger();
    Marks().ToggleStar(7);
    Marks().SetNote(9, U("只有备注"));
    Marks().OnlyStarredAction->trigger();
    EXPECT_TRUE(Marks().OnlyStarred());
    EXPECT_EQ(VisibleRows(), (std::vector<int>{2, 7}));
    // Unstarred while filtering: the row goes.
    Marks().ToggleStar(7);
    EXPECT_EQ(VisibleRows(), (std::vector<int>{2}));
    // Another notebook and back: the filter holds.
    Choose(0, 0);
    EXPECT_EQ(VisibleRows(), (std::vector<int>{}));
    Choose(0, 1);
    EXPECT_EQ(VisibleRows(), (std::vector<int>{2}));
    // Grouping into sessions lays its folding again; the filter stays over it.
    m_window->Parts().sessionRowsAction->trigger();
    EXPECT_EQ(VisibleRows(), (std::vector<int>{2}));
    m_window->Parts().sessionRowsAction->trigger();
    Marks().OnlyStarredAction->trigger();
    EXPECT_EQ(int(VisibleRows().size()), List().count());
}

// A damaged marks file is told once, not trusted, and kept aside when marks are next written.
TEST_F(RowMarksTest, DamagedFileIsToldAndKeptAside)
{
    m_window.reset();
    const std::string file = m_cache.Path() + "/wenlocke/marks.txt";
    std::filesystem::create_directories(m_cache.Path() + "/wenlocke");
    m_cache.Write("wenlocke/marks.txt", "wenlocke marks 1\n1002 20240312230010 1 x\nend 1 0\n");
    m_window = testing::ShowWindow(m_folder.Path(), m_sink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_sink.messages.empty(); }, 5000));
    EXPECT_EQ(m_sink.messages.size(), size_t(1));
    EXPECT_EQ(m_sink.messages[0], U("已忽略标记文件 ") + QString::fromStdString(file) + U("：校验和不符"));
    ChooseNotebook1002(3);
    EXPECT_FALSE(List().item(3)->data(RowMarks::kMarkRole).isValid());
    Marks().StarAction->trigger();
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_EQ(Shown(3), U("★"));
}

} // namespace
} // namespace wenlocke
