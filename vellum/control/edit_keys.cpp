// The editor's keys in a read-only view: caret movement by character, word, line, paragraph,
// page and document, Shift extending the selection; Ctrl+Up/Down scrolling; copy; and every
// editing key refused through CanChange (undo and redo beep whatever the sound setting).
#include "vellum/control/vellum_edit.h"

#include <algorithm>
#include <cstdlib>

namespace vellum {
namespace {

using platform::VirtualKey;

// The caret movements run from Left to PageDown.
enum class EditorKey {
    None, Undo, Redo, ScrollUp, ScrollDown, Left, Right, WordLeft, WordRight, Up, Down,
    ParaUp, ParaDown, Home, End, DocHome, DocEnd, PageUp, PageDown, Copy, Cut, Paste, Edit, Menu
};

EditorKey ArrowKey(const KeyInput& in)
{
    switch (in.key) {
    case VirtualKey::Left: return in.ctrl ? EditorKey::WordLeft : EditorKey::Left;
    case VirtualKey::Right: return in.ctrl ? EditorKey::WordRight : EditorKey::Right;
    case VirtualKey::Up:
        return !in.ctrl ? EditorKey::Up : in.shift ? EditorKey::ParaUp : EditorKey::ScrollUp;
    case VirtualKey::Down:
        return !in.ctrl ? EditorKey::Down : in.shift ? EditorKey::ParaDown : EditorKey::ScrollDown;
    case VirtualKey::Home: return in.ctrl ? EditorKey::DocHome : EditorKey::Home;
    case VirtualKey::End: return in.ctrl ? EditorKey::DocEnd : EditorKey::End;
    case VirtualKey::PageUp: return EditorKey::PageUp;
    case VirtualKey::PageDown: return EditorKey::PageDown;
    default: return EditorKey::None;
    }
}

// What a key does in the editor (Alt with the movement keys is left to the window).
EditorKey EditorKeyOf(const KeyInput& in)
{
    switch (in.key) {
    case VirtualKey::Z:
        return !in.ctrl || in.alt ? EditorKey::None : in.shift ? EditorKey::Redo : EditorKey::Undo;
    case VirtualKey::Backspace:
        if (in.alt)
            return in.shift ? EditorKey::Redo : EditorKey::Undo;
        return EditorKey::Edit;
    case VirtualKey::C: return in.ctrl && !in.shift && !in.alt ? EditorKey::Copy : EditorKey::None;
    case VirtualKey::Insert:
        if (in.ctrl && !in.shift)
            return EditorKey::Copy;
        return in.shift && !in.ctrl ? EditorKey::Paste : EditorKey::None;
    // Ctrl+X alone is cut; Ctrl+Shift+X is left to the window (交换新旧).
    case VirtualKey::X: return in.ctrl && !in.shift && !in.alt ? EditorKey::Cut : EditorKey::None;
    case VirtualKey::V: return in.ctrl && !in.alt ? EditorKey::Paste : EditorKey::None;
    case VirtualKey::Delete: return in.shift ? EditorKey::Cut : EditorKey::Edit;
    case VirtualKey::Return:
    case VirtualKey::Tab: return in.alt ? EditorKey::None : EditorKey::Edit;
    case VirtualKey::F10: return in.shift && !in.ctrl && !in.alt ? EditorKey::Menu : EditorKey::None;
    default: return in.alt ? EditorKey::None : ArrowKey(in);
    }
}

bool IsMovement(EditorKey key)
{
    return key >= EditorKey::Left && key <= EditorKey::PageDown;
}

// The stop of STOPS nearest to X across.
const CaretStop& NearestStop(const std::vector<CaretStop>& stops, int32_t x)
{
    size_t best = 0;
    for (size_t i = 1; i < stops.size(); ++i)
        if (std::abs(stops[i].x - x) < std::abs(stops[best].x - x))
            best = i;
    return stops[best];
}

DrawPosition PositionOf(const CaretStop& stop)
{
    return {stop.drawItemNo, stop.offset};
}

// The stop before or after stop INDEX of LINE (INDEX itself at the line's edge). The end of
// one piece and the start of the next are one place on the screen: a step passes both.
size_t StepLeft(const std::vector<CaretStop>& line, size_t index)
{
    if (index == 0)
        return index;
    size_t i = index - 1;
    if (i > 0 && line[i].drawItemNo != line[index].drawItemNo && line[i].x == line[index].x)
        --i;
    return i;
}

size_t StepRight(const std::vector<CaretStop>& line, size_t index)
{
    if (index + 1 >= line.size())
        return index;
    size_t i = index + 1;
    if (i + 1 < line.size() && line[i].drawItemNo != line[index].drawItemNo && line[i].x == line[index].x)
        ++i;
    return i;
}

// Whether a word movement stops between a character of class BEFORE and one of class AFTER:
// where a delimiter is followed by a word character, or a word character by a delimiter that
// is not a space (so Ctrl+Right also stops after a run of spaces).
bool WordStop(CharClass before, CharClass after)
{
    if (before != CharClass::Word)
        return after == CharClass::Word;
    return after == CharClass::Delimiter;
}

// The first item of the paragraph holding ITEMNO.
int32_t ParagraphFirstItem(const TRVEditRVData& data, int32_t itemNo)
{
    while (itemNo > 0 && !data.StartsParagraphAt(itemNo))
        --itemNo;
    return itemNo;
}

} // namespace

// ---- Refusals ---------------------------------------------------------------------------------

void TCustomVellumEdit::RefuseUndo()
{
    if (GetReadOnly() && Window())
        Window()->Beep();
}

void TCustomVellumEdit::TextTyped()
{
    // Typing, with or without a selection to replace, is an edit.
    CanChange();
}

void TCustomVellumEdit::MouseDown(const MouseInput& input)
{
    TCustomVellum::MouseDown(input);
    // The middle button pastes the primary selection where it is pressed.
    if (input.button == MouseButton::Middle)
        CanChange();
}

bool TCustomVellumEdit::WantsKey(const KeyInput& input) const
{
    return EditorKeyOf(input) != EditorKey::None;
}

bool TCustomVellumEdit::KeyPressed(const KeyInput& input)
{
    const EditorKey key = EditorKeyOf(input);
    if (key != EditorKey::None)
        CompleteLayout();
    switch (key) {
    case EditorKey::None: return false;
    case EditorKey::Copy: return TCustomVellum::KeyPressed(input);
    case EditorKey::Undo:
    case EditorKey::Redo: RefuseUndo(); return true;
    // Cut copies nothing when it may not delete.
    case EditorKey::Cut:
    case EditorKey::Paste:
    case EditorKey::Edit: CanChange(); return true;
    case EditorKey::Menu: {
        const CaretStop* stop = EditData().CaretDrawItem() >= 0 ? &EditData().CheckedCaretStop() : nullptr;
        const platform::Point at = stop ? platform::Point{stop->x - RVData().GetHScrollPos(), stop->y - RVData().GetVScrollPos()}
                                        : platform::Point{0, 0};
        ContextMenu(at);
        return true;
    }
    case EditorKey::ScrollUp: VertScrollTo(VertPos() - 1, true); return true;
    case EditorKey::ScrollDown: VertScrollTo(VertPos() + 1, true); return true;
    default: break;
    }
    if (!IsMovement(key))
        return true;
    // A table holding a cell selection takes the plain arrows: they move its far corner.
    if (!input.ctrl && !input.shift && CellSelectionKey(input.key))
        return true;
    // A movement that scrolls shows the moved view once, when it is done; the lines whose
    // selection changed are marked after the pixels moved, where they are then.
    const int oldV = VertPos();
    const int oldH = HorzPos();
    const SelectionBounds before = EditData().GetSelectionBounds(true);
    const bool itemSelecting = EditData().PartialSelectionItemNo() >= 0;
    FQuietScroll = true;
    try {
        MoveByKey(input);
    } catch (...) {
        FQuietScroll = false;
        throw;
    }
    FQuietScroll = false;
    ShowMovedView(oldV, oldH);
    const SelectionBounds now = EditData().GetSelectionBounds(true);
    if (itemSelecting && Window())
        Window()->Invalidate();
    else if (!(now.start == before.start) || !(now.end == before.end))
        EditData().InvalidateSelectionChange(before);
    return true;
}

// ---- Movement ---------------------------------------------------------------------------------

bool TCustomVellumEdit::CellSelectionKey(platform::VirtualKey key)
{
    // The arrows as the platform numbers its virtual keys.
    int code = 0;
    switch (key) {
    case platform::VirtualKey::Left: code = 37; break;
    case platform::VirtualKey::Up: code = 38; break;
    case platform::VirtualKey::Right: code = 39; break;
    case platform::VirtualKey::Down: code = 40; break;
    default: return false;
    }
    if (!EditData().KeyInPartialSelection(code))
        return false;
    SelectionSettled();
    return true;
}

void TCustomVellumEdit::MoveCaretTo(DrawPosition to, bool extend, bool visible)
{
    TRVEditRVData& data = EditData();
    const bool hadSelection = !data.SelectionIsEmpty();
    if (extend) {
        const DrawPosition anchor = data.Anchor().Valid() ? data.Anchor() : data.CaretPosition();
        data.SetSelection(anchor, to);
    } else {
        data.SetSelection(to, to);
    }
    data.SetCaretAt(to);
    if (visible)
        ScrollCaretIntoView();
    ShowCaret();
    // A move without a selection changes none, but assistive tools follow the caret too.
    GetTextAccess().CaretMoved();
    // The key that moved the caret repaints what the selection changed (KeyPressed).
    if (extend || hadSelection)
        data.SelectionChanged();
    SelectionSettled();
}

bool TCustomVellumEdit::MoveByKey(const KeyInput& input)
{
    TRVEditRVData& data = EditData();
    if (data.DrawItems().Empty())
        return false;
    if (data.CaretDrawItem() < 0)
        data.SetCaretAt(data.Active());
    const CaretStop caret = data.CheckedCaretStop();
    const std::vector<CaretStop> line = data.CaretPositions();
    const size_t index = size_t(data.CaretIndex());
    EditorKey key = EditorKeyOf(input);
    // Right-to-left reading turns the two arrows round.
    if (BiDiMode() == rvbdRightToLeft && (key == EditorKey::Left || key == EditorKey::Right))
        key = key == EditorKey::Left ? EditorKey::Right : EditorKey::Left;
    const bool extend = input.shift;
    const int32_t lastDrawItem = data.DrawItems().Count() - 1;
    const LineRange range = data.LineOfDrawItem(caret.drawItemNo);
    DrawPosition to = PositionOf(caret);
    bool visible = true;
    switch (key) {
    case EditorKey::Left:
        if (StepLeft(line, index) != index)
            to = PositionOf(line[StepLeft(line, index)]);
        else if (range.first > 0)
            to = PositionOf(data.LineStops(range.first - 1).back());
        break;
    case EditorKey::Right:
        if (StepRight(line, index) != index)
            to = PositionOf(line[StepRight(line, index)]);
        else if (range.last < lastDrawItem)
            to = PositionOf(data.LineStops(range.last + 1).front());
        break;
    case EditorKey::WordLeft: to = WordLeftTarget(caret); break;
    case EditorKey::WordRight: to = WordRightTarget(caret); break;
    case EditorKey::Up:
    case EditorKey::Down: to = LineTarget(key == EditorKey::Up, extend, caret, visible); break;
    case EditorKey::ParaUp: to = ParagraphStartBefore(caret); break;
    case EditorKey::ParaDown: to = ParagraphStartAfter(caret); break;
    case EditorKey::Home: to = PositionOf(line.front()); break;
    case EditorKey::End: to = PositionOf(line.back()); break;
    case EditorKey::DocHome: to = PositionOf(data.LineStops(0).front()); break;
    case EditorKey::DocEnd: to = PositionOf(data.LineStops(lastDrawItem).back()); break;
    case EditorKey::PageUp: to = PageUpTarget(caret); break;
    case EditorKey::PageDown:
        to = PageDownTarget(caret);
        visible = to == PositionOf(data.LineStops(lastDrawItem).back());
        break;
    default: return false;
    }
    MoveCaretTo(to, extend, visible);
    return true;
}

DrawPosition TCustomVellumEdit::LineTarget(bool up, bool extend, const CaretStop& caret, bool& visible)
{
    TRVEditRVData& data = EditData();
    const LineRange range = data.LineOfDrawItem(caret.drawItemNo);
    const bool atEdge = up ? range.first == 0 : range.last == data.DrawItems().Count() - 1;
    if (!atEdge)
        return PositionOf(NearestStop(data.LineStops(up ? range.first - 1 : range.last + 1), caret.x));
    const std::vector<CaretStop>& line = data.CaretPositions();
    if (extend)
        return PositionOf(up ? line.front() : line.back());
    // On the first or last line the view goes to its end and the caret stays.
    VertScrollTo(up ? 0 : VertMax(), false);
    visible = false;
    return PositionOf(caret);
}

// ---- Word and paragraph movement --------------------------------------------------------------

DrawPosition TCustomVellumEdit::WordRightTarget(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    const std::vector<CharClass> classes = data.PieceCharClasses(caret.drawItemNo);
    const std::vector<PieceStop> stops = data.PieceStops(caret.drawItemNo);
    // In a non-text item, or at the end of a piece, the caret moves one stop on.
    if (classes.empty() || caret.offset >= int32_t(classes.size()) + 1) {
        const std::vector<CaretStop>& line = data.CaretPositions();
        const size_t index = size_t(data.CaretIndex());
        if (StepRight(line, index) != index)
            return PositionOf(line[StepRight(line, index)]);
        const int32_t next = data.LineOfDrawItem(caret.drawItemNo).last + 1;
        return next < data.DrawItems().Count() ? DrawPosition{next, data.FirstOffsetOf(next)} : PositionOf(caret);
    }
    // Stops are character starts: a walk over them never halts inside a double-byte character.
    for (const PieceStop& stop : stops) {
        if (stop.offset <= caret.offset)
            continue;
        const int32_t unit = stop.offset - 1; // the character after the stop
        if (unit >= int32_t(classes.size()))
            return {caret.drawItemNo, stop.offset};
        if (WordStop(classes[size_t(unit - 1)], classes[size_t(unit)]))
            return {caret.drawItemNo, stop.offset};
    }
    return {caret.drawItemNo, int32_t(classes.size()) + 1};
}

DrawPosition TCustomVellumEdit::WordLeftTarget(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    const std::vector<CharClass> classes = data.PieceCharClasses(caret.drawItemNo);
    const std::vector<PieceStop> stops = data.PieceStops(caret.drawItemNo);
    if (classes.empty() || caret.offset <= 1) {
        const std::vector<CaretStop>& line = data.CaretPositions();
        const size_t index = size_t(data.CaretIndex());
        if (StepLeft(line, index) != index)
            return PositionOf(line[StepLeft(line, index)]);
        const int32_t previous = data.LineOfDrawItem(caret.drawItemNo).first - 1;
        return previous >= 0 ? DrawPosition{previous, data.LastOffsetOf(previous)} : PositionOf(caret);
    }
    for (auto it = stops.rbegin(); it != stops.rend(); ++it) {
        if (it->offset >= caret.offset)
            continue;
        const int32_t unit = it->offset - 1;
        if (unit <= 0)
            return {caret.drawItemNo, 1};
        if (WordStop(classes[size_t(unit - 1)], classes[size_t(unit)]))
            return {caret.drawItemNo, it->offset};
    }
    return {caret.drawItemNo, 1};
}

DrawPosition TCustomVellumEdit::ParagraphStartBefore(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    int32_t itemNo = ParagraphFirstItem(data, data.DrawItems()[caret.drawItemNo].ItemNo);
    DrawPosition start{data.ItemAt(itemNo)->FirstDrawItemNo, 0};
    start.offset = data.FirstOffsetOf(start.drawItemNo);
    // At the start already: the paragraph before.
    if (start == PositionOf(caret) && itemNo > 0) {
        itemNo = ParagraphFirstItem(data, itemNo - 1);
        start.drawItemNo = data.ItemAt(itemNo)->FirstDrawItemNo;
        start.offset = data.FirstOffsetOf(start.drawItemNo);
    }
    return start;
}

DrawPosition TCustomVellumEdit::ParagraphStartAfter(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    int32_t itemNo = data.DrawItems()[caret.drawItemNo].ItemNo + 1;
    while (itemNo < data.CountItems() && !data.StartsParagraphAt(itemNo))
        ++itemNo;
    if (itemNo >= data.CountItems()) {
        const int32_t last = data.DrawItems().Count() - 1;
        return {last, data.LastOffsetOf(last)};
    }
    const int32_t first = data.ItemAt(itemNo)->FirstDrawItemNo;
    return {first, data.FirstOffsetOf(first)};
}

// ---- Page movement ----------------------------------------------------------------------------

// Probes go down (or up) by half a view, at least a pixel, and never land on a line probed
// already: they jump past it, so that a view one pixel high still ends after one probe per
// line.
DrawPosition TCustomVellumEdit::PageDownTarget(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    const int32_t h = ClientSize().cy;
    const int32_t step = std::max(h / 2, 1);
    const int64_t height = data.DocumentHeight();
    int64_t y = int64_t(data.GetVScrollPos()) + 3 * int64_t(h) / 4;
    while (y < height) {
        const DrawPosition hit = data.HitTest(caret.x, int32_t(y), false);
        if (!hit.Valid())
            break;
        if (hit.drawItemNo > caret.drawItemNo) {
            data.ScrollToY(data.DrawItems()[hit.drawItemNo].Top);
            return hit;
        }
        const int32_t next = data.LineOfDrawItem(hit.drawItemNo).last + 1;
        const int64_t nextTop = next < data.DrawItems().Count() ? data.DrawItems()[next].Top - data.DrawItems()[next].GapAbove : height;
        y = std::max(y + step, nextTop);
    }
    const int32_t last = data.DrawItems().Count() - 1;
    return {last, data.LastOffsetOf(last)};
}

DrawPosition TCustomVellumEdit::PageUpTarget(const CaretStop& caret)
{
    TRVEditRVData& data = EditData();
    const int32_t h = ClientSize().cy;
    const int32_t step = std::max(h / 2, 1);
    int64_t y = int64_t(data.GetVScrollPos()) - 3 * int64_t(h) / 4;
    while (y > 0) {
        const DrawPosition hit = data.HitTest(caret.x, int32_t(y), false);
        if (!hit.Valid())
            break;
        if (hit.drawItemNo < caret.drawItemNo)
            return hit;
        const int32_t first = data.LineOfDrawItem(hit.drawItemNo).first;
        const TRVDrawLineInfo& top = data.DrawItems()[first];
        y = std::min(y - step, int64_t(top.Top) - top.GapAbove - 1);
    }
    return {0, data.FirstOffsetOf(0)};
}

} // namespace vellum
