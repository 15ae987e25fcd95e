/*
 * Keeps a window's two scroll bars in step with a document measured in pixels across and in
 * vertical units down, and turns bar, key and wheel input into scrolls. UpdateScrollRanges stores
 * the document size, clamps both positions and sets the bars; a resize that arrives during that
 * update is held and replayed once afterwards. Vertical positions count units of FVerticalUnit
 * pixels, chosen so the document's unit count stays within kMaxVerticalUnits, while horizontal
 * positions are plain pixels. VertScrollTo and HorzScrollTo clamp a target, call BeforeScroll,
 * shift the client and the child windows by the pixel difference, then fire OnVScrolled or
 * OnHScrolled. Most calls that reach the window check FWindow first, so before CreateWnd or after
 * DestroyWnd they only store values.
 */
#include "vellum/control/rv_scroller.h"

#include "platform/checked_math.h"
#include "platform/scoped_flag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellum {

using platform::Saturate;

namespace {

using platform::ScrollBarInfo;
using platform::ScrollBarKind;

// The values that hide a bar: a page larger than the range.
constexpr ScrollBarInfo kHiddenBar{0, 1, 2, 0};

// Child windows are shown no further than this from the client area, whatever their tag says.
constexpr int kChildTopLimit = 10000;

} // namespace

TRVScroller::~TRVScroller() = default;

// ---- The window -------------------------------------------------------------------------------

void TRVScroller::CreateWnd(platform::WindowServices& window)
{
    FWindow = &window;
    ApplyWindowStyle();
    // The unit has to be set before SetInitialRanges, which divides the client height by it.
    FVerticalUnit = DefaultVerticalUnit();
    ResetPositions();
    SetInitialRanges();
}

void TRVScroller::DestroyWnd()
{
    FWindow = nullptr;
}

platform::Size TRVScroller::ClientSize() const
{
    return FWindow ? FWindow->ClientSize() : platform::Size{};
}

void TRVScroller::ResetPositions()
{
    FVertPos = 0;
    FHorzPos = 0;
}

void TRVScroller::SetInitialRanges()
{
    const platform::Size client = ClientSize();
    // The document starts as exactly the client size, so it fills one page until real sizes
    // arrive.
    UpdateScrollRanges(client.cx, client.cy / FVerticalUnit, true, true);
}

void TRVScroller::ApplyWindowStyle()
{
    if (!FWindow)
        return;
    FWindow->SetWindowStyle({FBorderStyle == ScrollerBorder::Single, FBiDiMode == rvbdRightToLeft});
}

// ---- Properties -------------------------------------------------------------------------------

void TRVScroller::SetVScrollVisible(bool value)
{
    if (value == FVScrollVisible)
        return;
    FVScrollVisible = value;
    if (!FWindow)
        return;
    // This first pass never keeps a disabled bar; only a bar turned on under AlwaysShowVertBar
    // gets a second pass that allows one and shows the bar outright.
    UpdateScrollRanges(FDocWidth, FDocHeightUnits, false, true);
    if (!value || !AlwaysShowVertBar)
        return;
    UpdateScrollRanges(FDocWidth, FDocHeightUnits, true, true);
    FWindow->ShowScrollBar(ScrollBarKind::Vertical, true);
}

void TRVScroller::SetHScrollVisible(bool value)
{
    if (value == FHScrollVisible)
        return;
    FHScrollVisible = value;
    if (FWindow)
        UpdateScrollRanges(FDocWidth, FDocHeightUnits, true, true);
}

void TRVScroller::SetBorderStyle(ScrollerBorder value)
{
    FBorderStyle = value;
    ApplyWindowStyle();
}

void TRVScroller::SetBiDiMode(TRVBiDiMode value)
{
    FBiDiMode = value;
    ApplyWindowStyle();
}

void TRVScroller::SetDoInPaletteMode(TRVPaletteAction value)
{
    if (value == FDoInPaletteMode)
        return;
    FDoInPaletteMode = value;
    RebuildPalette();
}

// ---- Ranges -----------------------------------------------------------------------------------

