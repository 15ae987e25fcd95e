// Comparing snapshots in the window on a copy of the sample: the view's menu entry and its
// shortcut, the snapshot list's entry, statusLabel's summary, F7 and Shift+F7, Escape, identical
// snapshots, and what plain-text copy takes from a comparison.
#include "app/main_window.h"

#include "app/compare/change_overview.h"
#include "app/compare/compare_options_menu.h"
#include "app/compare/comparison_label.h"
#include "app/find/find_bar.h"
#include "app/memory/window_memory.h"
#include "app/rows/figure_row_delegate.h"

#include "app/view/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "tests/platform/temp_folder.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/paint/document_painter.h"
#include "vellum/paint/paint_document.h"
#include "vellum/export/text_writer.h"
#include "window_test_util.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class CompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        m_dir = m_folder.Path();
        ASSERT_TRUE(testing::CopySample(m_dir)) << testing::kBuildSampleFirst;
        // A fourth revision equal to the third.
        fs::copy_file(m_dir / "data3" / "3002" / "20240321100000.txt", m_dir / "data3" / "3002" / "20240321110000.txt");
        m_window = testing::ShowWindow(m_dir.string(), m_sink);
        m_window->Parts().groupList->setCurrentRow(2);
        m_window->Parts().notebookList->setCurrentRow(2);
    }

    vellum::TVellumRVData& Data() const
    {
        return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView).Edit().RVData();
    }
    QString Row(int row) const { return m_window->Parts().snapshotList->item(row)->text(); }
    // The items drawn struck out, as UTF-8 text joined by '|'.
    std::string StruckText() const
    {
        const vellum::TRVStyle& style = *Data().GetRVStyle();
        std::string out;
        for (int32_t i = 0; i < Data().CountItems(); ++i) {
            const auto& item = *Data().ItemAt(i);
            if (item.StyleNo >= 0 && style.TextStyles()[item.StyleNo].Style.Contains(vellum::fsStrikeOut))
                out += (out.empty() ? "" : "|") + ItemUtf8(i);
        }
        return out;
    }
    std::string ItemUtf8(int32_t itemNo) const
    {
        return platform::CodePageToUtf8(Data().SingleByteTextAt(itemNo), platform::kCodePageGbk);
    }
    // Runs the event loop until the comparison started last is shown.
    void WaitForComparison() const
    {
        for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(m_window->ComparisonRunning());
    }
    // Each non-text item as its kind, with a + where the view marks it as added: a green frame
    // just outside it, or a green line along the bottom of a list marker.
    std::string AddedMarks() const
    {
        const QImage shown = dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView).View().Viewport()->grab().toImage();
        const auto& draw = Data().DrawItems();
        std::string out;
        for (int32_t i = 0; i < Data().CountItems(); ++i) {
            const int32_t styleNo = Data().ItemAt(i)->StyleNo;
            const int32_t first = Data().ItemAt(i)->FirstDrawItemNo;
            if (styleNo >= 0 || first < 0)
                continue;
            const auto& at = draw[first];
            const bool marker = styleNo == vellum::rvsListMarker;
            const QColor pixel = marker ? shown.pixelColor(at.Left + 1, at.Bottom() - 1)
                                        : shown.pixelColor(at.Left - 1, at.Top - 1);
            const char* kind = marker ? "marker" : styleNo == vellum::rvsPicture ? "picture"
                                                 : styleNo == vellum::rvsTable   ? "table"
                                                                                 : "other";
            out += std::string(out.empty() ? "" : " ") + kind + (pixel == QColor(0, 0xA0, 0) ? "+" : "");
        }
        return out;
    }
    std::string SelectedPlainText() const
    {
        return vellum::Utf16TextToUtf8(vellum::GetSelectionText(Data(), true));
    }

    platform::testing::TempFolder m_folder;
    fs::path m_dir;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(CompareWindowTest, CompareWithPreviousStepThroughAndLeave)
{
    MainWindow& window = *m_window;
    ASSERT_EQ(window.Parts().notebookList->currentItem()->text(), U("修订对比"));
    // The sample's seven revisions and the copy of the third.
    ASSERT_EQ(window.Parts().snapshotList->count(), 8);
    window.Parts().snapshotList->setCurrentRow(1);
    const int plainItems = Data().CountItems();
    // The entry sits in the view's menu with its shortcut.
    EXPECT_TRUE(window.Parts().viewMenu->actions().contains(window.Parts().compareWithPreviousAction));
    EXPECT_EQ(window.Parts().compareWithPreviousAction->text(), U("与上一个版本比较"));
    QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window.StatusText(), U("旧：") + Row(0) + U("  新：") + Row(1) + U("（正在比较……）"));
    WaitForComparison();
    ASSERT_TRUE(window.Comparing());
    const QString label = U("旧：") + Row(0) + U("  新：") + Row(1) +
                          U("（+43 \u221217 个字符，图片、表格等 +2 \u22121 项，移动 1 段）");
    EXPECT_EQ(window.StatusText(), label);
    EXPECT_EQ(window.Parts().statusLabel->toolTip(), label);
    // The moved paragraph's old place is struck too; the old picture is shown as itself, and the
    // table's changed cell is marked inside it.
    EXPECT_EQ(StruckText(), "台|brown|第一段：先说结论。");
    // The third list item and the new picture came in whole beside the old one; the table is the
    // one kept.
    EXPECT_EQ(AddedMarks(), "marker marker marker+ picture picture+ table");
    EXPECT_GT(Data().CountItems(), plainItems);
    EXPECT_GT(Data().DrawItems().Count(), 0);

    // Entering selects the first change: plain text leaves the deleted 台 out. F7 and Shift+F7
    // step on, counting, and say when they come round.
    const int count = window.ChangeCount();
    ASSERT_GT(count, 2);
    const auto counter = [&](int at, const char* notice) {
        return U("第 ") + QString::number(at) + "/" + QString::number(count) + U(" 处修改") + U(notice);
    };
    EXPECT_EQ(SelectedPlainText(), "臺");
    EXPECT_EQ(window.Parts().changeCounter->text(), counter(1, ""));
    QWidget* view = window.Parts().snapshotView->Widget();
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(SelectedPlainText(), "red");
    EXPECT_EQ(window.Parts().changeCounter->text(), counter(2, ""));
    QTest::keyClick(view, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(SelectedPlainText(), "臺");
    QTest::keyClick(view, Qt::Key_F7, Qt::ShiftModifier); // comes round to the last
    // The last change is the new paragraph; the table's changed cell is a change of its own.
    EXPECT_TRUE(SelectedPlainText().ends_with("新加的一段：[方括号] {花括号} \\ 反斜杠。")) << SelectedPlainText();
    EXPECT_EQ(SelectedPlainText().find("6 元"), std::string::npos) << SelectedPlainText();
    EXPECT_EQ(window.Parts().changeCounter->text(), counter(count, "  已回到最后一处"));
    QTest::keyClick(view, Qt::Key_F7); // and round to the first
    EXPECT_EQ(SelectedPlainText(), "臺");
    EXPECT_EQ(window.Parts().changeCounter->text(), counter(1, "  已回到第一处"));
    // The selected change lies inside the view.
    const vellum::DrawPosition at = Data().ItemToDrawPosition(Data().GetSelectionInItems(true).start);
    ASSERT_TRUE(at.Valid());
    const auto& line = Data().DrawItems()[at.drawItemNo];
    EXPECT_GE(line.Top, Data().GetVScrollPos());
    EXPECT_LE(line.Top + line.Height, Data().GetVScrollPos() + Data().GetClientHeight());

    // Escape shows the open snapshot again, unmarked.
    QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.Parts().statusLabel->text(), U("现在打开的文档是：") + Row(1));
    EXPECT_EQ(Data().CountItems(), plainItems);
    EXPECT_EQ(StruckText(), "");
    EXPECT_EQ(AddedMarks(), "marker marker marker picture table");
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(CompareWindowTest, RowEntryOrdersOlderBeforeNewerAndSameSaysSo)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    // The row chosen in the list is newer than the open one: the open one is the older side.
    window.CompareWithRow(2);
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), U("旧：") + Row(1) + U("  新：") + Row(2) + U("（+1 \u221210 个字符，格式 1 处）"));
    EXPECT_EQ(StruckText(), "第二段：再讲原因。");
    // The open row itself is no comparison.
    window.Parts().snapshotList->setCurrentRow(3);
    window.CompareWithRow(3);
    EXPECT_FALSE(window.Comparing());
    window.CompareWithRow(2);
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), U("旧：") + Row(2) + U("  新：") + Row(3) + U("（内容相同）"));
    EXPECT_EQ(window.Parts().changeCounter->text(), QString());
    QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_F7);
    EXPECT_FALSE(Data().SelectionExists(false, true));
    // A new choice cancels a comparison still running: its result never shows.
    window.CompareWithRow(1);
    EXPECT_TRUE(window.ComparisonRunning());
    window.Parts().snapshotList->setCurrentRow(2);
    EXPECT_FALSE(window.ComparisonRunning());
    QTest::qWait(50);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.Parts().statusLabel->text(), U("现在打开的文档是：") + Row(2));
    EXPECT_EQ(StruckText(), "");
    // Choosing another row leaves the comparison.
    window.Parts().snapshotList->setCurrentRow(3);
    window.CompareWithRow(2);
    WaitForComparison();
    window.Parts().snapshotList->setCurrentRow(0);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.Parts().statusLabel->text(), U("现在打开的文档是：") + Row(0));
    // The first row has no earlier one to compare with, and the window says so.
    window.CompareWithPrevious();
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.Parts().changeCounter->text(), U("这是最早的版本"));
    EXPECT_TRUE(m_sink.errors.empty());
}

