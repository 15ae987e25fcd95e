// A shape drawn again is copied from the image of its first drawing; the copy must land the
// very pixels drawing it would have.
#include "platform/qt/qt_canvas.h"

#include "tests/platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Pen and brush are set before every drawing of the case. The clip, when there is one, is
// intersected just before the drawing at (20, 30) on each canvas, so the same clip cuts the
// compared shape in both. The draw function puts the shape's top-left at the given offset.
struct StampCase {
    std::string name;
    Pen pen;
    Color brush;
    std::optional<Rect> clip; // around the second place
    std::function<void(Canvas&, int x, int y)> draw;
};

// The bounding box runs from (x, y) to width and height further on. For example, EllipseAt(48, 32)
// drawn at (20, 30) fills the box {20, 30, 68, 62}.
std::function<void(Canvas&, int, int)> EllipseAt(int width, int height)
{
    return [=](Canvas& canvas, int x, int y) { canvas.Ellipse({x, y, x + width, y + height}); };
}

// Every point is moved by (x, y) and all of them go to PolyPolygon as one polygon, since the
// single count is the full size. The flag picks the fill rule, so a polygon whose edges cross can
// be tested under both rules.
std::function<void(Canvas&, int, int)> PolygonAt(std::vector<Point> points, bool winding)
{
    return [=](Canvas& canvas, int x, int y) {
        std::vector<Point> moved;
        for (const Point& p : points)
            moved.push_back({p.x + x, p.y + y});
        PolyFill fill;
        fill.winding = winding;
        canvas.PolyPolygon(moved, std::vector<int>{int(moved.size())}, fill);
    };
}

// The star's edges cross each other, which is why it is drawn under both fill rules below.
const std::vector<Point> kStar{{0, 0}, {14, 21}, {29, 2}, {43, 23}, {58, 4}, {72, 25}, {7, 46}, {21, 7}};

// The clip rectangles lie across the shapes as they are drawn at (20, 30). The ellipse's box there
// is 20..68 by 30..62, and {30, 35, 60, 50} cuts into it on every side.
std::vector<StampCase> Cases()
{
    const Pen black{Rgb(0, 0, 0), 1, PenStyle::Solid};
    const Pen none{Rgb(0, 0, 0), 1, PenStyle::Null};
    const Pen dotted{Rgb(20, 40, 160), 1, PenStyle::Dot};
    const Color fill = Rgb(240, 200, 60);
    return {
        {"ellipse", black, fill, std::nullopt, EllipseAt(48, 32)},
        {"small ellipse without outline", none, fill, std::nullopt, EllipseAt(7, 5)},
        {"hollow circle", black, kColorNone, std::nullopt, EllipseAt(31, 31)},
        {"ellipse one pixel high", black, fill, std::nullopt, EllipseAt(20, 1)},
        {"clipped ellipse", black, fill, Rect{30, 35, 60, 50}, EllipseAt(48, 32)},
        {"crossing polygon, alternate", black, fill, std::nullopt, PolygonAt(kStar, false)},
        {"crossing polygon, winding", black, fill, std::nullopt, PolygonAt(kStar, true)},
        {"outlined triangle", black, kColorNone, std::nullopt, PolygonAt({{0, 0}, {40, 9}, {11, 30}}, false)},
        {"dotted outline", dotted, fill, std::nullopt, PolygonAt({{0, 0}, {40, 9}, {11, 30}}, false)},
        {"clipped polygon", black, fill, Rect{25, 25, 50, 80}, PolygonAt(kStar, false)},
    };
}

// Only the top-left 110 by 110 pixels are compared. The shapes drawn at (20, 30) reach at most to
// (92, 76): that is the star, 72 by 46. The earlier drawings at (125, 135) and (130, 140) start
// beyond 110, so they stay outside this part.
QImage Part(const QImage& image)
{
    return image.copy(0, 0, 110, 110);
}

TEST(ShapeStampsTest, RepeatedShapesLandTheirOwnPixels)
{
    testing::EnsureQtApplication();
    for (const StampCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Both canvases get the same pen and brush, so any difference in the compared part can
        // only come from how the shape was put down.
        const auto prepare = [&](QtImageCanvas& canvas) {
            canvas.SetPen(c.pen);
            canvas.SetBrush(c.brush);
        };
        // Drawn once, at (20, 30): the painter draws it.
        QtImageCanvas once(240, 240);
        prepare(once);
        if (c.clip)
            once.IntersectClip(*c.clip);
        c.draw(once, 20, 30);
        // Drawn far off first, then at (20, 30) again (twice, so that a stamp is surely in use).
        QtImageCanvas again(240, 240);
        prepare(again);
        // These two earlier drawings put the shape on the canvas before the compared drawing. They
        // come before the clip, so the clip does not cut them.
        c.draw(again, 130, 140);
        c.draw(again, 125, 135);
        if (c.clip)
            again.IntersectClip(*c.clip);
        c.draw(again, 20, 30);
        // Pixel-for-pixel equality of the compared part. The drawing through the painter and the
        // repeated drawing must match exactly.
        EXPECT_TRUE(Part(once.Image()) == Part(again.Image()));
        // Something was drawn at all.
        EXPECT_FALSE(Part(once.Image()) == Part(QtImageCanvas(240, 240).Image()));
    }
}

} // namespace
} // namespace platform
