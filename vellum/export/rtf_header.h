// The RTF header: the first words, the font and colour tables, and the list table with its
// overrides.
#pragma once

#include <string>

namespace vellum {

class RtfWriteContext;
class TCustomRVData;
class TRVStyle;

// The document being written, and the header and footer written with it (null: none).
struct RtfHeaderDocuments {
    const TCustomRVData& data;
    const TCustomRVData* header = nullptr;
    const TCustomRVData* footer = nullptr;
};

void AppendRtfHeader(std::string& out, const TRVStyle& style, const RtfHeaderDocuments& documents,
                     RtfWriteContext& context);

} // namespace vellum
