// The document side of the mouse: selecting by press, drag and release, double and triple
// clicks, the right button's collapse, and the links under the pointer.
#include "vellum/control/rv_control_data.h"

#include "vellum/control/custom_vellum.h"
#include "vellum/style/rv_style.h"

#include <algorithm>

namespace vellum {
namespace {

// How far round a link its repaint reaches: a hover underline or colour may draw a little
// outside the piece.
constexpr int32_t kLinkRepaintMargin = 5;

bool Contains(const TRVJumpInfo& jump, platform::Point doc)
{
    return doc.x >= jump.Left && doc.x < jump.Left + jump.Width && doc.y >= jump.Top &&
           doc.y < jump.Top + jump.Height;
}

} // namespace

platform::Point TVellumRVData::ToDocument(platform::Point client, bool clamp) const
{
    if (clamp) {
        client.x = std::clamp(client.x, 0, std::max(GetClientWidth() - 1, 0));
        client.y = std::clamp(client.y, 0, std::max(GetClientHeight() - 1, 0));
    }
    return {client.x + GetHScrollPos(), client.y + GetVScrollPos()};
}

void TVellumRVData::SelectionMoved()
{
    Invalidate();
    FControl.SelectionEndMoved();
}

void TVellumRVData::SelectionMoved(const SelectionBounds& before)
{
    InvalidateSelectionChange(before);
    FControl.SelectionEndMoved();
}

// A piece is painted selected by where it lies between the two ends, and a line's band of
// selection colour by its own pieces: what changes when the ends move lies on the lines between
// each end's old and new place. An empty selection paints nothing.
void TVellumRVData::InvalidateSelectionChange(const SelectionBounds& before)
{
    if (!FControl.Window())
        return;
    const SelectionBounds now = GetSelectionBounds(true);
    const int32_t count = DrawItems().Count();
    const auto valid = [count](DrawPosition at) { return at.drawItemNo >= 0 && at.drawItemNo < count; };
    const auto painted = [&valid](const SelectionBounds& b) {
        return valid(b.start) && valid(b.end) && !(b.start == b.end);
    };
    // No selection at all, or two ends on draw items; anything else repaints everything.
    const auto wellFormed = [&valid](const SelectionBounds& b) {
        return (b.start.drawItemNo < 0 && b.end.drawItemNo < 0) || (valid(b.start) && valid(b.end));
    };
    const bool plain = wellFormed(before) && wellFormed(now) && !EntirelySelected() && PartialSelectionItemNo() < 0;
    if (!plain) {
        Invalidate();
        return;
    }
    if (!painted(before) || !painted(now)) {
        if (painted(before))
            InvalidateLines(before.start, before.end);
        if (painted(now))
            InvalidateLines(now.start, now.end);
        return;
    }
    if (!(before.start == now.start))
        InvalidateEndMove(std::min(before.start, now.start), std::max(before.start, now.start));
    if (!(before.end == now.end))
        InvalidateEndMove(std::min(before.end, now.end), std::max(before.end, now.end));
}

// With selection drawn per item (not as bands across the line), an end that moves changes only
// the pieces between its two places: along one line the span between their x; across lines the
// rest of the first line, the lines between and the start of the last. Each span is widened by
// its line's height for glyphs that reach past their advance.
void TVellumRVData::InvalidateEndMove(DrawPosition from, DrawPosition to)
{
    if (GetRVStyle()->SelectionStyle != rvssItems) {
        InvalidateLines(from, to);
        return;
    }
    const LineRange first = LineOfDrawItem(from.drawItemNo);
    const LineRange last = LineOfDrawItem(to.drawItemNo);
    const int64_t fromX = OffsetToX(from.drawItemNo, from.offset);
    const int64_t toX = OffsetToX(to.drawItemNo, to.offset);
    if (first.first == last.first) {
        InvalidateLineSpan(first, std::min(fromX, toX), std::max(fromX, toX));
        return;
    }
    InvalidateLineSpan(first, fromX, INT64_MAX / 2);
    if (first.last + 1 < last.first)
        InvalidateLines({first.last + 1, 0}, {last.first - 1, 0});
    InvalidateLineSpan(last, INT64_MIN / 2, toX);
}

void TVellumRVData::InvalidateLineSpan(LineRange line, int64_t left, int64_t right)
{
    const TRVDrawLines& items = DrawItems();
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    for (int32_t i = line.first; i <= line.last; ++i) {
        top = std::min<int64_t>(top, int64_t(items[i].Top) - items[i].GapAbove);
        bottom = std::max<int64_t>(bottom, int64_t(items[i].Top) + items[i].Height + items[i].GapBelow);
    }
    const int64_t margin = bottom - top;
    const int64_t scrollX = GetHScrollPos();
    const int64_t scrollY = GetVScrollPos();
    const auto clamp = [](int64_t v, int32_t hi) { return int32_t(std::clamp<int64_t>(v, 0, hi)); };
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    const platform::Rect area{clamp(left - margin - scrollX, width), clamp(top - scrollY, height),
                              clamp(right + margin - scrollX, width), clamp(bottom - scrollY, height)};
    if (area.IsEmpty())
        return;
    FControl.Window()->InvalidateRect(area);
}

void TVellumRVData::InvalidateLines(DrawPosition from, DrawPosition to)
{
    const TRVDrawLines& items = DrawItems();
    const LineRange first = LineOfDrawItem(from.drawItemNo);
    const LineRange last = LineOfDrawItem(to.drawItemNo);
    // From the bottom of the line above the first to the top of the line below the last: the
    // paragraph spacing between them belongs to the selection band of the lines changed.
    int64_t top = 0;
    if (first.first > 0) {
        const LineRange above = LineOfDrawItem(first.first - 1);
        top = INT64_MAX;
        for (int32_t i = above.first; i <= above.last; ++i)
            top = std::min<int64_t>(top, int64_t(items[i].Top) + items[i].Height + items[i].GapBelow);
    }
    int64_t bottom = DocumentHeight();
    if (last.last + 1 < items.Count()) {
        const LineRange below = LineOfDrawItem(last.last + 1);
        bottom = INT64_MIN;
        for (int32_t i = below.first; i <= below.last; ++i)
            bottom = std::max<int64_t>(bottom, int64_t(items[i].Top) - items[i].GapAbove);
    }
    const int64_t scroll = GetVScrollPos();
    const int64_t clientTop = std::max<int64_t>(top - scroll, 0);
    const int64_t clientBottom = std::min<int64_t>(bottom - scroll, GetClientHeight());
    if (clientBottom <= clientTop)
        return;
    FControl.Window()->InvalidateRect({0, int32_t(clientTop), GetClientWidth(), int32_t(clientBottom)});
}

// ---- Press, move, release ---------------------------------------------------------------------

void TVellumRVData::MouseDown(const MouseInput& input)
{
    const platform::Point doc = ToDocument(input.at, false);
    // 1. No item of this program's documents holds the mouse (no inserted controls or cell
    // editors): every press takes the focus.
    if (FControl.Window())
        FControl.Window()->TakeFocus();
    if (input.button != MouseButton::Left)
        return;
    // 3. A click that ends on the link it began on follows it.
    const TRVJumpInfo* jump = JumpAt(doc);
    FPressedJumpId = jump ? jump->Id : -1;
    if (!HasOption(Settings().Options, rvoAllowSelection) || !GetRVStyle())
        return;
    // 4.3. A press inside the selection keeps it, selection and caret alike, and waits to see
    // whether the pointer drags it out.
    if (PressStartsDrag(doc, input.shift)) {
        RequestDrag(input.at);
        return;
    }
    // A press ends the selection a table holds inside itself, wherever the table is.
    const bool itemSelecting = PartialSelectionItemNo() >= 0;
    const SelectionBounds before = GetSelectionBounds(true);
    if (!StartMouseSelection(doc.x, doc.y, input.shift))
        return;
    if (itemSelecting)
        SelectionMoved();
    else
        SelectionMoved(before);
}

void TVellumRVData::MouseMove(const MouseInput& input)
{
    // A pending drag starts once the pointer has gone far enough with the button held; a
    // release lost on the way makes the press a click.
    if (FDragPending && !input.leftDown)
        EndPendingDrag(input.at);
    else if (FDragPending && MoveStartsDrag(input.at))
        return;
    // 1. A release lost on the way (to a popup or a window-manager grab) ends the drag where
    // the pointer is now, as the release would have.
    if (IsSelecting() && !input.leftDown) {
        FinishSelectionAt(input.at);
        FControl.SelectionSettled();
    }
    // 3. The active end follows the pointer, held inside the client area.
    if (IsSelecting()) {
        const platform::Point doc = ToDocument(input.at, true);
        const SelectionBounds before = GetSelectionBounds(true);
        const bool changed = IsLineSelecting() ? ExtendSelectionByLines(doc.x, doc.y) : ExtendSelectionTo(doc.x, doc.y);
        if (changed)
            SelectionMoved(before);
    }
    // 4. The pointer shape and the hovered link.
    UpdatePointer(ToDocument(input.at, false));
}

void TVellumRVData::FinishSelectionAt(platform::Point at)
{
    const platform::Point doc = ToDocument(at, true);
    FinishMouseSelection(doc.x, doc.y);
    SelectionMoved();
}

void TVellumRVData::MouseUp(const MouseInput& input)
{
    // A release before the drag began: the press was a click, and this its one release.
    if (input.button == MouseButton::Left)
        FDragPending = false;
    // 1.
    const bool existed = SelectionExists(false, true);
    const platform::Point doc = ToDocument(input.at, false);
    // 2.
    if (input.button == MouseButton::Left && IsSelecting()) {
        FinishSelectionAt(input.at);
        FControl.SelectionSettled();
    }
    // 3. A right click outside the selection moves it there; inside, the menu's Copy copies it.
    if (input.button == MouseButton::Right && RightClickSelection(doc.x, doc.y)) {
        SelectionMoved();
        FControl.SelectionSettled();
    }
    // 5.
    if (FControl.OnRVMouseUp && input.button != MouseButton::Middle)
        FControl.OnRVMouseUp(FControl, input.button == MouseButton::Right, input.at);
    // 6. A click on a link, with nothing selected, follows it.
    if (input.button != MouseButton::Left)
        return;
    const TRVJumpInfo* jump = JumpAt(doc);
    const int32_t pressed = FPressedJumpId;
    FPressedJumpId = -1;
    if (pressed >= 0 && !existed && FControl.OnJump && jump && jump->Id == pressed)
        FControl.OnJump(FControl, pressed + FirstJumpNo);
}

// ---- Double and triple click ------------------------------------------------------------------

void TVellumRVData::DblClick(const MouseInput& input)
{
    const TRVOptions options = Settings().Options;
    if (!HasOption(options, rvoDblClickSelectsWord) || !HasOption(options, rvoAllowSelection) || !GetRVStyle())
        return;
    const platform::Point doc = ToDocument(input.at, false);
    const DrawPosition hit = HitTest(doc.x, doc.y, true);
    if (!hit.Valid())
        return;
    if (ItemAt(DrawItems()[hit.drawItemNo].ItemNo)->StyleNo < 0) {
        SetSelection({hit.drawItemNo, 0}, {hit.drawItemNo, 1});
    } else {
        // The character under the pointer: the stop at or left of it starts that character.
        const std::vector<PieceStop> stops = PieceStops(hit.drawItemNo);
        size_t at = 0;
        while (at + 2 < stops.size() && stops[at + 1].x <= doc.x)
            ++at;
        const WordRange word = WordAroundUnit(hit.drawItemNo, stops.empty() ? 0 : stops[at].offset - 1);
        SetSelection({hit.drawItemNo, word.start}, {hit.drawItemNo, word.end});
    }
    SelectionChanged();
    SelectionMoved();
    FControl.SelectionSettled();
}

void TVellumRVData::TripleClick(const MouseInput& input)
{
    if (!HasOption(Settings().Options, rvoAllowSelection) || !GetRVStyle())
        return;
    const platform::Point doc = ToDocument(input.at, false);
    const DrawPosition hit = HitTest(doc.x, doc.y, false);
    if (!hit.Valid())
        return;
    SetSelection({hit.drawItemNo, FirstOffsetOf(hit.drawItemNo)}, {hit.drawItemNo, LastOffsetOf(hit.drawItemNo)});
    ExtendToParagraphs(false);
    SelectionChanged();
    SelectionMoved();
    FControl.SelectionSettled();
}

// ---- Links and the pointer --------------------------------------------------------------------

const TRVJumpInfo* TVellumRVData::JumpAt(platform::Point doc) const
{
    for (const TRVJumpInfo& jump : Jumps())
        if (Contains(jump, doc))
            return &jump;
    return nullptr;
}

void TVellumRVData::RepaintJump(int32_t id)
{
    platform::WindowServices* window = FControl.Window();
    if (id < 0 || !window)
        return;
    if (GetRVStyle() && GetRVStyle()->FullRedraw) {
        window->Invalidate();
        return;
    }
    const int32_t dx = GetHScrollPos();
    const int32_t dy = GetVScrollPos();
    for (const TRVJumpInfo& jump : Jumps()) {
        if (jump.Id != id)
            continue;
        const int32_t left = jump.Left - dx - kLinkRepaintMargin;
        const int32_t top = jump.Top - dy - kLinkRepaintMargin;
        window->InvalidateRect({left, top, left + jump.Width + 2 * kLinkRepaintMargin,
                                top + jump.Height + 2 * kLinkRepaintMargin});
    }
}

void TVellumRVData::SetHoveredJump(int32_t id)
{
    if (id == FHoveredJumpId)
        return;
    const int32_t old = FHoveredJumpId;
    FHoveredJumpId = id;
    RepaintJump(old);
    RepaintJump(id);
}

void TVellumRVData::UpdatePointer(platform::Point doc)
{
    const TRVStyle* style = GetRVStyle();
    if (!style)
        return;
    // Left of the margin the pointer offers whole lines.
    const bool lineSelect = HasOption(Settings().Options, rvoAllowSelection) && style->LineSelectCursor != -1 &&
                            Settings().BiDiMode != rvbdRightToLeft && doc.x < GetLayoutSettings().LeftMargin;
    const TRVJumpInfo* jump = lineSelect ? nullptr : JumpAt(doc);
    SetHoveredJump(jump ? jump->Id : -1);
    if (lineSelect)
        FControl.ShowPointer(style->LineSelectCursor);
    else if (jump)
        FControl.ShowPointer(jump->Cursor);
    else if (!IsSelecting() && CanStartDrag() && PointInSelection(doc.x, doc.y))
        FControl.ShowPointer(crArrow); // the selection can be dragged from here
    else
        FControl.ShowPointer(FControl.Cursor);
}

void TVellumRVData::MouseLeave()
{
    // A click that leaves the view does not follow the link it began on.
    FPressedJumpId = -1;
    SetHoveredJump(-1);
    FControl.ForgetPointer();
}

void TVellumRVData::ForgetLinks()
{
    FPressedJumpId = -1;
    FHoveredJumpId = -1;
}

} // namespace vellum
