#include "vellum/control/qt/scroller_widget.h"

#include "platform/qt/qt_canvas.h"

#include "vellum/style/cursors.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace vellum {
namespace {

using platform::ScrollBarKind;

// One notch of a classic wheel, in the units Qt reports.
constexpr int kWheelNotch = 120;

// Qt keeps no integer tag on widgets; an inserted control keeps it in this property.
constexpr const char* kTagProperty = "vellumTag";

class QtChildWindow : public platform::ChildWindow {
public:
    explicit QtChildWindow(QWidget& widget) : m_widget(widget) {}
    int Tag() const override { return m_widget.property(kTagProperty).toInt(); }
    void SetTag(int tag) override { m_widget.setProperty(kTagProperty, tag); }
    platform::Point Position() const override { return {m_widget.x(), m_widget.y()}; }
    void Move(platform::Point topLeft) override { m_widget.move(topLeft.x, topLeft.y); }

private:
    QWidget& m_widget;
};

// A pointer drawn as the closed polygon POINTS in a 16 x 16 image, white with a black outline,
// pointing at HOTSPOT.
QCursor OutlinedCursor(std::initializer_list<QPointF> points, QPoint hotSpot)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(*points.begin());
    for (const QPointF& p : points)
        outline.lineTo(p);
    outline.closeSubpath();
    painter.fillPath(outline, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(outline);
    painter.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

// The mirrored arrow of line selection: it points up and to the right, at the line to take.
QCursor FlipArrowCursor()
{
    static const QCursor cursor =
        OutlinedCursor({{15, 0}, {15, 12}, {12, 9}, {9, 15}, {7, 14}, {10, 8}, {5, 8}}, {15, 0});
    return cursor;
}

// Over a table's top margin: a short thick arrow pointing down at the column it selects.
QCursor SelectColumnCursor()
{
    static const QCursor cursor =
        OutlinedCursor({{8, 15}, {3, 9}, {6, 9}, {6, 1}, {10, 1}, {10, 9}, {13, 9}}, {8, 15});
    return cursor;
}

// Over a table's left margin: the same arrow pointing right, at the row it selects.
QCursor SelectRowCursor()
{
    static const QCursor cursor =
        OutlinedCursor({{15, 8}, {9, 3}, {9, 6}, {1, 6}, {1, 10}, {9, 10}, {9, 13}}, {15, 8});
    return cursor;
}

// The pointer of the engine's cursor number CURSOR.
QCursor CursorOf(int cursor)
{
    switch (cursor) {
    case crIBeam: return Qt::IBeamCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: break;
    }
    const std::optional<CursorImage> image = RegisteredCursor(cursor);
    if (!image)
        return Qt::ArrowCursor;
    switch (*image) {
    case CursorImage::PlatformHand:
    case CursorImage::Jump: return Qt::PointingHandCursor;
    case CursorImage::FlipArrow: return FlipArrowCursor();
    case CursorImage::SelectColumn: return SelectColumnCursor();
    case CursorImage::SelectRow: return SelectRowCursor();
    }
    return Qt::ArrowCursor;
}

// A bar that repaints only what a change alters. On a long document a scroll step often leaves
// the thumb on the same pixels, and repainting the styled bar for nothing costs as much as
// painting the strip the step uncovered; when the thumb moves and no end is reached or left,
// only the band from where it was painted to where it is now changes.
class QuietScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change != SliderValueChange || !m_painted) {
            QScrollBar::sliderChange(change);
            return;
        }
        const Look now = CurrentLook();
        if (*m_painted == now)
            return;
        if (m_painted->atMinimum != now.atMinimum || m_painted->atMaximum != now.atMaximum) {
            QScrollBar::sliderChange(change);
            return;
        }
        update(ThumbBand(m_painted->thumb.united(now.thumb)));
    }
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        m_painted = CurrentLook();
    }

