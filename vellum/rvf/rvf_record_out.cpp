/*
 * Writes the header fields that every record writer shares: style references as numbers or, under
 * rvfoUseStyleNames, as quoted names; tags as integers or quoted strings; the item header line in
 * its fixed field order; and checkpoint records. The options and the tag form are read once, at
 * construction, so every field written through one object follows the same choice.
 */
#include "vellum/rvf/rvf_record_out.h"

#include "platform/codepage.h"
#include "vellum/style/rv_style.h"

namespace vellum {
namespace {

// Names are written only where they lead back to the same style: inside the table, and not for
// the numbers that mean "none" or "the paragraph's default".
template <typename Infos>
bool WritesByName(const Infos& infos, int32_t number)
{
    // A negative number, rvsDefStyle, or a number outside the table stays a number, because it has
    // no name of its own to write.
    return number >= 0 && number != rvsDefStyle && infos.IsValidIndex(number);
}

} // namespace

RvfRecordOut::RvfRecordOut(const TCustomRVData& data, RvfWriteBuffer& out, RvfWriteMode mode, int depth)
    : m_data(data), m_out(out), m_mode(mode), m_options(data.Settings().RVFOptions), m_depth(depth),
      m_stringTags(data.TagsArePChars())
{
}

void RvfRecordOut::StyleName(std::u16string_view name)
{
    // The UTF-16 name is converted to the system code page before it is quoted.
    m_out.Quoted(platform::FromUtf16(name, platform::SystemCodePage()));
}

void RvfRecordOut::TextStyleRef(int32_t styleNo)
{
    const TRVStyle* style = Style();
    if (HasOption(rvfoUseStyleNames) && style && WritesByName(style->TextStyles(), styleNo))
        return StyleName(style->TextStyles()[styleNo].StyleName);
    m_out.Int(styleNo);
}

void RvfRecordOut::ParaStyleRef(int32_t paraNo)
{
    const TRVStyle* style = Style();
    if (HasOption(rvfoUseStyleNames) && style && WritesByName(style->ParaStyles(), paraNo))
        return StyleName(style->ParaStyles()[paraNo].StyleName);
    m_out.Int(paraNo);
}

void RvfRecordOut::ListStyleRef(int32_t listNo)
{
    const TRVStyle* style = Style();
    if (HasOption(rvfoUseStyleNames) && style && WritesByName(style->ListStyles(), listNo))
        return StyleName(style->ListStyles()[listNo].StyleName);
    m_out.Int(listNo);
}

void RvfRecordOut::Tag(const RvTag& tag)
{
    if (!m_stringTags) {
        m_out.Int(tag.AsInt());
        return;
    }
    const std::string* text = tag.AsString();
    // When tags are strings but this tag has none, a bare unquoted 0 is written.
    if (!text) {
        m_out.Char('0');
        return;
    }
    m_out.Quoted(*text);
}

void RvfRecordOut::ItemHeader(int32_t styleNo, int64_t lineCount, int32_t paraNo, uint8_t options,
                              int32_t dataMode, const RvTag& tag)
{
    // Negative style numbers belong to non-text items and are always written as numbers; only text
    // style numbers can become names.
    if (styleNo >= 0)
        TextStyleRef(styleNo);
    else
        m_out.Int(styleNo);
    m_out.Space();
    m_out.Int(lineCount);
    m_out.Space();
    ParaStyleRef(paraNo);
    m_out.Space();
    m_out.Int(options & 15);
    m_out.Space();
    m_out.Int(dataMode);
    m_out.Space();
    Tag(tag);
}

void RvfRecordOut::Checkpoint(const TRVCPInfo& cp)
{
    // Follows ItemHeader's field order: style -2, one data line (the name below), paragraph 0,
    // options 0 and data mode 0, then the tag and the two flags.
    m_out.Bytes("-2 1 0 0 0 ");
    Tag(cp.Tag);
    m_out.Bytes(cp.RaiseEvent ? " 1" : " 0");
    m_out.Bytes(cp.Pinned ? " 1" : " 0");
    m_out.LineEnd();
    m_out.Escaped(cp.Name);
    m_out.LineEnd();
}

} // namespace vellum
