/*
 * Works out where a tool window can stand so it leaves a given area uncovered, and applies that to
 * a widget. AsidePlacement is pure geometry on screen rectangles; StandAside reads the window's
 * frame and screen, calls it, and moves or shrinks the window to match.
 */
#include "app/aside_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <limits>

namespace wenlocke {
namespace {

// Keeps a coordinate where the window's extent still fits between LOW and HIGH.
int Clamped(int at, int extent, int low, int high)
{
    // Position 900 with extent 200 between 0 and 1023 gives 824, which puts the right edge on
    // 1023.
    return std::max(low, std::min(at, high - extent + 1));
}

int Distance(const QPoint& a, const QPoint& b)
{
    return (a - b).manhattanLength();
}

} // namespace

QRect AsidePlacement(const QRect& screen, const QRect& window, const QRect& shown)
{
    if (!window.intersects(shown))
        return window;
    // The clamped position is where each side's candidate starts along the other axis.
    const int x = Clamped(window.x(), window.width(), screen.left(), screen.right());
    const int y = Clamped(window.y(), window.height(), screen.top(), screen.bottom());
    const std::array<QPoint, 4> sides = {
        QPoint(shown.right() + 1, y),
        QPoint(shown.left() - window.width(), y),
        QPoint(x, shown.bottom() + 1),
        QPoint(x, shown.top() - window.height()),
    };
    QRect best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QPoint& side : sides) {
        const QRect candidate(side, window.size());
        // Only a strictly smaller move wins, so among equal moves the earliest side (right, left,
        // below, above) is kept.
        if (!screen.contains(candidate) || Distance(side, window.topLeft()) >= bestDistance)
            continue;
        best = candidate;
        bestDistance = Distance(side, window.topLeft());
    }
    if (best.isValid())
        return best;
    const QSize size(std::min(window.width(), screen.width()), std::min(window.height(), screen.height() / 3));
    // On a 1920×1080 screen at (0,0), an 800-wide window becomes 800×360 at (1120, 720).
    return QRect(QPoint(screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()), size);
}

void StandAside(QWidget& window, const QRect& shown)
{
    if (!window.isVisible() || !window.screen())
        return;
    const QRect frame = window.frameGeometry();
    const QRect placed = AsidePlacement(window.screen()->availableGeometry(), frame, shown);
    if (placed == frame)
        return;
    // The frame and the client differ by the decorations, so the client shrinks by the same amount
    // the frame does.
    window.resize(window.size() - (frame.size() - placed.size()));
    window.move(placed.topLeft());
}

} // namespace wenlocke
