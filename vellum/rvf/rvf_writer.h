// Writing a document, or a range of it, as RVF: the records the reader reads back unchanged.
// Writing never throws: an error gives false and the stream keeps what was written before it.
#pragma once

#include "vellum/document/custom_rv_data.h"
#include "vellum/rvf/rv_layout_info.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <cstdint>
#include <string>

namespace platform {
class Picture;
}

namespace vellum {

// What one writing call covers: the whole document, the selection, a part of the document (an
// editor's own use: numbering and paragraph edges are kept for pasting back), or a nested
// document written whole inside its owner's record.
enum class RvfWriteMode { Document = 0, Selection = 1, Part = 2, NestedDocument = 3 };

// Two item positions as the selection model gives them: offsets 1 to length + 1 in text items,
// 0 (before) and 1 (after) in other items. The start comes first.
struct RvfItemRange {
    int32_t StartItemNo = -1;
    int32_t StartOffset = 0;
    int32_t EndItemNo = -1;
    int32_t EndOffset = 0;
};

// The range from before the first item to after the last; StartItemNo -1 for an empty document.
RvfItemRange WholeDocumentRange(const TCustomRVData& data);
// Whether RANGE lies in DATA with its start not after its end.
bool IsValidRange(const TCustomRVData& data, const RvfItemRange& range);

// What the viewer writes besides items. Null members write nothing.
struct RvfWriteSources {
    platform::Color Color = clNone;               // the background colour
    const int32_t* BackgroundStyle = nullptr;     // TBackgroundStyle: with it a background record
    const platform::Picture* BackgroundPicture = nullptr;
    TRVLayoutInfo* Layout = nullptr;              // written (and in part mode filled) when given
};

// The selection (mode 1) when SELECTION is given, else the whole document (mode 0, or 3 when
// the document is being written inside its owner's record).
bool WriteRvf(const TCustomRVData& data, TRVMemoryStream& stream, const RvfItemRange* selection = nullptr,
              const RvfWriteSources& sources = {});
// The writer proper, in any mode; RANGE is the whole document when null.
bool WriteRvfMode(const TCustomRVData& data, TRVMemoryStream& stream, RvfWriteMode mode,
                  const RvfItemRange* range, const RvfWriteSources& sources = {});
// A 4-byte length, then the whole document without background or layout: the form that nested
// documents (table cells) are stored in. DEPTH counts the documents that enclose DATA in the
// bytes being written, so that nesting beyond what the reader accepts fails here.
bool WriteRvfSized(const TCustomRVData& data, TRVMemoryStream& stream, int depth = 0);
// What copying and dragging hand out: 4 bytes holding the length of the rest, then the
// selection as RVF. False when writing failed or the rest does not fit 32 bits; OUT then holds
// what was written (with a length of 0 when it does not fit).
bool WriteRvfClipboardBlock(const TCustomRVData& data, const RvfItemRange& selection, std::string& out);

} // namespace vellum
