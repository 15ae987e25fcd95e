// The editor's caret: the stops of the line that holds it, which stop it stands on, and how
// the control shows it. The caret stands where the selection's moving end is (the document's
// first stop when nothing was selected yet).
#include "vellum/control/vellum_edit.h"

#include "vellum/vellum_error.h"

#include <algorithm>

namespace vellum {
namespace {

// The caret is a thin bar, never taller than this however tall its item is.
constexpr int32_t kMaxCaretHeight = 1000;

} // namespace

// ---- TRVEditRVData ----------------------------------------------------------------------------

std::vector<CaretStop> TRVEditRVData::LineStops(int32_t drawItemNo)
{
    std::vector<CaretStop> stops;
    if (drawItemNo < 0 || drawItemNo >= DrawItems().Count())
        return stops;
    const LineRange line = LineOfDrawItem(drawItemNo);
    for (int32_t d = line.first; d <= line.last; ++d)
        for (const PieceStop& stop : PieceStops(d))
            stops.push_back({d, stop.offset, stop.x, DrawItems()[d].Top});
    return stops;
}

void TRVEditRVData::SetCaretAt(DrawPosition pos)
{
    FCaretPositions.clear();
    FCaretDrawItem = FCaretIndex = -1;
    if (DrawItems().Empty())
        return;
    if (pos.drawItemNo < 0 || pos.drawItemNo >= DrawItems().Count())
        pos = {0, FirstOffsetOf(0)};
    FCaretPositions = LineStops(pos.drawItemNo);
    FCaretDrawItem = pos.drawItemNo;
    // The stop of POS, else the last stop of its draw item before it (the first when none is).
    for (size_t i = 0; i < FCaretPositions.size(); ++i) {
        const CaretStop& stop = FCaretPositions[i];
        if (stop.drawItemNo != pos.drawItemNo)
            continue;
        if (FCaretIndex < 0 || stop.offset <= pos.offset)
            FCaretIndex = int32_t(i);
        if (stop.offset >= pos.offset)
            break;
    }
}

const CaretStop& TRVEditRVData::CheckedCaretStop()
{
    if (FCaretIndex >= 0 && size_t(FCaretIndex) < FCaretPositions.size())
        return FCaretPositions[size_t(FCaretIndex)];
    SetCaretAt({0, DrawItems().Empty() ? 0 : FirstOffsetOf(0)});
    throw EVellumError(messages::kInvalidCaretPosition);
}

DrawPosition TRVEditRVData::CaretPosition() const
{
    if (FCaretIndex < 0 || size_t(FCaretIndex) >= FCaretPositions.size())
        return {};
    const CaretStop& stop = FCaretPositions[size_t(FCaretIndex)];
    return {stop.drawItemNo, stop.offset};
}

int32_t TRVEditRVData::CaretHeight() const
{
    if (FCaretDrawItem < 0 || FCaretDrawItem >= DrawItems().Count())
        return 0;
    return std::min(DrawItems()[FCaretDrawItem].Height, kMaxCaretHeight);
}

// ---- TCustomVellumEdit ------------------------------------------------------------------------

void TCustomVellumEdit::SelectionEndMoved()
{
    EditData().SetCaretAt(EditData().Active());
    ShowCaret();
    GetTextAccess().CaretMoved();
}

void TCustomVellumEdit::ShowCaret()
{
    platform::WindowServices* window = Window();
    if (!window || !Focused())
        return;
    TRVEditRVData& data = EditData();
    const bool hidden = GetReadOnly() && HasOption(EditorOptions, rvoHideReadOnlyCaret);
    if (hidden || data.CaretDrawItem() < 0) {
        window->HideCaret();
        return;
    }
    const CaretStop& stop = data.CheckedCaretStop();
    const int32_t x = stop.x - data.GetHScrollPos();
    const int32_t y = stop.y - data.GetVScrollPos();
    window->SetCaret({x, y, x + 1, y + data.CaretHeight()});
}

void TCustomVellumEdit::FocusChanged(bool focused)
{
    if (focused)
        AddEmptyLine();
    TCustomVellum::FocusChanged(focused);
    if (!Window())
        return;
    if (!focused) {
        Window()->HideCaret();
        return;
    }
    if (EditData().CaretDrawItem() < 0)
        EditData().SetCaretAt(EditData().Active());
    ShowCaret();
}

void TCustomVellumEdit::AfterVScroll()
{
    TCustomVellum::AfterVScroll();
    ShowCaret();
}

void TCustomVellumEdit::AfterHScroll()
{
    TCustomVellum::AfterHScroll();
    ShowCaret();
}

void TCustomVellumEdit::ScrollCaretIntoView()
{
    TRVEditRVData& data = EditData();
    if (data.CaretDrawItem() < 0)
        return;
    const CaretStop& stop = data.CheckedCaretStop();
    data.ScrollIntoView(stop.x, stop.y, 5, data.CaretHeight());
}

} // namespace vellum
