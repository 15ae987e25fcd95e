// 查找这段文字的历史 (Ctrl+Shift+H, in the view's context menu): the history search of the chosen
// notebook for the text selected in the view, so that when a paragraph appeared and when it
// changed is one step.
#pragma once

#include <QString>

class QAction;

namespace wenlocke {

class MainWindow;

// The most characters of a selection searched for.
constexpr int kSelectionSearchLength = 200;

// The text searched for a selection: its first line (a field holds one), at most
// kSelectionSearchLength characters, blanks at either end dropped.
QString SelectionSearchText(const QString& selection);

// Adds the action to WINDOW's view menu and keys; it is enabled while the view has a selection.
QAction* AddSelectionHistoryAction(MainWindow& window);

} // namespace wenlocke