// 交换新旧 compares the two the other way round: what the newer one added is what is taken out
// now, and the marks say so.
TEST_F(CompareWindowTest, SwapSidesTurnsTheChangesRound)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithRow(2);
    WaitForComparison();
    const int changes = window.ChangeCount();
    const QString before = window.StatusText();
    const std::string struckBefore = StruckText();
    window.SwapSides();
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), U("旧：") + Row(2) + U("  新：") + Row(1) + U("（+10 \u22121 个字符，格式 1 处）"));
    EXPECT_EQ(StruckText(), "很");
    EXPECT_EQ(window.ChangeCount(), changes);
    // Its key turns them back again.
    QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), before);
    EXPECT_EQ(StruckText(), struckBefore);
    EXPECT_EQ(window.ChangeCount(), changes);
}

// A right click on another row offers it for comparison without opening it; the older row is
// always the old side, and 交换新旧 turns the two round.
TEST_F(CompareWindowTest, RowMenuComparesTheRowUnderThePointer)
{
    MainWindow& window = *m_window;
    const struct {
        int open;
        int clicked;
        bool offered;
        int older;
        int newer;
    } cases[] = {
        {1, 3, true, 1, 3},
        {2, 0, true, 0, 2},
        {2, 2, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        window.Parts().snapshotList->setCurrentRow(c.open);
        QWidget* rows = window.Parts().snapshotList->viewport();
        const QPoint at = window.Parts().snapshotList->visualItemRect(window.Parts().snapshotList->item(c.clicked)).center();
        QTest::mouseClick(rows, Qt::RightButton, Qt::NoModifier, at);
        EXPECT_EQ(window.Parts().snapshotList->currentRow(), c.open);
        EXPECT_TRUE(window.Parts().snapshotMenu->isVisible());
        EXPECT_EQ(window.Parts().compareWithOpenAction->isEnabled(), c.offered);
        window.Parts().snapshotMenu->hide();
        if (!c.offered)
            continue;
        window.Parts().compareWithOpenAction->trigger();
        WaitForComparison();
        ASSERT_TRUE(window.Comparing());
        EXPECT_TRUE(window.StatusText().startsWith(U("旧：") + Row(c.older) + U("  新：") + Row(c.newer) + U("（")))
            << window.StatusText().toStdString();
        window.Parts().swapSidesAction->trigger();
        WaitForComparison();
        EXPECT_TRUE(window.StatusText().startsWith(U("旧：") + Row(c.newer) + U("  新：") + Row(c.older) + U("（")))
            << window.StatusText().toStdString();
    }
    // A left click still opens the row.
    const QPoint at = window.Parts().snapshotList->visualItemRect(window.Parts().snapshotList->item(0)).center();
    QTest::mouseClick(window.Parts().snapshotList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(window.Parts().snapshotList->currentRow(), 0);
    EXPECT_FALSE(window.Comparing());
    EXPECT_TRUE(m_sink.errors.empty());
}

// F7 onto a replaced picture shows it selected: a picture's own corner marks would hide under
// the comparison's frame, so at least a quarter of its pixels change when the step reaches it.
TEST_F(CompareWindowTest, StepOntoAPictureShowsItSelected)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(5); // 15:00, where the picture was replaced
    window.Parts().compareWithPreviousAction->trigger();
    WaitForComparison();
    ASSERT_TRUE(window.Comparing());
    QWidget& viewport = *dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView).View().Viewport();
    int picturesSelected = 0;
    for (int step = 0; step < window.ChangeCount(); ++step) {
        const QImage before = viewport.grab().toImage();
        window.Parts().nextChangeAction->trigger();
        QApplication::processEvents();
        const QImage after = viewport.grab().toImage();
        const vellum::PaintSelection selection = vellum::SelectionToPaint(Data());
        for (int32_t i = 0; i < Data().CountItems(); ++i) {
            const int32_t first = Data().ItemAt(i)->FirstDrawItemNo;
            if (Data().ItemAt(i)->StyleNo != vellum::rvsPicture || first < 0 || !vellum::NonTextSelected(selection, first))
                continue;
            const auto& at = Data().DrawItems()[first];
            const QRect rect(at.Left - Data().GetHScrollPos(), at.Top - Data().GetVScrollPos(), at.Width, at.Height);
            int changed = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    changed += before.pixel(x, y) != after.pixel(x, y);
            EXPECT_GE(changed * 4, rect.width() * rect.height()) << "step " << step;
            ++picturesSelected;
        }
    }
    EXPECT_GE(picturesSelected, 1);
}