private:
    // What a value change can alter on the bar: where the thumb is, and whether an end is
    // reached (a style may draw the arrow of a reached end disabled).
    struct Look {
        QRect thumb;
        bool atMinimum;
        bool atMaximum;
        bool operator==(const Look&) const = default;
    };
    // THUMB across the whole bar, with a little room for a style's edges round the thumb.
    QRect ThumbBand(const QRect& thumb) const
    {
        constexpr int kEdge = 2;
        if (orientation() == Qt::Vertical)
            return QRect(0, thumb.top() - kEdge, width(), thumb.height() + 2 * kEdge);
        return QRect(thumb.left() - kEdge, 0, thumb.width() + 2 * kEdge, height());
    }
    Look CurrentLook() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        return {thumb, value() == minimum(), value() == maximum()};
    }
    std::optional<Look> m_painted;
};

} // namespace

platform::VirtualKey VirtualKeyOf(int qtKey)
{
    using platform::VirtualKey;
    switch (qtKey) {
    case Qt::Key_PageUp: return VirtualKey::PageUp;
    case Qt::Key_PageDown: return VirtualKey::PageDown;
    case Qt::Key_Home: return VirtualKey::Home;
    case Qt::Key_End: return VirtualKey::End;
    case Qt::Key_Up: return VirtualKey::Up;
    case Qt::Key_Down: return VirtualKey::Down;
    case Qt::Key_Left: return VirtualKey::Left;
    case Qt::Key_Right: return VirtualKey::Right;
    case Qt::Key_Insert: return VirtualKey::Insert;
    case Qt::Key_C: return VirtualKey::C;
    case Qt::Key_V: return VirtualKey::V;
    case Qt::Key_X: return VirtualKey::X;
    case Qt::Key_Z: return VirtualKey::Z;
    case Qt::Key_Backspace: return VirtualKey::Backspace;
    case Qt::Key_Delete: return VirtualKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VirtualKey::Return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VirtualKey::Tab;
    case Qt::Key_Escape: return VirtualKey::Escape;
    case Qt::Key_F10: return VirtualKey::F10;
    default: return VirtualKey::Other;
    }
}


