#include "app/compare/change_overview.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace wenlocke {
namespace {

using Kind = vellum::OverviewTick::Kind;

constexpr int kTickHeight = 3;
// The same inks as the marks in the view: they keep their contrast in greyscale.
const QColor kInserted(0, 0x70, 0);
const QColor kDeleted(0xC0, 0, 0);
const QColor kOther(0x60, 0x60, 0x60);
const QColor kMatch(0xFF, 0xA0, 0x33);
const QColor kCurrentMatch(0xC0, 0x60, 0);

} // namespace

ChangeOverview::ChangeOverview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("changeOverview"));
    setCursor(Qt::PointingHandCursor);
    hide();
}

void ChangeOverview::SetTicks(std::vector<vellum::OverviewTick> ticks)
{
    m_ticks = std::move(ticks);
    update();
}

int ChangeOverview::TickY(double at) const
{
    return std::clamp(static_cast<int>(std::lround(at * (height() - kTickHeight))), 0, std::max(0, height() - kTickHeight));
}

// Inserted text takes the right half and deleted text the left, so the two tell apart without
// colour; a replacement fills both; matches are a thin line across.
void ChangeOverview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const int half = width() / 2;
    for (const vellum::OverviewTick& tick : m_ticks) {
        const int y = TickY(tick.at);
        switch (tick.kind) {
        case Kind::Inserted: painter.fillRect(half, y, width() - half, kTickHeight, kInserted); break;
        case Kind::Deleted: painter.fillRect(0, y, half, kTickHeight, kDeleted); break;
        case Kind::Replaced:
            painter.fillRect(0, y, half, kTickHeight, kDeleted);
            painter.fillRect(half, y, width() - half, kTickHeight, kInserted);
            break;
        case Kind::Other: painter.fillRect(1, y, width() - 2, kTickHeight, kOther); break;
        case Kind::Match: painter.fillRect(0, y + 1, width(), 1, kMatch); break;
        case Kind::CurrentMatch: painter.fillRect(0, y, width(), 2, kCurrentMatch); break;
        }
    }
}

void ChangeOverview::mousePressEvent(QMouseEvent* event)
{
    if (m_ticks.empty() || event->button() != Qt::LeftButton || !OnChoose)
        return;
    const int y = static_cast<int>(event->position().y());
    const vellum::OverviewTick* nearest = &m_ticks.front();
    for (const vellum::OverviewTick& tick : m_ticks)
        if (std::abs(TickY(tick.at) - y) < std::abs(TickY(nearest->at) - y))
            nearest = &tick;
    OnChoose(*nearest);
}

} // namespace wenlocke