// Keys alone: Ctrl+Down points at a row without opening it, Shift+F10 opens that row's menu
// (the row drawn as chosen while it is open), and its entry compares it with the open one.
TEST_F(CompareWindowTest, KeysAloneCompareRowsThatAreNotNeighbours)
{
    MainWindow& window = *m_window;
    QListWidget& list = *window.Parts().snapshotList;
    list.setCurrentRow(0);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.row(list.selectedItems().front()), 0);
    EXPECT_TRUE(window.StatusText().endsWith(Row(0))) << window.StatusText().toStdString();
    QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(list.currentRow(), 1);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);

    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(window.Parts().snapshotMenu->isVisible());
    EXPECT_TRUE(window.Parts().compareWithOpenAction->isEnabled());
    EXPECT_TRUE(list.item(2)->data(FigureRowDelegate::kMenuRowRole).toBool());
    window.Parts().snapshotMenu->hide();
    EXPECT_FALSE(list.item(2)->data(FigureRowDelegate::kMenuRowRole).toBool());
    window.Parts().compareWithOpenAction->trigger();
    WaitForComparison();
    ASSERT_TRUE(window.Comparing());
    EXPECT_TRUE(window.StatusText().startsWith(U("旧：") + Row(0) + U("  新：") + Row(2) + U("（")))
        << window.StatusText().toStdString();

    // Shift+F10 on the group list opens its menu too (a modal one: closed from the event loop).
    bool groupMenuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            groupMenuShown = true;
            popup->close();
        }
    });
    window.Parts().groupList->setFocus();
    QTest::keyClick(window.Parts().groupList, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(groupMenuShown);
}

