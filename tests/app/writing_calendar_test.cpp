// The calendar of writing on a copy of the sample: Ctrl+Shift+A opens it on the listed notebook,
// its summary and its days' shades agree with what `log` prints, the arrow keys choose a day
// (heard through the chart's name) and Return compares the note before that day's first save
// with its last save of the day.
#include "app/activity/activity_chart.h"
#include "app/activity/writing_calendar.h"
#include "app/main_window.h"
#include "app/rows/session_rows.h"
#include "app/rows/snapshot_figures.h"
#include "tests/platform/temp_folder.h"
#include "window_test_util.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace wenlocke {
namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class WritingCalendarTest : public testing::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // 购物清单 (1001): eight saves on five days.
        Choose(0, 0);
    }
    QString Row(int row) const { return m_window->Parts().snapshotList->item(row)->text(); }
};

TEST_F(WritingCalendarTest, DaysAgreeWithTheLogAndOpenTheirWriting)
{
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    WritingCalendar& calendar = *m_window->Parts().writingCalendar;
    ASSERT_TRUE(calendar.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.Busy(); }, 20000));
    EXPECT_EQ(calendar.Summary()->text(),
              U("8 个快照，5 天有保存，6 段写作（相隔 30 分钟以上算新的一段），共插入 434 字，删除 131 字。"));
    ActivityChart& chart = *calendar.Chart();
    // Day by day, as log's rows sum up: 301, 35, 94, 85 and 50 characters changed.
    const QImage drawn = chart.grab().toImage();
    const QRgb shades[] = {0x216e39, 0x30a14e, 0x216e39, 0x216e39, 0x30a14e};
    ASSERT_EQ(chart.Days().size(), std::size(shades));
    for (size_t day = 0; day < std::size(shades); ++day)
        EXPECT_EQ(drawn.pixel(chart.DayCell(day).center()) & 0xFFFFFF, shades[day]) << day;

    chart.setFocus();
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(&chart, key);
    EXPECT_EQ(chart.accessibleName(), U("写作日历：2024年3月13日（周三）：2 次保存，插入 35 字，删除 59 字"));
    QTest::keyClick(&chart, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->ComparisonRunning(); }, 20000));
    ASSERT_TRUE(m_window->Comparing());
    EXPECT_EQ(m_window->Parts().snapshotList->currentRow(), 4);
    EXPECT_TRUE(m_window->StatusText().startsWith(U("旧：") + Row(2) + U("  新：") + Row(4) + U("（")))
        << m_window->StatusText().toStdString();
}

// Another notebook listed while the calendar is shown is worked out again.
TEST_F(WritingCalendarTest, FollowsTheListedNotebook)
{
    WritingCalendar& calendar = *m_window->Parts().writingCalendar;
    calendar.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.Busy(); }, 20000));
    m_window->Parts().groupList->setCurrentRow(2);
    m_window->Parts().notebookList->setCurrentRow(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.Busy(); }, 20000));
    EXPECT_EQ(calendar.Summary()->text(),
              U("7 个快照，1 天有保存，5 段写作（相隔 30 分钟以上算新的一段），共插入 225 字，删除 96 字。"));
}

// 按会话分组 (Ctrl+Shift+G) folds 1001's two bursts (03-11 08:15 and 08:40; 03-15 11:15 and
// 11:29) into their newest rows; Right and Left unfold and fold as in a tree; Ctrl+D on a folded
// session compares the save before it with its last; the other rows stay as they were.
TEST_F(WritingCalendarTest, SessionsFoldTheListAndCompareAcrossTheirSaves)
{
    QListWidget& list = *m_window->Parts().snapshotList;
    const QString before = Row(6);
    QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(m_window->Parts().sessionRowsAction->isChecked());
    const bool hidden[] = {true, false, false, false, false, true, false, false};
    ASSERT_EQ(list.count(), int(std::size(hidden)));
    for (int row = 0; row < list.count(); ++row)
        EXPECT_EQ(list.isRowHidden(row), hidden[row]) << row;
    EXPECT_EQ(list.item(6)->data(SessionRows::kSessionTextRole).toString(), U("▸ 03-15 11:15–11:29 · 2 次保存"));
    EXPECT_EQ(list.item(1)->data(SessionRows::kSessionTextRole).toString(), U("▸ 03-11 08:15–08:40 · 2 次保存"));
    EXPECT_EQ(list.item(6)->data(Qt::AccessibleTextRole).toString(), U("会话 03-15 11:15–11:29 · 2 次保存，已折叠"));
    EXPECT_EQ(Row(6), before) << "the row's own text stays its stamp";
    // The sum log --sessions prints for the burst: +44 −41.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.item(6)->data(SessionRows::kSessionFiguresRole).canConvert<ChangeFigures>(); }, 20000));
    const ChangeFigures sum = list.item(6)->data(SessionRows::kSessionFiguresRole).value<ChangeFigures>();
    EXPECT_EQ(sum.inserted, 44u);
    EXPECT_EQ(sum.deleted, 41u);

    list.setFocus();
    list.setCurrentRow(6);
    QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_FALSE(list.isRowHidden(5));
    EXPECT_TRUE(list.item(5)->data(SessionRows::kSessionMemberRole).toBool());
    EXPECT_TRUE(list.item(6)->data(SessionRows::kSessionTextRole).toString().startsWith(U("▾")));
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.currentRow(), 5);
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.currentRow(), 6) << "Left goes up to the session's row first";
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_TRUE(list.isRowHidden(5));

    QTest::keyClick(&list, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->Comparing() && !m_window->ComparisonRunning(); }, 20000));
    EXPECT_TRUE(m_window->StatusText().startsWith(U("旧：") + Row(4) + U("  新：") + Row(6) + U("（")))
        << m_window->StatusText().toStdString();

    m_window->Parts().sessionRowsAction->trigger();
    for (int row = 0; row < list.count(); ++row)
        EXPECT_FALSE(list.isRowHidden(row)) << row;
    EXPECT_FALSE(list.item(6)->data(SessionRows::kSessionTextRole).isValid());
}

} // namespace
} // namespace wenlocke
