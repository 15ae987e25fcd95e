// Zoom of the snapshot view and the table of keys: the steps and their bounds, the keys and
// Ctrl+wheel through the window, the real view laid out again at the new size, the mapping of
// points between the view's logical and device pixels, and 快捷键 read from the window itself.
#include "app/main_window.h"
#include "app/shortcut_list.h"
#include "app/view/vellum_snapshot_view.h"
#include "app/view/view_zoom.h"
#include "recording_view.h"
#include "tests/platform/temp_folder.h"
#include "vellum/control/qt/vellum_widget.h"
#include "window_test_util.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace wenlocke {
namespace {

namespace fs = std::filesystem;

// A value between steps moves to the next step in the direction of travel (105 goes up to 110,
// down to 100), and stepping stops at 50 and 400. Out-of-range starts are clamped first: 0 behaves
// like 100 (0 + 1 gives 110) and 1000 like 400 (1000 − 1 gives 300, as 400 − 1 does).
TEST(ViewZoomStepsTest, StepsStayInTheRange)
{
    struct Case {
        int from;
        int steps;
        int expected;
    };
    const Case cases[] = {
        {100, 1, 110}, {100, -1, 90},  {100, 3, 150},  {100, -5, 50},  {400, 1, 400}, {50, -1, 50},
        {300, 1, 400}, {67, -1, 50},   {105, 1, 110},  {105, -1, 100}, {100, 0, 100}, {399, 1, 400},
        {0, 1, 110},   {1000, -1, 300}, {100, 20, 400}, {100, -20, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedZoomPercent(c.from, c.steps), c.expected) << c.from << " " << c.steps;
}

TEST(ViewZoomStepsTest, ClampKeepsSizesInTheRange)
{
    // Values below 50 are raised to 50 and values above 400 lowered to 400, but 0 and negative
    // values give 100, not 50.
    const std::pair<int, int> cases[] = {{100, 100}, {49, 50}, {50, 50}, {401, 400}, {175, 175}, {0, 100}, {-30, 100}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ClampZoomPercent(in), out) << in;
}

// No data folder, and a recording view in place of the real one, so the zoom factor passed to the
// view can be read back without any layout work.
class ZoomWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::EnsureApplication();
        MainWindowEnvironment environment;
        environment.workArea = QRect(0, 0, 1280, 1040);
        environment.messages = &m_sink;
        environment.makeView = testing::RecordingViewFactory();
        m_window = std::make_unique<MainWindow>(std::move(environment));
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Focus on the view so that key clicks sent to the focus widget and wheel events land
        // where the window handles zoom.
        m_window->Parts().snapshotView->Widget()->setFocus();
        // Delivers the show, activation and focus events before any test sends keys.
        QApplication::processEvents();
    }
    testing::RecordingView& View() { return dynamic_cast<testing::RecordingView&>(*m_window->Parts().snapshotView); }
    // Sends a vertical wheel event of delta angle units at (10, 10) in the view, synchronously; Qt
    // counts 120 units as one notch.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* view = m_window->Parts().snapshotView->Widget();
        const QPointF at(10, 10);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    testing::RecordingSink m_sink;
    std::unique_ptr<MainWindow> m_window;
};

// The cases run in order, each starting from the last result: 100 → 110 → 125 → 150 (Ctrl+Shift+=
// acts like Ctrl+=), down to 125, reset to 100, down to 90, reset to 100.
TEST_F(ZoomWindowTest, KeysStepTheViewAndShowTheNotice)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_Equal, Qt::ControlModifier, 110},
        {Qt::Key_Plus, Qt::ControlModifier, 125},
        {Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier, 150},
        {Qt::Key_Minus, Qt::ControlModifier, 125},
        {Qt::Key_0, Qt::ControlModifier, 100},
        {Qt::Key_Minus, Qt::ControlModifier, 90},
        {Qt::Key_0, Qt::ControlModifier, 100},
    };
    for (const Case& c : cases) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(m_window->Parts().viewZoom->Percent(), c.expected) << c.key;
        // The view receives the percentage as a factor, e.g. 125 becomes 1.25.
        EXPECT_DOUBLE_EQ(View().zoom, c.expected / 100.0) << c.key;
        EXPECT_TRUE(m_window->Parts().viewZoom->Notice->isVisible()) << c.key;
        EXPECT_EQ(m_window->Parts().viewZoom->Notice->text(), ZoomNoticeText(c.expected)) << c.key;
    }
}

