/*
 * Paints a list row and then its change figures at the right: the wrapped delegate draws the row,
 * and a two-colour bar and the figure text are drawn over it. Figures come from the model's
 * figures role, and a row without them is painted only by the wrapped delegate. sizeHint widens
 * every row by the room the largest figures need, so all rows keep one width.
 */
#include "app/figure_row_delegate.h"

#include "app/snapshot_figures.h"
#include "core/figure_text.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace wenlocke {
namespace {

constexpr int kGap = 8;      // between the row's text and the figures
constexpr int kBarGap = 4;   // between the bar and the figure text
constexpr int kBarMax = 24;  // each colour's longest run
constexpr int kMargin = 4;   // after the figures
const QColor kFigureGrey(0x70, 0x70, 0x70);
const QColor kInsertedColour(0x2e, 0x8b, 0x3e);
const QColor kDeletedColour(0xc6, 0x28, 0x28);

std::optional<ChangeFigures> FiguresOf(const QModelIndex& index)
{
    // The value cannot convert when the index has no figures in this role, and the row then gets
    // no figures.
    const QVariant value = index.data(SnapshotFigures::kFiguresRole);
    if (!value.canConvert<ChangeFigures>())
        return std::nullopt;
    return value.value<ChangeFigures>();
}

// Counted sizes show a bar; words (无变化, 无法读取...) show none.
bool HasBar(const ChangeFigures& f)
{
    return !f.unreadable && !f.unknownSize && !f.same;
}

int BarWidth(const ChangeFigures& f)
{
    if (!HasBar(f))
        return 0;
    // The oldest snapshot's deleted count is ignored, so its bar is the inserted run alone. The
    // bar gap is added only when a bar is drawn.
    return FigureBarLength(f.inserted, kBarMax) + FigureBarLength(f.oldest ? 0 : f.deleted, kBarMax) + kBarGap;
}

int FiguresWidth(const QFontMetrics& metrics, const ChangeFigures& f)
{
    return kGap + BarWidth(f) + metrics.horizontalAdvance(QString::fromStdString(FigureText(f))) + kMargin;
}

void DrawBar(QPainter& painter, const QRect& row, int x, const ChangeFigures& f)
{
    // A third of the row height, at least 3 pixels, centred vertically on the row.
    const int height = std::max(row.height() / 3, 3);
    const int y = row.center().y() - height / 2;
    const int inserted = FigureBarLength(f.inserted, kBarMax);
    const int deleted = FigureBarLength(f.oldest ? 0 : f.deleted, kBarMax);
    painter.fillRect(QRect(x, y, inserted, height), kInsertedColour);
    // The deleted run starts where the inserted one ends, so the bar's length is the sum of both
    // runs.
    painter.fillRect(QRect(x + inserted, y, deleted, height), kDeletedColour);
}

} // namespace

int FigureBarLength(uint64_t count, int maximum)
{
    // Zero gives no run, which also keeps log10 away from zero.
    if (count == 0)
        return 0;
    // One pixel for a single character, the whole length at 100,000.
    const double length = 1.0 + (maximum - 1) * std::log10(double(count)) / 5.0;
    // With maximum 24, a count of 1 gives 1, 1000 gives 1 + 23·3/5 = 14.8 → 15, and 100000 gives
    // 24. Larger counts such as 1000000 (28.6) are clamped to 24.
    return std::clamp(int(std::lround(length)), 1, maximum);
}

FigureRowDelegate::FigureRowDelegate(QAbstractItemDelegate* rows, QObject* parent)
    : QStyledItemDelegate(parent), m_rows(rows)
{
}

void FigureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The wrapped delegate paints first, so the figures land on top of its row.
    m_rows->paint(painter, option, index);
    const std::optional<ChangeFigures> figures = FiguresOf(index);
    if (!figures)
        return;
    const QString text = QString::fromStdString(FigureText(*figures));
    const QFontMetrics metrics(option.font);
    const int textWidth = metrics.horizontalAdvance(text);
    // The text is right-aligned to the row's end less the margin. The bar starts BarWidth before
    // the text, so the bar gap separates the two.
    const int textX = option.rect.right() - kMargin - textWidth;
    // Saving and restoring the painter keeps the pen and font changes from reaching the next row.
    painter->save();
    if (HasBar(*figures))
        DrawBar(*painter, option.rect, textX - BarWidth(*figures), *figures);
    const bool selected = option.state & QStyle::State_Selected;
    // Selected rows take the palette's highlighted-text colour so the figures stay readable on the
    // highlight.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : kFigureGrey);
    painter->setFont(option.font);
    painter->drawText(QRect(textX, option.rect.top(), textWidth + kMargin, option.rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QSize FigureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = m_rows->sizeHint(option, index);
    // The longest figures a row may show, so that all rows keep one width (uniform sizes).
    ChangeFigures widest;
    // Sized for 99999 insertions and deletions, with a bar and no deleted run suppressed.
    widest.inserted = widest.deleted = 99999;
    size.setWidth(size.width() + FiguresWidth(QFontMetrics(option.font), widest));
    return size;
}

} // namespace wenlocke
