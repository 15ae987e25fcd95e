// Where a tool window goes so that it does not cover what it just opened in the main window.
#pragma once

#include <QRect>

class QWidget;

namespace wenlocke {

// The place for WINDOW (its frame, in screen coordinates) on SCREEN (the available area) that
// leaves SHOWN uncovered: beside it, above or below, whichever moves the window least. Where
// no side has room, the window keeps its width but at most a third of the screen's height,
// at the screen's bottom right, so the middle of SHOWN (where an opened change is centred)
// stays in sight. A window already clear of SHOWN stays where it is.
QRect AsidePlacement(const QRect& screen, const QRect& window, const QRect& shown);

// Moves the tool window WINDOW (shown, above the main window) off SHOWN, as AsidePlacement says.
void StandAside(QWidget& window, const QRect& shown);

} // namespace wenlocke
