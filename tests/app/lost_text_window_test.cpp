// 消失的段落 on a copy of the sample: Ctrl+Shift+K lists the paragraphs of the listed notebook
// that a save deleted whole and no later save holds, biggest first, with the two saves' times;
// Return compares those two saves with the deletion selected, Ctrl+C puts the old paragraph on
// the clipboard as text, RTF and the view's own format.
#include "app/announcer.h"
#include "app/history/lost_text_window.h"
#include "app/main_window.h"
#include "window_test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class LostTextWindowTest : public testing::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // 购物清单 (1001): eight saves, its list rewritten from one to the next.
        Choose(0, 0);
    }
    LostTextWindow& OpenLostText()
    {
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        LostTextWindow& lost = *m_window->Parts().lostText;
        EXPECT_TRUE(lost.isVisible());
        // The window shows at once and works it out meanwhile.
        EXPECT_TRUE(lost.Busy());
        EXPECT_EQ(lost.Status()->text(), U("计算中…"));
        EXPECT_TRUE(lost.Progress()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lost.Busy(); }, 20000));
        return lost;
    }
    QString Row(int row) const { return m_window->Parts().snapshotList->item(row)->text(); }
};

TEST_F(LostTextWindowTest, ListsTheLostParagraphsBiggestFirst)
{
    LostTextWindow& lost = OpenLostText();
    const struct {
        const char* chars;
        const char* text;
        const char* lastSeen;
        const char* goneIn;
    } rows[] = {
        {"24", "● Coffee beans (Arabica)", "2024-03-13 07:20:11", "2024-03-13 20:33:48"},
        {"13", "● 猫粮 (for 小花)", "2024-03-15 11:29:03", "2024-03-16 09:58:44"},
        {"8", "● 苹果 1kg", "2024-03-12 19:05:33", "2024-03-13 07:20:11"},
        {"8", "● 大米 5kg", "2024-03-13 20:33:48", "2024-03-15 11:15:20"},
        {"8", "● 西红柿 6个", "2024-03-15 11:15:20", "2024-03-15 11:29:03"},
        {"7", "● 牛奶 2盒", "2024-03-12 19:05:33", "2024-03-13 07:20:11"},
        {"7", "● 鸡蛋 一打", "2024-03-13 07:20:11", "2024-03-13 20:33:48"},
        {"7", "● 纸巾 3包", "2024-03-15 11:29:03", "2024-03-16 09:58:44"},
        {"6", "● 全麦面包", "2024-03-12 19:05:33", "2024-03-13 07:20:11"},
        {"5", "● 洗衣液", "2024-03-13 20:33:48", "2024-03-15 11:15:20"},
        {"4", "● 酱油", "2024-03-13 20:33:48", "2024-03-15 11:15:20"},
        {"4", "● 土豆", "2024-03-15 11:15:20", "2024-03-15 11:29:03"},
        {"4", "● 香菜", "2024-03-15 11:15:20", "2024-03-15 11:29:03"},
        {"4", "● 牙膏", "2024-03-15 11:29:03", "2024-03-16 09:58:44"},
    };
    QTreeWidget& list = *lost.List();
    ASSERT_EQ(list.topLevelItemCount(), int(std::size(rows)));
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem& item = *list.topLevelItem(i);
        EXPECT_EQ(item.text(0), U(rows[i].chars)) << i;
        EXPECT_EQ(item.text(1), U(rows[i].text)) << i;
        EXPECT_EQ(item.text(2), U(rows[i].lastSeen)) << i;
        EXPECT_EQ(item.text(3), U(rows[i].goneIn)) << i;
    }
    EXPECT_EQ(lost.Status()->text(), U("14 段文字删除后再也没有出现，按字数从多到少排列。"));
    EXPECT_FALSE(lost.Progress()->isVisible());
    // Every control is named for the screen reader.
    for (QWidget* widget : lost.findChildren<QWidget*>()) {
        const bool control = widget->isVisible() && widget->focusPolicy() != Qt::NoFocus &&
                             !widget->parentWidget()->inherits("QAbstractScrollArea") && !widget->inherits("QHeaderView");
        EXPECT_TRUE(!control || !widget->accessibleName().isEmpty()) << widget->metaObject()->className();
    }

    // Another notebook listed is worked out anew: 3002 lost one paragraph, 1002 none.
    const struct {
        int group;
        int notebook;
        int count;
        const char* first;
        const char* status;
    } notebooks[] = {
        {2, 2, 1, "第二段：再讲原因。", "1 段文字删除后再也没有出现，按字数从多到少排列。"},
        {0, 1, 0, "", "这个记事本没有整段删除后再也没有出现的文字。"},
    };
    for (const auto& n : notebooks) {
        SCOPED_TRACE(n.status);
        Choose(n.group, n.notebook);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.Busy(); }, 20000));
        ASSERT_EQ(list.topLevelItemCount(), n.count);
        if (n.count > 0) {
            EXPECT_EQ(list.topLevelItem(0)->text(1), U(n.first));
        }
        EXPECT_EQ(lost.Status()->text(), U(n.status));
    }
}

// Return compares the two saves with the deletion selected; Ctrl+C copies the old paragraph.
TEST_F(LostTextWindowTest, ReturnComparesAndCopyTakesTheOldParagraph)
{
    LostTextWindow& lost = OpenLostText();
    const struct {
        int listRow;
        int older;
        int newer;
        const char* text;
        const char* spoken; // the change selected, as the screen reader hears it
        const char* rtf;    // how the RTF writes the paragraph's text (in the note's code page)
    } cases[] = {
        {0, 3, 4, "● Coffee beans (Arabica)", "。第 2/3 处：删除“● Coffee beans (Arabica)”", "Coffee beans (Arabica)"},
        {1, 6, 7, "● 猫粮 (for 小花)", "。第 2/3 处：删除“● 牙膏 ● 纸巾 3包 ● 猫粮 (for 小花)”",
         "\\'c3\\'a8\\'c1\\'b8 (for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QTreeWidget& list = *lost.List();
        QApplication::setActiveWindow(&lost);
        list.setFocus();
        list.setCurrentItem(list.topLevelItem(c.listRow));
        QTest::keyClick(&list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return m_window->Parts().snapshotList->currentRow() == c.newer && m_window->Comparing() &&
                       !m_window->ComparisonRunning();
            },
            20000));
        EXPECT_TRUE(m_window->StatusText().startsWith(U("旧：") + Row(c.older) + U("  新：") + Row(c.newer) + U("（")))
            << m_window->StatusText().toStdString();
        EXPECT_TRUE(m_window->Parts().announcer->LastSaid().endsWith(U(c.spoken)))
            << m_window->Parts().announcer->LastSaid().toStdString();

        // The comparison took the focus to the main window; the user comes back to copy.
        QApplication::setActiveWindow(&lost);
        list.setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }, 20000));
        EXPECT_EQ(QApplication::clipboard()->text(), U(c.text));
        const QMimeData& data = *QApplication::clipboard()->mimeData();
        EXPECT_TRUE(data.hasFormat(QStringLiteral("application/x-vellum-rvf")));
        const QByteArray rtf = data.data(QStringLiteral("text/rtf"));
        EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
        EXPECT_TRUE(rtf.contains(c.rtf)) << rtf.toStdString();
    }
}

} // namespace
} // namespace wenlocke
