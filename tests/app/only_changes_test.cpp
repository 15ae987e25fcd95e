// 只看修改 and the old text copied back, in the window on a copy of the sample whose shopping list
// is replaced by two saves of thirty paragraphs that differ in two: the fold lines a reader sees,
// the counter and F7 with the folds on and off, a fold opened by Return and by a click, 复制旧内容
// on the change selected and on the one at the caret, and 复制全部旧内容 on a row.
#include "app/main_window.h"

#include "app/view/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "vellum/export/text_writer.h"
#include "window_test_util.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

const QStringList kCopyFormats{"application/x-vellum-rvf", "text/plain", "text/plain;charset=utf-8", "text/rtf",
                               "application/rtf"};

// Paragraph N (from 1) of the older save; the newer one keeps pears in 5 and plums in 20.
std::string OlderParagraph(int n)
{
    std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    return "Paragraph " + number + " keeps " + (n == 5 ? "figs." : "apples.");
}

std::string NewerParagraph(int n)
{
    if (n == 5)
        return "Paragraph 05 keeps pears.";
    if (n == 20)
        return "Paragraph 20 keeps plums.";
    return OlderParagraph(n);
}

// Thirty paragraphs of text style 0 in one record, as the editor saves them.
void WriteSnapshot(const fs::path& path, std::string (*paragraph)(int))
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "-8 1 3\r\n0 30 0 0 0 0\r\n";
    for (int n = 1; n <= 30; ++n)
        out << paragraph(n) << "\r\n";
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OnlyChangesTest : public testing::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_older = fs::path(m_folder.Path()) / "data3" / "1001" / "20240311081502.txt";
        m_newer = fs::path(m_folder.Path()) / "data3" / "1001" / "20240311084007.txt";
        WriteSnapshot(m_older, OlderParagraph);
        WriteSnapshot(m_newer, NewerParagraph);
        QGuiApplication::clipboard()->setText(QStringLiteral("sentinel"));
    }

    vellum::TVellumRVData& Data() const { return View().Edit().RVData(); }
    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView); }
    std::string ItemUtf8(int32_t itemNo) const
    {
        return platform::CodePageToUtf8(Data().SingleByteTextAt(itemNo), platform::kCodePageGbk);
    }
    // The lines standing for folds, as the view shows them, top to bottom.
    std::vector<std::string> FoldLines() const
    {
        std::vector<std::string> lines;
        for (int32_t itemNo = 0; itemNo < Data().CountItems(); ++itemNo)
            if (Data().ItemAt(itemNo)->StyleNo >= 0 && ItemUtf8(itemNo).starts_with("\u2026"))
                lines.push_back(ItemUtf8(itemNo));
        return lines;
    }
    int32_t FoldItem(const std::string& line) const
    {
        for (int32_t itemNo = 0; itemNo < Data().CountItems(); ++itemNo)
            if (Data().ItemAt(itemNo)->StyleNo >= 0 && ItemUtf8(itemNo) == line)
                return itemNo;
        return -1;
    }
    void CompareTheTwo()
    {
        Choose(0, 0, 1);
        m_window->CompareWithPrevious();
        for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(m_window->Comparing());
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
        QApplication::processEvents();
    }
    // The counter without the notice after it.
    std::string Counter() const { return m_window->Parts().changeCounter->text().section(QStringLiteral("  "), 0, 0).toStdString(); }
    std::string Notice() const { return m_window->Parts().changeCounter->text().section(QStringLiteral("  "), 1).toStdString(); }
    std::string Selected() const { return vellum::Utf16TextToUtf8(vellum::GetSelectionText(Data(), true)); }
    static std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

    fs::path m_older;
    fs::path m_newer;
};

const std::vector<std::string> kAllFolds{"\u2026 未修改的 2 段 \u2026", "\u2026 未修改的 10 段 \u2026",
                                         "\u2026 未修改的 8 段 \u2026"};

