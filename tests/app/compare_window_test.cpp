// Comparing snapshots in the window on a copy of the sample: the view's menu entry and its
// shortcut, the snapshot list's entry, statusLabel's summary, F7 and Shift+F7, Escape, identical
// snapshots, and what plain-text copy takes from a comparison.
#include "app/main_window.h"

#include "app/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "tests/platform/temp_folder.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/export/text_writer.h"
#include "window_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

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
        const fs::path sample = fs::path(WENLOCKE_BIN_DIR) / "sample";
        ASSERT_TRUE(fs::exists(sample / "data3" / "3002")) << "build the sample_data target first";
        m_dir = m_folder.Path();
        fs::copy(sample, m_dir, fs::copy_options::recursive);
        // A fourth revision equal to the third.
        fs::copy_file(m_dir / "data3" / "3002" / "20240321100000.txt", m_dir / "data3" / "3002" / "20240321110000.txt");
        MainWindowEnvironment environment;
        environment.dataArgument = m_dir.string();
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->show();
        // Window shortcuts reach only the active window.
        QApplication::setActiveWindow(m_window.get());
        m_window->groupList->setCurrentRow(2);
        m_window->notebookList->setCurrentRow(2);
    }

    vellum::TVellumRVData& Data() const
    {
        return dynamic_cast<VellumSnapshotView&>(*m_window->snapshotView).Edit().RVData();
    }
    QString Row(int row) const { return m_window->snapshotList->item(row)->text(); }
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
        const QImage shown = dynamic_cast<VellumSnapshotView&>(*m_window->snapshotView).View().Viewport()->grab().toImage();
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
    ASSERT_EQ(window.notebookList->currentItem()->text(), U("修订对比"));
    // The sample's seven revisions and the copy of the third.
    ASSERT_EQ(window.snapshotList->count(), 8);
    window.snapshotList->setCurrentRow(1);
    const int plainItems = Data().CountItems();
    // The entry sits in the view's menu with its shortcut.
    EXPECT_TRUE(window.viewMenu->actions().contains(window.compareWithPreviousAction));
    EXPECT_EQ(window.compareWithPreviousAction->text(), U("与上一个版本比较"));
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(1) + U("（与 ") + Row(0) + U(" 比较：正在比较……）"));
    WaitForComparison();
    ASSERT_TRUE(window.Comparing());
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(1) + U("（与 ") + Row(0) +
                                       U(" 比较：+43 \u221217 个字符，图片、表格等 +2 \u22121 项，移动 1 段）"))
        << window.statusLabel->text().toStdString();
    // The moved paragraph's old place is struck too; the old picture is shown as itself, and the
    // table's changed cell is marked inside it.
    EXPECT_EQ(StruckText(), "台|brown|第一段：先说结论。");
    // The third list item and the new picture came in whole beside the old one; the table is the
    // one kept.
    EXPECT_EQ(AddedMarks(), "marker marker marker+ picture picture+ table");
    EXPECT_GT(Data().CountItems(), plainItems);
    EXPECT_GT(Data().DrawItems().Count(), 0);

    // F7 selects the first change: plain text leaves the deleted 台 out.
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_F7);
    EXPECT_EQ(SelectedPlainText(), "臺");
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_F7);
    EXPECT_EQ(SelectedPlainText(), "red");
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(SelectedPlainText(), "臺");
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_F7, Qt::ShiftModifier); // wraps to the last
    // The last change is the new paragraph; the table's changed cell is a change of its own.
    EXPECT_TRUE(SelectedPlainText().ends_with("新加的一段：[方括号] {花括号} \\ 反斜杠。")) << SelectedPlainText();
    EXPECT_EQ(SelectedPlainText().find("6 元"), std::string::npos) << SelectedPlainText();

    // Escape shows the open snapshot again, unmarked.
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(1));
    EXPECT_EQ(Data().CountItems(), plainItems);
    EXPECT_EQ(StruckText(), "");
    EXPECT_EQ(AddedMarks(), "marker marker marker picture table");
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(CompareWindowTest, RowEntryOrdersOlderBeforeNewerAndSameSaysSo)
{
    MainWindow& window = *m_window;
    window.snapshotList->setCurrentRow(1);
    // The row chosen in the list is newer than the open one: the open one is the older side.
    window.CompareWithRow(2);
    WaitForComparison();
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(1) + U("（与 ") + Row(2) +
                                       U(" 比较：+1 \u221210 个字符，格式 1 处）"))
        << window.statusLabel->text().toStdString();
    EXPECT_EQ(StruckText(), "第二段：再讲原因。");
    // The open row itself is no comparison.
    window.snapshotList->setCurrentRow(3);
    window.CompareWithRow(3);
    EXPECT_FALSE(window.Comparing());
    window.CompareWithRow(2);
    WaitForComparison();
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(3) + U("（与 ") + Row(2) + U(" 比较：内容相同）"));
    QTest::keyClick(window.snapshotView->Widget(), Qt::Key_F7);
    EXPECT_FALSE(Data().SelectionExists(false, true));
    // A new choice cancels a comparison still running: its result never shows.
    window.CompareWithRow(1);
    EXPECT_TRUE(window.ComparisonRunning());
    window.snapshotList->setCurrentRow(2);
    EXPECT_FALSE(window.ComparisonRunning());
    QTest::qWait(50);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(2));
    EXPECT_EQ(StruckText(), "");
    // Choosing another row leaves the comparison.
    window.snapshotList->setCurrentRow(3);
    window.CompareWithRow(2);
    WaitForComparison();
    window.snapshotList->setCurrentRow(0);
    EXPECT_FALSE(window.Comparing());
    EXPECT_EQ(window.statusLabel->text(), U("现在打开的文档是：") + Row(0));
    // The first row has no earlier one to compare with.
    window.CompareWithPrevious();
    EXPECT_FALSE(window.Comparing());
    EXPECT_TRUE(m_sink.errors.empty());
}

} // namespace
} // namespace wenlocke
