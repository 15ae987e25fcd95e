// Keys the window's lists take beyond Qt's own: moving the current row without choosing it, and
// the desktop's second menu key.
#pragma once

class QKeyEvent;
class QListWidget;

namespace wenlocke {

// Ctrl+Up and Ctrl+Down move the list's current row without selecting it (as Qt's lists do in
// multi-selection), so a row can be pointed at without opening it. True when the key was taken.
bool MoveCurrentRowOnly(QListWidget& list, const QKeyEvent& key);

// Shift+F10 opens the list's menu for its current row, as the Menu key does. True when taken.
bool OpenMenuForCurrentRow(QListWidget& list, const QKeyEvent& key);

} // namespace wenlocke