// The client area: paints through the core, and tells it when its size changes. It is opaque,
// which lets Qt move its pixels when scrolling; where the core paints the whole area Qt does
// not fill it first, and elsewhere the window colour is filled before the core paints.
class ScrollerWidget::ClientArea : public QWidget {
public:
    ClientArea(TRVScroller& core, ScrollerWidget& owner) : QWidget(&owner), m_core(core), m_owner(owner)
    {
        setAutoFillBackground(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRegion region = event->region();
        if (!m_core.PaintsWholeArea()) {
            for (const QRect& r : region)
                painter.fillRect(r, palette().brush(backgroundRole()));
        }
        if (m_owner.m_zoom != 1.0) {
            PaintZoomed(painter, region);
            return;
        }
        platform::QtCanvas canvas(painter, {width(), height()}, logicalDpiX(), logicalDpiY());
        canvas.SetDarkPage(m_owner.m_darkPage);
        // A scroll's strip and the caret's places elsewhere arrive as one region: its few
        // rectangles are painted one by one rather than the box round them, each under its own
        // clip so that what is drawn over the text afterwards (OnPaint) lands only once. A
        // region that is nearly its box (a whole view less the caret over it) is painted as the
        // box, once; the region itself keeps the paint off the rest.
        const QRect box = region.boundingRect();
        if (region.rectCount() > kMaxPaintRects || NearlyWhole(region, box)) {
            PaintRect(canvas, box);
            return;
        }
        for (const QRect& r : region) {
            painter.setClipRect(r);
            PaintRect(canvas, r);
        }
    }
    void resizeEvent(QResizeEvent*) override { m_core.ClientResized(); }

private:
    static constexpr int kMaxPaintRects = 8;

    // Whether REGION leaves out at most a sixteenth of BOX, the rectangle round it.
    static bool NearlyWhole(const QRegion& region, const QRect& box)
    {
        int64_t covered = 0;
        for (const QRect& r : region)
            covered += int64_t(r.width()) * r.height();
        return (int64_t(box.width()) * box.height() - covered) * 16 <= int64_t(box.width()) * box.height();
    }

    void PaintRect(platform::QtCanvas& canvas, const QRect& r)
    {
        m_core.Paint(canvas, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        canvas.Flush();
    }

    // Zoomed, the region's box is painted once in logical pixels on a scaled painter, clipped
    // to the region; the core's buffers carry the scale, so that text is drawn at its size.
    void PaintZoomed(QPainter& painter, const QRegion& region)
    {
        const double zoom = m_owner.m_zoom;
        painter.setClipRegion(region);
        painter.scale(zoom, zoom);
        const QRect box = QRectF(QRectF(region.boundingRect()).topLeft() / zoom,
                                 QRectF(region.boundingRect()).bottomRight() / zoom + QPointF(1, 1))
                              .toAlignedRect();
        platform::QtCanvas canvas(painter, {int(width() / zoom) + 1, int(height() / zoom) + 1}, logicalDpiX(),
                                  logicalDpiY());
        canvas.SetBufferScale(zoom);
        canvas.SetDarkPage(m_owner.m_darkPage);
        PaintRect(canvas, box);
    }

    TRVScroller& m_core;
    const ScrollerWidget& m_owner;
};

ScrollerWidget::ScrollerWidget(TRVScroller& core, QWidget* parent)
    : QFrame(parent), m_core(core), m_viewport(new ClientArea(core, *this)),
      m_vbar(new QuietScrollBar(Qt::Vertical, this)), m_hbar(new QuietScrollBar(Qt::Horizontal, this)),
      m_caret(new QWidget(m_viewport)), m_caretBlink(new QTimer(this))
{
    // The caret is a child of the client area, not a sibling over it: Qt moves painted pixels
    // only where no sibling lies over the scrolled area. Scrolling moves the client's other
    // children, as inserted controls, but not the caret, which the core places itself.
    m_caret->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caret->setAutoFillBackground(true);
    m_caret->setBackgroundRole(QPalette::Text);
    m_caret->hide();
    // Blinking paints the bar or not; it never shows or hides the widget, which would tell
    // assistive tools of an object shown and hidden twice a second.
    connect(m_caretBlink, &QTimer::timeout, this, [this] {
        m_caret->setAutoFillBackground(!m_caret->autoFillBackground());
        m_caret->update();
    });
    setFocusPolicy(Qt::StrongFocus);
    ConnectBar(ScrollBarKind::Vertical);
    ConnectBar(ScrollBarKind::Horizontal);
    LayoutChildren();
    m_core.CreateWnd(*this);
}

ScrollerWidget::~ScrollerWidget()
{
    m_core.DestroyWnd();
}

QWidget* ScrollerWidget::Viewport() const
{
    return m_viewport;
}

QScrollBar* ScrollerWidget::BarOf(ScrollBarKind kind) const
{
    return kind == ScrollBarKind::Vertical ? m_vbar : m_hbar;
}

ScrollerWidget::BarState& ScrollerWidget::StateOf(ScrollBarKind kind)
{
    return kind == ScrollBarKind::Vertical ? m_vstate : m_hstate;
}

// ---- Bars to the core -------------------------------------------------------------------------

void ScrollerWidget::ConnectBar(ScrollBarKind kind)
{
    QScrollBar* bar = BarOf(kind);
    // Qt's own tracking is off: a drag reports positions through sliderMoved, and the core
    // decides (by its Tracking) whether they scroll.
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->installEventFilter(this);
    bar->hide();
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, kind](int action) { BarAction(kind, action); });
    connect(bar, &QAbstractSlider::sliderMoved, this,
            [this, kind](int position) { ToCore(kind, ScrollRequest::ThumbTrack, position); });
}

