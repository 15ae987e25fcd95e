// The overview beside the snapshot view's scroll bar: a tick for each change of the comparison
// shown (green where text came in, red where it went, both halves where it was replaced) and,
// while the find bar is open, one for each match. A click goes to the tick nearest to it.
#pragma once

#include "vellum/control/comparison_view.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace wenlocke {

class ChangeOverview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 10;

    explicit ChangeOverview(QWidget* parent);

    void SetTicks(std::vector<vellum::OverviewTick> ticks);
    const std::vector<vellum::OverviewTick>& Ticks() const { return m_ticks; }
    // The pixel row of a tick at AT in the strip's height.
    int TickY(double at) const;
    // Runs with the tick a click chose.
    std::function<void(const vellum::OverviewTick& tick)> OnChoose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<vellum::OverviewTick> m_ticks;
};

} // namespace wenlocke
