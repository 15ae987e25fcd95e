// Dragging the selection out of the view: when a press begins a drag, the queued start-drag
// request, the drag loop through the window's drag service, and the click that a release
// before the drag leaves behind.
#include "vellum/control/rv_control_data.h"

#include "vellum/control/custom_vellum.h"
#include "vellum/control/drop_source.h"

#include <cstdlib>

namespace vellum {

bool TVellumRVData::CanStartDrag() const
{
    return !HasOption(Settings().Options, rvoDisallowDrag) && !FDragSource && FControl.DragService();
}

std::shared_ptr<TRVDropSource> TVellumRVData::MakeDragSource(platform::DropActions& allowed)
{
    allowed = 0;
    if (!CanStartDrag())
        return nullptr;
    FDragSource = std::make_shared<TRVDropSource>(FControl);
    allowed = uint8_t(platform::DropAction::Copy);
    return FDragSource;
}

void TVellumRVData::EndDrag(bool moved)
{
    // A writable editor would delete the moved selection here; the view only ever copies.
    (void)moved;
    FDragSource.reset();
}

void TVellumRVData::StartDrag()
{
    FDragPending = false;
    FDragging = true;
    // The flags and the source go however the loop ends, an error included.
    struct Ending {
        TVellumRVData& data;
        ~Ending()
        {
            data.EndDrag(false);
            data.FDragging = false;
        }
    } ending{*this};
    platform::DropActions allowed = 0;
    const std::shared_ptr<TRVDropSource> source = MakeDragSource(allowed);
    if (!source)
        return;
    // The view hears no moves while the loop runs: speeds left from before it would scroll
    // the view under the drag.
    FControl.StopScrollTimer();
    const platform::DropAction action = FControl.DragService()->Run(source, allowed);
    EndDrag(action == platform::DropAction::Move && FDragging);
}

// ---- The press, the request, the moves --------------------------------------------------------

bool TVellumRVData::PressStartsDrag(platform::Point doc, bool shift)
{
    if (shift || doc.x < GetLayoutSettings().LeftMargin || FDragPending || FDragging || !CanStartDrag())
        return false;
    return PointInSelection(doc.x, doc.y);
}

void TVellumRVData::RequestDrag(platform::Point at)
{
    FDragPending = true;
    FDragPressAt = at;
    platform::WindowServices* window = FControl.Window();
    if (!window)
        return;
    window->PostCall([self = FControl.SelfReference()] {
        if (const auto control = self.lock(); control && *control)
            (*control)->RVData().DragRequested();
    });
}

void TVellumRVData::DragRequested()
{
    // A release handled before this call made the press a click already.
    if (!FDragPending || !FControl.Window())
        return;
    const platform::PointerState pointer = FControl.Window()->GetPointerState();
    if (!pointer.leftDown)
        EndPendingDrag(pointer.at);
    else
        MoveStartsDrag(pointer.at);
}

bool TVellumRVData::MoveStartsDrag(platform::Point at)
{
    const int distance = FControl.DragService() ? FControl.DragService()->StartDistance() : 0;
    if (std::abs(at.x - FDragPressAt.x) + std::abs(at.y - FDragPressAt.y) < distance)
        return false;
    StartDrag();
    return true;
}

void TVellumRVData::EndPendingDrag(platform::Point at)
{
    MouseInput input;
    input.button = MouseButton::Left;
    input.at = at;
    MouseUp(input);
}

} // namespace vellum
