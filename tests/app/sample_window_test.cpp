// The window on a copy of the bundled sample data folder, clicked through as a user would, with
// the real snapshot view: what a chosen snapshot shows, scrolling, resizing and the style sheet.
#include "app/main_window.h"

#include "app/startup.h"
#include "app/view/vellum_snapshot_view.h"
#include "platform/codepage.h"
#include "tests/platform/temp_folder.h"
#include "tests/vellum/control/failing_item.h"
#include "vellum/control/qt/vellum_widget.h"
#include "window_test_util.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

using testing::RecordingSink;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        m_dir = m_folder.Path();
        ASSERT_TRUE(testing::CopySample(m_dir)) << testing::kBuildSampleFirst;
        m_window = testing::ShowWindow(m_dir.string(), m_sink);
    }
    void TearDown() override
    {
        m_window.reset();
    }

    VellumSnapshotView& View() const { return dynamic_cast<VellumSnapshotView&>(*m_window->Parts().snapshotView); }
    vellum::TVellumEdit& Edit() const { return View().Edit(); }
    vellum::TVellumRVData& Data() const { return Edit().RVData(); }
    void Choose(int group, int notebook, int snapshot)
    {
        m_window->Parts().groupList->setCurrentRow(group);
        m_window->Parts().notebookList->setCurrentRow(notebook);
        m_window->Parts().snapshotList->setCurrentRow(snapshot);
    }
    // The item of the first line the view shows, in part or whole.
    int32_t TopItemNo() const
    {
        const int32_t y = Data().GetVScrollPos();
        int32_t drawItemNo = Data().DrawItemAtY(y, vellum::DrawItemSearch::AtOrBelow);
        if (drawItemNo > 0 && Data().DrawItems()[drawItemNo].Top > y)
            --drawItemNo;
        return Data().DrawItems()[drawItemNo].ItemNo;
    }
    std::string ItemText(int32_t itemNo) const
    {
        return platform::CodePageToUtf8(Data().SingleByteTextAt(itemNo), platform::kCodePageGbk);
    }
    // The last position the vertical bar allows.
    int LastVertPos() const { return Edit().VertMax() - (Edit().VertPage() - 1); }

    platform::testing::TempFolder m_folder;
    fs::path m_dir;
    RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(SampleWindowTest, ClickThroughEveryGroup)
{
    MainWindow& window = *m_window;
    ASSERT_EQ(window.Parts().groupList->count(), 3);
    EXPECT_EQ(window.Parts().groupList->item(0)->text(), U("家庭(分组)"));
    EXPECT_EQ(window.Parts().groupList->item(2)->text(), U("学习(分组)"));
    EXPECT_EQ(window.Parts().intervalEdit->text(), "5");
    EXPECT_EQ(window.Parts().countEdit->text(), "40");

    const int notebooks[] = {2, 3, 3};
    for (int group = 0; group < 3; ++group) {
        window.Parts().groupList->setCurrentRow(group);
        EXPECT_EQ(window.Parts().notebookList->count(), notebooks[group]) << group;
        window.Parts().notebookList->setCurrentRow(0);
        ASSERT_GT(window.Parts().snapshotList->count(), 0) << group;
        for (int row = 1; row < window.Parts().snapshotList->count(); ++row)
            EXPECT_LT(window.Parts().snapshotList->item(row - 1)->text(), window.Parts().snapshotList->item(row)->text());
        window.Parts().snapshotList->setCurrentRow(0);
        // The snapshot is read and laid out: its title is the first item.
        ASSERT_GT(Data().CountItems(), 1) << group;
        EXPECT_GT(Data().DrawItems().Count(), 0) << group;
        EXPECT_EQ(Data().ItemAt(0)->ParaNo, 1) << group; // centred
        EXPECT_EQ(window.Parts().statusLabel->text(), U("现在打开的文档是：") + window.Parts().snapshotList->item(0)->text());
    }
    // The study group's notebook is named by a Chinese id; its folder is found all the same.
    EXPECT_EQ(window.SnapshotFolder(), (m_dir / "data3" / "读书").string());
    EXPECT_TRUE(m_sink.errors.empty());
}

