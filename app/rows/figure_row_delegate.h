// Draws a snapshot row as the list always has, then its change figures: a two-colour bar
// (inserted, deleted) whose length grows with the logarithm of the change, so one large deletion
// stands out among small edits, and the figures in grey. Both stand right-aligned after the text
// where they fit; in a narrower list the bar runs along the row's foot. A starred or noted row
// shows its mark right after its text, before the figures.
#pragma once

#include "core/change_figures.h"

#include <QStyledItemDelegate>

namespace wenlocke {

// The bar's length in pixels for COUNT characters: 0 for none, then growing with log10 up to
// MAXIMUM (reached at 100,000 characters).
int FigureBarLength(uint64_t count, int maximum);

class FigureRowDelegate : public QStyledItemDelegate {
public:
    // A row holding true in this role is drawn as selected: the row a menu is open for.
    static constexpr int kMenuRowRole = Qt::UserRole + 21;

    // ROWS draws and sizes the row itself, as before the figures came (owned by the list).
    FigureRowDelegate(QAbstractItemDelegate* rows, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row's own size: the figures take only the room the text leaves.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Draws the row with its text and returns the text drawn.
    QString PaintRowText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Draws the row's mark after its text, which ends at TEXTEND, within RIGHT; returns where it ends.
    int PaintMark(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, int textEnd, int right) const;

    QAbstractItemDelegate* m_rows;
};

} // namespace wenlocke