void TRVScroller::UpdateScrollRanges(int width, int heightUnits, bool allowDisabledBar,
                                     bool updateHorizontal)
{
    // Setting a bar can change the client area, which can start a layout and with it another
    // range update; that one is dropped, and ClientResized runs once more afterwards.
    if (!FWindow || FUpdatingRanges)
        return;
    {
        // The flag clears when this block ends, before the replay below, so the replayed
        // ClientResized updates the bars instead of deferring again.
        platform::ScopedFlag guard(FUpdatingRanges);
        if (updateHorizontal)
            UpdateHorzBar(width);
        UpdateVertBar(heightUnits, allowDisabledBar);
        if (OnResize)
            OnResize();
    }
    // FRepeatingResize limits the replay to one: a resize raised during the replayed update sets
    // FResizePending again but is dropped here.
    const bool repeat = FResizePending && !FRepeatingResize;
    FResizePending = false;
    if (!repeat)
        return;
    platform::ScopedFlag repeating(FRepeatingResize);
    ClientResized();
}

bool TRVScroller::CanShowVertBar() const
{
    // True only while the bar is meant to show, is not pinned on by AlwaysShowVertBar, no range
    // update is running and the window's current vertical bar cannot scroll.
    return FWindow && !FUpdatingRanges && FVScrollVisible && !AlwaysShowVertBar &&
           !platform::CanScroll(FWindow->GetScrollBar(ScrollBarKind::Vertical));
}

void TRVScroller::UpdateHorzBar(int width)
{
    const int clientWidth = ClientSize().cx;
    FDocWidth = width;
    FHorzPage = clientWidth;
    // Example: a 1000-pixel document in a 300-pixel client gives max 999 and page 300, so the
    // position stays in 0..700; a document narrower than the client pushes the limit below zero
    // and the position to 0.
    FHorzMax = width - 1;
    if (!FHScrollVisible) {
        HideBar(ScrollBarKind::Horizontal);
        return;
    }
    FHorzPos = std::max(std::min(FHorzPos, Saturate(int64_t(FHorzMax) - (clientWidth - 1), platform::kInt32Range)), 0);
    FWindow->SetScrollBar(ScrollBarKind::Horizontal, {0, FHorzMax, clientWidth, FHorzPos}, true);
}

void TRVScroller::UpdateVertBar(int heightUnits, bool allowDisabledBar)
{
    FDocHeightUnits = heightUnits;
    // The page counts whole units: a 400-pixel client at 10 pixels a unit is 40 units, and a
    // 100-unit document then lets the position reach 60.
    FVertPage = ClientSize().cy / FVerticalUnit;
    FVertMax = heightUnits - 1;
    // Clamped before the visibility check, so a hidden bar still keeps the vertical position
    // inside the document.
    FVertPos = std::max(std::min(FVertPos, Saturate(int64_t(FVertMax) - (FVertPage - 1), platform::kInt32Range)), 0);
    if (!FVScrollVisible) {
        HideBar(ScrollBarKind::Vertical);
        return;
    }
    const bool keepDisabled = allowDisabledBar && AlwaysShowVertBar;
    FWindow->SetScrollBar(ScrollBarKind::Vertical, {0, FVertMax, FVertPage, FVertPos}, true,
                          keepDisabled);
}

void TRVScroller::HideBar(ScrollBarKind bar)
{
    if (FWindow->GetScrollBar(bar) == kHiddenBar)
        return;
    FWindow->SetScrollBar(bar, kHiddenBar, true);
}

void TRVScroller::ClientResized()
{
    // During an update the resize only marks itself; UpdateScrollRanges replays it once its guard
    // is released.
    if (FUpdatingRanges) {
        FResizePending = true;
        return;
    }
    UpdateScrollRanges(FDocWidth, FDocHeightUnits, true, true);
}

// ---- The vertical unit ------------------------------------------------------------------------

void TRVScroller::RestoreVertical(int unit, int position)
{
    // A non-positive unit keeps the current one; the position is stored as given and clamped by
    // the next vertical range update.
    if (unit > 0)
        FVerticalUnit = unit;
    FVertPos = position;
}

void TRVScroller::SetVerticalUnit(int pixels)
{
    if (pixels > 0)
        FVerticalUnit = pixels;
}

bool TRVScroller::VerticalUnitFits(int unit, int64_t heightPixels, bool vScrollVisible)
{
    if (unit <= 0)
        return false;
    // With the vertical bar hidden any positive unit fits, since no bar range has to hold the unit
    // count.
    return !vScrollVisible || heightPixels / unit <= kMaxVerticalUnits;
}

