#include "vellum/control/vellum_edit.h"

#include "vellum/vellum_error.h"

#include <memory>

namespace vellum {
namespace {

std::unique_ptr<TVellumRVData> MakeEditorData(TCustomVellum& control)
{
    return std::make_unique<TRVEditRVData>(control);
}

} // namespace

TCustomVellumEdit::TCustomVellumEdit() : TCustomVellum(MakeEditorData)
{
    FLayout.ControlFlags = kEditorControlFlags;
    Cursor = crIBeam;
    // The arrow and page keys move the caret; the view scrolls to follow it.
    KeyboardScroll = false;
}

void TCustomVellumEdit::SetReadOnly(bool value)
{
    EditData().SetReadOnly(value);
    // A read-only editor keeps its links live: the next layout records where they are.
    if (value)
        FLayout.ControlFlags |= uint16_t(1u << cfRecordJumps);
    else
        FLayout.ControlFlags &= uint16_t(~(1u << cfRecordJumps));
    if (Window())
        Window()->Invalidate();
    ShowCaret();
}

bool TCustomVellumEdit::GetReadOnly() const
{
    return EditData().ReadOnly();
}

bool TCustomVellumEdit::CanChange()
{
    if (!GetReadOnly())
        return true;
    if (Style() && Style()->UseSound && Window())
        Window()->Beep();
    return false;
}

void TCustomVellumEdit::SetTabNavigation(TabNavigation value)
{
    if (value != rvtnNone)
        throw EVellumError("Not supported in editor");
    FTabNavigation = value;
}

void TCustomVellumEdit::AddEmptyLine()
{
    if (RVData().CountItems() > 0)
        return;
    RVData().AppendTextLines("", CurTextStyleNo, CurParaStyleNo, CurParaStyleNo, false, true, RvTag());
}

void TCustomVellumEdit::ClearDocument()
{
    TCustomVellum::ClearDocument();
    // No undo lists are kept: this program never edits.
    CurTextStyleNo = 0;
    CurParaStyleNo = 0;
    // The caret's line went with the draw items.
    SelectionEndMoved();
}

void TCustomVellumEdit::ClientResized()
{
    TCustomVellum::ClientResized();
    SelectionEndMoved();
}

void TCustomVellumEdit::BeforeFormat()
{
    AddEmptyLine();
}

void TCustomVellumEdit::AfterFormat()
{
    // The selection starts empty (Deselect tells the caret, which goes to the first stop).
    RVData().Deselect(nullptr, false);
}

} // namespace vellum
