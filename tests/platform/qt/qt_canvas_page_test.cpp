// Buffers for a zoomed view and the dark page: a buffer made at a scale has that many pixels per
// canvas pixel and draws a rectangle over all of them; on a dark page white and black turn into
// the page's grey and light grey, and every other colour stays.
#include "platform/qt/qt_canvas.h"

#include "tests/platform/qt_test_app.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

class QtCanvasPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureQtApplication(); }
};

TEST_F(QtCanvasPageTest, ScaledBuffersHoldThePixelsOfTheScale)
{
    struct Case {
        double scale;
        QSize pixels; // of a 10 x 6 buffer
        QRect filled; // where a 2,1 - 6,3 rectangle lands, in pixels (at whole scales)
    };
    const Case cases[] = {
        {1.0, {10, 6}, {2, 1, 4, 2}},
        {2.0, {20, 12}, {4, 2, 8, 4}},
        {3.0, {30, 18}, {6, 3, 12, 6}},
        // Between whole scales the edges fall inside pixels, as Qt rounds them.
        {1.5, {15, 9}, {}},
    };
    for (const Case& c : cases) {
        QtImageCanvas owner(1, 1);
        owner.SetBufferScale(c.scale);
        std::unique_ptr<Canvas> buffer = owner.CreateFilledBuffer(10, 6, Rgb(255, 255, 255));
        buffer->FillRect({2, 1, 6, 3}, Rgb(255, 0, 0));
        const QImage& image = static_cast<QtImageCanvas&>(*buffer).Image();
        EXPECT_EQ(image.size(), c.pixels) << c.scale;
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.scale);
        QRect red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == 0xFFFF0000)
                    red |= QRect(x, y, 1, 1);
        if (!c.filled.isNull())
            EXPECT_EQ(red, c.filled) << c.scale;
        else
            EXPECT_GE(red.width(), 6) << c.scale;
    }
}

// On a dark page a buffer's fill and what is filled on it are turned over: white and black
// exactly to the page and its text, other colours with their hue kept, dark enough for the
// page's text to read on them.
TEST_F(QtCanvasPageTest, DarkPageTurnsFillsOver)
{
    struct Case {
        Color drawn;
        QRgb light; // as drawn on an ordinary page
        QRgb dark;  // as drawn on a dark page; 0 where only the properties below are fixed
    };
    const Case cases[] = {
        {Rgb(255, 255, 255), 0xFFFFFFFF, 0xFF1E1E1E}, {Rgb(0, 0, 0), 0xFF000000, 0xFFDCDCDC},
        {kColorWindow, 0xFFFFFFFF, 0xFF1E1E1E},      {Rgb(0, 0, 255), 0xFF0000FF, 0},
        {Rgb(254, 255, 255), 0xFFFEFFFF, 0},         {Rgb(200, 240, 200), 0xFFC8F0C8, 0},
    };
    for (const bool darkPage : {false, true}) {
        for (const Case& c : cases) {
            QtImageCanvas owner(1, 1);
            owner.SetDarkPage(darkPage);
            // The buffer's own fill and what is drawn on it both follow the page.
            std::unique_ptr<Canvas> buffer = owner.CreateFilledBuffer(4, 4, c.drawn);
            buffer->FillRect({2, 2, 4, 4}, c.drawn);
            const QImage& image = static_cast<QtImageCanvas&>(*buffer).Image();
            const QRgb at = image.pixel(0, 0);
            EXPECT_EQ(image.pixel(3, 3), at) << darkPage << " " << c.drawn;
            if (!darkPage || c.dark != 0) {
                EXPECT_EQ(at, darkPage ? c.dark : c.light) << darkPage << " " << c.drawn;
                continue;
            }
            const Color shown = Rgb(qRed(at), qGreen(at), qBlue(at));
            EXPECT_GE(ContrastRatio(kDarkPageText, shown), 4.5) << c.drawn;
            EXPECT_LT(RelativeLuminance(shown), RelativeLuminance(c.drawn)) << c.drawn;
        }
    }
}

} // namespace
} // namespace platform