void TRVScroller::ChooseVerticalUnit(int64_t heightPixels)
{
    if (FVScrollVisible && heightPixels / FVerticalUnit > kMaxVerticalUnits) {
        // Example: a height 2.5 times kMaxVerticalUnits gives unit 2, which still leaves 1.25
        // times the limit, so the unit rises to 3.
        int64_t unit = heightPixels / kMaxVerticalUnits;
        if (heightPixels / unit > kMaxVerticalUnits)
            ++unit;
        SetVerticalUnit(Saturate(unit, platform::kInt32Range));
        return;
    }
    // Otherwise a unit raised earlier drops back to 10 pixels once the document is short enough
    // for that; a unit of 10 or less is left alone.
    if (FVerticalUnit > 10 && heightPixels / 10 <= kMaxVerticalUnits)
        SetVerticalUnit(10);
}

// ---- Scrolling --------------------------------------------------------------------------------

int TRVScroller::ClampedPosition(ScrollBarKind bar, int position, bool visible, int max, int page)
{
    // A shown bar clamps through the window and reports the position it took; a hidden one is
    // clamped here against the stored max and page.
    if (visible)
        return FWindow->SetScrollPosition(bar, position, true);
    return platform::ClampScrollPosition({0, max, page, 0}, position);
}

void TRVScroller::VertScrollTo(int units, bool redraw)
{
    if (!FWindow)
        return;
    const int old = FVertPos;
    FVertPos = ClampedPosition(ScrollBarKind::Vertical, units, FVScrollVisible, FVertMax, FVertPage);
    if (FVertPos == old)
        return;
    BeforeScroll();
    // Pixels move opposite to the position: going from unit 5 to 8 at 10 pixels a unit gives dy
    // -30, shifting the content up.
    const int dy = Saturate((int64_t(old) - FVertPos) * FVerticalUnit, platform::kInt32Range);
    ScrollPixels(0, dy, redraw);
    AfterVScroll();
}

void TRVScroller::HorzScrollTo(int pixels)
{
    if (!FWindow)
        return;
    const int old = FHorzPos;
    FHorzPos = ClampedPosition(ScrollBarKind::Horizontal, pixels, FHScrollVisible, FHorzMax,
                               FHorzPage);
    if (FHorzPos == old)
        return;
    BeforeScroll();
    ScrollPixels(Saturate(int64_t(old) - FHorzPos, platform::kInt32Range), 0, true);
    AfterHScroll();
}

void TRVScroller::ScrollPixels(int dx, int dy, bool redraw)
{
    // Without redraw only the child windows shift; the client pixels are neither moved nor
    // repainted here.
    if (!redraw) {
        MoveChildren(dx, dy);
        return;
    }
    if (ScrollByRepaint) {
        MoveChildren(dx, dy);
        FWindow->RepaintNow();
        return;
    }
    // The existing pixels are shifted, the children follow, and the uncovered strip is painted at
    // once.
    FWindow->ScrollClient(dx, dy);
    MoveChildren(dx, dy);
    FWindow->UpdateNow();
}

void TRVScroller::MoveChildren(int dx, int dy)
{
    if (!FWindow || (dx == 0 && dy == 0))
        return;
    FWindow->SuspendChildAlignment();
    FWindow->ForEachChild([dx, dy](platform::ChildWindow& child) {
        platform::Point at = child.Position();
        if (dy != 0) {
            // The tag carries the child's unclamped vertical offset across scrolls while the
            // window sits at most kChildTopLimit away, so a child scrolled far off returns to its
            // place when scrolled back.
            child.SetTag(Saturate(int64_t(child.Tag()) + dy, platform::kInt32Range));
            at.y = std::clamp(child.Tag(), -kChildTopLimit, kChildTopLimit);
        }
        if (dx != 0)
            at.x = Saturate(int64_t(at.x) + dx, platform::kInt32Range);
        child.Move(at);
    });
    FWindow->ResumeChildAlignment();
}

void TRVScroller::AfterVScroll()
{
    if (OnVScrolled)
        OnVScrolled();
}

void TRVScroller::AfterHScroll()
{
    if (OnHScrolled)
        OnHScrolled();
}

// ---- Input ------------------------------------------------------------------------------------

