/*
 * Draws the writing history as a grid of day cells with a line of the note's size below it, and
 * turns mouse, key and tooltip events into choices of a day. SetHistory must come first: it stores
 * the days, sizes and stamps, derives each stamp's seconds, the largest change and the largest
 * size, and resizes the widget. Every painting and hit-testing method reads those cached values.
 * The grid's geometry all comes from FirstMonday, so DayCell, Weeks and PaintDays agree on columns
 * (weeks) and rows (weekdays). The chosen day is kept as an index into the days and copied into
 * the accessible name; clicks and Return hand the day to OnOpenDay.
 */
#include "app/activity/activity_chart.h"

#include "core/figure_text.h"
#include "core/writing_sessions.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace wenlocke {
namespace {

// Side of a day cell; kPitch is the step from one cell to the next, which leaves 2 pixels between
// neighbours.
constexpr int kCell = 12;
constexpr int kPitch = 14;
constexpr int kLeft = 30;     // room for the weekday names
constexpr int kTop = 18;      // room for the month names
constexpr int kSizeGap = 22;  // between the days and the size line
// The height of the size line's area, used by both SizeArea and sizeHint.
constexpr int kSizeHeight = 120;
constexpr int kBottom = 22;   // under the size line, for its first and last date
constexpr int kRight = 12;
// Width floor of sizeHint, so a history of only a few weeks still gets at least this much width.
constexpr int kMinimumWidth = 360;
// Radius of a save's point; SaveAt also accepts a hover up to three radii away (Manhattan distance
// 9).
constexpr int kPointRadius = 3;

// Five shades, from no writing to the most, lighter to darker on a light window and the other
// way on a dark one, so that the order reads in greyscale too.
const QColor kLightShades[] = {QColor(0xeb, 0xed, 0xf0), QColor(0x9b, 0xe9, 0xa8), QColor(0x40, 0xc4, 0x63),
                               QColor(0x30, 0xa1, 0x4e), QColor(0x21, 0x6e, 0x39)};
// PaintDays picks these when the Base colour's lightness is under 128.
const QColor kDarkShades[] = {QColor(0x2d, 0x33, 0x3b), QColor(0x0e, 0x44, 0x29), QColor(0x00, 0x6d, 0x32),
                              QColor(0x26, 0xa6, 0x41), QColor(0x39, 0xd3, 0x53)};

// Indexed by WritingDay::weekday, so index 0 is the top row of the grid; PaintMonths names only
// rows 0, 2 and 4.
const char16_t* const kWeekdays[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

// Digits grouped as GroupedNumber formats them, for the tooltips and the size axis.
QString Thousands(uint64_t value)
{
    return QString::fromStdString(GroupedNumber(value));
}

} // namespace

ActivityChart::ActivityChart(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets both Tab and a click bring keys to keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // The initial name; ChooseDay replaces it with the chosen day's text.
    setAccessibleName(QStringLiteral("写作日历"));
}

void ActivityChart::SetHistory(std::vector<WritingDay> days, std::vector<std::optional<uint64_t>> sizes,
                               std::vector<std::string> stamps)
{
    m_days = std::move(days);
    m_sizes = std::move(sizes);
    m_stamps = std::move(stamps);
    // Rebuilt in step with m_stamps, so row r's time is m_seconds[r]; a stamp StampSeconds cannot
    // read stays nullopt, and its save gets no point.
    m_seconds.clear();
    m_seconds.reserve(m_stamps.size());
    for (const std::string& stamp : m_stamps)
        m_seconds.push_back(StampSeconds(stamp));
    // The busiest day's change is the scale that DayShade measures each day against.
    m_mostChanged = 0;
    for (const WritingDay& day : m_days)
        m_mostChanged = std::max(m_mostChanged, day.Changed());
    // Unknown sizes count as 0, so with no known size m_largestSize stays 0 and SavePoint puts
    // every point on the bottom line.
    m_largestSize = 0;
    for (const std::optional<uint64_t>& size : m_sizes)
        m_largestSize = std::max(m_largestSize, size.value_or(0));
    // An old choice could point past the new days, so it is dropped.
    m_chosen.reset();
    // The minimum follows the number of weeks, so the resizable scroll area holding the chart
    // scrolls instead of squeezing the grid.
    setMinimumSize(sizeHint());
    resize(sizeHint());
    updateGeometry();
    update();
}

void ActivityChart::ChooseDay(size_t index)
{
    // An index past the days is ignored, and the choice stays as it was.
    if (index >= m_days.size())
        return;
    m_chosen = index;
    // The day's text becomes the accessible name, so a screen reader speaks it on each move.
    setAccessibleName(QStringLiteral("写作日历：") + DayText(m_days[index]));
    update();
}

QString ActivityChart::DayText(const WritingDay& day)
{
    // The weekday name is looked up by WritingDay::weekday, so that value must lie in 0..6;
    // inserted and deleted are shown with grouped digits.
    return QStringLiteral("%1年%2月%3日（周%4）：%5 次保存，插入 %6 字，删除 %7 字")
        .arg(day.year)
        .arg(day.month)
        .arg(day.day)
        .arg(QString::fromUtf16(kWeekdays[day.weekday]))
        .arg(day.Saves())
        .arg(Thousands(day.inserted), Thousands(day.deleted));
}

QString ActivityChart::SaveText(const std::string& stamp, std::optional<uint64_t> size)
{
    // A 14-character stamp is split at characters 0–3, 4–5, 6–7, 8–9, 10–11 and 12–13 and joined
    // with dashes, a space and colons; a stamp of any other length is shown as it stands.
    const QString when = stamp.size() == 14 ? QStringLiteral("%1-%2-%3 %4:%5:%6")
                                                  .arg(QString::fromStdString(stamp.substr(0, 4)),
                                                       QString::fromStdString(stamp.substr(4, 2)),
                                                       QString::fromStdString(stamp.substr(6, 2)),
                                                       QString::fromStdString(stamp.substr(8, 2)),
                                                       QString::fromStdString(stamp.substr(10, 2)),
                                                       QString::fromStdString(stamp.substr(12, 2)))
                                            : QString::fromStdString(stamp);
    return when + (size ? QStringLiteral("，共 %1 字").arg(Thousands(*size)) : QStringLiteral("，大小未知"));
}

int ActivityChart::Weeks() const
{
    if (m_days.empty())
        return 0;
    // Counts columns from the first Monday's week to the last day's, inclusive. For example, a
    // first day of number 100 on weekday 2 gives FirstMonday 98, and a last day of number 112
    // gives (112−98)/7+1 = 3 weeks.
    return int((m_days.back().dayNumber - FirstMonday()) / 7) + 1;
}

int64_t ActivityChart::FirstMonday() const
{
    // The day of weekday 0 on or before the first day, which assumes the days are oldest first;
    // each cell's column and row are offsets from it.
    return m_days.empty() ? 0 : m_days.front().dayNumber - m_days.front().weekday;
}

QSize ActivityChart::sizeHint() const
{
    // At 30 weeks the width is 30 + 30·14 + 12 = 462 pixels; up to 22 weeks (350 pixels) the floor
    // of 360 wins.
    const int width = std::max(kMinimumWidth, kLeft + Weeks() * kPitch + kRight);
    // A fixed height: 18 + 7·14 + 22 + 120 + 22 = 280 pixels.
    return QSize(width, kTop + 7 * kPitch + kSizeGap + kSizeHeight + kBottom);
}

QRect ActivityChart::DayCell(size_t index) const
{
    // An empty rect contains no point, so DayAt never matches an index past the days.
    if (index >= m_days.size())
        return {};
    // The column is offset/7 and the row is offset%7: offset 10 gives column 1 and row 3, which is
    // the cell at (44, 60).
    const int64_t offset = m_days[index].dayNumber - FirstMonday();
    return QRect(kLeft + int(offset / 7) * kPitch, kTop + int(offset % 7) * kPitch, kCell, kCell);
}

QRect ActivityChart::SizeArea() const
{
    const int top = kTop + 7 * kPitch + kSizeGap;
    // Follows the current width rather than the hint, so the line stretches when the scroll area
    // widens the widget; the width never drops below 1. Its top is 18 + 98 + 22 = 138.
    return QRect(kLeft, top, std::max(width() - kLeft - kRight, 1), kSizeHeight);
}

// Saves stand by their time along the line; a history within one second spreads them evenly.
std::optional<QPoint> ActivityChart::SavePoint(size_t row) const
{
    // There is no point for a row past the sizes or seconds, or for a row whose size is unknown.
    if (row >= m_seconds.size() || row >= m_sizes.size() || !m_sizes[row])
        return std::nullopt;
    const std::optional<int64_t> at = m_seconds[row];
    const std::optional<int64_t> first = m_seconds.front();
    const std::optional<int64_t> last = m_seconds.back();
    // The time scale needs both ends, so an unreadable stamp at this row or at either end leaves
    // the row without a point.
    if (!at || !first || !last)
        return std::nullopt;
    const QRect area = SizeArea();
    // The share is time since the first save over the whole span: a save 30 s into a 120 s history
    // sits a quarter of the way along. When every stamp falls in one second, the row index spreads
    // the saves evenly, and a single save sits at the left.
    const double share = *last > *first ? double(*at - *first) / double(*last - *first)
                                        : m_stamps.size() > 1 ? double(row) / double(m_stamps.size() - 1) : 0.0;
    // A save of half the largest size sits halfway up; scaling by height−1 puts the largest size
    // exactly on area.top().
    const double height = m_largestSize ? double(*m_sizes[row]) / double(m_largestSize) : 0.0;
    return QPoint(area.left() + int(share * area.width()), area.bottom() - int(height * (area.height() - 1)));
}

std::optional<size_t> ActivityChart::DayAt(const QPoint& at) const
{
    // A linear search; the first cell that contains the point wins.
    for (size_t index = 0; index < m_days.size(); ++index)
        if (DayCell(index).contains(at))
            return index;
    return std::nullopt;
}

std::optional<size_t> ActivityChart::SaveAt(const QPoint& at) const
{
    std::optional<size_t> nearest;
    // Only points within Manhattan distance 9 count; because the test is <= against a shrinking
    // best, the later of two equally near points wins.
    int best = kPointRadius * 3;
    for (size_t row = 0; row < m_stamps.size(); ++row) {
        const std::optional<QPoint> point = SavePoint(row);
        if (point && (*point - at).manhattanLength() <= best) {
            best = (*point - at).manhattanLength();
            nearest = row;
        }
    }
    return nearest;
}

void ActivityChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is filled first, so an empty history shows a blank area.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (m_days.empty())
        return;
    PaintMonths(painter);
    PaintDays(painter);
    PaintSizes(painter);
}

