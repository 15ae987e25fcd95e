// The scroller's window on Qt: a frame holding a client viewport and two scroll bars. The bars
// only mirror the core: their signals are blocked while the core sets them, and every user
// action on them is handed to the core as a scroll request, whose answer sets them back.
// Wheel events arrive in 120ths of a notch and are gathered into whole notches, so that
// high-resolution wheels scroll by the same steps as notched ones.
//
// The widget does not own the core; the core must outlive it. Subclasses of the core paint
// through TRVScroller::Paint, which receives a canvas on the viewport.
#pragma once

#include "platform/window_services.h"
#include "vellum/control/rv_scroller.h"

#include <QFrame>

#include <map>

class QScrollBar;
class QTimer;
class QMouseEvent;

namespace vellum {

// The engine's name of Qt key QTKEY (VirtualKey::Other for keys the engine does not handle).
platform::VirtualKey VirtualKeyOf(int qtKey);

class ScrollerWidget : public QFrame, public platform::WindowServices {
public:
    explicit ScrollerWidget(TRVScroller& core, QWidget* parent = nullptr);
    ~ScrollerWidget() override;

    QWidget* Viewport() const;
    QScrollBar* VerticalBar() const { return m_vbar; }
    QScrollBar* HorizontalBar() const { return m_hbar; }
    TRVScroller& Core() const { return m_core; }

    // The view drawn enlarged or reduced: ZOOM device pixels per logical pixel of the core. The
    // core lays out for the client area divided by ZOOM, so text rewraps at the new size, and
    // everything it paints (text, pictures, lines) is drawn at ZOOM times its size.
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    // A dark page: the document's pure white and black are drawn dark grey and light grey.
    void SetDarkPage(bool dark);
    bool DarkPage() const { return m_darkPage; }
    // Client-area points between the core's logical pixels and the widget's.
    QPoint ToLogical(QPointF device) const;
    QRect ToDevice(const QRect& logical) const;

    // ---- platform::WindowServices
    platform::Size ClientSize() const override;
    void SetWindowStyle(const platform::WindowStyle& style) override;
    void SetScrollBar(platform::ScrollBarKind bar, const platform::ScrollBarInfo& info,
                      bool redraw, bool keepDisabled = false) override;
    platform::ScrollBarInfo GetScrollBar(platform::ScrollBarKind bar) const override;
    int SetScrollPosition(platform::ScrollBarKind bar, int position, bool redraw) override;
    void ShowScrollBar(platform::ScrollBarKind bar, bool show) override;
    void ScrollClient(int dx, int dy) override;
    void Invalidate() override;
    void InvalidateRect(const platform::Rect& rect) override;
    void UpdateNow() override;
    void RepaintNow() override;
    void ForEachChild(const std::function<void(platform::ChildWindow&)>& visit) override;
    void SuspendChildAlignment() override {}
    void ResumeChildAlignment() override {}
    std::optional<int> WheelScrollLines() const override;
    void Beep() override;
    void StartTimer(int id, int intervalMs, std::function<void()> onTick) override;
    void StopTimer(int id) override;
    void SetPointerShape(int cursor) override;
    platform::PointerState GetPointerState() const override;
    void SetCaret(const platform::Rect& rect) override;
    void HideCaret() override;
    void TakeFocus() override;
    void ShowPopupMenu(platform::Point at) override;
    void PostCall(std::function<void()> call) override;

    // Receives the context menu requests (AT in global coordinates); none shows nothing.
    std::function<void(const QPoint& at)> OnPopupMenu;
    // The caret overlay (a 1-pixel bar over the client area), and how often the window beeped.
    QWidget* CaretWidget() const { return m_caret; }
    int Beeps() const { return m_beeps; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ClientArea;
    struct BarState {
        platform::ScrollBarInfo info; // as the core set it
        bool shown = false;
    };

    QScrollBar* BarOf(platform::ScrollBarKind kind) const;
    BarState& StateOf(platform::ScrollBarKind kind);
    void ConnectBar(platform::ScrollBarKind kind);
    void BarAction(platform::ScrollBarKind kind, int action);
    void ToCore(platform::ScrollBarKind kind, ScrollRequest request, int thumb);
    QRect ClientRect() const;
    void LayoutChildren();
    bool PlaceCaret();
    void ApplyCaret();
    void ApplyCaretLater();

protected:
    // The pointer as the last mouse event over the client area left it (client coordinates).
    void NotePointer(const QMouseEvent& event);

private:

    TRVScroller& m_core;
    ClientArea* m_viewport;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    BarState m_vstate;
    BarState m_hstate;
    bool m_vertBarOnLeft = false;
    int m_wheelRemainder = 0; // 120ths of a notch not yet scrolled
    std::map<int, QTimer*> m_timers;
    QWidget* m_caret;
    QTimer* m_caretBlink;
    platform::Rect m_caretRect;
    bool m_caretShown = false;
    bool m_caretApplyPosted = false;
    platform::PointerState m_pointer;
    int m_beeps = 0;
    double m_zoom = 1.0;
    bool m_darkPage = false;
};

} // namespace vellum
