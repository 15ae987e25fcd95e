/*
 * Implements the picture item and its hypertext-link subclass. Each constructor sets StyleNo to
 * the item's kind, and the two-argument constructors build on the one-argument ones. Width,
 * height, link, name and transparency settings go in and out by property code through the Store
 * and Fetch methods; transparency codes apply only when the picture is a bitmap. BoolQuery and
 * BoolQueryStyled answer capability codes, and the layout hooks fall back to the picture's own
 * size. PictureToDraw builds a masked copy of a transparent bitmap and keeps it in a cache keyed
 * by picture and settings, so repeated draws reuse it.
 */
#include "vellum/document/graphic_item_info.h"

#include <algorithm>
#include <iterator>

#include "platform/color.h"
#include "vellum/style/resolution_pair.h"

namespace vellum {

TRVGraphicItemInfo::TRVGraphicItemInfo(TCustomRVData* rvData) : TRVRectItemInfo(rvData)
{
    StyleNo = rvsPicture;
}

// Delegates to the one-argument constructor, so StyleNo is already rvsPicture before the picture
// and placement are set.
TRVGraphicItemInfo::TRVGraphicItemInfo(TCustomRVData* rvData,
                                       std::shared_ptr<const platform::Picture> picture,
                                       uint8_t placement)
    : TRVGraphicItemInfo(rvData)
{
    this->Picture = std::move(picture);
    this->Placement = placement;
}

bool TRVGraphicItemInfo::HoldsBitmap() const
{
    return Picture && Picture->Format() == platform::PictureFormat::Bitmap;
}

bool TRVGraphicItemInfo::HoldsIcon() const
{
    return Picture && Picture->Format() == platform::PictureFormat::Icon;
}

bool TRVGraphicItemInfo::BoolQuery(int code) const
{
    switch (code) {
    case rvbpValid:
        return Picture != nullptr;
    case rvbpReadsDataLines:
    case rvbpDrawingChangesFont:
    case rvbpStyleApplicable:
        return true;
    // Icons never resize, whatever the resizable flag says, and an item without a picture never
    // does either.
    case rvbpResizable:
        return Picture && !HoldsIcon() && resizable;
    case 8:
        return false; // no animation player on this platform
    // Codes not listed answer true when numbered above rvbpStyleApplicable and false when numbered
    // below it.
    default:
        return code > rvbpStyleApplicable;
    }
}

bool TRVGraphicItemInfo::BoolQueryStyled(int code, const TRVStyle* style) const
{
    if (code == 0)
        return true;
    // Code 1 is false only for a metafile picture. It is true when there is no picture.
    if (code == 1)
        return !(Picture && Picture->IsMetafile());
    return false;
}

void TRVGraphicItemInfo::AssignFrom(const TCustomRVItemInfo& source)
{
    // The base properties are copied from any item kind; the picture fields follow only when the
    // source is itself a picture item.
    TRVRectItemInfo::AssignFrom(source);
    auto* src = dynamic_cast<const TRVGraphicItemInfo*>(&source);
    if (!src)
        return;
    // The pointer is copied, not the image. The masked-picture cache is not copied, so the copy
    // builds its own on its first PictureToDraw.
    Picture = src->Picture;
    resizable = src->resizable;
    width = src->width;
    height = src->height;
    nohtmlsize = src->nohtmlsize;
    ainterval = src->ainterval;
    filename = src->filename;
    alt = src->alt;
    PictureTransparent = src->PictureTransparent;
    PictureTransparentMode = src->PictureTransparentMode;
    PictureTransparentColor = src->PictureTransparentColor;
}

std::unique_ptr<TCustomRVItemInfo> TRVGraphicItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    return std::make_unique<TRVGraphicItemInfo>(rvData);
}

bool TRVGraphicItemInfo::StoreExtraInt(int prop, int32_t value)
{
    switch (prop) {
    case rvepWidth: width = value; return true;
    case rvepHeight: height = value; return true;
    case rvepMinHeightOnPage: minheightonpage = value; return true;
    case rvepResizable: resizable = value != 0; return true;
    case rvepNoHtmlSize: nohtmlsize = value != 0; return true;
    case rvepAInterval: ainterval = value; return true;
    // A transparency setting is refused, returning false and leaving the field unchanged, unless
    // the item holds a bitmap. Any nonzero value counts as true.
    case rvepTransparent:
        if (!HoldsBitmap())
            return false;
        PictureTransparent = value != 0;
        return true;
    case rvepTMode:
        if (!HoldsBitmap())
            return false;
        PictureTransparentMode = value;
        return true;
    case rvepTColor:
        if (!HoldsBitmap())
            return false;
        PictureTransparentColor = value;
        return true;
    default:
        return TRVRectItemInfo::StoreExtraInt(prop, value);
    }
}