// The view's menu holds the comparison's entries with their keys, while a comparison is shown.
TEST_F(CompareWindowTest, ViewMenuHoldsTheComparisonEntriesWithTheirKeys)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    const struct {
        QAction* action;
        const char* caption;
        QKeySequence key;
        bool always;
    } entries[] = {
        {window.Parts().compareWithPreviousAction, "与上一个版本比较", QKeySequence(Qt::CTRL | Qt::Key_D), true},
        {window.Parts().nextChangeAction, "下一处修改", QKeySequence(Qt::Key_F7), false},
        {window.Parts().previousChangeAction, "上一处修改", QKeySequence(Qt::SHIFT | Qt::Key_F7), false},
        {window.Parts().swapSidesAction, "交换新旧", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), false},
        {window.Parts().leaveComparisonAction, "退出比较", QKeySequence(Qt::Key_Escape), false},
    };
    for (bool comparing : {false, true}) {
        if (comparing) {
            window.CompareWithPrevious();
            WaitForComparison();
        }
        for (const auto& e : entries) {
            SCOPED_TRACE(e.caption);
            EXPECT_TRUE(window.Parts().viewMenu->actions().contains(e.action));
            EXPECT_EQ(e.action->text(), U(e.caption));
            EXPECT_EQ(e.action->shortcut(), e.key);
            EXPECT_EQ(e.action->isVisible(), e.always || comparing);
        }
    }
}

// The label names both sides in full where there is room; where there is not, the names give way
// before the counts, its tooltip keeps the whole text, and the counter stays beside it.
TEST_F(CompareWindowTest, LabelKeepsItsCountsAtEveryWidth)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithPrevious();
    WaitForComparison();
    const QString whole = window.StatusText();
    for (int width : {1280, 1024, 800}) {
        SCOPED_TRACE(width);
        window.resize(width, 700);
        QApplication::processEvents();
        const QRect view = window.Parts().snapshotView->Widget()->geometry();
        const QRect label = window.Parts().statusLabel->geometry();
        const QRect counter = window.Parts().changeCounter->geometry();
        EXPECT_EQ(window.Parts().statusLabel->toolTip(), whole);
        EXPECT_TRUE(window.Parts().changeCounter->isVisible());
        EXPECT_LT(label.right(), counter.left());
        EXPECT_LE(counter.right(), view.right());
        EXPECT_LE(QFontMetrics(window.Parts().statusLabel->font()).horizontalAdvance(window.Parts().statusLabel->text()),
                  label.width());
        // The counts are there, in full or short form.
        EXPECT_TRUE(window.Parts().statusLabel->text().contains(U("+43 \u221217"))) << window.Parts().statusLabel->text().toStdString();
        EXPECT_TRUE(window.Parts().statusLabel->text().contains(U("+2 \u22121"))) << window.Parts().statusLabel->text().toStdString();
    }
}

