// Mixes combine the pen and the brush with the pixels below them bit by bit.
#include "platform/qt/qt_canvas.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct MixCase {
    int mix;
    QRgb expected; // the pen (40, 70, 200) drawn over (200, 30, 30)
};

TEST(CanvasMixTest, PenAndBrushCombineWithThePixelsBelow)
{
    testing::EnsureQtApplication();
    const Color below = Rgb(200, 30, 30), pen = Rgb(40, 70, 200);
    // Bitwise on each channel: below C8 1E 1E, pen 28 46 C8.
    const MixCase cases[] = {
        {2, qRgb(23, 161, 33)},   // not (pen or below)
        {3, qRgb(192, 24, 22)},   // below and not pen
        {4, qRgb(215, 185, 55)},  // not pen
        {5, qRgb(32, 64, 192)},   // pen and not below
        {6, qRgb(55, 225, 225)},  // not below
        {7, qRgb(224, 88, 214)},  // pen xor below
        {8, qRgb(247, 249, 247)}, // not (pen and below)
        {9, qRgb(8, 6, 8)},       // pen and below
        {10, qRgb(31, 167, 41)},  // not (pen xor below)
        {12, qRgb(223, 191, 63)}, // below or not pen
        {13, qRgb(40, 70, 200)},  // copy
        {14, qRgb(63, 231, 233)}, // pen or not below
        {15, qRgb(232, 94, 222)}, // pen or below
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.mix);
        QtImageCanvas canvas(40, 20);
        canvas.FillRect({0, 0, 40, 20}, below);
        canvas.SetMix(c.mix);
        canvas.SetPen(Pen{pen, 1, PenStyle::Solid});
        canvas.SetBrush(pen);
        canvas.Rectangle({2, 2, 18, 18});
        canvas.Ellipse({22, 2, 38, 18});
        canvas.SetMix(Canvas::kMixCopy);
        canvas.FillRect({0, 0, 1, 1}, pen);
        const QImage& image = canvas.Image();
        EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, c.expected & 0xFFFFFF);   // the rectangle's outline
        EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, c.expected & 0xFFFFFF); // its inside
        EXPECT_EQ(image.pixel(30, 10) & 0xFFFFFF, c.expected & 0xFFFFFF); // the ellipse's inside
        EXPECT_EQ(image.pixel(19, 19) & 0xFFFFFF, QRgb(0xC81E1E));         // outside: as it was
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, QRgb(0x2846C8));           // copy again after
    }
}

} // namespace
} // namespace platform
