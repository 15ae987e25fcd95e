/*
 * Turns key presses into focus moves across the main window. FocusKeyOf maps a key event to Next,
 * Previous, Escape or None. FocusCycle filters every event of the application, keeps only key
 * events aimed at this window, and builds the part list afresh at each move, so the open find bar
 * or the comparison side joins the cycle only while it exists. A FocusRing, a child of the window
 * masked to a two-pixel frame, is moved to each newly focused control through the application's
 * focusChanged signal.
 */
#include "app/focus_cycle.h"

#include "app/find/find_bar.h"
#include "app/main_window.h"

#include "app/compare/comparison_display.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace wenlocke {
namespace {

constexpr int kRingWidth = 2;

bool IsTabKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Counts focus on the holder or on any widget inside it. Null focus never counts.
bool HasFocus(const FocusCycle::Part& part, const QWidget* focus)
{
    return focus && (focus == part.holder || part.holder->isAncestorOf(focus));
}

} // namespace

FocusKey FocusKeyOf(const QKeyEvent& key)
{
    // The keypad flag is dropped so that it cannot spoil the exact modifier comparisons below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // Qt delivers Shift+Tab as Key_Backtab, so that key counts as shifted even where the shift
    // flag is missing.
    const bool shift = modifiers.testFlag(Qt::ShiftModifier) || key.key() == Qt::Key_Backtab;
    // Ctrl+Tab moves with or without Shift, but never when Alt is also held.
    if (IsTabKey(key.key()) && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier))
        return shift ? FocusKey::Previous : FocusKey::Next;
    // F6 counts only alone or with Shift.
    if (key.key() == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return shift ? FocusKey::Previous : FocusKey::Next;
    // Escape counts only with no modifier at all.
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return FocusKey::Escape;
    return FocusKey::None;
}

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("focusRing"));
    // Clicks pass through the ring to the controls under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::Surround(QWidget* target)
{
    m_target = target;
    Follow();
}

void FocusRing::Follow()
{
    // The QPointer becomes null when the target is destroyed, so a deleted or hidden control hides
    // the ring.
    if (!m_target || !m_target->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    const QRect inner(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    // The ring is 2 px larger on every side. A 100x30 target at (10,20) gives a 104x34 ring at
    // (8,18).
    const QRect outer = inner.adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth);
    setGeometry(outer);
    // The mask cuts the inner 100x30 hole out of the ring, so only the frame is drawn and covers
    // anything.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth))));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

FocusCycle::FocusCycle(MainWindow& window) : QObject(&window), m_window(window)
{
    m_ring = new FocusRing(&window);
    // An application-wide filter sees keys sent to any child widget before that widget does. The
    // destructor removes it.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

FocusCycle::~FocusCycle()
{
    qApp->removeEventFilter(this);
}

std::vector<FocusCycle::Part> FocusCycle::Parts() const
{
    std::vector<Part> parts = {{m_window.Parts().groupList, m_window.Parts().groupList},
                               {m_window.Parts().notebookList, m_window.Parts().notebookList},
                               {m_window.Parts().snapshotList, m_window.Parts().snapshotList}};
    // Side by side, the older snapshot's view comes before the newer one's, as they stand.
    if (QWidget* older = m_window.Parts().snapshotView->Comparisons().OlderSideWidget())
        parts.push_back({older, older});
    parts.push_back({m_window.Parts().snapshotView->Widget(), m_window.Parts().snapshotView->Widget()});
    // The find bar joins only while visible, and its field takes the focus.
    if (m_window.Parts().findBar->isVisible())
        parts.push_back({m_window.Parts().findBar, m_window.Parts().findBar->Field()});
    // The settings box holds the part, and its interval field takes the focus.
    parts.push_back({m_window.Parts().settingsBox, m_window.Parts().intervalEdit});
    return parts;
}

void FocusCycle::Move(int step)
{
    const std::vector<Part> parts = Parts();
    const int count = int(parts.size());
    // The window's own focus: without a window manager X may route keys to a window that Qt
    // never sees activated, and the application then reports no focus at all.
    const QWidget* focus = m_window.focusWidget();
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i)
        if (HasFocus(parts[size_t(i)], focus))
            current = i;
    // From outside every part, the first step forward lands on the first part, back on the last.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    QWidget* target = parts[size_t(next)].target;
    target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_ring->Surround(target);
}

bool FocusCycle::InWindow(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == &m_window;
}

// Escape in the view: the comparison goes first, then the find bar, then the view itself.
void FocusCycle::Escape()
{
    // A running comparison is left as well as a shown one.
    if (m_window.Comparing() || m_window.ComparisonRunning()) {
        m_window.LeaveComparison();
        return;
    }
    if (m_window.Parts().findBar->isVisible()) {
        m_window.Parts().findBar->Close();
        // With the find bar closed, the ring goes back round the view.
        m_ring->Surround(m_window.Parts().snapshotView->Widget());
        return;
    }
    m_window.Parts().snapshotList->setFocus(Qt::BacktabFocusReason);
    m_ring->Surround(m_window.Parts().snapshotList);
}

bool FocusCycle::eventFilter(QObject* watched, QEvent* event)
{
    // A ShortcutOverride is caught too, so that window shortcuts cannot claim these keys first.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || !InWindow(watched))
        return false;
    const FocusKey focusKey = FocusKeyOf(*static_cast<QKeyEvent*>(event));
    // The older side's widget counts as the view, so Escape works there too.
    const bool inView = watched == m_window.Parts().snapshotView->Widget() ||
                        (watched && watched == m_window.Parts().snapshotView->Comparisons().OlderSideWidget());
    // Escape outside the view passes on, so other controls keep their own Escape.
    if (focusKey == FocusKey::None || (focusKey == FocusKey::Escape && !inView))
        return false;
    // The key comes as a key press to the focused control, not as a window shortcut.
    event->accept();
    // An override only asks for the key press. The move happens on the press alone, so each key
    // moves the focus once.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    if (focusKey == FocusKey::Escape)
        Escape();
    else
        Move(focusKey == FocusKey::Next ? 1 : -1);
    return true;
}

void FocusCycle::FocusChanged(QWidget* now)
{
    // Focus leaving the window, or landing on the window itself, hides the ring.
    m_ring->Surround(InWindow(now) && now != &m_window ? now : nullptr);
}

} // namespace wenlocke
