/*
 * Turns a zoom percent into the view's zoom factor and shows it briefly in a notice label. The
 * keys and the Ctrl+wheel both go through Step, which walks the fixed steps, and then through
 * SetPercent, which clamps the value, hands it to the view as a factor and restarts the notice.
 * The actions and the notice belong to the window, while the wheel is caught by an event filter on
 * the view's widget. m_percent holds the current size and m_wheelRemainder holds the wheel
 * movement not yet used.
 */
#include "app/view/view_zoom.h"

#include "app/view/snapshot_view.h"

#include <QAction>
#include <QWidget>
#include <QLabel>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace wenlocke {
namespace {

// The sizes the keys and the wheel step through, as document viewers offer them.
constexpr std::array<int, 14> kZoomSteps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
// The wheel delta of one ordinary notch, in Qt's eighths of a degree.
constexpr int kWheelNotch = 120;
constexpr int kNoticeMilliseconds = 1500;
constexpr int kNoticeMargin = 8;

} // namespace

int ClampZoomPercent(int percent)
{
    // A zero or negative value goes back to 100 rather than being raised to the 50 minimum.
    if (percent <= 0)
        return 100;
    return std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
}

int SteppedZoomPercent(int percent, int steps)
{
    percent = ClampZoomPercent(percent);
    for (; steps > 0; --steps) {
        // upper_bound finds the first step strictly above, so 100 goes to 110 and 105 also goes to
        // 110; at 400 it stays 400.
        const auto* next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
        percent = next == kZoomSteps.end() ? kZoomSteps.back() : *next;
    }
    for (; steps < 0; ++steps) {
        // lower_bound finds the first step not below, and the one before it is taken, so 100 goes
        // to 90 and 105 goes to 100; at 50 it stays 50.
        const auto* below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
        percent = below == kZoomSteps.begin() ? kZoomSteps.front() : *(below - 1);
    }
    return percent;
}

QString ZoomNoticeText(int percent)
{
    return QStringLiteral("缩放 %1%").arg(percent);
}

ViewZoom::ViewZoom(QWidget& window, SnapshotView& view) : QObject(&window), m_window(window), m_view(view)
{
    ZoomInAction = MakeAction(QStringLiteral("放大"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)});
    ZoomOutAction = MakeAction(QStringLiteral("缩小"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    ResetAction = MakeAction(QStringLiteral("原始大小"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(ZoomInAction, &QAction::triggered, this, [this] { Step(1); });
    connect(ZoomOutAction, &QAction::triggered, this, [this] { Step(-1); });
    connect(ResetAction, &QAction::triggered, this, [this] { SetPercent(100); });
    Notice = new QLabel(&window);
    Notice->setObjectName(QStringLiteral("zoomNotice"));
    Notice->setAutoFillBackground(true);
    Notice->setBackgroundRole(QPalette::ToolTipBase);
    Notice->setForegroundRole(QPalette::ToolTipText);
    Notice->setFrameShape(QFrame::Box);
    Notice->setMargin(4);
    // Mouse events pass through the notice to the view beneath it.
    Notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    Notice->hide();
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    // Each ShowNotice restarts this single-shot timer, so the notice hides 1500 ms after the last
    // change.
    connect(m_noticeTimer, &QTimer::timeout, Notice, &QWidget::hide);
    m_view.Widget()->installEventFilter(this);
}

QAction* ViewZoom::MakeAction(const QString& caption, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(caption, &m_window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window.addAction(action);
    return action;
}

void ViewZoom::SetPercent(int percent, bool notice)
{
    percent = ClampZoomPercent(percent);
    // The view is zoomed only when the size changes, but the notice still appears at a limit.
    if (percent != m_percent) {
        m_percent = percent;
        m_view.SetZoom(percent / 100.0);
    }
    if (notice)
        ShowNotice();
}

void ViewZoom::ShowNotice()
{
    Notice->setText(ZoomNoticeText(m_percent));
    Notice->setAccessibleName(Notice->text());
    Notice->adjustSize();
    const QRect view = m_view.Widget()->geometry();
    Notice->move(view.right() - Notice->width() - kNoticeMargin - 16, view.top() + kNoticeMargin);
    Notice->show();
    Notice->raise();
    m_noticeTimer->start(kNoticeMilliseconds);
}

// Ctrl+wheel zooms, a notch a step; high-resolution wheels are gathered into whole notches.
bool ViewZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier))
        return false;
    // The division truncates toward zero, so three deltas of 40 make one notch, and -200 makes -1
    // with -80 kept for later.
    m_wheelRemainder += wheel->angleDelta().y();
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0)
        Step(notches);
    // The event is consumed even with no whole notch, so a Ctrl+wheel never scrolls the view.
    wheel->accept();
    return true;
}

} // namespace wenlocke
