// What every record writer shares within one writing call: the output, the document being
// written, its options, the mode, and the header fields whose form the options decide (style
// references by number or by name, integer or string tags).
#pragma once

#include "vellum/document/custom_rv_data.h"
#include "vellum/rvf/rvf_write_buffer.h"
#include "vellum/rvf/rvf_writer.h"

#include <cstdint>
#include <string_view>

namespace vellum {

class RvfRecordOut {
public:
    RvfRecordOut(const TCustomRVData& data, RvfWriteBuffer& out, RvfWriteMode mode, int depth);

    const TCustomRVData& Data() const { return m_data; }
    RvfWriteBuffer& Out() { return m_out; }
    RvfWriteMode Mode() const { return m_mode; }
    bool HasOption(TRVFOption option) const { return vellum::HasOption(m_options, option); }
    bool Binary() const { return HasOption(rvfoSaveBinary); }
    // How many documents enclose this one in the written bytes (0 for the outermost).
    int Depth() const { return m_depth; }
    TRVStyle* Style() const { return m_data.GetRVStyle(); }

    // Header fields, each followed by nothing: callers put the spaces.
    void TextStyleRef(int32_t styleNo);
    void ParaStyleRef(int32_t paraNo);
    void ListStyleRef(int32_t listNo);
    void Tag(const RvTag& tag);
    // "StyleNo LineCount ParaNo Options DataMode Tag" of an item record (text style references
    // go through TextStyleRef), without the line end.
    void ItemHeader(int32_t styleNo, int64_t lineCount, int32_t paraNo, uint8_t options,
                    int32_t dataMode, const RvTag& tag);
    // The checkpoint record written before the item it is attached to, or at the end.
    void Checkpoint(const TRVCPInfo& cp);
    // A style table line: the number, or with rvfoUseStyleNames a quoted name, written through
    // the system code page.
    void StyleName(std::u16string_view name);

private:
    const TCustomRVData& m_data;
    RvfWriteBuffer& m_out;
    RvfWriteMode m_mode;
    TRVFOptions m_options;
    int m_depth;
    bool m_stringTags;
};

} // namespace vellum
