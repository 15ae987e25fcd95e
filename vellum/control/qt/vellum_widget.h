// The viewer control's window on Qt: the scroller's widget plus what a viewer needs of its
// window. It gives the control a measuring canvas at the screen's resolution, paints without
// erasing first (painting covers the whole area), forwards focus, showing, the mouse (in
// logical pixels rounded down, with tracking on) and the keys, and gives the control the
// system clipboard to copy to and the system's drag and drop to drag selections out with.
// Drops onto the view are refused.
//
// Keys: Tab and Shift+Tab reach the control instead of moving the focus; the view's own keys
// win over the window's shortcuts, except Ctrl+C and Ctrl+A, which are the window's Copy and
// Select All. A key whose text is a printable character is typing, and so is an input
// method's commit (input methods are off: the view takes no text).
//
// The widget does not own the control; the control must outlive it.
#pragma once

#include "vellum/control/custom_vellum.h"
#include "vellum/control/qt/scroller_widget.h"

#include <QElapsedTimer>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>

namespace platform {
class QtClipboard;
class QtDragService;
class QtImageCanvas;
}

namespace vellum {

class VellumWidget : public ScrollerWidget {
public:
    explicit VellumWidget(TCustomVellum& control, QWidget* parent = nullptr);
    ~VellumWidget() override;

    TCustomVellum& Control() const { return m_control; }
    // Receives the message of an error a handler of the control raised; without one the
    // message goes to Qt's warning log. Nothing is thrown through Qt's event loop.
    std::function<void(const std::string& message)> OnError;
    void PostCall(std::function<void()> call) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when EVENT, sent to the client area, was handed to the control.
    bool ForwardClientEvent(QEvent* event);
    void MousePress(QMouseEvent& event);
    void MouseDoubleClick(QMouseEvent& event);
    // Runs BODY, handing an error it raises to OnError.
    void Guarded(const std::function<void()>& body);

    TCustomVellum& m_control;
    std::unique_ptr<platform::QtImageCanvas> m_measure;
    std::unique_ptr<platform::QtClipboard> m_clipboard;
    std::unique_ptr<platform::QtDragService> m_drag;
    QElapsedTimer m_sinceDoubleClick; // a press soon after a double click is a third click
    QPoint m_doubleClickAt;
};

} // namespace vellum
