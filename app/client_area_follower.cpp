#include "app/client_area_follower.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace wenlocke {

QSize FitClientToArea(QSize client, QSize frameExtra, QSize available)
{
    return QSize(std::max(std::min(client.width(), available.width() - frameExtra.width()), 0),
                 std::max(std::min(client.height(), available.height() - frameExtra.height()), 0));
}

QRect UsableArea(const QRect& available, const QRect& screen, bool panelsUnknown)
{
    if (!panelsUnknown || available != screen)
        return available;
    return available.adjusted(kUnknownPanelMargin, kUnknownPanelMargin, -kUnknownPanelMargin, -kUnknownPanelMargin);
}

QPoint FramePositionInArea(const QRect& frame, const QRect& area)
{
    const int x = std::max(std::min(frame.x(), area.right() + 1 - frame.width()), area.x());
    const int y = std::max(std::min(frame.y(), area.bottom() + 1 - frame.height()), area.y());
    return QPoint(x, y);
}

ClientAreaFollower::ClientAreaFollower(QWidget& window, std::function<void(QSize client)> layout)
    : QObject(&window), m_window(window), m_layout(std::move(layout))
{
    m_window.installEventFilter(this);
    WatchWindowHandle();
}

QSize ClientAreaFollower::ClientSize() const
{
    // The platform window is what the user sees; the widget's own size can lag behind it.
    if (m_handle && m_window.isVisible())
        return m_handle->size();
    return m_window.size();
}

void ClientAreaFollower::Check()
{
    const QSize client = ClientSize();
    if (client == m_laidOut || client.isEmpty())
        return;
    m_laidOut = client;
    m_layout(client);
}

void ClientAreaFollower::WatchWindowHandle()
{
    QWindow* handle = m_window.windowHandle();
    if (!handle || handle == m_handle)
        return;
    m_handle = handle;
    connect(handle, &QWindow::widthChanged, this, &ClientAreaFollower::Check);
    connect(handle, &QWindow::heightChanged, this, &ClientAreaFollower::Check);
    handle->installEventFilter(this);
}

// Restored from maximized, a window takes back the size it had before, which some desktops
// make from the work area without room for their decorations; a remembered size may come from a
// larger screen. A compositor that places windows itself (Wayland) ignores the move.
void ClientAreaFollower::FitToScreen()
{
    if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* screen = m_window.screen();
    if (!screen)
        return;
    const bool panelsUnknown = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QRect usable = UsableArea(screen->availableGeometry(), screen->geometry(), panelsUnknown);
    const QSize frameExtra = m_window.frameGeometry().size() - m_window.size();
    const QSize fitted = FitClientToArea(m_window.size(), frameExtra, usable.size());
    if (fitted != m_window.size())
        m_window.resize(fitted);
    const QPoint place = FramePositionInArea(QRect(m_window.pos(), fitted + frameExtra), usable);
    if (place != m_window.pos())
        m_window.move(place);
}

bool ClientAreaFollower::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        WatchWindowHandle();
        Check();
        break;
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::UpdateRequest:
        Check();
        break;
    case QEvent::WindowStateChange:
        if (watched == &m_window &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized))
            // The desktop gives the restored size after telling the new state.
            QTimer::singleShot(0, this, &ClientAreaFollower::FitToScreen);
        QTimer::singleShot(0, this, &ClientAreaFollower::Check);
        break;
    default:
        break;
    }
    return false;
}

} // namespace wenlocke