TEST(ComparisonLabel, NamesGiveWayFirstThenTheWordsThenTheEnd)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const ComparisonLabel label{U("2024年03月21日 09点00分00秒 保存的"), U("2024年03月21日 10点00分00秒 保存的"),
                                U("+49 \u221223 个字符，图片、表格等 +3 \u22122 项"), U("+49 \u221223，图表 +3 \u22122")};
    const QString whole = ComparisonLabelText(label);
    const auto width = [&](const QString& state) {
        return metrics.horizontalAdvance(U("旧：…09点00分00秒…  新：…10点00分00秒…（") + state + U("）"));
    };
    const struct {
        int width;
        bool wholeNames;
        bool longState;
        bool cut; // ends in an ellipsis
    } cases[] = {
        {metrics.horizontalAdvance(whole), true, true, false},
        {width(label.state), false, true, false},
        {width(label.shortState), false, false, false},
        {60, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString shown = FitComparisonLabel(label, metrics, c.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_EQ(shown.contains(label.older), c.wholeNames) << shown.toStdString();
        EXPECT_EQ(shown.contains(label.state), c.longState) << shown.toStdString();
        EXPECT_EQ(LabelCut(shown), c.cut) << shown.toStdString();
        if (!c.cut) {
            // The times that tell the two apart stay, and the counts.
            EXPECT_TRUE(shown.contains(U("09点00分00秒")) && shown.contains(U("10点00分00秒"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(label.shortState) || shown.contains(label.state));
        }
    }
}

// Up and Down in the snapshot list while comparing show each row compared with the one before;
// the first row has none, so it opens plainly and the window says why.
TEST_F(CompareWindowTest, UpAndDownKeepComparing)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithPrevious();
    WaitForComparison();
    const struct {
        Qt::Key key;
        int row;
        bool comparing;
    } steps[] = {
        {Qt::Key_Down, 2, true}, {Qt::Key_Down, 3, true}, {Qt::Key_Up, 2, true}, {Qt::Key_Up, 1, true},
        {Qt::Key_Up, 0, false},
    };
    window.Parts().snapshotList->setFocus();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        QTest::keyClick(window.Parts().snapshotList, s.key);
        WaitForComparison();
        EXPECT_EQ(window.Parts().snapshotList->currentRow(), s.row);
        EXPECT_EQ(window.Comparing(), s.comparing);
        if (s.comparing) {
            EXPECT_TRUE(window.StatusText().startsWith(U("旧：") + Row(s.row - 1) + U("  新：") + Row(s.row) + U("（")));
        } else {
            EXPECT_EQ(window.Parts().changeCounter->text(), U("这是最早的版本"));
        }
    }
    // Once out of the comparison, the keys only open rows.
    QTest::keyClick(window.Parts().snapshotList, Qt::Key_Down);
    EXPECT_FALSE(window.ComparisonRunning());
    EXPECT_EQ(window.StatusText(), U("现在打开的文档是：") + Row(1));
    EXPECT_TRUE(m_sink.errors.empty());
}

// The entry point for a hit found elsewhere: a row compared with the one before, with the change
// holding a text offset of the newer snapshot selected.
TEST_F(CompareWindowTest, CompareRowWithPreviousSelectsTheChangeAtAnOffset)
{
    MainWindow& window = *m_window;
    window.CompareRowWithPrevious(1);
    WaitForComparison();
    ASSERT_TRUE(window.Comparing());
    EXPECT_EQ(window.Parts().snapshotList->currentRow(), 1);
    EXPECT_EQ(window.CurrentChange(), 0);
    const int count = window.ChangeCount();
    auto& view = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView);
    for (int index : {count - 1, 1}) {
        SCOPED_TRACE(index);
        const uint32_t offset = view.Comparison().Change(index).newerOffset;
        window.CompareRowWithPrevious(1, offset);
        WaitForComparison();
        EXPECT_EQ(window.CurrentChange(), index);
        EXPECT_EQ(window.Parts().changeCounter->text(),
                  U("第 ") + QString::number(index + 1) + "/" + QString::number(count) + U(" 处修改"));
    }
}

// The overview beside the scroll bar: a tick per change, down the document in order, each half
// telling what the change did; a click on a tick selects its change.
TEST_F(CompareWindowTest, OverviewTicksFollowTheChangesAndChooseThem)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(2);
    EXPECT_FALSE(window.Parts().changeOverview->isVisible());
    window.CompareWithRow(1);
    WaitForComparison();
    ASSERT_TRUE(window.Parts().changeOverview->isVisible());
    const QRect view = window.Parts().snapshotView->Widget()->geometry();
    const QRect strip = window.Parts().changeOverview->geometry();
    EXPECT_EQ(strip.left(), view.right() + 1);
    EXPECT_EQ(strip.top(), view.top());
    const auto& ticks = window.Parts().changeOverview->Ticks();
    ASSERT_EQ(static_cast<int>(ticks.size()), window.ChangeCount());
    // Rows 1 and 2 differ by "+1 −10": a paragraph went and one character came.
    std::string kinds;
    using Kind = vellum::OverviewTick::Kind;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].index, static_cast<int>(i));
        if (i > 0) {
            EXPECT_GE(ticks[i].at, ticks[i - 1].at);
        }
        kinds += ticks[i].kind == Kind::Inserted ? "+" : ticks[i].kind == Kind::Deleted ? "-"
                                                     : ticks[i].kind == Kind::Replaced  ? "~" : "?";
    }
    // The one formatting change of rows 1 and 2 takes the neutral tick.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), '?'), 1) << kinds;
    EXPECT_NE(kinds.find('-'), std::string::npos) << kinds;
    // The tick of change I sits where its line stands in the document.
    const ChangeOverview& overview = *window.Parts().changeOverview;
    const auto& draw = Data().DrawItems();
    for (const auto& tick : ticks) {
        const vellum::DrawPosition at = Data().ItemToDrawPosition(
            dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView).Comparison().Change(tick.index).start);
        ASSERT_TRUE(at.Valid());
        const int height = std::max(Data().DocumentHeight(), Data().GetClientHeight());
        EXPECT_DOUBLE_EQ(tick.at, double(draw[at.drawItemNo].Top) / height);
        EXPECT_NEAR(overview.TickY(tick.at), draw[at.drawItemNo].Top * overview.height() / height, 3);
    }
    // Clicking each tick from the last to the first selects its change (the first of those on
    // the same row).
    for (auto tick = ticks.rbegin(); tick != ticks.rend(); ++tick) {
        QTest::mouseClick(window.Parts().changeOverview, Qt::LeftButton, Qt::NoModifier, QPoint(2, overview.TickY(tick->at) + 1));
        ASSERT_GE(window.CurrentChange(), 0);
        EXPECT_EQ(overview.TickY(ticks[window.CurrentChange()].at), overview.TickY(tick->at));
        EXPECT_LE(window.CurrentChange(), tick->index);
    }
    // Leaving gives the view its width back.
    window.LeaveComparison();
    EXPECT_FALSE(window.Parts().changeOverview->isVisible());
    EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry().right(), strip.right());
}

