// Where the history search window goes when a result opens: off the view, moving least.
#include "app/aside_placement.h"

#include <gtest/gtest.h>

namespace wenlocke {
namespace {

TEST(AsidePlacementTest, LeavesTheShownAreaUncovered)
{
    // Each case gives the search window, the area the view shows, and the rectangle AsidePlacement
    // must return on this 1920 by 1080 screen.
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect window;
        QRect shown;
        // Beside the shown area at x 1000 the window would end at y 1200, so it lifts to y 780.
        // With no room it shrinks to the screen's bottom third: 360 high at y 720, its right edge
        // at 1920.
        QRect placed;
    } cases[] = {
        {"already clear", QRect(1200, 100, 700, 400), QRect(0, 0, 1000, 800), QRect(1200, 100, 700, 400)},
        {"right has room", QRect(200, 100, 760, 480), QRect(0, 0, 1000, 800), QRect(1000, 100, 760, 480)},
        {"above is nearer than below", QRect(700, 400, 700, 280), QRect(600, 300, 800, 500), QRect(700, 20, 700, 280)},
        {"kept on screen beside", QRect(800, 900, 400, 300), QRect(0, 0, 1000, 1080), QRect(1000, 780, 400, 300)},
        {"no room: bottom third", QRect(500, 300, 760, 480), QRect(0, 30, 1920, 1000), QRect(1160, 720, 760, 360)},
        {"no room, wider than the screen", QRect(0, 0, 2400, 300), QRect(0, 0, 1920, 1080), QRect(0, 780, 1920, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsidePlacement(screen, c.window, c.shown), c.placed);
    }
}

} // namespace
} // namespace wenlocke