// The toggle, by its key before or after the comparison is shown: the folds come and go, the
// counter and F7 stay as they were, and the menu entry follows.
TEST_F(OnlyChangesTest, FoldsComeAndGoWhileReviewStays)
{
    const struct {
        bool before; // pressed before the comparison is shown
        std::vector<bool> presses; // after it: the state each press of Ctrl+Shift+O should make
    } cases[] = {{false, {true, false, true}}, {true, {false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        m_window->Parts().onlyChangesAction->setChecked(false);
        m_window->Parts().leaveComparisonAction->trigger();
        if (c.before)
            Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        CompareTheTwo();
        EXPECT_EQ(FoldLines(), c.before ? kAllFolds : std::vector<std::string>{});
        for (bool on : c.presses) {
            SCOPED_TRACE(on);
            Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(m_window->Parts().onlyChangesAction->isChecked(), on);
            EXPECT_EQ(FoldLines(), on ? kAllFolds : std::vector<std::string>{});
            EXPECT_EQ(Counter(), "第 1/2 处修改");
            for (const char* expected : {"plums", "pears"}) {
                Key(Qt::Key_F7);
                EXPECT_EQ(Selected(), expected);
            }
            EXPECT_EQ(Counter(), "第 1/2 处修改");
            EXPECT_EQ(Notice(), "已回到第一处");
        }
    }
}

// Return on a fold's line, or a click on it, opens that fold alone; the toggle folds all again.
TEST_F(OnlyChangesTest, ReturnOrClickOpensOneFold)
{
    const struct {
        bool click;
        std::string opened;
        std::vector<std::string> left;
        std::string firstShown; // the paragraph now where the fold's line stood
    } cases[] = {
        {false, kAllFolds[0], {kAllFolds[1], kAllFolds[2]}, "Paragraph 01 keeps apples."},
        {true, kAllFolds[1], {kAllFolds[0], kAllFolds[2]}, "Paragraph 08 keeps apples."},
    };
    m_window->Parts().onlyChangesAction->setChecked(true);
    CompareTheTwo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        ASSERT_EQ(FoldLines(), kAllFolds);
        const int32_t itemNo = FoldItem(c.opened);
        ASSERT_GE(itemNo, 0);
        if (c.click) {
            Data().ScrollToY(0);
            const auto& at = Data().DrawItems()[Data().ItemAt(itemNo)->FirstDrawItemNo];
            QTest::mouseClick(View().View().Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(at.Left + 3, at.Top + 3));
        } else {
            Data().SetSelectionFromItems({itemNo, 1}, {itemNo, 1});
            View().Widget()->setFocus();
            QTest::keyClick(View().Widget(), Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_EQ(FoldLines(), c.left);
        EXPECT_EQ(ItemUtf8(itemNo), c.firstShown);
        EXPECT_EQ(Counter(), "第 1/2 处修改");
        // Off and on again: every fold is closed once more.
        m_window->Parts().onlyChangesAction->trigger();
        m_window->Parts().onlyChangesAction->trigger();
    }
    // Return where no fold is (on the paragraph after the first fold) leaves the document as it is.
    Data().SetSelectionFromItems({1, 1}, {1, 1});
    QTest::keyClick(View().Widget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(FoldLines(), kAllFolds);
}

// Review with the folds on: Down compares the next save, and the paragraph at the top of the view
// (beside a change in both comparisons) stays at the top, found by its text.
TEST_F(OnlyChangesTest, ReviewKeepsTheTopParagraphWhileFolded)
{
    // The third save changes paragraphs 6 and 25, so that 4 is shown beside a change in both.
    WriteSnapshot(fs::path(m_folder.Path()) / "data3" / "1001" / "20240312190533.txt", [](int n) {
        return n == 6 || n == 25 ? std::string("Paragraph ") + (n == 6 ? "06" : "25") + " keeps kiwis." : NewerParagraph(n);
    });
    m_window->resize(800, 330);
    m_window->Parts().onlyChangesAction->setChecked(true);
    CompareTheTwo();
    const int32_t top = [&] {
        for (int32_t itemNo = 0; itemNo < Data().CountItems(); ++itemNo)
            if (ItemUtf8(itemNo) == "Paragraph 04 keeps apples.")
                return itemNo;
        return -1;
    }();
    ASSERT_GE(top, 0);
    Data().LayOutItem(top, Data().GetClientHeight());
    Data().ScrollToY(Data().DrawItems()[Data().ItemToDrawPosition({top, 1}).drawItemNo].Top);
    ASSERT_GT(Data().GetVScrollPos(), 0) << "the view must be shorter than the document";
    ASSERT_EQ(View().TopAnchor().text, "Paragraph 04 keeps apples.");
    m_window->Parts().snapshotList->setFocus();
    QTest::keyClick(m_window->Parts().snapshotList, Qt::Key_Down);
    for (int i = 0; i < 500 && m_window->ComparisonRunning(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(m_window->Comparing());
    EXPECT_EQ(FoldLines(), (std::vector<std::string>{"\u2026 未修改的 3 段 \u2026", "\u2026 未修改的 14 段 \u2026",
                                                     "\u2026 未修改的 3 段 \u2026"}));
    EXPECT_EQ(View().TopAnchor().text, "Paragraph 04 keeps apples.");
}

// 复制旧内容 copies the older side of the change at the caret, or else of the one selected, in
// the formats copying gives; 复制全部旧内容 copies a row's whole snapshot. The data folder's files
// stay as they were.
TEST_F(OnlyChangesTest, OldTextGoesToTheClipboard)
{
    const std::string olderBytes = ReadBytes(m_older);
    const std::string newerBytes = ReadBytes(m_newer);
    const struct {
        bool folded;
        int steps;       // F7 presses after the comparison is shown (the first change is selected)
        bool caretInSecond; // the caret put inside the second change, the first still selected
        std::string copied;
    } cases[] = {
        {false, 0, false, "figs"},
        {false, 1, false, "apples"},
        {true, 0, true, "apples"},
        {true, 1, false, "apples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied + " " + std::to_string(c.steps));
        m_window->Parts().onlyChangesAction->setChecked(c.folded);
        CompareTheTwo();
        for (int step = 0; step < c.steps; ++step)
            Key(Qt::Key_F7);
        if (c.caretInSecond) {
            const vellum::ItemPosition at = View().Comparison().Change(1).start;
            Data().SetSelectionFromItems(at, at);
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("sentinel"));
        ASSERT_TRUE(m_window->Parts().copyOlderAction->isVisible());
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ClipboardText(), c.copied);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(copied->formats(), kCopyFormats);
        EXPECT_NE(copied->data("text/rtf").indexOf(QByteArray::fromStdString(c.copied)), -1);
        EXPECT_EQ(Notice(), "已复制旧内容");
        m_window->Parts().leaveComparisonAction->trigger();
    }

    QListWidget& rows = *m_window->Parts().snapshotList;
    QTest::mouseClick(rows.viewport(), Qt::RightButton, Qt::NoModifier, rows.visualItemRect(rows.item(0)).center());
    ASSERT_TRUE(m_window->Parts().snapshotMenu->isVisible());
    m_window->Parts().snapshotMenu->hide();
    m_window->Parts().copyWholeSnapshotAction->trigger();
    std::string whole;
    for (int n = 1; n <= 30; ++n)
        whole += OlderParagraph(n) + (n < 30 ? "\n" : "");
    EXPECT_EQ(ClipboardText(), whole);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), kCopyFormats);
    EXPECT_EQ(ReadBytes(m_older), olderBytes);
    EXPECT_EQ(ReadBytes(m_newer), newerBytes);
}

} // namespace
} // namespace wenlocke
