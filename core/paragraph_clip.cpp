#include "core/paragraph_clip.h"

#include "core/snapshot_document.h"
#include "platform/codepage.h"
#include "vellum/compare/compare_source.h"
#include "vellum/control/copy_formats.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rvf_writer.h"

namespace wenlocke {
namespace {

std::vector<std::string> TypesOf(vellum::CopyFormatId id)
{
    const vellum::CopyFormat* format = vellum::FindCopyFormat(id);
    return format ? std::vector<std::string>(format->mimeTypes.begin(), format->mimeTypes.end())
                  : std::vector<std::string>();
}

// From before the first item of LINE to after its last, as a selection of the whole paragraph
// stands (text offsets from 1, other items 0 before and 1 after).
vellum::RvfItemRange LineRange(const vellum::TCustomRVData& data, const vellum::compare::SourceLine& line)
{
    const auto endOf = [&](int32_t itemNo) {
        const auto& item = *data.ItemAt(itemNo);
        if (item.StyleNo < 0)
            return 1;
        const size_t units = item.Text.size() / (item.UnicodeText() ? 2 : 1);
        return static_cast<int32_t>(units) + 1;
    };
    const auto first = static_cast<int32_t>(line.firstItem);
    const auto last = static_cast<int32_t>(line.endItem) - 1;
    return {first, data.ItemAt(first)->StyleNo < 0 ? 0 : 1, last, endOf(last)};
}

// The paragraph's RVF block and RTF; false when the file or the line is not there. The RTF is
// written from the block read back as a document of its own, so it holds what the block holds.
bool ParagraphFormats(const std::string& path, uint32_t line, std::string& rvf, std::string& rtf)
{
    SnapshotDocument doc;
    OpenSnapshot(doc, path);
    vellum::compare::ItemKeyTable keys;
    vellum::compare::CompareSource source;
    source.Build(doc.Data, keys);
    if (line >= source.Lines().size() || source.Lines()[line].firstItem >= source.Lines()[line].endItem)
        return false;
    if (!vellum::WriteRvfClipboardBlock(doc.Data, LineRange(doc.Data, source.Lines()[line]), rvf))
        return false;
    SnapshotDocument alone;
    vellum::TRVMemoryStream block(rvf.substr(4));
    OpenSnapshot(alone, block);
    vellum::RtfWriteOptions options;
    options.color = doc.Style.Color;
    vellum::TRVMemoryStream out;
    if (vellum::WriteRtf(alone.Data, out, options))
        rtf = out.TakeBytes();
    return true;
}

} // namespace

platform::ClipboardContent ParagraphClip(const std::string& path, uint32_t line, std::u16string_view text)
{
    platform::ClipboardContent content;
    std::string rvf;
    std::string rtf;
    const bool formats = ParagraphFormats(path, line, rvf, rtf);
    if (formats)
        content.AddBytes(TypesOf(vellum::CopyFormatId::Rvf), std::move(rvf));
    content.AddBytes(TypesOf(vellum::CopyFormatId::Text), platform::ToUtf8(text));
    if (formats && !rtf.empty())
        content.AddBytes(TypesOf(vellum::CopyFormatId::Rtf), std::move(rtf));
    return content;
}

} // namespace wenlocke
