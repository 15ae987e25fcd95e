/*
 * Keeps a test window's state and logs each call as one text line. Scroll bar and window size
 * changes run through WatchClientSize, which compares the client size before and after and calls
 * OnClientResize only when it moved. Invalid rects pile up until UpdateNow paints them through
 * OnPaint in the order they came. RepaintNow paints the whole client instead. Timers and posted
 * calls are only stored; they run only when a test calls FireTimer or RunQueuedCalls.
 */
#include "platform/testing/fake_window.h"

#include "platform/testing/recording_canvas.h"

#include <algorithm>

namespace platform {
namespace {

const char* BarName(ScrollBarKind kind)
{
    return kind == ScrollBarKind::Horizontal ? "h" : "v";
}

// Written as MIN,MAX,PAGE,POS, the order the setbar log line documents.
std::string InfoText(const ScrollBarInfo& info)
{
    return std::to_string(info.min) + "," + std::to_string(info.max) + "," +
           std::to_string(info.page) + "," + std::to_string(info.position);
}

const char* BarState(const FakeWindow::Bar& bar)
{
    // A hidden bar reads "hidden" whether or not it is enabled.
    if (!bar.shown)
        return "hidden";
    return bar.enabled ? "shown" : "disabled";
}

} // namespace

FakeWindow::FakeWindow(Size windowSize, int barThickness)
    : m_windowSize(windowSize), m_barThickness(barThickness)
{
}

std::string FakeWindow::Dump() const
{
    std::string out;
    for (const std::string& line : m_log)
        out += line + "\n";
    return out;
}

const FakeWindow::Bar& FakeWindow::ScrollBar(ScrollBarKind kind) const
{
    return kind == ScrollBarKind::Horizontal ? m_hbar : m_vbar;
}

FakeWindow::Bar& FakeWindow::BarOf(ScrollBarKind kind)
{
    return kind == ScrollBarKind::Horizontal ? m_hbar : m_vbar;
}

Size FakeWindow::ClientSize() const
{
    // Each shown bar takes BARTHICKNESS off one side. For example, 800x600 with thickness 16 and
    // only the vertical bar shown gives 784x600.
    const int width = m_windowSize.cx - (m_vbar.shown ? m_barThickness : 0);
    const int height = m_windowSize.cy - (m_hbar.shown ? m_barThickness : 0);
    // Clamped at zero, so a window thinner than its bars reports an empty client.
    return {std::max(width, 0), std::max(height, 0)};
}

void FakeWindow::WatchClientSize(const std::function<void()>& change)
{
    const Size before = ClientSize();
    change();
    // Nothing fires when the size is unchanged or no handler is set. Showing a bar of thickness 0
    // therefore never calls OnClientResize.
    if (ClientSize() != before && OnClientResize)
        OnClientResize();
}

void FakeWindow::SetWindowSize(Size size)
{
    WatchClientSize([&] { m_windowSize = size; });
}

void FakeWindow::SetWindowStyle(const WindowStyle& style)
{
    m_style = style;
    m_log.push_back("style border=" + std::to_string(style.border) +
                    " left=" + std::to_string(style.vertBarOnLeft));
}

// ---- Scroll bars ------------------------------------------------------------------------------

void FakeWindow::SetScrollBar(ScrollBarKind kind, const ScrollBarInfo& info, bool redraw,
                              bool keepDisabled)
{
    Bar& bar = BarOf(kind);
    // The line is built from the request before clamping, so the log shows what the caller asked
    // for.
    std::string line = std::string("setbar ") + BarName(kind) + " " + InfoText(info);
    line += redraw ? "" : " noredraw";
    line += keepDisabled ? " keepdisabled" : "";
    WatchClientSize([&] {
        bar.info = info;
        // The stored position is clamped to the bar's range, though the logged request keeps the
        // raw value.
        bar.info.position = ClampScrollPosition(info, info.position);
        bar.enabled = CanScroll(info);
        // A bar that cannot scroll is hidden unless KEEPDISABLED asks to keep it visible as
        // disabled.
        bar.shown = bar.enabled || keepDisabled;
        // Logged inside CHANGE, so this line comes before anything OnClientResize logs.
        m_log.push_back(line + " -> " + BarState(bar));
    });
}

ScrollBarInfo FakeWindow::GetScrollBar(ScrollBarKind kind) const
{
    // Logging from a const method works because the log is mutable.
    m_log.push_back(std::string("getbar ") + BarName(kind));
    return ScrollBar(kind).info;
}

int FakeWindow::SetScrollPosition(ScrollBarKind kind, int position, bool redraw)
{
    Bar& bar = BarOf(kind);
    bar.info.position = ClampScrollPosition(bar.info, position);
    // Logs both the asked and the accepted position. It never shows or hides the bar, so it cannot
    // change the client size.
    m_log.push_back(std::string("setpos ") + BarName(kind) + " " + std::to_string(position) +
                    " -> " + std::to_string(bar.info.position));
    return bar.info.position;
}

void FakeWindow::ShowScrollBar(ScrollBarKind kind, bool show)
{
    // Logged before the change, so this line also comes ahead of any lines from OnClientResize.
    m_log.push_back(std::string("showbar ") + BarName(kind) + " " + std::to_string(show));
    WatchClientSize([&] { BarOf(kind).shown = show; });
}

// ---- Pixels -----------------------------------------------------------------------------------

void FakeWindow::ScrollClient(int dx, int dy)
{
    m_log.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
    // Measured after any bar changes, so the strips lie inside the current client area.
    const Size client = ClientSize();
    const Rect all{0, 0, client.cx, client.cy};
    // Each nonzero direction invalidates the strip the move uncovered. For example, dy = 10 on a
    // 784x600 client invalidates 0,0,784,10. The intersection keeps a move larger than the client
    // to the client itself.
    if (dy > 0)
        InvalidateRect(IntersectRects(all, {0, 0, client.cx, dy}));
    if (dy < 0)
        InvalidateRect(IntersectRects(all, {0, client.cy + dy, client.cx, client.cy}));
    if (dx > 0)
        InvalidateRect(IntersectRects(all, {0, 0, dx, client.cy}));
    if (dx < 0)
        InvalidateRect(IntersectRects(all, {client.cx + dx, 0, client.cx, client.cy}));
}

void FakeWindow::Invalidate()
{
    m_log.push_back("invalidate");
    const Size client = ClientSize();
    // Replaces every pending rect with the whole client rect rather than adding to them.
    m_invalid = {{0, 0, client.cx, client.cy}};
}

void FakeWindow::InvalidateRect(const Rect& rect)
{
    m_log.push_back("invalidate " + RecordingCanvas::RectText(rect));
    // Empty rects are still logged but are never kept, so they are never painted.
    if (!rect.IsEmpty())
        m_invalid.push_back(rect);
}

void FakeWindow::UpdateNow()
{
    std::string line = "update ->";
    // Rects are painted one by one in the order they came; overlapping rects are not merged.
    for (const Rect& rect : m_invalid) {
        line += " " + RecordingCanvas::RectText(rect);
        if (OnPaint)
            OnPaint(rect);
    }
    // Pushed after all painting, so lines that OnPaint logs come before this update line.
    m_log.push_back(m_invalid.empty() ? line + " none" : line);
    m_invalid.clear();
}

void FakeWindow::RepaintNow()
{
    m_log.push_back("repaint");
    const Size client = ClientSize();
    // Cleared before painting, so rects invalidated from inside OnPaint stay pending for the next
    // update.
    m_invalid.clear();
    if (OnPaint)
        OnPaint({0, 0, client.cx, client.cy});
}

// ---- Children and settings --------------------------------------------------------------------

FakeChildWindow& FakeWindow::AddChild(int tag, Point position)
{
    // Children are held by pointer, so a reference returned here stays valid as more children are
    // added.
    m_children.push_back(std::make_unique<FakeChildWindow>(tag, position));
    return *m_children.back();
}

void FakeWindow::ForEachChild(const std::function<void(ChildWindow&)>& visit)
{
    for (auto& child : m_children)
        visit(*child);
}

void FakeWindow::SuspendChildAlignment()
{
    // Only logged; child positions are not touched.
    m_log.push_back("suspend");
}

void FakeWindow::ResumeChildAlignment()
{
    m_log.push_back("resume");
}

std::optional<int> FakeWindow::WheelScrollLines() const
{
    m_log.push_back("wheellines");
    // Three unless a test set another value, or nullopt, through SetWheelLines.
    return m_wheelLines;
}

// ---- Timers, pointer, caret, focus and menu ---------------------------------------------------

void FakeWindow::StartTimer(int id, int intervalMs, std::function<void()> onTick)
{
    m_log.push_back("timer start " + std::to_string(id) + " " + std::to_string(intervalMs));
    // Starting an id that is already running replaces its tick.
    m_timers[id] = std::move(onTick);
}

void FakeWindow::StopTimer(int id)
{
    m_log.push_back("timer stop " + std::to_string(id));
    m_timers.erase(id);
}

bool FakeWindow::FireTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    // The tick may stop its own timer: it runs from a copy.
    const std::function<void()> tick = it->second;
    // Firing is not logged, and the timer keeps running afterwards.
    tick();
    return true;
}

void FakeWindow::SetPointerShape(int cursor)
{
    m_log.push_back("pointer " + std::to_string(cursor));
    m_pointerShape = cursor;
}

void FakeWindow::SetCaret(const Rect& rect)
{
    m_log.push_back("caret " + RecordingCanvas::RectText(rect));
    m_caret = rect;
}

void FakeWindow::HideCaret()
{
    m_log.push_back("caret hide");
    m_caret.reset();
}

void FakeWindow::ShowPopupMenu(Point at)
{
    m_log.push_back("popup " + std::to_string(at.x) + "," + std::to_string(at.y));
}

void FakeWindow::PostCall(std::function<void()> call)
{
    m_log.push_back("post");
    m_queued.push_back(std::move(call));
}

int FakeWindow::RunQueuedCalls()
{
    int ran = 0;
    while (!m_queued.empty()) {
        // The front call is taken out before it runs, so calls it posts join the back of the queue
        // and run in this same loop.
        const std::function<void()> call = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        call();
        ++ran;
    }
    return ran;
}

int FakeWindow::Beeps() const
{
    // Counted from the log, so ClearLog also resets the beep count.
    return int(std::count(m_log.begin(), m_log.end(), "beep"));
}

} // namespace platform