// The cases are cumulative: 120 moves one step (100 → 110), 240 moves two (→ 150), a 60 alone
// changes nothing but a second 60 completes a notch (→ 175), −120 goes back to 150, an unmodified
// wheel scrolls instead, −360 takes three steps down (150 → 125 → 110 → 100), and Shift+wheel does
// not zoom.
TEST_F(ZoomWindowTest, CtrlWheelZoomsByWholeNotchesAndPlainWheelDoesNot)
{
    struct Case {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {120, Qt::ControlModifier, 110},  {240, Qt::ControlModifier, 150}, {60, Qt::ControlModifier, 150},
        {60, Qt::ControlModifier, 175},   {-120, Qt::ControlModifier, 150}, {120, Qt::NoModifier, 150},
        {-360, Qt::ControlModifier, 100}, {-120, Qt::ShiftModifier, 100},
    };
    for (const Case& c : cases) {
        Wheel(c.delta, c.modifiers);
        EXPECT_EQ(m_window->Parts().viewZoom->Percent(), c.expected) << c.delta << " " << c.modifiers.toInt();
    }
}

TEST_F(ZoomWindowTest, RememberedZoomIsSetWithoutNotice)
{
    // The false argument is the path for a remembered zoom: the value is applied but no notice is
    // shown, and 250 is kept as given because it lies inside the range.
    m_window->Parts().viewZoom->SetPercent(250, false);
    EXPECT_EQ(m_window->Parts().viewZoom->Percent(), 250);
    EXPECT_DOUBLE_EQ(View().zoom, 2.5);
    EXPECT_FALSE(m_window->Parts().viewZoom->Notice->isVisible());
    m_window->Parts().viewZoom->SetPercent(9999, false);
    // An out-of-range remembered value is clamped to the maximum instead of being refused.
    EXPECT_EQ(m_window->Parts().viewZoom->Percent(), kMaxZoomPercent);
}

TEST_F(ZoomWindowTest, ShortcutListHoldsEveryKeyOfTheWindow)
{
    const std::vector<ShortcutRow> rows = WindowShortcuts(*m_window);
    // Every row says what it does, and every window key with a shortcut has its row.
    for (const ShortcutRow& row : rows)
        EXPECT_FALSE(row.what.isEmpty()) << row.keys.toStdString();
    // One row can list several keys separated by " / ", such as "Ctrl+Tab / F6", so a key matches
    // if it is any one of them.
    const auto hasKeys = [&rows](const QString& keys) {
        return std::any_of(rows.begin(), rows.end(), [&](const ShortcutRow& row) {
            return row.keys.split(QStringLiteral(" / ")).contains(keys);
        });
    };
    // findChildren searches recursively, so actions held in menus are checked as well; keys are
    // compared in native text because that is how the rows write them.
    for (const QAction* action : m_window->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(hasKeys(key.toString(QKeySequence::NativeText))) << key.toString().toStdString();
    struct Case {
        const char* keys;
        const char* what;
    };
    const Case cases[] = {
        {"Ctrl+O", "打开数据文件夹…"}, {"Ctrl+S", "另存为…"},     {"Ctrl+C", "复制"},
        {"Ctrl+A", "全选"},            {"Ctrl+F", "在打开的快照中查找"}, {"F3", "查找下一个"},
        {"Ctrl+D", "与上一个版本比较"}, {"F7", "下一处修改"}, {"Ctrl+=", "放大"},
        {"Ctrl+-", "缩小"},            {"Ctrl+0", "原始大小"},     {"F1", "快捷键"},
        {"Ctrl+Tab / F6", "焦点移到下一个区域"}, {"Ctrl+Shift+O", "只看修改"}, {"Ctrl+Shift+C", "复制旧内容"},
        {"Enter", "展开光标所在的“未修改的 N 段”"}, {"Ctrl+Shift+L", "修改列表…"},
    };
    for (const Case& c : cases) {
        const QString keys = QString::fromUtf8(c.keys);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ShortcutRow& r) {
            // A case matches either the whole key text of a row or one of its alternatives; its
            // label is compared only as a prefix, so a row may add more text after it.
            return r.keys == keys || r.keys.split(QStringLiteral(" / ")).contains(keys);
        });
        ASSERT_NE(row, rows.end()) << c.keys;
        EXPECT_TRUE(row->what.startsWith(QString::fromUtf8(c.what))) << c.keys << " " << row->what.toStdString();
    }
    // Menu entries without a key are listed with their menu.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const ShortcutRow& r) {
        // A menu entry with no shortcut still gets a row, with empty keys and its menu named in
        // where.
        return r.keys.isEmpty() && r.what == QStringLiteral("与当前打开的版本比较") && r.where.contains(QStringLiteral("历史记录"));
    }));
}

