/*
 * Implements the data of a selection dragged out of the view. The constructor records a guarded
 * reference to the control, the document generation, the selection in item positions and the
 * formats to offer, adding the picture format only when the selection is a single copyable
 * picture. Formats lists each offered format's types in preference order. Render maps a requested
 * type back to its format, checks that the control still shows the same document and selection,
 * and renders anew from it, answering empty data on any mismatch, failure or exception.
 */
#include "vellum/control/drop_source.h"

#include "vellum/control/custom_vellum.h"
#include "vellum/document/custom_item_info.h"

#include <algorithm>
#include <exception>

namespace vellum {
namespace {

// Receivers take the first type they can read: the richest comes first.
constexpr CopyFormatId kDragOrder[] = {CopyFormatId::Rvf, CopyFormatId::Rtf, CopyFormatId::Text, CopyFormatId::Picture};

// All four positions must match: equal item numbers with different offsets count as different
// selections.
bool SameRange(const RvfItemRange& a, const RvfItemRange& b)
{
    return a.StartItemNo == b.StartItemNo && a.StartOffset == b.StartOffset && a.EndItemNo == b.EndItemNo &&
           a.EndOffset == b.EndOffset;
}

std::vector<std::string> TypesOf(const CopyFormat& format)
{
    // The picture format is announced under the platform's drag image type instead of its
    // clipboard MIME types.
    if (format.id == CopyFormatId::Picture)
        return {platform::kDragImageType};
    return {format.mimeTypes.begin(), format.mimeTypes.end()};
}

} // namespace

DragSelection CurrentDragSelection(const TCustomRVFormattedData& data)
{
    DragSelection selection;
    selection.range = SelectionRange(data);
    const int32_t partial = data.PartialSelectionItemNo();
    // Without a valid partial item, partialItemNo stays -1 and inner keeps its default, so two
    // such selections compare equal on those fields.
    if (partial < 0 || partial >= data.CountItems())
        return selection;
    selection.partialItemNo = partial;
    // inner is filled only when the partial item's active subdocument is formatted data; otherwise
    // it keeps its default.
    if (const auto* inner = dynamic_cast<const TCustomRVFormattedData*>(data.ItemAt(partial)->ActiveSubDocument()))
        selection.inner = SelectionRange(*inner);
    return selection;
}

bool SameDragSelection(const DragSelection& a, const DragSelection& b)
{
    return SameRange(a.range, b.range) && a.partialItemNo == b.partialItemNo && SameRange(a.inner, b.inner);
}

TRVDropSource::TRVDropSource(TCustomVellum& control)
    : FControl(control.SelfReference()), FGeneration(control.DocumentGeneration()),
      FSelection(CurrentDragSelection(control.RVData()))
{
    // Decided once at the start: later requests never add or drop the picture format.
    const bool picture = SelectedCopyablePicture(control.RVData()) != nullptr;
    for (CopyFormatId id : kDragOrder)
        if (id != CopyFormatId::Picture || picture)
            FOffered.push_back(id);
}

std::vector<std::string> TRVDropSource::Formats() const
{
    std::vector<std::string> types;
    for (CopyFormatId id : FOffered)
        for (std::string& type : TypesOf(*FindCopyFormat(id)))
            types.push_back(std::move(type));
    return types;
}

TCustomVellum* TRVDropSource::ValidControl() const
{
    const std::shared_ptr<TCustomVellum*> held = FControl.lock();
    TCustomVellum* control = held ? *held : nullptr;
    // The generation first: after a change the old selection's draw items may be gone.
    if (!control || control->DocumentGeneration() != FGeneration)
        return nullptr;
    return SameDragSelection(CurrentDragSelection(control->RVData()), FSelection) ? control : nullptr;
}

const CopyFormat* TRVDropSource::OfferedFormat(const std::string& type) const
{
    for (CopyFormatId id : FOffered) {
        const CopyFormat* format = FindCopyFormat(id);
        const std::vector<std::string> types = TypesOf(*format);
        if (std::find(types.begin(), types.end(), type) != types.end())
            return format;
    }
    return nullptr;
}

platform::DragPayload TRVDropSource::Render(const std::string& type) const
{
    const CopyFormat* format = OfferedFormat(type);
    // The control is checked only for an offered type, so an unknown type answers empty without
    // touching the control.
    TCustomVellum* control = format ? ValidControl() : nullptr;
    if (!control)
        return {};
    // The colour as set, not the effective one: a receiver of the drag gets the view's own.
    platform::ClipboardContent content;
    try {
        if (!format->render(control->SelectionCopySource(control->Color()), content) || content.formats.empty())
            return {};
    } catch (const std::exception&) {
        // The receiver asks from inside the platform's loop: nothing may be thrown there.
        return {};
    }
    // Only the first rendered format is returned, its bytes and picture moved out of the local
    // content.
    platform::ClipboardFormat& rendered = content.formats.front();
    return {std::move(rendered.bytes), std::move(rendered.picture)};
}

} // namespace vellum