void TRVScroller::VScrollInput(ScrollRequest request, int thumbPosition)
{
    // EndScroll moves nothing, so it skips the BeforeScrollInput hook.
    if (request != ScrollRequest::EndScroll)
        BeforeScrollInput();
    // A line is LineUnits, a page the client height in units, and Bottom the document height,
    // which VertScrollTo clamps to the last full page.
    const BarSteps steps{LineUnits, ClientSize().cy / FVerticalUnit, FDocHeightUnits};
    if (const auto target = RequestedPosition(request, FVertPos, steps, thumbPosition))
        VertScrollTo(Saturate(*target, platform::kInt32Range), true);
}

void TRVScroller::HScrollInput(ScrollRequest request, int thumbPosition)
{
    if (request != ScrollRequest::EndScroll)
        BeforeScrollInput();
    // A horizontal line spans the same pixels as a vertical one; page and end are the client and
    // document widths in pixels.
    const BarSteps steps{int64_t(FVerticalUnit) * LineUnits, ClientSize().cx, FDocWidth};
    if (const auto target = RequestedPosition(request, FHorzPos, steps, thumbPosition))
        HorzScrollTo(Saturate(*target, platform::kInt32Range));
}

std::optional<int64_t> TRVScroller::RequestedPosition(ScrollRequest request, int64_t position,
                                                      const BarSteps& steps, int thumb) const
{
    switch (request) {
    case ScrollRequest::LineUp: return position - steps.line;
    case ScrollRequest::LineDown: return position + steps.line;
    case ScrollRequest::PageUp: return position - steps.page;
    case ScrollRequest::PageDown: return position + steps.page;
    case ScrollRequest::ThumbPosition: return thumb;
    // With Tracking off, thumb drags are ignored and the view moves only when ThumbPosition
    // reports the release.
    case ScrollRequest::ThumbTrack: return Tracking ? std::optional<int64_t>(thumb) : std::nullopt;
    case ScrollRequest::Top: return 0;
    case ScrollRequest::Bottom: return steps.end;
    case ScrollRequest::EndScroll: return std::nullopt;
    }
    return std::nullopt;
}

bool TRVScroller::KeyDown(platform::VirtualKey key)
{
    using platform::VirtualKey;
    if (!KeyboardScroll)
        return false;
    BeforeScrollInput();
    switch (key) {
    case VirtualKey::PageUp: VScrollInput(ScrollRequest::PageUp); return true;
    case VirtualKey::PageDown: VScrollInput(ScrollRequest::PageDown); return true;
    case VirtualKey::Home: VScrollInput(ScrollRequest::Top); return true;
    case VirtualKey::End: VScrollInput(ScrollRequest::Bottom); return true;
    case VirtualKey::Up: VScrollInput(ScrollRequest::LineUp); return true;
    case VirtualKey::Down: VScrollInput(ScrollRequest::LineDown); return true;
    case VirtualKey::Left: HScrollInput(ScrollRequest::LineUp); return true;
    case VirtualKey::Right: HScrollInput(ScrollRequest::LineDown); return true;
    // Editing and clipboard keys belong to the editor, not to the scroller.
    case VirtualKey::Insert:
    case VirtualKey::C:
    case VirtualKey::V:
    case VirtualKey::X:
    case VirtualKey::Z:
    case VirtualKey::Backspace:
    case VirtualKey::Delete:
    case VirtualKey::Return:
    case VirtualKey::Tab:
    case VirtualKey::Escape:
    case VirtualKey::F10:
    case VirtualKey::Other: return false;
    }
    return false;
}

bool TRVScroller::WheelNotch(bool down)
{
    // A WheelStep of 0 turns wheel scrolling off and leaves the notch to the caller, as does a
    // setting of zero lines.
    if (WheelStep == 0 || !FWindow)
        return false;
    BeforeScrollInput();
    const int lines = FWindow->WheelScrollLines().value_or(3);
    if (lines == 0)
        return false;
    int64_t step = 0;
    // A page setting scrolls one client height; otherwise WheelStep is scaled by lines/3 and
    // rounded to nearest, so three lines give WheelStep itself and WheelStep 2 with 5 lines gives
    // 10/3, that is 3 units.
    if (lines == platform::kWheelScrollPage)
        step = ClientSize().cy / FVerticalUnit;
    else
        step = int64_t(std::nearbyint(double(int64_t(WheelStep) * lines) / 3.0));
    VertScrollTo(Saturate(down ? FVertPos + step : FVertPos - step, platform::kInt32Range), true);
    return true;
}

} // namespace vellum