// Qt has already moved the thumb for ACTION when this runs; the core's answer replaces it.
void ScrollerWidget::BarAction(ScrollBarKind kind, int action)
{
    QScrollBar* bar = BarOf(kind);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ToCore(kind, ScrollRequest::LineDown, 0); break;
    case QAbstractSlider::SliderSingleStepSub: ToCore(kind, ScrollRequest::LineUp, 0); break;
    case QAbstractSlider::SliderPageStepAdd: ToCore(kind, ScrollRequest::PageDown, 0); break;
    case QAbstractSlider::SliderPageStepSub: ToCore(kind, ScrollRequest::PageUp, 0); break;
    case QAbstractSlider::SliderToMinimum: ToCore(kind, ScrollRequest::Top, 0); break;
    case QAbstractSlider::SliderToMaximum: ToCore(kind, ScrollRequest::Bottom, 0); break;
    case QAbstractSlider::SliderMove: {
        const bool dragging = bar->isSliderDown();
        ToCore(kind, dragging ? ScrollRequest::ThumbTrack : ScrollRequest::ThumbPosition,
               bar->sliderPosition());
        break;
    }
    default: break;
    }
    const QSignalBlocker blocker(bar);
    bar->setSliderPosition(StateOf(kind).info.position);
}

void ScrollerWidget::ToCore(ScrollBarKind kind, ScrollRequest request, int thumb)
{
    if (kind == ScrollBarKind::Vertical)
        m_core.VScrollInput(request, thumb);
    else
        m_core.HScrollInput(request, thumb);
}

// ---- The core to the bars ---------------------------------------------------------------------

platform::Size ScrollerWidget::ClientSize() const
{
    const QRect client = ClientRect();
    return {int(client.width() / m_zoom), int(client.height() / m_zoom)};
}

