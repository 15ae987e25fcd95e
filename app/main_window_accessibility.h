// What assistive tools (screen readers over AT-SPI) are told of the main window: the window is a
// frame, and the controls a listener moves through carry names, so that the three lists, the
// view and the two settings fields can be told apart.
#pragma once

#include <QString>

namespace wenlocke {

struct MainWindowParts;

// Names the three lists, the two settings fields (after the labels before them, which also
// become their buddies) and the view before any snapshot is open.
void NameWindowControls(const MainWindowParts& parts);
// The view's name: the status label's text naming the open snapshot, or 快照内容 while none is.
QString ViewAccessibleName(const QString& statusText);
// Presents every MainWindow as a frame rather than a plain client area (once per process).
void InstallFormAccessibleFactory();

} // namespace wenlocke
