/*
 * Computes the rectangles of the four controls that follow the work area from its size, switching
 * to the folded arrangement below kFoldedBoxesHeight, and converts between a real client area and
 * the design work area by adding or removing the caption height.
 */
#include "app/main_window_layout.h"

#include <algorithm>

namespace wenlocke {
namespace {

// Width and height are clamped at 0, so a tiny work area gives an empty rectangle rather than an
// inverted one.
QRect Box(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace

MainWindowLayout ComputeMainWindowLayout(QSize workArea)
{
    const int w = workArea.width();
    const int h = workArea.height();
    MainWindowLayout layout;
    // Example: a 1280 x 600 work area folds; the view is 1016 x 414 from y 56, settingsBox starts
    // at 483 and otherSystemsBox at 533.
    if (h < kFoldedBoxesHeight) {
        layout.folded = true;
        layout.snapshotView = Box(256, 56, w - 264, h - 186);
        layout.snapshotList = Box(8, 288, 241, h - 418);
        layout.settingsBox = Box(8, h - 117, w - 16, kFoldedSettingsBoxHeight);
        layout.otherSystemsBox = Box(8, h - 67, w - 16, kFoldedOtherSystemsBoxHeight);
        return layout;
    }
    layout.snapshotView = Box(256, 56, w - 264, h - 253);
    layout.snapshotList = Box(8, 288, 241, h - 485);
    layout.settingsBox = Box(8, h - 184, w - 16, 74);
    layout.otherSystemsBox = Box(8, h - 100, w - 16, 73);
    return layout;
}

QSize WorkAreaForClient(QSize client)
{
    return QSize(client.width(), client.height() + kDesignCaptionHeight);
}

QSize ClientForWorkArea(QSize workArea)
{
    // Clamped at 0 so a work area lower than the caption yields an empty client area.
    return QSize(workArea.width(), std::max(workArea.height() - kDesignCaptionHeight, 0));
}

} // namespace wenlocke
