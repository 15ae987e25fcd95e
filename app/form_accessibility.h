// What assistive tools (screen readers over AT-SPI) are told of the main window: the window is a
// frame, and the controls a listener moves through carry names, so that the three lists, the
// view and the two settings fields can be told apart.
#pragma once

#include <QString>

namespace wenlocke {

class TForm1;

// Names the three lists, the two settings fields (after the labels before them, which also
// become their buddies) and the view before any snapshot is open.
void NameFormControls(TForm1& form);
// The view's name: the status label's text naming the open snapshot, or 快照内容 while none is.
QString ViewAccessibleName(const QString& label3Text);
// Presents every TForm1 as a frame rather than a plain client area (once per process).
void InstallFormAccessibleFactory();

} // namespace wenlocke
