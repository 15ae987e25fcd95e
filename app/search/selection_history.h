// 查找这段文字的历史 (Ctrl+Shift+H, in the view's context menu): the history search of the chosen
// notebook for the text selected in the view, so that when a paragraph appeared and when it
// changed is one step.
#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace wenlocke {

class HistorySearch;
class SnapshotView;

// The most characters of a selection searched for.
constexpr int kSelectionSearchLength = 200;

// The text searched for a selection: its first line (a field holds one), at most
// kSelectionSearchLength characters, blanks at either end dropped.
QString SelectionSearchText(const QString& selection);

// Adds the action to WINDOW's keys and to VIEWMENU after AFTER; it is enabled while VIEW has a
// selection, and searches SEARCH for it.
QAction* AddSelectionHistoryAction(QWidget& window, QMenu& viewMenu, const QAction* after, SnapshotView& view,
                                   HistorySearch& search);

} // namespace wenlocke
