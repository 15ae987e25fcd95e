// Keeps a top-level window's layout on its real client area. A resize event is not the only
// sign of a new size: some platforms (Qt 6.4 on Wayland, maximizing) change the window's size
// without sending one, so the window's own geometry is watched as well, and whatever arrives
// first lays the window out once for each new size. A window restored from maximized, or shown
// in a remembered size, is made to fit the screen's usable area, decorations included.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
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
    // Unless maximized, shrinks and moves the window into its screen's UsableArea.
    void FitToScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchWindowHandle();

    QWidget& m_window;
    std::function<void(QSize)> m_layout;
    QPointer<QWindow> m_handle;
    QSize m_laidOut;
};

// The client size that keeps a window whose decorations add FRAMEEXTRA inside AVAILABLE,
// never larger than CLIENT.
QSize FitClientToArea(QSize client, QSize frameExtra, QSize available);

// What a window may cover of a screen whose whole area is SCREEN: its AVAILABLE area, less
// kUnknownPanelMargin on each side where the compositor keeps its panels to itself (Wayland
// reports the whole output as available).
inline constexpr int kUnknownPanelMargin = 32;
QRect UsableArea(const QRect& available, const QRect& screen, bool panelsUnknown);
// Where a frame of FRAME's size, no larger than AREA, lies inside AREA nearest to FRAME's place.
QPoint FramePositionInArea(const QRect& frame, const QRect& area);

} // namespace wenlocke