TEST_F(SampleWindowTest, FirstSnapshotOfShoppingList)
{
    MainWindow& window = *m_window;
    window.Parts().groupList->setCurrentRow(0);
    EXPECT_EQ(window.Parts().notebookList->item(0)->text(), U("购物清单"));
    EXPECT_EQ(window.Parts().notebookList->item(1)->text(), U("我的日记"));
    window.Parts().notebookList->setCurrentRow(0);
    ASSERT_EQ(window.Parts().snapshotList->count(), 8);
    EXPECT_EQ(window.Parts().snapshotList->item(0)->text(), U("2024年03月11日 08点15分02秒 保存的"));
    window.Parts().snapshotList->setCurrentRow(7);
    EXPECT_EQ(ItemText(0), "购物清单");
    EXPECT_EQ(ItemText(Data().CountItems() - 1), "家乐福");
    // The long notes wrap: a paragraph of one item takes several lines.
    int32_t wrapped = 0;
    for (int32_t i = 0; i < Data().DrawItems().Count(); ++i)
        wrapped += Data().DrawItems()[i].IsFirstOfLine() && i > 0 && Data().DrawItems()[i - 1].ItemNo == Data().DrawItems()[i].ItemNo;
    EXPECT_GE(wrapped, 2);
}

TEST_F(SampleWindowTest, VanishedSnapshotLeavesTheViewEmpty)
{
    Choose(0, 0, 0);
    ASSERT_GT(Data().CountItems(), 0);
    fs::remove(m_dir / "data3" / "1001" / "20240311084007.txt");
    m_window->Parts().snapshotList->setCurrentRow(1);
    EXPECT_EQ(Data().CountItems(), 0);
    EXPECT_EQ(Data().DrawItems().Count(), 0);
    EXPECT_EQ(m_window->Parts().statusLabel->text(), U("现在打开的文档是：") + m_window->Parts().snapshotList->item(1)->text());
}

TEST_F(SampleWindowTest, ShorterSnapshotOpensAtTheNearestPosition)
{
    // The big plan, scrolled to its end, then the plan before it.
    Choose(1, 1, 8);
    ASSERT_GT(Data().CountItems(), 10000);
    Edit().VScrollInput(vellum::ScrollRequest::Bottom);
    const int farDown = Edit().VertPos();
    m_window->Parts().snapshotList->setCurrentRow(7);
    ASSERT_LT(Data().CountItems(), 1000);
    EXPECT_GT(LastVertPos(), 0);
    EXPECT_LT(LastVertPos(), farDown);
    EXPECT_EQ(Edit().VertPos(), LastVertPos());
    // Higher up than the next one's end, the position stays as it was.
    Edit().VertScrollTo(3, true);
    m_window->Parts().snapshotList->setCurrentRow(6);
    EXPECT_EQ(Edit().VertPos(), 3);
}

TEST_F(SampleWindowTest, WheelBarAndKeysScrollTheView)
{
    Choose(1, 1, 8);
    vellum::VellumWidget& widget = View().View();
    ASSERT_TRUE(widget.VerticalBar()->isVisible());
    const QPointF at(20, 20);
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, -3 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &wheel);
    EXPECT_EQ(Edit().VertPos(), 3 * Edit().WheelStep);
    EXPECT_EQ(widget.VerticalBar()->value(), Edit().VertPos());
    widget.VerticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Edit().VertPos(), 3 * Edit().WheelStep + Edit().VertPage());
    // End moves the caret along its line; Ctrl+End takes it to the document's end, into view.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(&widget, &end);
    EXPECT_GT(Edit().VertPos(), 3 * Edit().WheelStep + Edit().VertPage());
    // The end of the plan shows: its last line is drawn inside the client area.
    const vellum::TRVDrawLineInfo& last = Data().DrawItems()[Data().DrawItems().Count() - 1];
    EXPECT_LE(last.Bottom() - Data().GetVScrollPos(), Edit().ClientSize().cy);
}

