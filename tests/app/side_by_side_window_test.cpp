// Two snapshots side by side in the window on a copy of the sample: the toggle and its key, each
// side's own text and marks, the two sides scrolled together so that paired paragraphs stand
// level, F7 selecting on both, the focus order, copying from the left side, and Escape leaving
// both.
#include "app/main_window.h"

#include "app/compare/side_by_side_view.h"
#include "app/view/vellum_snapshot_view.h"
#include "tests/platform/temp_folder.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"
#include "window_test_util.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QTest>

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

// The text of the whole document shown by EDIT, as plain-text copy takes it.
std::string WholeText(vellum::TVellumEdit& edit)
{
    edit.SelectAll();
    const std::string text = vellum::Utf16TextToUtf8(vellum::GetSelectionText(edit.RVData(), true));
    edit.RVData().Deselect(nullptr, true);
    return text;
}

std::string SelectedText(vellum::TVellumEdit& edit)
{
    return vellum::Utf16TextToUtf8(vellum::GetSelectionText(edit.RVData(), true));
}

// The runs of EDIT's document drawn struck out, joined by '|'.
std::string StruckText(vellum::TVellumEdit& edit)
{
    const vellum::TVellumRVData& data = edit.RVData();
    const vellum::TRVStyle& style = *data.GetRVStyle();
    std::string out;
    for (int32_t i = 0; i < data.CountItems(); ++i) {
        const auto& item = *data.ItemAt(i);
        if (item.StyleNo >= 0 && style.TextStyles()[item.StyleNo].Style.Contains(vellum::fsStrikeOut))
            out += (out.empty() ? "" : "|") +
                   platform::CodePageToUtf8(data.SingleByteTextAt(i), platform::kCodePageGbk);
    }
    return out;
}

// The middle of EDIT's view, in document pixels.
int32_t Middle(vellum::TVellumEdit& edit)
{
    return edit.RVData().GetVScrollPos() + edit.RVData().GetClientHeight() / 2;
}

class SideBySideWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        m_dir = m_folder.Path();
        ASSERT_TRUE(testing::CopySample(m_dir)) << testing::kBuildSampleFirst;
        m_window = testing::ShowWindow(m_dir.string(), m_sink);
        m_window->Parts().groupList->setCurrentRow(2);
        m_window->Parts().notebookList->setCurrentRow(2);
    }

    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView); }
    vellum::TVellumEdit& Newer() const { return View().Edit(); }
    vellum::TVellumEdit& Older() const { return View().Sides().OlderEdit(); }
    void WaitForComparison() const
    {
        for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(m_window->ComparisonRunning());
        QApplication::processEvents();
    }
    // The plain text of snapshot row ROW opened on its own.
    std::string RowText(int row)
    {
        m_window->Parts().snapshotList->setCurrentRow(row);
        return WholeText(Newer());
    }
    // Opens row 1, compares it with row 0 and turns 并排比较 on with its key.
    void CompareSideBySide()
    {
        m_window->Parts().snapshotList->setCurrentRow(1);
        m_window->CompareWithPrevious();
        WaitForComparison();
        QTest::keyClick(m_window->Parts().snapshotView->Widget(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        WaitForComparison();
        // The left side is laid out after the right one is shown.
        for (int i = 0; i < 100 && m_window->Parts().snapshotView->Comparisons().SideBySideShown() && !View().Sides().Ready(); ++i)
            QTest::qWait(5);
        ASSERT_TRUE(View().Sides().Ready());
    }

    platform::testing::TempFolder m_folder;
    fs::path m_dir;
    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

// The toggle shows each snapshot as itself on its own side, with only its own marks, in the
// view's place split in two; the inline view comes back when it is turned off.
TEST_F(SideBySideWindowTest, ToggleShowsEachSnapshotOnItsSide)
{
    MainWindow& window = *m_window;
    const std::string older = RowText(0);
    const std::string newer = RowText(1);
    ASSERT_NE(older, newer);
    EXPECT_TRUE(window.Parts().viewMenu->actions().contains(window.Parts().sideBySideAction));
    EXPECT_EQ(window.Parts().sideBySideAction->text(), U("并排比较"));
    EXPECT_TRUE(window.Parts().sideBySideAction->isCheckable());
    EXPECT_FALSE(window.Parts().sideBySideAction->isChecked());
    const QRect whole = window.Parts().snapshotView->Widget()->geometry();
    CompareSideBySide();
    ASSERT_TRUE(window.Comparing());
    EXPECT_TRUE(window.Parts().sideBySideAction->isChecked());
    ASSERT_TRUE(window.Parts().snapshotView->Comparisons().SideBySideShown());
    QWidget* left = window.Parts().snapshotView->Comparisons().OlderSideWidget();
    ASSERT_TRUE(left && left->isVisible());
    EXPECT_TRUE(View().Sides().Gutter().isVisible());
    const QRect right = window.Parts().snapshotView->Widget()->geometry();
    // Left, bands, right, side by side in one row, each side about half.
    EXPECT_EQ(left->geometry().top(), right.top());
    EXPECT_LT(left->geometry().right(), View().Sides().Gutter().geometry().left());
    EXPECT_LT(View().Sides().Gutter().geometry().right(), right.left());
    EXPECT_LE(std::abs(left->width() - right.width()), 2);
    EXPECT_LE(right.right(), whole.right());
    EXPECT_GE(left->geometry().left(), whole.left());
    EXPECT_EQ(WholeText(Older()), older);
    EXPECT_EQ(WholeText(Newer()), newer);
    // The old side strikes what the new one lost (the moved paragraph's old place too); the new
    // side strikes nothing.
    EXPECT_EQ(StruckText(Older()), "台|brown|第一段：先说结论。");
    EXPECT_EQ(StruckText(Newer()), "");
    EXPECT_FALSE(View().Sides().Blocks().empty());
    EXPECT_EQ(left->accessibleName(), U("并排比较：旧版本 ") + window.Parts().snapshotList->item(0)->text());

    window.Parts().sideBySideAction->trigger();
    WaitForComparison();
    EXPECT_TRUE(window.Comparing());
    EXPECT_FALSE(window.Parts().snapshotView->Comparisons().SideBySideShown());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(StruckText(Newer()), "台|brown|第一段：先说结论。");
    EXPECT_TRUE(m_sink.errors.empty());
}

// F7 and Shift+F7 select each change on both sides, each side its own part of it, and keep both
// parts in view; Escape leaves both sides.
TEST_F(SideBySideWindowTest, NextChangeSelectsOnBothSidesAndEscapeLeaves)
{
    MainWindow& window = *m_window;
    const QRect whole = window.Parts().snapshotView->Widget()->geometry();
    CompareSideBySide();
    ASSERT_TRUE(window.Parts().snapshotView->Comparisons().SideBySideShown());
    ASSERT_GT(window.ChangeCount(), 2);
    const struct {
        Qt::KeyboardModifier modifier;
        int current;
        const char* older;
        const char* newer;
    } steps[] = {
        {Qt::NoModifier, 1, "brown", "red"},
        {Qt::ShiftModifier, 0, "台", "臺"},
    };
    EXPECT_EQ(window.CurrentChange(), 0);
    EXPECT_EQ(SelectedText(Older()), "台");
    EXPECT_EQ(SelectedText(Newer()), "臺");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.current);
        QTest::keyClick(window.Parts().snapshotView->Comparisons().OlderSideWidget(), Qt::Key_F7, s.modifier);
        EXPECT_EQ(window.CurrentChange(), s.current);
        EXPECT_EQ(SelectedText(Older()), s.older);
        EXPECT_EQ(SelectedText(Newer()), s.newer);
    }
    // Every change lies inside both views once selected; a changed cell is selected inside its
    // table on both sides.
    int inCells = 0;
    for (int i = 0; i < window.ChangeCount(); ++i) {
        SCOPED_TRACE(i);
        window.SelectChange(i);
        const bool inCell = View().Comparison().Change(i).cellCol >= 0;
        for (vellum::TVellumEdit* edit : {&Older(), &Newer()}) {
            vellum::TVellumRVData& data = edit->RVData();
            const int32_t table = data.PartialSelectionItemNo();
            EXPECT_EQ(table >= 0, inCell);
            inCells += table >= 0 ? 1 : 0;
            const vellum::ItemPosition start = table >= 0 ? vellum::ItemPosition{table, 0} : data.GetSelectionInItems(true).start;
            const vellum::DrawPosition at = data.ItemToDrawPosition(start);
            ASSERT_TRUE(at.Valid());
            const auto& line = data.DrawItems()[at.drawItemNo];
            EXPECT_GE(line.Top + line.Height, data.GetVScrollPos());
            EXPECT_LE(line.Top, data.GetVScrollPos() + data.GetClientHeight());
        }
    }
    EXPECT_EQ(inCells, 2); // the price changed in one cell
    QTest::keyClick(window.Parts().snapshotView->Comparisons().OlderSideWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.Comparing());
    EXPECT_FALSE(View().Sides().OlderWidget().isVisible());
    EXPECT_FALSE(View().Sides().Gutter().isVisible());
    EXPECT_EQ(window.Parts().snapshotView->Widget()->geometry().left(), whole.left());
    EXPECT_EQ(StruckText(Newer()), "");
    EXPECT_TRUE(m_sink.errors.empty());
}

