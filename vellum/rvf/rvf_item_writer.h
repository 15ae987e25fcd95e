// The records of non-text items, each the writing side of what the item record reader reads:
// the header rest, the fixed lines, the extra property lines and the bodies. One writer per item
// kind, looked up by StyleNo: this folder holds those of the built-in kinds, and kinds of other
// folders (tables) register their own, so that this folder never includes them.
#pragma once

#include "vellum/document/custom_item_info.h"
#include "vellum/rvf/rvf_record_out.h"

#include <cstdint>
#include <optional>

namespace vellum {

// The header values the range writer decided for an item's record.
struct RvfItemPlacement {
    int32_t ItemNo = 0;
    int32_t ParaNo = 0; // -1 when the item continues its paragraph
    uint8_t Options = 0;
};

// The record writer of an item kind.
struct RvfItemWriter {
    // Writes the item's whole record. False fails the writing call.
    bool (*WriteRecord)(const TCustomRVItemInfo& item, const RvfItemPlacement& placement,
                        RvfRecordOut& out) = nullptr;
    // When the range lies inside the item as a block of its own parts (selected table cells),
    // writes them and answers true; answers none when the range is an ordinary one.
    std::optional<bool> (*WriteSelectedParts)(const TCustomRVItemInfo& item, RvfRecordOut& out) = nullptr;
};

// Registers WRITER for items of STYLENO (a negative kind); a later registration replaces it,
// a built-in kind's too.
void RegisterRvfItemWriter(int32_t styleNo, RvfItemWriter writer);
const RvfItemWriter* FindRvfItemWriter(int32_t styleNo);

// Writes ITEM's record (its checkpoint record is the caller's). False when the item cannot be
// written: a kind without a writer, or a note text nested too deeply.
bool WriteItemRecord(const TCustomRVItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out);

} // namespace vellum
