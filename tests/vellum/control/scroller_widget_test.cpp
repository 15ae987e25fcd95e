// The scroller's Qt window, offscreen: a tall striped surface scrolled with the wheel and the
// bars, bars that mirror the core, and the frame's border and bar side.
#include "vellum/control/qt/scroller_widget.h"

#include "platform/canvas.h"
#include "tests/platform/qt_test_app.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace vellum {
namespace {

using platform::Rect;

// A surface 3000 pixels wide and 10000 high in bands of 10 pixels, alternately red and blue
// by document row, so that what shows tells the vertical position.
class StripedScroller : public TRVScroller {
public:
    // Sets the document to 3000 wide and 1000 vertical units high; the wheel test shows a unit is
    // 10 pixels, so that is the 10000 pixels of the class comment.
    void Lay() { UpdateScrollRanges(3000, 1000, true, true); }
    std::vector<Rect> painted;
    void Paint(platform::Canvas& canvas, const Rect& area) override
    {
        // Each area asked for is kept so that a test can check which parts of the viewport a
        // scroll repainted.
        painted.push_back(area);
        // The document pixel row at the viewport's top. VertPos 3 gives 30.
        const int top = VertPos() * VerticalUnit();
        // Starts at the band edge at or above area.top, so partial bands are filled too. With top
        // 30 and area.top 5, (5 + 30) % 10 is 5 and y starts at 0.
        for (int y = area.top - (area.top + top) % 10; y < area.bottom; y += 10) {
            // A band's colour depends on its document row, not its place on screen. At top 30 the
            // band at y 0 is document band 3, which is blue.
            const bool red = ((y + top) / 10) % 2 == 0;
            // The value given for red rows is the one RedRow reads back as opaque red, 0xFFFF0000.
            canvas.FillRect({area.left, y, area.right, y + 10}, red ? 0x0000FF : 0xFF0000);
        }
    }
};

class ScrollerWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::EnsureQtApplication();
        widget = std::make_unique<ScrollerWidget>(core);
        widget->resize(400, 300);
        widget->show();
        // Ranges are set after the widget is sized and shown, so the page the core works out
        // matches the viewport that PageUnits measures.
        core.Lay();
    }
    void TearDown() override { widget.reset(); }

    void Wheel(int delta)
    {
        const QPointF at(10, 10);
        // Sent events do not travel up from the client area as real ones do: straight to the
        // frame.
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget.get(), &event);
    }
    // Whole units that fit in the viewport, rounded down. A 285-pixel viewport would give 28.
    int PageUnits() const { return widget->Viewport()->height() / core.VerticalUnit(); }
    bool RedRow(int y) const
    {
        // Samples column 5 of a fresh render of the viewport, not the screen.
        return widget->Viewport()->grab().toImage().pixel(5, y) == 0xFFFF0000u;
    }

    StripedScroller core;
    std::unique_ptr<ScrollerWidget> widget;
};

TEST_F(ScrollerWidgetTest, BarsMirrorTheCore)
{
    QScrollBar* bar = widget->VerticalBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(widget->HorizontalBar()->isVisible());
    EXPECT_EQ(core.VertPage(), PageUnits());
    // Qt's maximum leaves room for one page, so the thumb's last value shows the document's last
    // page.
    EXPECT_EQ(bar->maximum(), 1000 - PageUnits());
    EXPECT_EQ(bar->pageStep(), PageUnits());
    core.VertScrollTo(123, true);
    EXPECT_EQ(bar->value(), 123);
    // A position past the end is clamped to the bar's maximum, and the core agrees with it.
    core.VertScrollTo(5000, true);
    EXPECT_EQ(bar->value(), 1000 - PageUnits());
    EXPECT_EQ(core.VertPos(), bar->value());
}

TEST_F(ScrollerWidgetTest, WheelNotchScrollsTwentyPixels)
{
    // One 120 notch is three lines, which the core turns into 20 pixels, or 2 units.
    ASSERT_EQ(QGuiApplication::styleHints()->wheelScrollLines(), 3);
    Wheel(-120);
    EXPECT_EQ(core.VertPos() * core.VerticalUnit(), 20);
    EXPECT_EQ(widget->VerticalBar()->value(), 2);
    Wheel(120);
    EXPECT_EQ(core.VertPos(), 0);
}

