// Steps that move the view by less than its height keep the pixels already painted and paint
// only what they uncover (and the lines a growing selection changes). Offscreen, with real Qt
// painting: after each step the window's pixels must equal those of a repaint of the whole
// client area, and the paint the step caused must have been smaller than the client area.
#include "tests/platform/qt_test_app.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "widget_window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vellum::testing {
namespace {

// Counts the pixels of the client area the paints cover.
class PaintRecorder : public QObject {
public:
    int64_t paintedPixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            paintedPixels += int64_t(r.width()) * r.height();
        return false;
    }
};

class StripPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = MakeWidgetWindow(style, edit, window);
        // Every line different, so that a strip drawn at the wrong height shows.
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "line " + std::to_string(i) + std::string(size_t(i % 7), 'w') + " alpha beta\r\n";
        edit.ClearDocument();
        edit.RVData().AppendTextLines(text, 0, 0, 0, false, true, RvTag());
        edit.FormatDocument();
        window->show();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Client()->installEventFilter(&recorder);
        Deliver();
    }
    void TearDown() override { window.reset(); }

    QWidget* Client() const { return view->Viewport(); }
    // What the event loop does after a step: posted calls first, then the paint.
    void Deliver()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::UpdateRequest);
    }
    // The client area as the window shows it now.
    QImage Shown() const
    {
        const QPoint at = Client()->mapTo(window.get(), QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), Client()->width(), Client()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    void MoveBelow()
    {
        const QPointF below(50, Client()->height() + 40);
        QMouseEvent move(QEvent::MouseMove, below, Client()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(Client(), &move);
    }

    TRVStyle style;
    TVellumEdit edit;
    std::unique_ptr<QWidget> window;
    VellumWidget* view = nullptr;
    PaintRecorder recorder;
};

TEST_F(StripPaintTest, StepsThatScrollLessThanAViewPaintOnlyWhatChangedAndMatchAFullRepaint)
{
    using platform::VirtualKey;
    struct Case {
        const char* name;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"Page Down", [&] { edit.KeyPressed({VirtualKey::PageDown}); }},
        {"Page Down again", [&] { edit.KeyPressed({VirtualKey::PageDown}); }},
        {"Ctrl+Down scrolls a unit", [&] { edit.KeyPressed({VirtualKey::Down, false, true, false}); }},
        {"Page Up", [&] { edit.KeyPressed({VirtualKey::PageUp}); }},
        {"a wheel notch", [&] { edit.WheelNotch(true); }},
        {"Shift+Down extends the selection", [&] { edit.KeyPressed({VirtualKey::Down, true, false, false}); }},
        {"a press drops the selection", [&] { QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40)); }},
        {"a drag step selects across lines", [&] { QTest::mouseMove(Client(), QPoint(20, 120)); }},
        {"a drag step along the line", [&] { QTest::mouseMove(Client(), QPoint(110, 120)); }},
        {"a drag step back along the line", [&] { QTest::mouseMove(Client(), QPoint(60, 120)); }},
        {"the pointer goes below the view", [&] { MoveBelow(); }},
        {"an auto-scroll tick", [&] { edit.AutoScrollTick(); }},
        {"another tick", [&] { edit.AutoScrollTick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = Shown();
        recorder.paintedPixels = 0;
        c.step();
        Deliver();
        const QImage stepped = Shown();
        EXPECT_NE(stepped, before);
        EXPECT_GT(recorder.paintedPixels, 0);
        EXPECT_LT(recorder.paintedPixels, int64_t(Client()->width()) * Client()->height() * 9 / 10);
        Client()->repaint();
        EXPECT_EQ(stepped, Shown());
    }
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(50, Client()->height() - 1));
}

} // namespace
} // namespace vellum::testing
