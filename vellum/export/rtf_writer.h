// The RTF writer: a document or its selection as Rich Text Format, as the clipboard puts it out
// under "Rich Text Format". Nested documents (table cells, notes) are written by the same code
// at a deeper level into the caller's context.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color.h"
#include "vellum/export/rtf_context.h"
#include "vellum/style/style_types.h"

namespace vellum {

class TCustomRVData;
class TRVMemoryStream;

struct RtfWriteOptions {
    std::string path;            // handed to the hooks; empty for the clipboard
    bool selectionOnly = false;  // the selection of a formatted document, else the whole document
    int32_t level = 0;           // 0: the document itself; 1 inside a top-level table cell
    platform::Color color = clWindow;   // the viewer's colour (in the colour table unless the window colour)
    bool completeDocument = true;       // header, body, final "\par" and "}"; else the body only
    double twipsPerPixel = 15.0;        // 1440 / the screen's vertical pixels per inch
    uint32_t listIdSeed = 1;            // the list identifiers are drawn from this seed
    RtfHooks hooks;                     // the viewer's hooks, for the context a write makes
    const TCustomRVData* header = nullptr; // written as \header under rvrtfSaveHeaderFooter
    const TCustomRVData* footer = nullptr;
    const RtfRevisions* revisions = nullptr; // tracked changes to write; null for none
};

// Writes DATA to STREAM at its position. A complete document at level 0 makes its own context;
// otherwise CONTEXT (the caller's) is used and must be given. The options words come from the
// document's settings (RTFOptions). False when an error stopped the write: STREAM then holds
// what was written before it.
bool WriteRtf(const TCustomRVData& data, TRVMemoryStream& stream, const RtfWriteOptions& options,
              RtfWriteContext* context = nullptr);

// Appends the body of the whole of DATA at nesting LEVEL into CONTEXT's tables: what notes and
// table cells write inside their groups.
void AppendRtfDocument(const TCustomRVData& data, RtfWriteContext& context, int32_t level, const std::string& path,
                       std::string& out);

} // namespace vellum
