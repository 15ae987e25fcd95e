#include "vellum/control/qt/vellum_widget.h"

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_clipboard.h"
#include "vellum/control/qt/vellum_accessible.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vellum {
namespace {

MouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

MouseInput InputOf(const QMouseEvent& event)
{
    MouseInput input;
    input.button = ButtonOf(event.button());
    const QPoint at = event.position().toPoint();
    input.at = {at.x(), at.y()};
    input.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    input.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    return input;
}

KeyInput KeyInputOf(const QKeyEvent& event)
{
    KeyInput input;
    input.key = VirtualKeyOf(event.key());
    input.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    input.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    input.alt = event.modifiers().testFlag(Qt::AltModifier);
    return input;
}

} // namespace

VellumWidget::VellumWidget(TCustomVellum& control, QWidget* parent)
    : ScrollerWidget(control, parent), m_control(control),
      m_measure(std::make_unique<platform::QtImageCanvas>(1, 1, logicalDpiX(), logicalDpiY())),
      m_clipboard(std::make_unique<platform::QtClipboard>())
{
    InstallVellumAccessibleFactory();
    // Painting covers the whole area from an off-screen buffer: nothing is erased before it.
    Viewport()->setAutoFillBackground(false);
    Viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Viewport()->setMouseTracking(true);
    Viewport()->installEventFilter(this);
    m_control.SetCanvas(m_measure.get());
    m_control.SetClipboard(m_clipboard.get());
}

VellumWidget::~VellumWidget()
{
    m_control.SetCanvas(nullptr);
    m_control.SetClipboard(nullptr);
}

// Errors stop at the window: Qt's event delivery must not be left by an exception.
void VellumWidget::keyPressEvent(QKeyEvent* event)
{
    try {
        if (m_control.KeyPressed(KeyInputOf(*event)))
            return;
    } catch (const std::exception& error) {
        if (OnError)
            OnError(error.what());
        else
            qWarning("%s", error.what());
        return;
    }
    ScrollerWidget::keyPressEvent(event);
}

void VellumWidget::focusInEvent(QFocusEvent* event)
{
    ScrollerWidget::focusInEvent(event);
    m_control.FocusChanged(true);
}

void VellumWidget::focusOutEvent(QFocusEvent* event)
{
    ScrollerWidget::focusOutEvent(event);
    m_control.FocusChanged(false);
}

void VellumWidget::showEvent(QShowEvent* event)
{
    ScrollerWidget::showEvent(event);
    // Qt holds size changes of a hidden window back; the layout catches up now.
    m_control.ClientResized();
}

bool VellumWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Viewport() && ForwardClientEvent(event))
        return true;
    return ScrollerWidget::eventFilter(watched, event);
}

bool VellumWidget::ForwardClientEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_control.MouseDown(InputOf(*static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseMove:
        m_control.MouseMove(InputOf(*static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseButtonRelease:
        m_control.MouseUp(InputOf(*static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseButtonDblClick:
        m_control.DoubleClick(InputOf(*static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::Leave:
        m_control.MouseLeave();
        return false;
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
        m_control.ContextMenu({at.x(), at.y()});
        return false;
    }
    default: return false;
    }
}

} // namespace vellum
