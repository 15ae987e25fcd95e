#include "vellum/control/copy_formats.h"

#include "platform/picture.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/export/text_writer.h"
#include "vellum/layout/custom_rv_formatted_data.h"

namespace vellum {
namespace {

constexpr std::string_view kRvfTypes[] = {"application/x-vellum-rvf"};
constexpr std::string_view kTextTypes[] = {"text/plain", "text/plain;charset=utf-8"};
constexpr std::string_view kRtfTypes[] = {"text/rtf", "application/rtf"};

std::vector<std::string> TypesOf(CopyFormatId id)
{
    std::vector<std::string> types;
    for (std::string_view type : FindCopyFormat(id)->mimeTypes)
        types.emplace_back(type);
    return types;
}

bool RenderRvf(const CopySource& source, platform::ClipboardContent& content)
{
    // In selection mode the writer writes no background record, so the view's colour and
    // background do not reach the block.
    std::string block;
    if (!WriteRvfClipboardBlock(source.data, SelectionRange(source.data), block))
        return false;
    content.AddBytes(TypesOf(CopyFormatId::Rvf), std::move(block));
    return true;
}

bool RenderText(const CopySource& source, platform::ClipboardContent& content)
{
    std::string utf8;
    if (!WriteSelectionUtf8(source.data, true, utf8))
        return false;
    content.AddBytes(TypesOf(CopyFormatId::Text), std::move(utf8));
    return true;
}

// A metafile goes out at the size the view shows it: the copy carries that size, and the
// platform plays it there when a receiver asks for its pixels.
std::shared_ptr<const platform::Picture> PictureAtDisplaySize(const TRVGraphicItemInfo& item)
{
    const platform::Picture& picture = *item.Picture;
    const int width = item.width > 0 ? item.width : picture.Width();
    const int height = item.height > 0 ? item.height : picture.Height();
    if (!picture.IsMetafile() || (width == picture.Width() && height == picture.Height()))
        return item.Picture;
    auto sized = std::make_shared<platform::Picture>(picture.Format(), width, height, std::vector<uint32_t>{},
                                                     picture.Bytes());
    sized->SetLogicalSize(picture.LogicalWidth(), picture.LogicalHeight());
    return sized;
}

bool RenderPicture(const CopySource& source, platform::ClipboardContent& content)
{
    const TRVGraphicItemInfo* item = SelectedCopyablePicture(source.data);
    return item && content.AddPicture(PictureAtDisplaySize(*item));
}

// The selection as a complete RTF document at level 0, in the view's colour and at the
// screen's resolution.
bool RenderRtf(const CopySource& source, platform::ClipboardContent& content)
{
    RtfWriteOptions options;
    options.selectionOnly = true;
    options.color = source.color;
    options.twipsPerPixel = 1440.0 / (source.pixelsPerInchY > 0 ? source.pixelsPerInchY : 96);
    TRVMemoryStream stream;
    if (!WriteRtf(source.data, stream, options))
        return false;
    content.AddBytes(TypesOf(CopyFormatId::Rtf), stream.TakeBytes());
    return true;
}

constexpr TRVOptions Bit(RvOption option)
{
    return OptionBit<TRVOptions>(option);
}

const CopyFormat kFormats[] = {
    {CopyFormatId::Rvf, "Vellum Format", kRvfTypes, Bit(rvoAutoCopyRVF), RenderRvf},
    {CopyFormatId::Text, "Text", kTextTypes, Bit(rvoAutoCopyText) | Bit(rvoAutoCopyUnicodeText), RenderText},
    {CopyFormatId::Picture, "Picture", {}, Bit(rvoAutoCopyImage), RenderPicture},
    {CopyFormatId::Rtf, "Rich Text Format", kRtfTypes, Bit(rvoAutoCopyRTF), RenderRtf},
};

} // namespace

std::span<const CopyFormat> CopyFormats()
{
    return kFormats;
}

const CopyFormat* FindCopyFormat(CopyFormatId id)
{
    for (const CopyFormat& format : kFormats)
        if (format.id == id)
            return &format;
    return nullptr;
}

void RenderCopyFormats(const CopySource& source, TRVOptions options, platform::ClipboardContent& content)
{
    for (const CopyFormat& format : kFormats)
        if (options & format.copyOptions)
            format.render(source, content);
}

RvfItemRange SelectionRange(const TCustomRVFormattedData& data)
{
    if (data.SelectionIsEmpty())
        return {};
    const ItemSelectionBounds bounds = data.GetSelectionInItems(true);
    if (bounds.start.itemNo < 0 || bounds.end.itemNo < 0)
        return {};
    return {bounds.start.itemNo, bounds.start.offset, bounds.end.itemNo, bounds.end.offset};
}

const TRVGraphicItemInfo* SelectedPictureItem(const TCustomRVFormattedData& data)
{
    const RvfItemRange range = SelectionRange(data);
    if (range.StartItemNo < 0 || range.StartItemNo != range.EndItemNo || range.StartOffset != 0 || range.EndOffset != 1)
        return nullptr;
    const TCustomRVItemInfo* item = data.ItemAt(range.StartItemNo);
    if (item->StyleNo != rvsPicture && item->StyleNo != rvsHotPicture)
        return nullptr;
    return dynamic_cast<const TRVGraphicItemInfo*>(item);
}

// Pictures with pixels go out as they are, metafiles played by the platform.
const TRVGraphicItemInfo* SelectedCopyablePicture(const TCustomRVFormattedData& data)
{
    const TRVGraphicItemInfo* item = SelectedPictureItem(data);
    if (!item || !item->Picture || (!item->Picture->IsMetafile() && item->Picture->Pixels().empty()))
        return nullptr;
    return item;
}

// In place: the text is the size of a whole document, and a second copy of it costs as much
// as the conversion.
std::string CrLfToLf(std::string text)
{
    DropCrBeforeLf(text);
    return text;
}

} // namespace vellum
