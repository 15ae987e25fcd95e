#include "app/rows/figure_row_delegate.h"

#include "app/rows/row_marks.h"
#include "app/rows/session_rows.h"
#include "app/rows/snapshot_figures.h"
#include "core/figure_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include <cmath>

namespace wenlocke {
namespace {

constexpr int kGap = 6;     // between the row's text and the figures
constexpr int kBarGap = 4;  // between the bar and the figure text
constexpr int kBarMax = 24; // each colour's longest run when there is room
constexpr int kMargin = 3;  // after the figures
constexpr int kFootBarMax = 160;  // each colour's longest run along the row's foot
constexpr int kFootBarHeight = 2;
constexpr int kMemberIndent = 14; // the saves of an unfolded session, set in under its row
const QColor kFigureGrey(0x70, 0x70, 0x70);
const QColor kInsertedColour(0x2e, 0x8b, 0x3e);
const QColor kDeletedColour(0xc6, 0x28, 0x28);

// A session's row shows its saves' figures summed; other rows their own.
std::optional<ChangeFigures> FiguresOf(const QModelIndex& index)
{
    const bool session = index.data(SessionRows::kSessionTextRole).isValid();
    const QVariant value = index.data(session ? SessionRows::kSessionFiguresRole : SnapshotFigures::kFiguresRole);
    if (!value.canConvert<ChangeFigures>())
        return std::nullopt;
    return value.value<ChangeFigures>();
}

// Counted sizes show a bar; words (无变化, 仅格式, 无法读取...) show none.
bool HasBar(const ChangeFigures& f)
{
    return !f.unreadable && !f.unknownSize && !f.same && !f.formatOnly && !f.spaceOnly;
}

// One character for the figures that are words, where the words do not fit.
QString ShortMark(const ChangeFigures& f)
{
    if (f.unreadable)
        return QStringLiteral("\u00d7");
    if (f.unknownSize)
        return QStringLiteral("?");
    if (f.formatOnly || f.spaceOnly)
        return QStringLiteral("\u2248");
    return QStringLiteral("=");
}

struct Bar {
    int inserted = 0;
    int deleted = 0;
    int Width() const { return inserted + deleted; }
};

// Items (pictures, tables, lines) count as characters do, so a save that changed only a
// picture still shows a bar.
Bar BarFor(const ChangeFigures& f, int sideMax)
{
    if (!HasBar(f) || sideMax <= 0)
        return {};
    return {FigureBarLength(f.inserted + f.insertedItems, sideMax),
            FigureBarLength(f.oldest ? 0 : f.deleted + f.deletedItems, sideMax)};
}

// The deleted run is drawn in dashes so that the two runs differ in greyscale too.
void DrawBarAt(QPainter& painter, const QRect& inserted, const QRect& deleted)
{
    painter.fillRect(inserted, kInsertedColour);
    for (int x = deleted.left(); x <= deleted.right(); x += 3)
        painter.fillRect(QRect(x, deleted.top(), std::min(2, deleted.right() - x + 1), deleted.height()), kDeletedColour);
}

void DrawBar(QPainter& painter, const QRect& row, int x, const Bar& bar)
{
    const int height = std::max(row.height() / 3, 3);
    const int y = row.center().y() - height / 2;
    DrawBarAt(painter, QRect(x, y, bar.inserted, height), QRect(x + bar.inserted, y, bar.deleted, height));
}

// Where the figures do not fit beside the row's text (the list's usual width), the bar runs
// along the row's foot under the text, each run up to half the row.
void DrawFootBar(QPainter& painter, const QRect& row, const ChangeFigures& figures)
{
    const int left = row.left() + kMargin;
    const Bar bar = BarFor(figures, std::min(kFootBarMax, (row.width() - 2 * kMargin) / 2));
    const int y = row.bottom() - kFootBarHeight + 1;
    DrawBarAt(painter, QRect(left, y, bar.inserted, kFootBarHeight),
              QRect(left + bar.inserted, y, bar.deleted, kFootBarHeight));
}

// The mark cut to WIDTH: the note shortened while some of it is left, else one sign (★, ★! for
// one soon dropped, ✎ for a note alone); the whole mark is in the tooltip and the accessible
// description.
QString FitMark(const QString& mark, const QFontMetrics& metrics, int width)
{
    const QString shown = metrics.elidedText(mark, Qt::ElideRight, width);
    const bool star = mark.startsWith(u'★');
    if (shown == mark || shown.size() > (star ? 3 : 1))
        return shown;
    if (!star)
        return QStringLiteral("✎");
    return mark.endsWith(QStringLiteral("将被清理")) ? QStringLiteral("★!") : QStringLiteral("★");
}

} // namespace

int FigureBarLength(uint64_t count, int maximum)
{
    if (count == 0 || maximum <= 0)
        return 0;
    // One pixel for a single character, the whole length at 100,000.
    const double length = 1.0 + (maximum - 1) * std::log10(double(count)) / 5.0;
    return std::clamp(int(std::lround(length)), 1, maximum);
}

FigureRowDelegate::FigureRowDelegate(QAbstractItemDelegate* rows, QObject* parent)
    : QStyledItemDelegate(parent), m_rows(rows)
{
}

// The figures stand in the room the row's text leaves, right-aligned, when they fit; else the
// bar runs along the row's foot, or a row of words gets one mark. The row's tooltip and accessible description always carry them whole.
void FigureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const
{
    QStyleOptionViewItem option = given;
    if (index.data(kMenuRowRole).toBool())
        option.state |= QStyle::State_Selected;
    if (index.data(SessionRows::kSessionMemberRole).toBool())
        option.rect.setLeft(option.rect.left() + kMemberIndent);
    const QString shownText = PaintRowText(painter, option, index);
    const QFontMetrics metrics(option.font);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int right = std::min(option.rect.right(), view ? view->viewport()->width() - 1 : option.rect.right()) - kMargin;
    const int textEnd = PaintMark(painter, option, index, option.rect.left() + kGap + metrics.horizontalAdvance(shownText), right);
    const std::optional<ChangeFigures> figures = FiguresOf(index);
    if (!figures)
        return;
    const int room = right - textEnd - kGap;
    QString text = QString::fromStdString(FigureText(*figures));
    Bar bar = BarFor(*figures, kBarMax);
    int textWidth = metrics.horizontalAdvance(text);
    if (bar.Width() + (bar.Width() ? kBarGap : 0) + textWidth > room) {
        if (HasBar(*figures)) {
            painter->save();
            DrawFootBar(*painter, option.rect, *figures);
            painter->restore();
            return;
        }
        text = ShortMark(*figures);
        textWidth = metrics.horizontalAdvance(text);
        bar = {};
    }
    if (textWidth > room)
        return;
    painter->save();
    painter->setClipRect(QRect(textEnd + kGap, option.rect.top(), right - textEnd - kGap + 1, option.rect.height()));
    const int textX = right - textWidth;
    DrawBar(*painter, option.rect, textX - bar.Width() - (text.isEmpty() ? 0 : kBarGap), bar);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : kFigureGrey);
    painter->setFont(option.font);
    painter->drawText(QRect(textX, option.rect.top(), textWidth + kMargin, option.rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

// The mark (★ and the note) in the row's own text colour, so that it reads in greyscale and on a
// dark palette alike; a long note is cut to the room there is. Returns where the mark ends.
int FigureRowDelegate::PaintMark(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                 int textEnd, int right) const
{
    const QString mark = index.data(RowMarks::kMarkRole).toString();
    if (mark.isEmpty() || right - textEnd - kGap <= 0)
        return textEnd;
    const QFontMetrics metrics(option.font);
    const QString shown = FitMark(mark, metrics, right - textEnd - kGap);
    const int width = metrics.horizontalAdvance(shown);
    if (width > right - textEnd - kGap)
        return textEnd;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(QRect(textEnd + kGap, option.rect.top(), width + kMargin, option.rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
    return textEnd + kGap + width;
}

// A session's row shows the session's text in place of its stamp, drawn as the row would be.
QString FigureRowDelegate::PaintRowText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant sessionText = index.data(SessionRows::kSessionTextRole);
    if (!sessionText.isValid()) {
        m_rows->paint(painter, option, index);
        return index.data(Qt::DisplayRole).toString();
    }
    QStyleOptionViewItem session = option;
    initStyleOption(&session, index);
    session.text = sessionText.toString();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &session, painter, widget);
    return session.text;
}

QSize FigureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return m_rows->sizeHint(option, index);
}

} // namespace wenlocke
