// The calendar of writing: a heat map of the notebook's history by day (weeks as columns, Monday
// at the top, five shades by the characters inserted and deleted that day, months named above),
// and under it the note's size after each save as a line with the saves as points. A day is
// chosen with the mouse or the arrow keys; the chosen day's figures are the widget's accessible
// name, so a screen reader hears each day it moves to.
#pragma once

#include "core/writing_activity.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wenlocke {

class ActivityChart : public QWidget {
public:
    explicit ActivityChart(QWidget* parent);

    // DAYS from WritingDays, SIZES from SizesOverTime and STAMPS the rows' stamps (oldest first).
    void SetHistory(std::vector<WritingDay> days, std::vector<std::optional<uint64_t>> sizes,
                    std::vector<std::string> stamps);
    const std::vector<WritingDay>& Days() const { return m_days; }
    // The chosen day (an index into Days()), if any.
    std::optional<size_t> ChosenDay() const { return m_chosen; }
    void ChooseDay(size_t index);

    // What a day says in its tooltip and to the screen reader.
    static QString DayText(const WritingDay& day);
    // What a save's point says: its time and the note's size then.
    static QString SaveText(const std::string& stamp, std::optional<uint64_t> size);

    // A click or Return on a day.
    std::function<void(const WritingDay&)> OnOpenDay;

    // Where day INDEX's cell is drawn, and the point of row ROW on the size line.
    QRect DayCell(size_t index) const;
    std::optional<QPoint> SavePoint(size_t row) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Weeks() const;
    int64_t FirstMonday() const;
    std::optional<size_t> DayAt(const QPoint& at) const;
    std::optional<size_t> SaveAt(const QPoint& at) const;
    QRect SizeArea() const;
    void PaintDays(QPainter& painter) const;
    void PaintMonths(QPainter& painter) const;
    void PaintSizes(QPainter& painter) const;

    std::vector<WritingDay> m_days;
    std::vector<std::optional<uint64_t>> m_sizes;
    std::vector<std::string> m_stamps;
    // Each row's save time, read once from its stamp.
    std::vector<std::optional<int64_t>> m_seconds;
    uint64_t m_mostChanged = 0;
    uint64_t m_largestSize = 0;
    std::optional<size_t> m_chosen;
};

} // namespace wenlocke
