// 修改列表 on the sample's first two revisions: a row per change with its kind, texts and place,
// what a screen reader hears of each row, Return and a double click choosing as F7 does, the row
// following review, and the list emptied when the comparison ends.
#include "app/compare/change_list.h"

#include "app/announcer.h"
#include "app/view/snapshot_view.h"
#include "window_test_util.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class ChangeListTest : public testing::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        // 修订对比: its second revision open.
        Choose(2, 2, 1);
    }
    void Compare() const
    {
        m_window->CompareWithPrevious();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_window->ComparisonRunning(); }, 5000));
        ASSERT_TRUE(m_window->Comparing());
    }
    ChangeList& List() const { return *m_window->Parts().changeList; }
    QTreeWidget& Rows() const { return *List().Rows(); }
    // What a screen reader reads of ROW's first cell, through the list's accessible table.
    QString Heard(int row) const
    {
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&Rows());
        if (!rows || !rows->tableInterface())
            return QStringLiteral("(no table)");
        QAccessibleInterface* cell = rows->tableInterface()->cellAt(row, 0);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }
};

TEST_F(ChangeListTest, ListsEveryChangeAndChoosesItAsF7Does)
{
    MainWindow& window = *m_window;
    QWidget* view = window.Parts().snapshotView->Widget();
    // Opened before any comparison, it says there is none.
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(List().isVisible());
    EXPECT_EQ(Rows().accessibleName(), U("修改列表"));
    EXPECT_EQ(Rows().topLevelItemCount(), 0);
    EXPECT_TRUE(List().Summary()->text().startsWith(U("现在没有比较。"))) << List().Summary()->text().toStdString();

    Compare();
    struct Row {
        const char* kind;
        const char* older;
        const char* newer;
        const char* place;
        const char* heard;
    };
    const Row expected[] = {
        {"修改", "台", "臺", "第 2 段", "第 1/8 处：删除“台”，插入“臺”（第 2 段）"},
        {"修改", "brown", "red", "第 3 段", "第 2/8 处：删除“brown”，插入“red”（第 3 段）"},
        {"移动", "第一段：先说结论。", "", "第 4 段", "第 3/8 处：移动“第一段：先说结论。”（第 4 段）"},
        {"移动", "", "第一段：先说结论。", "第 5 段", "第 4/8 处：移动“第一段：先说结论。”（第 5 段）"},
        {"插入", "", "洗碗", "第 8 段", "第 5/8 处：插入“洗碗”（第 8 段）"},
        {"修改", "〔图片〕", "〔图片〕", "第 9 段", "第 6/8 处：删除“〔图片〕”，插入“〔图片〕”（第 9 段）"},
        {"表格", "5", "6", "第 10 段 表格第 1 行第 2 列", "第 7/8 处：表格第 1 行第 2 列 5 → 6（第 10 段）"},
        // The new paragraph is the eleventh, not the table it follows.
        {"插入", "", "新加的一段：[方括号] {花括号} \\ 反斜杠。", "第 11 段",
         "第 8/8 处：插入“新加的一段：[方括号] {花括号} \\ 反斜杠。”（第 11 段）"},
    };
    ASSERT_EQ(Rows().topLevelItemCount(), int(std::size(expected)));
    EXPECT_TRUE(List().Summary()->text().startsWith(U("共 8 处修改。")));
    for (int row = 0; row < int(std::size(expected)); ++row) {
        SCOPED_TRACE(row);
        const QTreeWidgetItem& item = *Rows().topLevelItem(row);
        EXPECT_EQ(item.text(0), U(expected[row].kind));
        EXPECT_EQ(item.text(1), U(expected[row].older));
        EXPECT_EQ(item.text(2), U(expected[row].newer));
        EXPECT_EQ(item.text(3), U(expected[row].place));
        EXPECT_EQ(Heard(row), U(expected[row].heard));
    }
    // Entering the comparison selected its first change: the list's row is that one.
    EXPECT_EQ(Rows().currentIndex().row(), 0);

    // Return, Enter and a double click select the row's change as F7 does: the counter, the
    // change selected in the view, the sentence spoken. The list stays open.
    struct Choice {
        int row;
        Qt::Key key; // none: a double click
        const char* spoken;
    };
    const Choice choices[] = {
        {4, Qt::Key_Return, "第 5/8 处：插入“洗碗”"},
        {6, Qt::Key_unknown, "第 7/8 处：表格第 1 行第 2 列 5 → 6"},
        {1, Qt::Key_Enter, "第 2/8 处：删除“brown”，插入“red”"},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.row);
        QTreeWidgetItem* item = Rows().topLevelItem(choice.row);
        if (choice.key != Qt::Key_unknown) {
            Rows().setCurrentItem(item);
            QTest::keyClick(&Rows(), choice.key);
        } else {
            // As the platform delivers it: press, release, the second press as a double click,
            // release.
            const QPoint at = Rows().visualItemRect(item).center();
            QWidget* viewport = Rows().viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &twice);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        }
        EXPECT_EQ(window.CurrentChange(), choice.row);
        EXPECT_EQ(window.Parts().changeCounter->text(), U("第 %1/8 处修改").arg(choice.row + 1));
        EXPECT_EQ(window.Parts().announcer->LastSaid(), U(choice.spoken));
        EXPECT_TRUE(List().isVisible());
    }
    // F7 in the view moves the list's row with it.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(Rows().currentIndex().row(), 2);

    // Leaving the comparison empties the list; the next comparison fills it again.
    window.LeaveComparison();
    EXPECT_EQ(Rows().topLevelItemCount(), 0);
    EXPECT_TRUE(List().Summary()->text().startsWith(U("现在没有比较。")));
    Compare();
    EXPECT_EQ(Rows().topLevelItemCount(), int(std::size(expected)));
    List().close();
}

} // namespace
} // namespace wenlocke