// Review keeps the paragraph that was at the top of the view at the top, in each comparison.
TEST_F(CompareWindowTest, ReviewKeepsTheTopParagraph)
{
    MainWindow& window = *m_window;
    window.resize(800, 330);
    QApplication::processEvents();
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithPrevious();
    WaitForComparison();
    auto& view = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView);
    // A paragraph halfway down the document, at the top of the view.
    const int32_t middle = Data().CountItems() / 2;
    const vellum::DrawPosition at = Data().ItemToDrawPosition({middle, 1});
    ASSERT_TRUE(at.Valid());
    Data().ScrollToY(Data().DrawItems()[at.drawItemNo].Top);
    ASSERT_GT(Data().GetVScrollPos(), 0) << "the view must be shorter than the document";
    // Down: the newer snapshot becomes the older side; Up: the older one becomes the newer side.
    // Either way the top paragraph is the same place of the snapshot both comparisons show.
    struct Step {
        Qt::Key key;
        int older;
        int newer;
    };
    for (const Step step : {Step{Qt::Key_Down, 1, 2}, Step{Qt::Key_Up, 0, 1}}) {
        const ComparisonDisplay::Anchor before = view.TopAnchor();
        ASSERT_FALSE(before.text.empty());
        ASSERT_TRUE(before.inComparison);
        window.Parts().snapshotList->setFocus();
        QTest::keyClick(window.Parts().snapshotList, step.key);
        WaitForComparison();
        ASSERT_TRUE(window.Comparing());
        EXPECT_TRUE(window.StatusText().startsWith(U("旧：") + Row(step.older) + U("  新：") + Row(step.newer)));
        const ComparisonDisplay::Anchor after = view.TopAnchor();
        EXPECT_EQ(after.text, before.text);
        if (step.key == Qt::Key_Down)
            EXPECT_EQ(after.olderOffset, before.newerOffset);
        else
            EXPECT_EQ(after.newerOffset, before.olderOffset);
        EXPECT_GT(Data().GetVScrollPos(), 0);
    }
}

// Escape closes the find bar first and leaves the comparison only at the next press, with the
// paragraph at the top of the view kept there.
TEST_F(CompareWindowTest, EscapeClosesFindFirstThenLeavesInPlace)
{
    MainWindow& window = *m_window;
    window.resize(800, 330);
    QApplication::processEvents();
    window.Parts().snapshotList->setCurrentRow(1);
    window.CompareWithPrevious();
    WaitForComparison();
    auto& view = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView);
    const vellum::DrawPosition at = Data().ItemToDrawPosition({Data().CountItems() / 2, 1});
    ASSERT_TRUE(at.Valid());
    Data().ScrollToY(Data().DrawItems()[at.drawItemNo].Top);
    const ComparisonDisplay::Anchor before = view.TopAnchor();
    ASSERT_FALSE(before.text.empty());
    QWidget* widget = window.Parts().snapshotView->Widget();
    QTest::keyClick(widget, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window.Parts().findBar->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.Parts().findBar->isVisible());
    EXPECT_TRUE(window.Comparing());
    QTest::keyClick(widget, Qt::Key_Escape);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(view.TopAnchor().text, before.text);
    EXPECT_GT(Data().GetVScrollPos(), 0);
}

