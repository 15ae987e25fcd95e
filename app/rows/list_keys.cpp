/*
 * Two key handlers for the window's lists, each returning false for any other key or modifier so
 * the list's own handling goes on.
 */
#include "app/rows/list_keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace wenlocke {

bool MoveCurrentRowOnly(QListWidget& list, const QKeyEvent& key)
{
    if (key.modifiers() != Qt::ControlModifier || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
        return false;
    const int row = std::clamp(list.currentRow() + (key.key() == Qt::Key_Down ? 1 : -1), 0, list.count() - 1);
    if (row < 0)
        return true;
    const QModelIndex index = list.model()->index(row, 0);
    // NoUpdate moves only the current index, so the selection and whatever follows its change stay
    // as they were.
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list.scrollTo(index);
    return true;
}

// The event the Menu key makes: at the current row, or at the list's corner when it has none.
bool OpenMenuForCurrentRow(QListWidget& list, const QKeyEvent& key)
{
    if (key.modifiers() != Qt::ShiftModifier || key.key() != Qt::Key_F10)
        return false;
    const QRect row = list.visualItemRect(list.currentItem());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    // The point is in viewport coordinates; its global position is mapped from the viewport for
    // the same reason.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, list.viewport()->mapToGlobal(at), key.modifiers());
    QApplication::sendEvent(&list, &menu);
    return true;
}

} // namespace wenlocke
