// The viewer control's window on Qt: the scroller's widget plus what a viewer needs of its
// window. It gives the control a measuring canvas at the screen's resolution, paints without
// erasing first (painting covers the whole area), and forwards focus, showing and mouse input.
//
// The widget does not own the control; the control must outlive it.
#pragma once

#include "vellum/control/custom_vellum.h"
#include "vellum/control/qt/scroller_widget.h"

#include <memory>

namespace platform {
class QtImageCanvas;
}

namespace vellum {

class VellumWidget : public ScrollerWidget {
public:
    explicit VellumWidget(TCustomVellum& control, QWidget* parent = nullptr);
    ~VellumWidget() override;

    TCustomVellum& Control() const { return m_control; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when EVENT, sent to the client area, was handed to the control.
    bool ForwardClientEvent(QEvent* event);

    TCustomVellum& m_control;
    std::unique_ptr<platform::QtImageCanvas> m_measure;
};

} // namespace vellum