// Scrolling either side brings the other to the paragraph paired with the one at its middle.
TEST_F(SideBySideWindowTest, ScrollingOneSideLevelsTheOther)
{
    MainWindow& window = *m_window;
    window.resize(800, 600);
    QApplication::processEvents();
    CompareSideBySide();
    ASSERT_TRUE(window.Parts().snapshotView->Comparisons().SideBySideShown());
    // Larger text, so that both sides scroll.
    window.Parts().snapshotView->SetZoom(3.0);
    QApplication::processEvents();
    SideBySideView& sides = View().Sides();
    const std::vector<vellum::compare::BandSpan> spans = sides.Spans();
    ASSERT_GT(spans.size(), 3u);
    ASSERT_GT(Newer().RVData().DocumentHeight(), Newer().RVData().GetClientHeight());
    const int unit = std::max(Older().VerticalUnit(), Newer().VerticalUnit());
    // Each equal paragraph in turn brought to the middle of one side lies at the middle of the other.
    int checked = 0;
    for (const vellum::compare::BandSpan& span : spans) {
        if (span.kind != vellum::compare::BlockKind::Equal)
            continue;
        for (bool fromOlder : {false, true}) {
            SCOPED_TRACE(std::to_string(span.newTop) + (fromOlder ? " from the left" : " from the right"));
            vellum::TVellumEdit& from = fromOlder ? Older() : Newer();
            vellum::TVellumEdit& to = fromOlder ? Newer() : Older();
            const int32_t y = fromOlder ? span.oldTop : span.newTop;
            const int32_t yEnd = fromOlder ? span.oldBottom : span.newBottom;
            const int32_t paired = fromOlder ? span.newTop : span.oldTop;
            const int32_t pairedEnd = fromOlder ? span.newBottom : span.oldBottom;
            // The first scroll place that puts the middle of the view inside the paragraph.
            const int32_t half = from.RVData().GetClientHeight() / 2;
            const int32_t step = std::max(from.VerticalUnit(), 1);
            const int32_t top = std::max(0, (y - half + step - 1) / step * step);
            const int32_t middle = top + half;
            if (middle < y || middle >= yEnd || top > from.RVData().DocumentHeight() - from.RVData().GetClientHeight())
                continue;
            const int32_t expected = paired + (middle - y) * (pairedEnd - paired) / (yEnd - y);
            const int32_t otherTop = expected - to.RVData().GetClientHeight() / 2;
            if (otherTop < 0 || otherTop > to.RVData().DocumentHeight() - to.RVData().GetClientHeight())
                continue;
            from.RVData().ScrollToY(top);
            QApplication::processEvents();
            ASSERT_EQ(from.RVData().GetVScrollPos(), top);
            EXPECT_NEAR(Middle(to), expected, unit / 2 + 1);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(m_sink.errors.empty());
}

// Review side by side keeps the place of the snapshot two comparisons share: stepping down, the
// newer side's top paragraph comes to the top of the left side; stepping up, the older side's to
// the top of the right side.
TEST_F(SideBySideWindowTest, ReviewKeepsTheSharedSnapshotsPlace)
{
    MainWindow& window = *m_window;
    window.resize(800, 330);
    QApplication::processEvents();
    CompareSideBySide();
    ASSERT_TRUE(window.Parts().snapshotView->Comparisons().SideBySideShown());
    vellum::TVellumRVData& newer = Newer().RVData();
    const vellum::DrawPosition at = newer.ItemToDrawPosition({newer.CountItems() / 2, 1});
    ASSERT_TRUE(at.Valid());
    newer.ScrollToY(newer.DrawItems()[at.drawItemNo].Top);
    QApplication::processEvents();
    ASSERT_GT(newer.GetVScrollPos(), 0) << "the view must be shorter than the document";
    const struct {
        Qt::Key key;
        bool olderShared; // the shared snapshot is the older side now
    } steps[] = {{Qt::Key_Down, true}, {Qt::Key_Up, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.olderShared);
        const ComparisonDisplay::Anchor before = window.Parts().snapshotView->Comparisons().TopAnchor();
        ASSERT_TRUE(before.inComparison);
        window.Parts().snapshotList->setFocus();
        QTest::keyClick(window.Parts().snapshotList, step.key);
        WaitForComparison();
        for (int i = 0; i < 100 && !View().Sides().Ready(); ++i)
            QTest::qWait(5);
        ASSERT_TRUE(View().Sides().Ready());
        QApplication::processEvents();
        if (step.olderShared) {
            EXPECT_EQ(View().Sides().OlderTopOffset(), before.newerOffset);
            EXPECT_GT(Older().RVData().GetVScrollPos(), 0);
        } else {
            EXPECT_EQ(window.Parts().snapshotView->Comparisons().TopAnchor().newerOffset, before.olderOffset);
        }
    }
}

// The focus moves through the left side before the right one; select all and copy work on the
// left side as in the view.
TEST_F(SideBySideWindowTest, LeftSideTakesTheFocusAndCopies)
{
    MainWindow& window = *m_window;
    const std::string older = RowText(0);
    CompareSideBySide();
    QWidget* left = window.Parts().snapshotView->Comparisons().OlderSideWidget();
    ASSERT_TRUE(left);
    window.Parts().snapshotList->setFocus();
    QTest::keyClick(window.Parts().snapshotList, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), left);
    QTest::keyClick(left, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.Parts().snapshotView->Widget());
    QTest::keyClick(window.Parts().snapshotView->Widget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), left);
    QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(left, Qt::Key_C, Qt::ControlModifier);
    std::string copied = QApplication::clipboard()->text().toStdString();
    std::erase(copied, '\r');
    std::string expected = older;
    std::erase(expected, '\r');
    EXPECT_EQ(copied, expected);
    // The context menu opened on the left side copies from it too.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    window.ShowViewMenu(left->mapToGlobal(left->rect().center()));
    EXPECT_EQ(QApplication::focusWidget(), left);
    EXPECT_TRUE(window.Parts().copyEntry->isEnabled());
    window.Parts().copyEntry->trigger();
    window.Parts().viewMenu->hide();
    copied = QApplication::clipboard()->text().toStdString();
    std::erase(copied, '\r');
    EXPECT_EQ(copied, expected);
    EXPECT_TRUE(m_sink.errors.empty());
}

} // namespace
} // namespace wenlocke