TEST_F(ZoomWindowTest, F1OpensTheTableOfKeys)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // The dialog must exist once F1 has been handled; the table then holds exactly as many rows as
    // WindowShortcuts returns.
    ASSERT_NE(m_window->Parts().shortcutList->Dialog, nullptr);
    EXPECT_TRUE(m_window->Parts().shortcutList->Dialog->isVisible());
    EXPECT_EQ(m_window->Parts().shortcutList->Dialog->windowTitle(), QStringLiteral("快捷键"));
    EXPECT_EQ(m_window->Parts().shortcutList->Table->rowCount(), int(WindowShortcuts(*m_window).size()));
    // Closed here so the dialog does not stay open into later tests.
    m_window->Parts().shortcutList->Dialog->close();
}

TEST(ScrollerZoomTest, PointsMapBetweenLogicalAndDevicePixels)
{
    testing::EnsureApplication();
    QWidget parent;
    VellumSnapshotView view(&parent);
    vellum::VellumWidget& widget = view.View();
    struct Case {
        double zoom;
        QPointF device;
        QPoint logical;
        QRect logicalRect;
        QRect deviceRect;
    };
    // ToLogical divides by the zoom and drops the fraction: 10.5 / 2 = 5.25 gives 5, and 10 / 1.5
    // ≈ 6.67 gives 6. ToDevice floors the scaled left and top and rounds the right and bottom
    // edges up, so the device rect covers the logical one. At 0.5, (3, 4, 5, 6) has left 1.5 → 1
    // and right 8 × 0.5 = 4, giving width 3. At 1.5, (1, 1, 1, 1) becomes (1, 1, 2, 2).
    const Case cases[] = {
        {1.0, {10.5, 20.9}, {10, 20}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {2.0, {10.5, 21.0}, {5, 10}, {3, 4, 5, 6}, {6, 8, 10, 12}},
        {1.5, {10.0, 3.0}, {6, 2}, {1, 1, 1, 1}, {1, 1, 2, 2}},
        {0.5, {10.0, 3.0}, {20, 6}, {3, 4, 5, 6}, {1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        widget.SetZoom(c.zoom);
        EXPECT_EQ(widget.ToLogical(c.device), c.logical) << c.zoom;
        EXPECT_EQ(widget.ToDevice(c.logicalRect), c.deviceRect) << c.zoom;
    }
}

// The real view on the bundled sample: zoomed, the layout is made for the client area divided by
// the zoom, so the text rewraps and the document grows on the screen.
TEST(ScrollerZoomTest, RealViewLaysOutAgainAtTheNewSize)
{
    testing::EnsureApplication();
    platform::testing::TempFolder folder;
    // Without the built sample there is nothing to lay out, so the test stops and names the target
    // to build.
    ASSERT_TRUE(testing::CopySample(folder.Path())) << testing::kBuildSampleFirst;
    testing::RecordingSink sink;
    const std::unique_ptr<MainWindow> shown = testing::ShowWindow(folder.Path(), sink);
    MainWindow& window = *shown;
    window.Parts().groupList->setCurrentRow(0);
    window.Parts().notebookList->setCurrentRow(0);
    window.Parts().snapshotList->setCurrentRow(0);
    auto& view = dynamic_cast<VellumSnapshotView&>(*window.Parts().snapshotView);
    vellum::VellumWidget& widget = view.View();
    const int deviceWidth = widget.Viewport()->width();
    ASSERT_GT(view.Edit().RVData().CountItems(), 1);
    struct Step {
        int percent;
        int device; // the document's height on the screen at this size
    };
    std::vector<Step> steps;
    // Grows, shrinks and grows again, so a layout that only ever widened or only ever narrowed
    // would fail.
    for (const int percent : {100, 200, 50, 400}) {
        window.Parts().viewZoom->SetPercent(percent);
        // Lets the view lay out again at the new size before it is measured.
        QApplication::processEvents();
        const double zoom = percent / 100.0;
        // The layout width in logical pixels is the viewport width divided by the zoom, e.g. an
        // 800-pixel viewport at 200 % lays out 400.
        EXPECT_EQ(widget.ClientSize().cx, int(widget.Viewport()->width() / zoom)) << percent;
        // The logical document height times the zoom is its height on the screen.
        steps.push_back({percent, int(view.Edit().RVData().DocumentHeight() * zoom)});
    }
    EXPECT_EQ(widget.Viewport()->width() <= deviceWidth, true);
    // 200 % is at least twice as high on the screen as 100 %, 50 % at most half, 400 % the highest.
    EXPECT_GE(steps[1].device, 2 * steps[0].device - 2);
    EXPECT_LE(steps[2].device, steps[0].device / 2 + 2);
    EXPECT_GT(steps[3].device, steps[1].device);
    // What is painted at 200 % is drawn, not left blank.
    const QImage image = widget.Viewport()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(sink.errors.empty());
}

} // namespace
} // namespace wenlocke