TEST_F(ScrollerWidgetTest, FineWheelStepsGatherIntoNotches)
{
    // Partial deltas are summed. Three steps of -40 make one notch, and only then does the view
    // move 2 units.
    Wheel(-40);
    Wheel(-40);
    EXPECT_EQ(core.VertPos(), 0);
    Wheel(-40);
    EXPECT_EQ(core.VertPos(), 2);
    // Two and a half notches move 4 units. The -60 left over waits for the next step.
    Wheel(-300); // two notches and a half
    EXPECT_EQ(core.VertPos(), 6);
    // With the -60 kept back, this completes a notch, so 6 becomes 8.
    Wheel(-60);
    EXPECT_EQ(core.VertPos(), 8);
}

TEST_F(ScrollerWidgetTest, WheelOverABarScrollsLikeTheClientArea)
{
    const QPointF at(2, 2);
    QWheelEvent event(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent to the bar itself, in the bar's own coordinates; the core still moves by a notch.
    QCoreApplication::sendEvent(widget->VerticalBar(), &event);
    EXPECT_EQ(core.VertPos(), 2);
}

TEST_F(ScrollerWidgetTest, WheelStepZeroLeavesTheEventToOthers)
{
    // With no wheel step, the event stays unaccepted, so Qt can pass it on to parent widgets.
    core.WheelStep = 0;
    const QPointF at(10, 10);
    QWheelEvent event(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(core.VertPos(), 0);
}

TEST_F(ScrollerWidgetTest, BarActionsReachTheCore)
{
    QScrollBar* bar = widget->VerticalBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(core.VertPos(), PageUnits());
    EXPECT_EQ(bar->value(), PageUnits());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(core.VertPos(), PageUnits() - 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(core.VertPos(), 1000 - PageUnits());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(core.VertPos(), 0);
    EXPECT_EQ(bar->value(), 0);
    // The core's line step is its own, not Qt's.
    core.LineUnits = 7;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 7);
}

TEST_F(ScrollerWidgetTest, DragScrollsWhileTrackingAndOnReleaseWithout)
{
    QScrollBar* bar = widget->VerticalBar();
    // While tracking, each thumb move reaches the core at once.
    bar->setSliderDown(true);
    bar->setSliderPosition(500);
    EXPECT_EQ(core.VertPos(), 500);
    bar->setSliderDown(false);
    // With tracking off, dragging leaves the core at 500 until the thumb is released.
    core.Tracking = false;
    bar->setSliderDown(true);
    bar->setSliderPosition(600);
    EXPECT_EQ(core.VertPos(), 500);
    bar->setSliderDown(false);
    EXPECT_EQ(core.VertPos(), 600);
    EXPECT_EQ(bar->value(), 600);
}

TEST_F(ScrollerWidgetTest, WideSurfacesKeepFullThumbPositions)
{
    // A position far beyond the vertical range must reach the core through the horizontal bar
    // unchanged.
    core.UpdateScrollRanges(100000, 1000, true, true);
    QScrollBar* bar = widget->HorizontalBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    bar->setSliderDown(false);
    EXPECT_EQ(core.HorzPos(), 70000);
    EXPECT_EQ(bar->value(), 70000);
}

TEST_F(ScrollerWidgetTest, ArrowKeysScrollTheCore)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(widget.get(), &down);
    EXPECT_EQ(core.VertPos(), PageUnits());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(widget.get(), &right);
    // One Right arrow moves 10 horizontal units.
    EXPECT_EQ(core.HorzPos(), 10);
}

TEST_F(ScrollerWidgetTest, PaintsTheSurfaceAtItsPosition)
{
    // At position 0, pixel rows 0-9 are document band 0 (red) and rows 10-19 are band 1 (blue).
    EXPECT_TRUE(RedRow(0));
    EXPECT_FALSE(RedRow(10));
    // One unit is 10 pixels, so each band shows one band higher.
    core.VertScrollTo(1, true);
    EXPECT_FALSE(RedRow(0));
    EXPECT_TRUE(RedRow(10));
}

TEST_F(ScrollerWidgetTest, ScrollingPaintsOnlyTheUncoveredStripAtOnce)
{
    // Flushes the paints left over from setup, so that only the scroll's paint is recorded.
    QCoreApplication::processEvents();
    core.painted.clear();
    core.VertScrollTo(2, true);
    const int width = widget->Viewport()->width();
    const int height = widget->Viewport()->height();
    // Two units are 20 pixels. The rest is moved, and only the bottom 20 rows are painted.
    EXPECT_EQ(core.painted, (std::vector<Rect>{{0, height - 20, width, height}}));
    core.painted.clear();
    // Forces a repaint of the whole viewport instead of moving pixels.
    core.ScrollByRepaint = true;
    core.VertScrollTo(0, true);
    EXPECT_EQ(core.painted, (std::vector<Rect>{{0, 0, width, height}}));
}

TEST_F(ScrollerWidgetTest, ShortSurfaceHidesTheBars)
{
    // 5 units (50 pixels) fit in the viewport, so both bars hide and the viewport takes the whole
    // contents rectangle.
    core.UpdateScrollRanges(100, 5, true, true);
    EXPECT_FALSE(widget->VerticalBar()->isVisible());
    EXPECT_FALSE(widget->HorizontalBar()->isVisible());
    EXPECT_EQ(widget->Viewport()->size(), widget->contentsRect().size());
    // The bar is then shown but disabled, because there is nothing to scroll.
    core.AlwaysShowVertBar = true;
    core.UpdateScrollRanges(100, 5, true, true);
    EXPECT_TRUE(widget->VerticalBar()->isVisible());
    EXPECT_FALSE(widget->VerticalBar()->isEnabled());
}

TEST_F(ScrollerWidgetTest, BorderAndBarSide)
{
    EXPECT_EQ(widget->frameShape(), QFrame::NoFrame);
    core.SetBorderStyle(ScrollerBorder::Single);
    EXPECT_EQ(widget->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(widget->frameShadow(), QFrame::Sunken);
    // Left to right, the vertical bar sits to the right of the viewport; right to left moves it to
    // the left.
    EXPECT_GT(widget->VerticalBar()->x(), widget->Viewport()->x());
    core.SetBiDiMode(rvbdRightToLeft);
    EXPECT_LT(widget->VerticalBar()->x(), widget->Viewport()->x());
}

TEST_F(ScrollerWidgetTest, ChildWidgetsMoveWithTheSurface)
{
    auto* child = new QWidget(widget->Viewport());
    child->setGeometry(20, 50, 30, 30);
    child->setProperty("vellumTag", 50);
    // 3 units move the view 30 pixels down and 15 right, so the child goes from (20, 50) to (5,
    // 20). Its vellumTag drops by the same 30, from 50 to 20.
    core.VertScrollTo(3, true);
    core.HorzScrollTo(15);
    EXPECT_EQ(child->pos(), QPoint(5, 20));
    EXPECT_EQ(child->property("vellumTag").toInt(), 20);
}

TEST_F(ScrollerWidgetTest, TheBarShownAfterEachScrollIsTheBarDrawnAnew)
{
    // Needed because grabWindow below reads the window's actual pixels, not a fresh render.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    QScrollBar* bar = widget->VerticalBar();
    const int max = bar->maximum();
    struct Case {
        const char* name;
        int position;
    };
    // Positions include a one-unit step, the end, and a step back off the end.
    const Case cases[] = {
        {"a unit down", 1},    {"a few pixels of thumb", 37}, {"far down", 500},
        {"the end", max},      {"off the end", max - 1},      {"back by a page", max - 1 - PageUnits()},
        {"the start", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.VertScrollTo(c.position, true);
        // Posted calls first, then the window's update request, as the event loop would run them,
        // so the screen is current before the grab.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(widget.get(), QEvent::UpdateRequest);
        const QImage shown = widget->screen()
                                 ->grabWindow(widget->winId(), bar->x(), bar->y(), bar->width(), bar->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // The bar as drawn after the scroll must match a fresh render of the bar at its new value.
        EXPECT_EQ(shown, bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
} // namespace vellum