// A formatting change is a stop of F7 and Shift+F7 while 显示格式修改 is on, with the overview's
// neutral tick, and the mouse resting on its dotted run shows a tooltip naming the change.
TEST_F(CompareWindowTest, FormatChangesAreStopsAndNameThemselves)
{
    MainWindow& window = *m_window;
    auto& shownView = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView);
    QWidget* viewport = shownView.View().Viewport();
    const auto formatIndex = [&] {
        const vellum::ComparisonView& comparison = shownView.Comparison();
        for (int i = 0; i < comparison.ChangeCount(); ++i)
            if (comparison.Change(i).kind == vellum::compare::ChangeKind::Format)
                return i;
        return -1;
    };
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        window.Parts().showFormatChangesAction->setChecked(show);
        window.Parts().snapshotList->setCurrentRow(2);
        window.CompareWithRow(1);
        WaitForComparison();
        ASSERT_TRUE(window.Comparing());
        const int format = formatIndex();
        const auto& ticks = window.Parts().changeOverview->Ticks();
        const auto neutral = std::count_if(ticks.begin(), ticks.end(), [](const vellum::OverviewTick& tick) {
            return tick.kind == vellum::OverviewTick::Kind::Other;
        });
        EXPECT_EQ(neutral, show ? 1 : 0);
        if (!show) {
            EXPECT_EQ(format, -1);
            continue;
        }
        ASSERT_GE(format, 0);
        const vellum::compare::MarkedChange& change = shownView.Comparison().Change(format);
        // F7 from the first change reaches it, selecting its run and counting it.
        for (int step = 0; step < format; ++step)
            QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_F7);
        EXPECT_EQ(window.CurrentChange(), format);
        EXPECT_EQ(window.Parts().changeCounter->text(), U("第 ") + QString::number(format + 1) + "/" +
                                                    QString::number(window.ChangeCount()) + U(" 处修改"));
        EXPECT_EQ(SelectedPlainText(), ItemUtf8(change.start.itemNo));
        // The mouse resting in the middle of the dotted run names the change; off it, no tip.
        const auto& draw = Data().DrawItems()[Data().ItemToDrawPosition(change.start).drawItemNo];
        const QPoint over(draw.Left + draw.Width / 2 - Data().GetHScrollPos(),
                          draw.Top + draw.Height / 2 - Data().GetVScrollPos());
        const std::string words = platform::ToUtf8(change.words);
        ASSERT_FALSE(words.empty());
        const struct {
            QPoint at;
            std::string tip;
        } rests[] = {{over, words}, {QPoint(over.x(), over.y() + 200), ""}, {over, words}};
        for (const auto& rest : rests) {
            EXPECT_EQ(shownView.Edit().HintAt({rest.at.x(), rest.at.y()}), rest.tip);
            QHelpEvent help(QEvent::ToolTip, rest.at, viewport->mapToGlobal(rest.at));
            QApplication::sendEvent(viewport, &help);
            // A tip going away fades out first.
            const auto shown = [] { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(); };
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == rest.tip; }, 2000)) << shown();
        }
        // On a real X server the whole screen, tooltip included, to look at by eye.
        if (const char* file = std::getenv("WENLOCKE_TOOLTIP_SHOT")) {
            QTest::qWait(300);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(file), "PNG");
        }
        window.LeaveComparison();
    }
    EXPECT_TRUE(m_sink.errors.empty());
}

// A change named by its hunk (as the history search names the one holding its text) is found
// past the formatting changes that stand before it.
TEST_F(CompareWindowTest, HunkNumbersSkipFormattingChanges)
{
    MainWindow& window = *m_window;
    const auto& comparison = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView).Comparison();
    for (const int hunk : {0, 1}) {
        SCOPED_TRACE(hunk);
        window.Parts().snapshotList->setCurrentRow(2);
        window.CompareWithPreviousShowing(hunk);
        WaitForComparison();
        ASSERT_TRUE(window.Comparing());
        ASSERT_EQ(comparison.Change(0).kind, vellum::compare::ChangeKind::Format); // rows 1 and 2 start so
        const int current = window.CurrentChange();
        ASSERT_GE(current, 0);
        int hunksBefore = 0;
        for (int i = 0; i < current; ++i)
            hunksBefore += comparison.Change(i).kind != vellum::compare::ChangeKind::Format;
        EXPECT_NE(comparison.Change(current).kind, vellum::compare::ChangeKind::Format);
        EXPECT_EQ(hunksBefore, hunk);
        window.LeaveComparison();
    }
}

