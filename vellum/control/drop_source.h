// The data of a selection dragged out of the view. It offers the copy formats (copy_formats.h)
// in the order receivers prefer them: the engine's RVF block, RTF, UTF-8 text, and the picture
// when the selection is one copyable picture; each request renders anew from the view.
//
// The platform may ask after the drag has ended (X11 keeps the data for late requests), so the
// source holds no pointer into the document: a guarded reference to the control, the
// document's generation and the selection in item positions, all taken at the start. Once the
// control is gone, the document was cleared, loaded or laid out again, or the selection moved,
// every request answers empty data.
#pragma once

#include "platform/drag.h"
#include "vellum/control/copy_formats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vellum {

class TCustomVellum;

// The selection as the writers see it: the document's own, and the one inside the item that
// keeps a selection of its own (a table cell), in item positions.
struct DragSelection {
    RvfItemRange range;
    int32_t partialItemNo = -1;
    RvfItemRange inner;
};

DragSelection CurrentDragSelection(const TCustomRVFormattedData& data);
bool SameDragSelection(const DragSelection& a, const DragSelection& b);

class TRVDropSource : public platform::DragData {
public:
    explicit TRVDropSource(TCustomVellum& control);

    std::vector<std::string> Formats() const override;
    platform::DragPayload Render(const std::string& type) const override;

private:
    // The control while it still shows what the drag started with; null otherwise.
    TCustomVellum* ValidControl() const;
    const CopyFormat* OfferedFormat(const std::string& type) const;

    std::weak_ptr<TCustomVellum*> FControl;
    uint64_t FGeneration;
    DragSelection FSelection;
    std::vector<CopyFormatId> FOffered;
};

} // namespace vellum