TEST_F(SampleWindowTest, StyleTablesStayForTheNextSnapshot)
{
    EXPECT_EQ(View().RVStyle1().TextStyles()[1].FontName, u"Arial");
    Choose(2, 0, 2); // the reading notes saved with their own style tables
    EXPECT_EQ(View().RVStyle1().TextStyles()[1].FontName, u"黑体");
    EXPECT_EQ(View().RVStyle1().ParaStyles()[0].FirstIndent, 24);
    for (int row : {3, 0}) {
        m_window->Parts().snapshotList->setCurrentRow(row);
        EXPECT_EQ(View().RVStyle1().TextStyles()[1].FontName, u"黑体") << row;
        EXPECT_EQ(View().RVStyle1().TextStyles()[1].Size, 16) << row;
    }
}

TEST_F(SampleWindowTest, ResizingKeepsTheFirstVisibleLine)
{
    Choose(1, 1, 8);
    Edit().VertScrollTo(Edit().DocHeightUnits() / 2, true);
    const int32_t top = TopItemNo();
    ASSERT_GT(top, 1000);
    // The item of the line above the top one keeps its distance from the top of the view, to
    // within the vertical unit the position is kept in.
    auto distance = [&](int32_t itemNo) {
        return Data().GetVScrollPos() - Data().DrawItems()[Data().ItemAt(itemNo)->FirstDrawItemNo].Top;
    };
    QWidget* widget = View().Widget();
    const struct {
        int width;
        bool rewraps;
    } cases[] = {{700, false}, {900, false}, {300, true}};
    for (const auto& c : cases) {
        const int32_t topBefore = TopItemNo();
        const int32_t above = topBefore - 1;
        const int32_t before = distance(above);
        widget->resize(c.width, widget->height() - 50);
        ASSERT_EQ(Edit().ClientSize().cx, View().View().Viewport()->width());
        EXPECT_LE(distance(above), before) << c.width;
        EXPECT_GT(distance(above), before - Edit().VerticalUnit()) << c.width;
        // Lines that keep their height keep the very first visible line.
        if (!c.rewraps) {
            EXPECT_EQ(TopItemNo(), topBefore) << c.width;
        }
    }
}

TEST_F(SampleWindowTest, PaintingErrorShowsItsMessageOverWhatWasDrawn)
{
    Choose(0, 0, 0);
    vellum::testing::AppendFailingLine(Data());
    Edit().FormatDocument();
    const QImage image = View().View().Viewport()->grab().toImage();
    EXPECT_EQ(Data().LastPaintError(), vellum::testing::kFailingItemMessage);
    // Red text at the top-left corner, and the document's own text below it.
    auto count = [&image](QRect area, auto match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += match(image.pixelColor(x, y));
        return n;
    };
    const auto red = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    const auto dark = [](QColor c) { return c.lightness() < 100; };
    EXPECT_GT(count(QRect(0, 0, 120, 16), red), 20);
    EXPECT_GT(count(QRect(0, 60, image.width(), 200), dark), 100);
}

TEST_F(SampleWindowTest, ConfirmRewritesTheCopiedSettings)
{
    m_window->Parts().intervalEdit->setText("9");
    m_window->Parts().countEdit->setText("0x20");
    m_window->Parts().confirmButton->click();
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], U("设置成功，下次打开记事本将生效。"));
    std::ifstream in(m_dir / "lishi.ini");
    const std::string ini((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(ini.find("meige_time=9"), std::string::npos) << ini;
    EXPECT_NE(ini.find("zuiduo_file=32"), std::string::npos) << ini;
}

} // namespace
} // namespace wenlocke
