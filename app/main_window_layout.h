// Positions of the main window's controls that follow the work area (the primary screen
// without the task bar). Everything else sits at fixed positions set when the controls are made.
#pragma once

#include <QRect>
#include <QSize>

namespace wenlocke {

struct MainWindowLayout {
    QRect snapshotView;
    QRect snapshotList;
    QRect settingsBox;
    QRect otherSystemsBox;
    // The two explanatory boxes folded to one line each (see ExplanationFold).
    bool folded = false;
};

// Below this work area height the two boxes would take close to half of it: they fold.
inline constexpr int kFoldedBoxesHeight = 700;
inline constexpr int kFoldedSettingsBoxHeight = 44;
inline constexpr int kFoldedOtherSystemsBoxHeight = 40;

// The view and snapshotList end 197 pixels above the work area's bottom; settingsBox starts 13 below
// them and otherSystemsBox 10 below settingsBox. On a work area lower than kFoldedBoxesHeight the
// boxes fold to 44 and 40 pixels with 6 between them, and the view and the list end 130 pixels
// above the bottom. On a work area too small for that, sizes stop at 0 rather than going
// negative, which leaves such a control invisible instead of inverted.
MainWindowLayout ComputeMainWindowLayout(QSize workArea);

// The layout's formulas are written for the work area W x H of a desktop where a maximized
// window's frame lies outside the screen and its title bar takes 23 pixels: its client area is
// then W x (H - 23), and the bottom group box ends 4 pixels above the client area's bottom.
// Desktops draw decorations of every height (or none), so the window lays itself out from its
// real client area w x h instead, taken as the work area W = w, H = h + 23; the bottom group
// box then ends 4 pixels above the client bottom on any desktop, and follows every resize.
constexpr int kDesignCaptionHeight = 23;
QSize WorkAreaForClient(QSize client);
// The client area a maximized window gets from WORKAREA on the desktop the formulas assume.
QSize ClientForWorkArea(QSize workArea);

} // namespace wenlocke