void ScrollerWidget::SetZoom(double zoom)
{
    if (zoom <= 0 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_core.ClientResized();
    if (m_caretShown)
        PlaceCaret();
    m_viewport->update();
}

void ScrollerWidget::SetDarkPage(bool dark)
{
    if (dark == m_darkPage)
        return;
    m_darkPage = dark;
    m_viewport->update();
}

QPoint ScrollerWidget::ToLogical(QPointF device) const
{
    return {int(std::floor(device.x() / m_zoom)), int(std::floor(device.y() / m_zoom))};
}

QRect ScrollerWidget::ToDevice(const QRect& logical) const
{
    if (m_zoom == 1.0)
        return logical;
    const QPointF topLeft = QPointF(logical.topLeft()) * m_zoom;
    const QPointF bottomRight = QPointF(logical.left() + logical.width(), logical.top() + logical.height()) * m_zoom;
    return QRectF(topLeft, bottomRight).toAlignedRect();
}

void ScrollerWidget::SetWindowStyle(const platform::WindowStyle& style)
{
    // Qt's style stands in for the visual theme's edit-box border.
    setFrameStyle(style.border ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    m_vertBarOnLeft = style.vertBarOnLeft;
    LayoutChildren();
}

void ScrollerWidget::SetScrollBar(ScrollBarKind kind, const platform::ScrollBarInfo& info,
                                  bool redraw, bool keepDisabled)
{
    QScrollBar* bar = BarOf(kind);
    BarState& state = StateOf(kind);
    state.info = info;
    state.info.position = platform::ClampScrollPosition(info, info.position);
    {
        const QSignalBlocker blocker(bar);
        bar->setRange(info.min, platform::MaxScrollPosition(info));
        bar->setPageStep(std::max(info.page, 0));
        bar->setValue(state.info.position);
        bar->setEnabled(platform::CanScroll(info));
    }
    const bool shown = platform::CanScroll(info) || keepDisabled;
    if (shown == state.shown)
        return;
    state.shown = shown;
    LayoutChildren();
}

platform::ScrollBarInfo ScrollerWidget::GetScrollBar(ScrollBarKind kind) const
{
    return kind == ScrollBarKind::Vertical ? m_vstate.info : m_hstate.info;
}

int ScrollerWidget::SetScrollPosition(ScrollBarKind kind, int position, bool redraw)
{
    BarState& state = StateOf(kind);
    state.info.position = platform::ClampScrollPosition(state.info, position);
    QScrollBar* bar = BarOf(kind);
    const QSignalBlocker blocker(bar);
    bar->setValue(state.info.position);
    return state.info.position;
}

void ScrollerWidget::ShowScrollBar(ScrollBarKind kind, bool show)
{
    BarState& state = StateOf(kind);
    if (state.shown == show)
        return;
    state.shown = show;
    LayoutChildren();
}

// The client area within the frame, from the current geometry and the bars the core wants
// shown; right also while the widget is hidden and Qt holds its resize events back.
QRect ScrollerWidget::ClientRect() const
{
    const QRect r = contentsRect();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int barWidth = m_vstate.shown ? extent : 0;
    const int barHeight = m_hstate.shown ? extent : 0;
    const int left = m_vertBarOnLeft ? r.left() + barWidth : r.left();
    return {left, r.top(), std::max(r.width() - barWidth, 0), std::max(r.height() - barHeight, 0)};
}

void ScrollerWidget::LayoutChildren()
{
    const QRect r = contentsRect();
    const QRect client = ClientRect();
    const int vbarLeft = m_vertBarOnLeft ? r.left() : client.right() + 1;
    m_vbar->setGeometry(vbarLeft, r.top(), r.width() - client.width(), client.height());
    m_hbar->setGeometry(client.left(), client.bottom() + 1, client.width(),
                        r.height() - client.height());
    m_vbar->setVisible(m_vstate.shown);
    m_hbar->setVisible(m_hstate.shown);
    m_viewport->setGeometry(client);
    if (m_caretShown)
        PlaceCaret();
}

// ---- Pixels, children, settings ---------------------------------------------------------------

void ScrollerWidget::ScrollClient(int dx, int dy)
{
    // With a rectangle Qt moves the pixels only; the core moves the children itself. The
    // caret's own pixels move along with the rest and are painted over where they land; where
    // the core wants the caret now is applied only after the move, because a caret moved or
    // hidden before it would leave unpainted pixels in the area moved, and Qt would repaint it
    // all rather than move them.
    if (m_zoom != 1.0) {
        // A logical step is no whole number of device pixels at every zoom: drawn anew.
        m_viewport->update();
        ApplyCaret();
        return;
    }
    const bool caretOn = m_caret->isVisible();
    const QRect caret = m_caret->geometry();
    m_viewport->scroll(dx, dy, m_viewport->rect());
    if (caretOn) {
        m_viewport->update(caret.translated(dx, dy));
        m_caret->update();
    }
    ApplyCaret();
}

void ScrollerWidget::Invalidate()
{
    m_viewport->update();
}

void ScrollerWidget::InvalidateRect(const platform::Rect& rect)
{
    m_viewport->update(ToDevice(QRect(rect.left, rect.top, rect.Width(), rect.Height())));
}

void ScrollerWidget::UpdateNow()
{
    // Pending updates of a window are one posted request; delivering it now paints them.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void ScrollerWidget::RepaintNow()
{
    m_viewport->repaint();
}

void ScrollerWidget::ForEachChild(const std::function<void(platform::ChildWindow&)>& visit)
{
    for (QObject* object : m_viewport->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget == m_caret)
            continue;
        QtChildWindow child(*widget);
        visit(child);
    }
}

std::optional<int> ScrollerWidget::WheelScrollLines() const
{
    return QGuiApplication::styleHints()->wheelScrollLines();
}

void ScrollerWidget::Beep()
{
    ++m_beeps;
    QApplication::beep();
}

// ---- Timers, pointer, caret, focus, menu --------------------------------------------------------

void ScrollerWidget::StartTimer(int id, int intervalMs, std::function<void()> onTick)
{
    StopTimer(id);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, std::move(onTick));
    m_timers[id] = timer;
    timer->start(intervalMs);
}

void ScrollerWidget::StopTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // The timer may be stopping itself from its own tick.
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

void ScrollerWidget::SetPointerShape(int cursor)
{
    m_viewport->setCursor(CursorOf(cursor));
}

void ScrollerWidget::NotePointer(const QMouseEvent& event)
{
    const QPoint at = ToLogical(event.position());
    m_pointer.at = {at.x(), at.y()};
    m_pointer.leftDown = event.buttons().testFlag(Qt::LeftButton);
    m_pointer.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    m_pointer.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
}

platform::PointerState ScrollerWidget::GetPointerState() const
{
    // While a button is held Qt sends every move here, so the last one is where the pointer
    // is; the button itself is asked of the application, which also hears of releases that
    // went to a popup.
    platform::PointerState state = m_pointer;
    state.leftDown = state.leftDown && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    return state;
}

// The caret follows once the step that moved it is over (or when a scroll in it has moved the
// pixels): a step that scrolls places the caret before it moves the pixels.
void ScrollerWidget::SetCaret(const platform::Rect& rect)
{
    m_caretRect = rect;
    m_caretShown = true;
    ApplyCaretLater();
}

void ScrollerWidget::HideCaret()
{
    m_caretShown = false;
    ApplyCaretLater();
}

void ScrollerWidget::ApplyCaretLater()
{
    if (m_caretApplyPosted)
        return;
    m_caretApplyPosted = true;
    PostCall([this] { ApplyCaret(); });
}

void ScrollerWidget::ApplyCaret()
{
    m_caretApplyPosted = false;
    if (!m_caretShown) {
        m_caretBlink->stop();
        m_caret->hide();
        return;
    }
    const bool moved = PlaceCaret();
    if (!moved && m_caret->isVisible())
        return;
    // Lit at once where it stands now; the blink starts over.
    m_caret->setAutoFillBackground(true);
    m_caret->update();
    m_caret->show();
    m_caret->raise();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0)
        m_caretBlink->start(flash / 2);
    else
        m_caretBlink->stop();
}

