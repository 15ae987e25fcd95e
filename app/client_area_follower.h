// Keeps a top-level window's layout on its real client area. A resize event is not the only
// sign of a new size: some platforms (Qt 6.4 on Wayland, maximizing) change the window's size
// without sending one, so the window's own geometry is watched as well, and whatever arrives
// first lays the window out once for each new size. A window restored from maximized is made to
// fit the screen's available area, decorations included.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;
class QWindow;

namespace wenlocke {

class ClientAreaFollower : public QObject {
public:
    // Calls LAYOUT with WINDOW's client size whenever that differs from the one laid out last.
    ClientAreaFollower(QWidget& window, std::function<void(QSize client)> layout);

    // The window's client size as the platform has it now.
    QSize ClientSize() const;
    // Lays the window out when its client size changed since the last layout.
    void Check();
    QSize LaidOut() const { return m_laidOut; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchWindowHandle();
    void FitRestoredWindow();

    QWidget& m_window;
    std::function<void(QSize)> m_layout;
    QPointer<QWindow> m_handle;
    QSize m_laidOut;
};

// The client size that keeps a window whose decorations add FRAMEEXTRA inside AVAILABLE,
// never larger than CLIENT.
QSize FitClientToArea(QSize client, QSize frameExtra, QSize available);

} // namespace wenlocke
