// The control side of the mouse: the auto-scroll timer and its speeds, the context menu on
// the right button's release, the pointer shape, and the primary selection that follows a
// finished selection.
#include "vellum/control/custom_vellum.h"

#include "platform/clipboard.h"
#include "vellum/control/copy_formats.h"

namespace vellum {
namespace {

constexpr int kScrollTimerId = 1;
constexpr int kScrollTimerInterval = 100; // milliseconds

} // namespace

void TCustomVellum::MouseDown(const MouseInput& input)
{
    // A press may select to lines, paragraphs or a point the pointer drags to out of view.
    CompleteLayout();
    FRVData->MouseDown(input);
    if (input.button != MouseButton::Left)
        return;
    // The press is inside the client area: nothing scrolls until the pointer leaves it.
    FScrollSpeedV = FScrollSpeedH = 0;
    StartScrollTimer();
}

void TCustomVellum::MouseMove(const MouseInput& input)
{
    const platform::Size client = ClientSize();
    FScrollSpeedV = AutoScrollSpeed(input.at.y, client.cy);
    FScrollSpeedH = AutoScrollSpeed(input.at.x, client.cx);
    FRVData->MouseMove(input);
}

void TCustomVellum::MouseUp(const MouseInput& input)
{
    if (input.button == MouseButton::Left)
        StopScrollTimer();
    FRVData->MouseUp(input);
    if (input.button == MouseButton::Right && Window())
        Window()->ShowPopupMenu(input.at);
}

void TCustomVellum::DoubleClick(const MouseInput& input)
{
    FRVData->DblClick(input);
}

void TCustomVellum::TripleClick(const MouseInput& input)
{
    FRVData->TripleClick(input);
}

void TCustomVellum::MouseLeave()
{
    FRVData->MouseLeave();
}

void TCustomVellum::ContextMenu(platform::Point at)
{
    if (Window())
        Window()->ShowPopupMenu(at);
}

std::string TCustomVellum::HintAt(platform::Point at)
{
    std::string hint;
    if (!OnItemHint)
        return hint;
    const platform::Point doc = FRVData->ToDocument(at, false);
    const DrawPosition hit = FRVData->HitTest(doc.x, doc.y, true);
    if (!hit.Valid())
        return hint;
    OnItemHint(*this, FRVData.get(), FRVData->DrawItems()[hit.drawItemNo].ItemNo, hint);
    return hint;
}

// ---- Auto-scroll ------------------------------------------------------------------------------

void TCustomVellum::StartScrollTimer()
{
    if (FScrollTimerRunning || !Window())
        return;
    FScrollTimerRunning = true;
    Window()->StartTimer(kScrollTimerId, kScrollTimerInterval, [this] { AutoScrollTick(); });
}

void TCustomVellum::StopScrollTimer()
{
    if (!FScrollTimerRunning)
        return;
    FScrollTimerRunning = false;
    if (Window())
        Window()->StopTimer(kScrollTimerId);
}

void TCustomVellum::AutoScrollTick()
{
    if (!Window())
        return;
    const platform::PointerState pointer = Window()->GetPointerState();
    MouseInput input;
    input.at = pointer.at;
    input.shift = pointer.shift;
    input.ctrl = pointer.ctrl;
    input.leftDown = pointer.leftDown;
    // A release the window never saw (a popup or a window-manager grab took it): the drag
    // ends here, as the release would have ended it, instead of scrolling on.
    if (!pointer.leftDown) {
        StopScrollTimer();
        FRVData->MouseUp(input);
        return;
    }
    const int oldV = VertPos();
    const int oldH = HorzPos();
    // The pixels move now and are painted later, once, with the lines the growing selection
    // marks: painting the uncovered strip at once would paint most of it twice.
    if (FScrollSpeedV != 0)
        VertScrollTo(VertPos() + FScrollSpeedV, false);
    if (FScrollSpeedH != 0)
        HorzScrollTo(HorzPos() + FScrollSpeedH);
    if (VertPos() == oldV && HorzPos() == oldH)
        return;
    ShowMovedView(oldV, oldH);
    FRVData->MouseMove(input);
}

// ---- Pointer ----------------------------------------------------------------------------------

void TCustomVellum::ShowPointer(CursorId cursor)
{
    if (FPointerShown == cursor || !Window())
        return;
    FPointerShown = cursor;
    Window()->SetPointerShape(cursor);
}

// ---- Primary selection ------------------------------------------------------------------------

void TCustomVellum::SelectionSettled()
{
    if (!FClipboard || !FClipboard->Supports(platform::ClipboardSelection::Primary))
        return;
    if (FRVData->SelectionExists(false, true))
        OfferPrimarySelection();
    else
        ClearPrimarySelection();
}

std::string TCustomVellum::SelectionUtf8() const
{
    platform::ClipboardContent content;
    const CopySource source{RVData(), EffectiveColor(), &Background(), 96};
    if (!FindCopyFormat(CopyFormatId::Text)->render(source, content) || content.formats.empty())
        return {};
    return *content.formats.front().bytes;
}

void TCustomVellum::OfferPrimarySelection()
{
    // The text is made when another program pastes it, from the selection of that moment:
    // a long selection dragged over costs nothing until someone asks.
    platform::ClipboardFormat format;
    for (std::string_view type : FindCopyFormat(CopyFormatId::Text)->mimeTypes)
        format.mimeTypes.emplace_back(type);
    format.render = [self = FSelf] { return *self ? (*self)->SelectionUtf8() : std::string(); };
    platform::ClipboardContent content;
    content.formats.push_back(std::move(format));
    FClipboard->Place(platform::ClipboardSelection::Primary, std::move(content));
}

void TCustomVellum::ClearPrimarySelection()
{
    if (FClipboard && FClipboard->Owns(platform::ClipboardSelection::Primary))
        FClipboard->Place(platform::ClipboardSelection::Primary, {});
}

} // namespace vellum