void ActivityChart::PaintMonths(QPainter& painter) const
{
    painter.setPen(palette().color(QPalette::Text));
    // Every other weekday row is named, starting from the top one.
    for (int row : {0, 2, 4})
        painter.drawText(QRect(0, kTop + row * kPitch - 2, kLeft - 6, kPitch), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromUtf16(kWeekdays[row]));
    int lastMonth = -1;
    int lastLabelEnd = -1;
    for (size_t index = 0; index < m_days.size(); ++index) {
        const WritingDay& day = m_days[index];
        // year·12 + month gives each month its own number, so January of a new year differs from
        // the January before.
        const int month = day.year * 12 + day.month;
        if (month == lastMonth)
            continue;
        lastMonth = month;
        const QRect cell = DayCell(index);
        const QString label = QStringLiteral("%1月").arg(day.month);
        // A month whose first cell starts before the previous label's end plus 4 pixels gets no
        // label, so a short month does not overprint the next one.
        if (cell.left() < lastLabelEnd)
            continue;
        // The baseline sits 5 pixels above the grid, in the kTop strip.
        painter.drawText(QPoint(cell.left(), kTop - 5), label);
        lastLabelEnd = cell.left() + painter.fontMetrics().horizontalAdvance(label) + 4;
    }
}

void ActivityChart::PaintDays(QPainter& painter) const
{
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    const QColor* shades = dark ? kDarkShades : kLightShades;
    const int64_t last = m_days.back().dayNumber;
    // Every calendar day from the first day to the last gets the empty shade first, so days
    // without saves still show as cells; the cells before the first day in its own week are
    // skipped.
    for (int64_t offset = 0; FirstMonday() + offset <= last; ++offset) {
        if (FirstMonday() + offset < m_days.front().dayNumber)
            continue;
        painter.fillRect(QRect(kLeft + int(offset / 7) * kPitch, kTop + int(offset % 7) * kPitch, kCell, kCell), shades[0]);
    }
    // Days with saves are then painted over, with DayShade mapping each day's change against the
    // busiest day to an index into the shades.
    for (size_t index = 0; index < m_days.size(); ++index) {
        const QRect cell = DayCell(index);
        const int shade = DayShade(m_days[index].Changed(), m_mostChanged);
        painter.fillRect(cell, shades[shade]);
        // Saves that changed nothing still show that the note was opened and saved that day.
        if (shade == 0) {
            painter.setPen(palette().color(QPalette::Mid));
            // Shrinking by one pixel keeps the 1-pixel outline inside the 12-pixel cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
    if (m_chosen) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Drawn after every cell, so no cell covers the 2-pixel highlight.
        painter.drawRect(DayCell(*m_chosen).adjusted(-1, -1, 0, 0));
    }
}

void ActivityChart::PaintSizes(QPainter& painter) const
{
    const QRect area = SizeArea();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(0, area.top() - 2, kLeft - 6, 14), Qt::AlignRight, QStringLiteral("字数"));
    // The largest size labels the top of the area, which is where SavePoint puts it.
    painter.drawText(area.left(), area.top() + 10, Thousands(m_largestSize));
    // One line through the saves; the points only where they stand apart, as thousands of saves
    // on a few hundred pixels would draw one smear, and slowly.
    QPolygon line;
    line.reserve(int(m_stamps.size()));
    for (size_t row = 0; row < m_stamps.size(); ++row)
        if (const std::optional<QPoint> point = SavePoint(row); point && (line.isEmpty() || *point != line.back()))
            line.push_back(*point);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.drawPolyline(line);
    // Points are drawn only when each gets 8 pixels of width: a 600-pixel area takes at most 75
    // distinct points.
    if (line.size() * (2 * kPointRadius + 2) <= area.width()) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1));
        painter.setBrush(palette().color(QPalette::Highlight));
        for (const QPoint& point : line)
            painter.drawEllipse(point, kPointRadius, kPointRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto date = [](const WritingDay& day) { return QStringLiteral("%1-%2-%3").arg(day.year).arg(day.month).arg(day.day); };
    painter.setPen(palette().color(QPalette::Text));
    // The first and last days' dates sit under the line, at its left and right ends.
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignLeft, date(m_days.front()));
    painter.drawText(QRect(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignRight, date(m_days.back()));
}