// Review is heard: each step becomes the focused view's description, which a screen reader
// speaks, in one marked document and side by side alike; the counter's name follows it.
TEST_F(CompareWindowTest, ReviewIsHeard)
{
    MainWindow& window = *m_window;
    window.Parts().snapshotList->setCurrentRow(1);
    QWidget* view = window.Parts().snapshotView->Widget();
    view->setFocus();
    const auto heard = [&] { return view->accessibleDescription(); };
    const QString label = U("旧：") + Row(0) + U("  新：") + Row(1) +
                          U("（+43 \u221217 个字符，图片、表格等 +2 \u22121 项，移动 1 段）");
    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide ? "side by side" : "inline");
        window.Parts().sideBySideAction->setChecked(sideBySide);
        QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
        WaitForComparison();
        ASSERT_TRUE(window.Comparing());
        const int count = window.ChangeCount();
        const QString of = QString::number(count) + U(" 处：");
        EXPECT_EQ(heard(), label + U("。第 1/") + of + U("删除“台”，插入“臺”"));
        QStringList steps;
        for (int i = 1; i < count; ++i) {
            QTest::keyClick(view, Qt::Key_F7);
            steps << heard();
        }
        EXPECT_EQ(steps, (QStringList{
                             U("第 2/") + of + U("删除“brown”，插入“red”"),
                             U("第 3/") + of + U("移动“第一段：先说结论。”"),
                             U("第 4/") + of + U("移动“第一段：先说结论。”"),
                             U("第 5/") + of + U("插入“洗碗”"),
                             U("第 6/") + of + U("删除“〔图片〕”，插入“〔图片〕”"),
                             U("第 7/") + of + U("表格第 1 行第 2 列 5 → 6"),
                             U("第 8/") + of + U("插入“新加的一段：[方括号] {花括号} \\ 反斜杠。”"),
                         }));
        QTest::keyClick(view, Qt::Key_F7);
        EXPECT_EQ(heard(), U("已回到第一处。第 1/") + of + U("删除“台”，插入“臺”"));
        EXPECT_EQ(window.Parts().changeCounter->accessibleName(), QString());
        QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(window.Parts().changeCounter);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->text(QAccessible::Name), U("第 1/") + QString::number(count) + U(" 处修改  已回到第一处"));
        QTest::keyClick(view, Qt::Key_Escape);
    }
    // Leaving the view gives it back its own description.
    window.Parts().snapshotList->setFocus();
    EXPECT_EQ(view->accessibleDescription(), QString());
}

// The comparison's options in the view's menu: each entry checked hands the options to the
// comparison shown, which is made again; what they let pass is counted in the label.
TEST_F(CompareWindowTest, IgnoreSwitchesInTheViewMenuCountWhatTheyLetPass)
{
    MainWindow& window = *m_window;
    // The copy of the third revision with a full-width comma made half-width and a space doubled.
    const fs::path copy = m_dir / "data3" / "3002" / "20240321110000.txt";
    std::string bytes;
    {
        std::ifstream in(copy, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string comma = platform::Utf8ToCodePage("臺灣好，", platform::kCodePageGbk);
    ASSERT_NE(bytes.find(comma), std::string::npos);
    bytes.replace(bytes.find(comma), comma.size(), platform::Utf8ToCodePage("臺灣好,", platform::kCodePageGbk));
    bytes.replace(bytes.find("quick red"), 9, "quick  red");
    std::ofstream(copy, std::ios::binary) << bytes;

    CompareOptionsMenu& menu = *window.Parts().compareOptions;
    const QList<QAction*> entries = window.Parts().viewMenu->actions();
    for (QAction* entry : {menu.ignoreSpace, menu.ignoreWidth, menu.ignoreFormat}) {
        EXPECT_TRUE(entries.contains(entry));
        EXPECT_FALSE(entry->isChecked());
    }
    EXPECT_EQ(menu.ignoreSpace->text(), U("忽略空白"));
    EXPECT_EQ(menu.ignoreWidth->text(), U("忽略全角半角"));
    EXPECT_EQ(menu.ignoreFormat->text(), U("忽略格式"));
    EXPECT_EQ(menu.granularity[3]->text(), U("按段"));
    EXPECT_TRUE(menu.granularity[0]->isChecked());

    window.Parts().snapshotList->setCurrentRow(2);
    window.CompareWithRow(3);
    WaitForComparison();
    const QString names = U("旧：") + Row(2) + U("  新：") + Row(3);
    EXPECT_EQ(window.StatusText(), names + U("（+2 −1 个字符）"));
    menu.ignoreSpace->trigger();
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), names + U("（+1 −1 个字符，已忽略 1 处）"));
    menu.ignoreWidth->trigger();
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), names + U("（内容相同，已忽略 2 处）"));
    EXPECT_EQ(window.Parts().changeCounter->text(), QString());
    // By paragraph, the one changed paragraph is let pass as one.
    menu.ignoreSpace->trigger();
    menu.granularity[3]->trigger();
    WaitForComparison();
    EXPECT_TRUE(menu.granularity[3]->isChecked());
    EXPECT_FALSE(menu.granularity[0]->isChecked());
    EXPECT_EQ(window.StatusText().toStdString(), (names + U("（+43 \u221242 个字符，已忽略 1 处）")).toStdString());
    // Side by side, the sides stand level though what was let pass differs in length.
    menu.ignoreSpace->trigger();
    menu.granularity[0]->trigger();
    window.Parts().sideBySideAction->trigger();
    WaitForComparison();
    EXPECT_EQ(window.StatusText(), names + U("（内容相同，已忽略 2 处）"));
    window.Parts().sideBySideAction->trigger();
    WaitForComparison();
    menu.ignoreSpace->trigger();
    menu.granularity[3]->trigger();
    WaitForComparison();
    // The window remembers what the menu shows.
    const WindowMemory memory = RememberWindow(window, {});
    EXPECT_FALSE(memory.compareOptions.ignoreSpace);
    EXPECT_TRUE(memory.compareOptions.ignoreWidth);
    EXPECT_EQ(memory.compareOptions.granularity, vellum::compare::Granularity::Paragraph);
}

} // namespace
} // namespace wenlocke
