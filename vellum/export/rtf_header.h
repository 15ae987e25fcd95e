// The RTF header: the first words, the font and colour tables, and the list table with its
// overrides.
#pragma once

#include <string>

namespace vellum {

class RtfWriteContext;
class TCustomRVData;
class TRVStyle;

void AppendRtfHeader(std::string& out, const TRVStyle& style, const TCustomRVData& data, RtfWriteContext& context);

} // namespace vellum