bool ActivityChart::event(QEvent* event)
{
    // Only tooltips are handled here: day cells are tested before save points, and a hover that
    // hits neither hides any tooltip already shown.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<size_t> day = DayAt(help->pos()))
        QToolTip::showText(help->globalPos(), DayText(m_days[*day]), this);
    else if (const std::optional<size_t> save = SaveAt(help->pos()))
        QToolTip::showText(help->globalPos(), SaveText(m_stamps[*save], m_sizes[*save]), this);
    else
        QToolTip::hideText();
    // The tooltip event counts as handled even when nothing was shown.
    return true;
}

void ActivityChart::mousePressEvent(QMouseEvent* event)
{
    const std::optional<size_t> day = DayAt(event->position().toPoint());
    // Other buttons, and clicks outside every cell, go on to QWidget.
    if (event->button() != Qt::LeftButton || !day)
        return QWidget::mousePressEvent(event);
    // The day is chosen first, so the highlight and the accessible name already match the day
    // OnOpenDay receives.
    ChooseDay(*day);
    if (OnOpenDay)
        OnOpenDay(m_days[*day]);
}

// Left and Right step through the days with saves, Home and End go to the first and the last,
// Return opens the chosen one.
void ActivityChart::keyPressEvent(QKeyEvent* event)
{
    if (m_days.empty())
        return QWidget::keyPressEvent(event);
    const size_t last = m_days.size() - 1;
    // With nothing chosen, the first Left or Right chooses the last day instead of stepping.
    const size_t at = m_chosen.value_or(last);
    switch (event->key()) {
    case Qt::Key_Left:
        // Left stops at the first day, and Right stops at the last.
        ChooseDay(m_chosen && at > 0 ? at - 1 : at);
        return;
    case Qt::Key_Right:
        ChooseDay(m_chosen ? std::min(at + 1, last) : at);
        return;
    case Qt::Key_Home:
        ChooseDay(0);
        return;
    case Qt::Key_End:
        ChooseDay(last);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return with nothing chosen chooses and opens the last day.
        ChooseDay(at);
        if (OnOpenDay)
            OnOpenDay(m_days[at]);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace wenlocke
