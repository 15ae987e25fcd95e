#include "vellum/control/qt/vellum_widget.h"

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_drag.h"
#include "vellum/control/qt/vellum_accessible.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QToolTip>

#include <cmath>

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

MouseInput InputOf(const QMouseEvent& event, const ScrollerWidget& widget)
{
    MouseInput input;
    input.button = ButtonOf(event.button());
    // Logical pixels, rounded down: a fractional position belongs to the pixel it lies in.
    const QPoint at = widget.ToLogical(event.position());
    input.at = {at.x(), at.y()};
    input.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    input.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    input.leftDown = event.buttons().testFlag(Qt::LeftButton);
    return input;
}

KeyInput KeyInputOf(const QKeyEvent& event)
{
    KeyInput input;
    input.key = VirtualKeyOf(event.key());
    input.shift = event.modifiers().testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
    input.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    input.alt = event.modifiers().testFlag(Qt::AltModifier);
    return input;
}

// The window's own shortcuts: Copy and Select All.
bool IsWindowShortcut(const QKeyEvent& event)
{
    const QKeyCombination key = event.keyCombination();
    return key == QKeyCombination(Qt::ControlModifier, Qt::Key_C) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_A);
}

// Typing: text holding a printable character (Ctrl with a letter gives a control code).
bool IsTyping(const QString& text)
{
    for (QChar c : text)
        if (c.isPrint())
            return true;
    return false;
}

} // namespace

VellumWidget::VellumWidget(TCustomVellum& control, QWidget* parent)
    : ScrollerWidget(control, parent), m_control(control),
      m_measure(std::make_unique<platform::QtImageCanvas>(1, 1, logicalDpiX(), logicalDpiY())),
      m_clipboard(std::make_unique<platform::QtClipboard>()),
      m_drag(std::make_unique<platform::QtDragService>(Viewport()))
{
    InstallVellumAccessibleFactory();
    // Painting covers the whole area from an off-screen buffer: nothing is erased before it.
    Viewport()->setAutoFillBackground(false);
    Viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Viewport()->setMouseTracking(true);
    Viewport()->installEventFilter(this);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Drags over the view reach its own handlers, which refuse them all; no widget above the
    // view accepts drops either, so nothing is dropped on the window.
    Viewport()->setAcceptDrops(true);
    m_control.SetCanvas(m_measure.get());
    m_control.SetClipboard(m_clipboard.get());
    m_control.SetDragService(m_drag.get());
}

VellumWidget::~VellumWidget()
{
    m_control.SetCanvas(nullptr);
    m_control.SetClipboard(nullptr);
    m_control.SetDragService(nullptr);
}

void VellumWidget::PostCall(std::function<void()> call)
{
    // The call runs from Qt's event loop, which must not see an error.
    ScrollerWidget::PostCall([this, call = std::move(call)] { Guarded(call); });
}

void VellumWidget::Guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        if (OnError)
            OnError(error.what());
        else
            qWarning("%s", error.what());
    }
}

bool VellumWidget::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab are the view's keys (rvoWantTabs), not focus moves.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsWindowShortcut(*key) && m_control.WantsKey(KeyInputOf(*key))) {
            event->accept();
            return true;
        }
    }
    return ScrollerWidget::event(event);
}

void VellumWidget::keyPressEvent(QKeyEvent* event)
{
    bool used = false;
    Guarded([&] {
        used = m_control.KeyPressed(KeyInputOf(*event));
        if (!used && IsTyping(event->text())) {
            m_control.TextTyped();
            used = true;
        }
    });
    if (!used)
        ScrollerWidget::keyPressEvent(event);
}

void VellumWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // A commit is typed text; a pre-edit string is nothing yet.
    if (!event->commitString().isEmpty())
        Guarded([this] { m_control.TextTyped(); });
    event->accept();
}

void VellumWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu comes with the right button's release (the control shows it then);
    // X11 sends this one on the press, too early.
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    const QPoint at = ToLogical(Viewport()->mapFrom(this, event->pos()));
    Guarded([&] { m_control.ContextMenu({at.x(), at.y()}); });
}

void VellumWidget::focusInEvent(QFocusEvent* event)
{
    ScrollerWidget::focusInEvent(event);
    Guarded([this] { m_control.FocusChanged(true); });
}

void VellumWidget::focusOutEvent(QFocusEvent* event)
{
    ScrollerWidget::focusOutEvent(event);
    Guarded([this] { m_control.FocusChanged(false); });
}

void VellumWidget::showEvent(QShowEvent* event)
{
    ScrollerWidget::showEvent(event);
    // Qt holds size changes of a hidden window back; the layout catches up now.
    Guarded([this] { m_control.ClientResized(); });
}

bool VellumWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Viewport() && ForwardClientEvent(event))
        return true;
    return ScrollerWidget::eventFilter(watched, event);
}

void VellumWidget::MousePress(QMouseEvent& event)
{
    const MouseInput input = InputOf(event, *this);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const bool third = input.button == MouseButton::Left && m_sinceDoubleClick.isValid() &&
                       m_sinceDoubleClick.elapsed() <= interval &&
                       (event.position().toPoint() - m_doubleClickAt).manhattanLength() <=
                           QGuiApplication::styleHints()->startDragDistance();
    m_sinceDoubleClick.invalidate();
    Guarded([&] {
        if (third)
            m_control.TripleClick(input);
        else
            m_control.MouseDown(input);
    });
}

void VellumWidget::MouseDoubleClick(QMouseEvent& event)
{
    const MouseInput input = InputOf(event, *this);
    // Qt sends this in place of the second press: only the left button's selects a word.
    if (input.button != MouseButton::Left) {
        Guarded([&] { m_control.MouseDown(input); });
        return;
    }
    m_sinceDoubleClick.start();
    m_doubleClickAt = event.position().toPoint();
    Guarded([&] { m_control.DoubleClick(input); });
}

bool VellumWidget::ForwardClientEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto& mouse = *static_cast<QMouseEvent*>(event);
        NotePointer(mouse);
        MousePress(mouse);
        return true;
    }
    case QEvent::MouseMove: {
        auto& mouse = *static_cast<QMouseEvent*>(event);
        NotePointer(mouse);
        Guarded([&] { m_control.MouseMove(InputOf(mouse, *this)); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto& mouse = *static_cast<QMouseEvent*>(event);
        NotePointer(mouse);
        Guarded([&] { m_control.MouseUp(InputOf(mouse, *this)); });
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto& mouse = *static_cast<QMouseEvent*>(event);
        NotePointer(mouse);
        MouseDoubleClick(mouse);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The view is read-only: every drag over it, its own selection included, shows the
        // no-drop pointer and drops nothing.
        static_cast<QDropEvent*>(event)->ignore();
        return true;
    case QEvent::Leave:
        Guarded([this] { m_control.MouseLeave(); });
        return false;
    case QEvent::ToolTip: {
        // The item's hint when the mouse rests on one that has one; no tip elsewhere.
        auto& help = *static_cast<QHelpEvent*>(event);
        std::string hint;
        Guarded([&] {
            const QPoint at = ToLogical(QPointF(help.pos()));
            hint = m_control.HintAt({at.x(), at.y()});
        });
        if (hint.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help.globalPos(), QString::fromStdString(hint), Viewport());
        return true;
    }
    case QEvent::ContextMenu:
        // Handled by the widget itself (contextMenuEvent), where the keyboard's arrives too.
        return false;
    default: return false;
    }
}

} // namespace vellum
