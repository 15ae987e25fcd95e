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
}

void TCustomVellumEdit::SetReadOnly(bool value)
{
    EditData().SetReadOnly(value);
    // The caret follows the mode once the keyboard handling draws one.
    if (Window())
        Window()->Invalidate();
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
}

void TCustomVellumEdit::FocusChanged(bool focused)
{
    if (focused)
        AddEmptyLine();
    TCustomVellum::FocusChanged(focused);
}

void TCustomVellumEdit::BeforeFormat()
{
    AddEmptyLine();
}

void TCustomVellumEdit::AfterFormat()
{
    // The caret goes before the first item once the keyboard handling keeps one; the
    // selection starts empty.
    RVData().Deselect(nullptr, false);
}

} // namespace vellum