// The caret in client coordinates, cut to the client area; true when it moved.
bool ScrollerWidget::PlaceCaret()
{
    QRect caret = ToDevice(QRect(m_caretRect.left, m_caretRect.top, m_caretRect.Width(), m_caretRect.Height()));
    // The bar stays one pixel wide, as at the normal size.
    caret.setWidth(std::min(caret.width(), std::max(m_caretRect.Width(), 1)));
    const QRect placed = caret.intersected(m_viewport->rect());
    if (placed == m_caret->geometry())
        return false;
    m_caret->setGeometry(placed);
    return true;
}

void ScrollerWidget::TakeFocus()
{
    setFocus(Qt::MouseFocusReason);
}

void ScrollerWidget::ShowPopupMenu(platform::Point at)
{
    if (OnPopupMenu)
        OnPopupMenu(m_viewport->mapToGlobal(ToDevice(QRect(at.x, at.y, 1, 1)).topLeft()));
}

void ScrollerWidget::PostCall(std::function<void()> call)
{
    // Queued on this widget: Qt drops the call if the widget is destroyed first.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// ---- Qt events --------------------------------------------------------------------------------

void ScrollerWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutChildren();
}

void ScrollerWidget::wheelEvent(QWheelEvent* event)
{
    m_wheelRemainder += event->angleDelta().y();
    bool handled = false;
    while (std::abs(m_wheelRemainder) >= kWheelNotch) {
        const bool down = m_wheelRemainder < 0;
        m_wheelRemainder += down ? kWheelNotch : -kWheelNotch;
        if (!m_core.WheelNotch(down)) {
            m_wheelRemainder = 0;
            break;
        }
        handled = true;
    }
    // Part of a notch counts as used while the wheel scrolls at all: the rest is on its way.
    event->setAccepted(handled || (m_wheelRemainder != 0 && m_core.WheelStep != 0));
}

void ScrollerWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_core.KeyDown(VirtualKeyOf(event->key())))
        return;
    QFrame::keyPressEvent(event);
}

bool ScrollerWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a bar finds its range final before the bar reads it.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_vbar || watched == m_hbar))
        m_core.BeforeScrollInput();
    // The wheel over a bar scrolls as it does over the client area.
    if (event->type() == QEvent::Wheel && (watched == m_vbar || watched == m_hbar)) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return event->isAccepted();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vellum
