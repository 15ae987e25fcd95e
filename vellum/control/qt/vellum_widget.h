// The viewer control's window on Qt: the scroller's widget plus what a viewer needs of its
// window. It gives the control a measuring canvas at the screen's resolution, paints without
// erasing first (painting covers the whole area), forwards focus, showing, mouse input and the
// keys the control handles, and gives the control the system clipboard to copy to.
//
// The widget does not own the control; the control must outlive it.
#pragma once

#include "vellum/control/custom_vellum.h"
#include "vellum/control/qt/scroller_widget.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class QtClipboard;
class QtImageCanvas;
}

namespace vellum {

class VellumWidget : public ScrollerWidget {
public:
    explicit VellumWidget(TCustomVellum& control, QWidget* parent = nullptr);
    ~VellumWidget() override;

    TCustomVellum& Control() const { return m_control; }
    // Receives the message of an error a key handler of the control raised (copying out of
    // memory); without one the message goes to Qt's warning log.
    std::function<void(const std::string& message)> OnError;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when EVENT, sent to the client area, was handed to the control.
    bool ForwardClientEvent(QEvent* event);

    TCustomVellum& m_control;
    std::unique_ptr<platform::QtImageCanvas> m_measure;
    std::unique_ptr<platform::QtClipboard> m_clipboard;
};

} // namespace vellum