bool TRVGraphicItemInfo::FetchExtraInt(int prop, int32_t& value) const
{
    switch (prop) {
    case rvepWidth: value = width; return true;
    case rvepHeight: value = height; return true;
    case rvepMinHeightOnPage: value = minheightonpage; return true;
    case rvepResizable: value = resizable; return true;
    case rvepNoHtmlSize: value = nohtmlsize; return true;
    case rvepAInterval: value = ainterval; return true;
    case rvepTransparent:
        // The stored value is written out even for a non-bitmap, but the false result tells the
        // caller it does not apply.
        value = PictureTransparent;
        return HoldsBitmap();
    case rvepTMode:
        value = PictureTransparentMode;
        return HoldsBitmap();
    case rvepTColor:
        value = PictureTransparentColor;
        return HoldsBitmap();
    default:
        return TRVRectItemInfo::FetchExtraInt(prop, value);
    }
}

bool TRVGraphicItemInfo::StoreExtraStr(int prop, const std::string& value)
{
    switch (prop) {
    case rvespAlt: alt = value; return true;
    case rvespFilename: filename = value; return true;
    default: return TRVRectItemInfo::StoreExtraStr(prop, value);
    }
}

bool TRVGraphicItemInfo::FetchExtraStr(int prop, std::string& value) const
{
    switch (prop) {
    case rvespAlt: value = alt; return true;
    case rvespFilename: value = filename; return true;
    default: return TRVRectItemInfo::FetchExtraStr(prop, value);
    }
}

TRVHotGraphicItemInfo::TRVHotGraphicItemInfo(TCustomRVData* rvData) : TRVGraphicItemInfo(rvData)
{
    StyleNo = rvsHotPicture;
}

// The base constructor sets StyleNo to rvsPicture, so it must be set again here afterwards.
TRVHotGraphicItemInfo::TRVHotGraphicItemInfo(TCustomRVData* rvData,
                                             std::shared_ptr<const platform::Picture> picture,
                                             uint8_t placement)
    : TRVGraphicItemInfo(rvData, std::move(picture), placement)
{
    StyleNo = rvsHotPicture;
}

bool TRVHotGraphicItemInfo::BoolQueryStyled(int code, const TRVStyle* style) const
{
    // Link items also answer true for the jump and mouse codes. Other codes fall through to the
    // plain picture's answers.
    if (code == rvbpxJump || code == rvbpxMouseSensitive || code == 5)
        return true;
    return TRVGraphicItemInfo::BoolQueryStyled(code, style);
}

std::unique_ptr<TCustomRVItemInfo> TRVHotGraphicItemInfo::NewSameClass(TCustomRVData* rvData) const
{
    return std::make_unique<TRVHotGraphicItemInfo>(rvData);
}


int32_t TRVGraphicItemInfo::ContentWidth() const
{
    // A width of 0 or below means the picture's own width. For example, width 0 with a 120-pixel
    // picture gives 120, and width 80 gives 80. Without a picture the stored value is returned as
    // it is.
    if (width > 0 || !Picture)
        return width;
    return Picture->Width();
}

int32_t TRVGraphicItemInfo::ContentHeight() const
{
    if (height > 0 || !Picture)
        return height;
    return Picture->Height();
}

// A picture cannot be narrower than itself and its border.
int32_t TRVGraphicItemInfo::NarrowestWidth(const ResolutionPair& resolution) const
{
    return resolution.XToDevice(OuterWidth());
}

const platform::Picture* TRVGraphicItemInfo::PictureToDraw() const
{
    if (!Picture || !PictureTransparent || Picture->Format() != platform::PictureFormat::Bitmap)
        return Picture.get();
    // Mode 1 keys the mask on the fixed colour as 24-bit RGB with alpha dropped. Any other mode
    // uses the colour of the bitmap's bottom-left pixel.
    const uint32_t key = PictureTransparentMode == 1
                             ? platform::ColorToArgb(PictureTransparentColor) & 0xFFFFFFu
                             : platform::BottomLeftRgb(*Picture);
    // The cache is valid only while the picture serial, the mode-1 flag and the colour all match.
    // Changing any one of them, for example switching mode 0 to 1 on the same picture, rebuilds
    // the masked copy.
    const uint64_t wanted[3] = {Picture->Serial(), uint64_t(PictureTransparentMode == 1), key};
    if (!FMaskedPicture || !std::equal(std::begin(wanted), std::end(wanted), std::begin(FMaskedKey))) {
        FMaskedPicture = platform::WithTransparentColor(*Picture, key);
        std::copy(std::begin(wanted), std::end(wanted), std::begin(FMaskedKey));
    }
    return FMaskedPicture.get();
}

} // namespace vellum
