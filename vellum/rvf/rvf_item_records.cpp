#include "vellum/rvf/rvf_item_records.h"

#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/rvf/rvf_item_lines.h"
#include "vellum/style/style_types.h"

#include <charconv>
#include <optional>

namespace vellum {
namespace {

constexpr int32_t kNoTextLine = -1;

std::optional<int32_t> OptionalInteger(RvfFieldCursor& rest, int32_t absent)
{
    if (rest.AtLineEnd())
        return absent;
    return rest.ReadInteger();
}

bool ReadPlacement(TRVRectItemInfo& item, RvfFieldCursor& rest)
{
    std::optional<int32_t> placement = OptionalInteger(rest, 0);
    item.Placement = static_cast<uint8_t>(placement.value_or(0));
    return placement.has_value();
}

bool ReadBreakRest(TRVBreakItemInfo& item, RvfFieldCursor& rest)
{
    // All three numbers or none.
    if (rest.AtLineEnd()) {
        item.LineColor = clNone;
        item.LineKind = 0;
        item.Thickness = 1;
        return true;
    }
    std::optional<int32_t> color = rest.ReadInteger();
    std::optional<int32_t> kind = rest.ReadInteger();
    std::optional<int32_t> thickness = rest.ReadInteger();
    if (!color || !kind || !thickness)
        return false;
    item.LineColor = *color;
    item.LineKind = static_cast<uint8_t>(*kind);
    item.Thickness = static_cast<uint8_t>(*thickness);
    return true;
}

// A style number, or a quoted name resolved by RESOLVE (the header then says "by name").
template <typename Resolve>
std::optional<int32_t> ReadItemStyle(RvfFieldCursor& rest, RvfHeader& header, Resolve resolve)
{
    if (rest.PeekChar() != '"')
        return rest.ReadInteger();
    std::optional<std::string> name = rest.ReadQuoted();
    if (!name)
        return std::nullopt;
    header.ItemByName = true;
    return resolve(DecodeRvfString(*name, header.Utf8));
}

bool ReadTabRest(TRVTabItemInfo& item, RvfFieldCursor& rest, RvfHeader& header,
                 RvfItemStyleNames& names)
{
    if (rest.AtLineEnd())
        return true;
    std::optional<int32_t> style = ReadItemStyle(
        rest, header, [&](const std::string& name) { return names.TextStyleByName(name); });
    item.TabTextStyle = style.value_or(0);
    return style.has_value();
}

bool ReadMarkerRest(TRVMarkerItemInfo& item, RvfFieldCursor& rest, RvfHeader& header,
                    RvfItemStyleNames& names)
{
    std::optional<int32_t> listNo = ReadItemStyle(
        rest, header, [&](const std::string& name) { return names.ListStyleByName(name); });
    std::optional<int32_t> level = rest.ReadInteger();
    std::optional<int32_t> startFrom = rest.ReadInteger();
    std::optional<int32_t> reset = rest.ReadInteger();
    if (!listNo || !level || !startFrom || !reset)
        return false;
    item.ListNo = *listNo;
    item.Level = *level;
    item.StartFrom = *startFrom;
    item.ResetNumbering = *reset != 0;
    return true;
}

// An image number of a supplied list that lies outside it (negative numbers too) sets the
// warning and becomes 0 under rvfoConvLargeImageIdxToZero; otherwise it fails the record.
bool CheckImageIndex(int32_t& imageNo, const RvImageList& images, RvfItemContext& context)
{
    if (imageNo >= 0 && imageNo < images.Count())
        return true;
    context.Warn(kRvfWarnImageIndex);
    if (!context.HasOption(rvfoConvLargeImageIdxToZero))
        return false;
    imageNo = 0;
    return true;
}

// A hotspot's header also names the image it shows under the mouse (HOTIMAGENO), by default
// the same one.
bool ReadBulletImages(TRVBulletItemInfo& item, int32_t* hotImageNo, RvfFieldCursor& rest, RvfItemContext& context)
{
    std::optional<int32_t> imageListTag = rest.ReadInteger();
    std::optional<int32_t> imageNo = rest.ReadInteger();
    if (!imageListTag || !imageNo)
        return false;
    item.ImageNo = *imageNo;
    if (hotImageNo) {
        std::optional<int32_t> hot = OptionalInteger(rest, *imageNo);
        if (!hot)
            return false;
        *hotImageNo = *hot;
    }
    // Without a list the item stays without images and is dropped when it is inserted.
    item.Images = context.ImageListNeeded(*imageListTag);
    if (!item.Images)
        return true;
    if (!CheckImageIndex(item.ImageNo, *item.Images, context))
        return false;
    return !hotImageNo || CheckImageIndex(*hotImageNo, *item.Images, context);
}

// The platform's string-to-integer conversion with a default: optional sign, decimal digits,
// nothing else.
int32_t IntegerOrZero(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

// What follows the tag on a kind's header line, read into the item that kind is made of.
struct HeaderRest {
    RvfFieldCursor& rest;
    RvfHeader& header;
    RvfItemStyleNames& names;
    RvfItemContext& context;
};

bool PlacementRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    return ReadPlacement(static_cast<TRVRectItemInfo&>(item), in.rest);
}

bool BreakRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    return ReadBreakRest(static_cast<TRVBreakItemInfo&>(item), in.rest);
}

bool TabRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    return ReadTabRest(static_cast<TRVTabItemInfo&>(item), in.rest, in.header, in.names);
}

bool MarkerRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    return ReadMarkerRest(static_cast<TRVMarkerItemInfo&>(item), in.rest, in.header, in.names);
}

bool BulletRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    return ReadBulletImages(static_cast<TRVBulletItemInfo&>(item), nullptr, in.rest, in.context);
}

bool HotspotRest(TCustomRVItemInfo& item, HeaderRest& in)
{
    auto& hotspot = static_cast<TRVHotspotItemInfo&>(item);
    return ReadBulletImages(hotspot, &hotspot.HotImageNo, in.rest, in.context);
}

// How the record of a kind framed here is laid out: the rest of its header line, which data
// line holds the item's text, and how many fixed lines stand before the extra property lines
// and after them (bodies). A kind with an optional body loses one line of each without it.
struct RecordShape {
    int32_t styleNo;
    bool (*readRest)(TCustomRVItemInfo& item, HeaderRest& in);
    int32_t textLine;
    int32_t leadingLines;
    int32_t trailingLines;
    bool optionalBody;
};

constexpr RecordShape kRecordShapes[] = {
    {rvsBreak, &BreakRest, kNoTextLine, 0, 0, false},
    {rvsPicture, &PlacementRest, 0, 2, 1, true},
    {rvsHotPicture, &PlacementRest, 0, 2, 1, true},
    {rvsComponent, &PlacementRest, 0, 2, 1, true},
    {rvsBullet, &BulletRest, 0, 1, 0, false},
    {rvsHotspot, &HotspotRest, 0, 1, 0, false},
    {rvsListMarker, &MarkerRest, kNoTextLine, 0, 0, false},
    {rvsTab, &TabRest, kNoTextLine, 0, 0, false},
    {rvsLabel, &PlacementRest, 5, 6, 0, false},
    {rvsSequence, &PlacementRest, 8, 10, 0, false},
    {rvsFootnote, &PlacementRest, 6, 7, 1, false},
    {rvsEndnote, &PlacementRest, 6, 7, 1, false},
    {rvsNoteReference, &PlacementRest, 4, 5, 0, false},
};

// The shape of STYLENO, or none for kinds registered from other folders (tables), which read
// their own lines through the item's hooks.
const RecordShape* ShapeOf(int32_t styleNo)
{
    for (const RecordShape& shape : kRecordShapes)
        if (shape.styleNo == styleNo)
            return &shape;
    return nullptr;
}

int32_t LeadingLines(const RecordShape& shape, int32_t dataMode)
{
    return shape.leadingLines - (shape.optionalBody && dataMode == kRvfDataNoBody ? 1 : 0);
}

int32_t TrailingLines(const RecordShape& shape, int32_t dataMode)
{
    return shape.trailingLines - (shape.optionalBody && dataMode == kRvfDataNoBody ? 1 : 0);
}

struct ExtraKey {
    std::string_view key;
    int number;
    bool isString;
};

constexpr ExtraKey kExtraKeys[] = {
    {"vshift", rvepVShift, false},
    {"vshiftabs", rvepVShiftAbs, false},
    {"width", rvepWidth, false},
    {"height", rvepHeight, false},
    {"transparent", rvepTransparent, false},
    {"tmode", rvepTMode, false},
    {"tcolor", rvepTColor, false},
    {"minheightonpage", rvepMinHeightOnPage, false},
    {"spacing", rvepSpacing, false},
    {"resizable", rvepResizable, false},
    {"unremovable", rvepUnremovable, false},
    {"nohtmlsize", rvepNoHtmlSize, false},
    {"ainterval", rvepAInterval, false},
    {"visible", rvepVisible, false},
    {"hint", rvespHint, true},
    {"alt", rvespAlt, true},
    {"filename", rvespFilename, true},
};

} // namespace

bool ReadItemHeaderRest(TCustomRVItemInfo& item, RvfFieldCursor& rest, RvfHeader& header,
                        RvfItemStyleNames& names, RvfItemContext& context)
{
    if (const RecordShape* shape = ShapeOf(item.StyleNo)) {
        HeaderRest in{rest, header, names, context};
        return shape->readRest(item, in);
    }
    return item.ReadHeaderRest(rest, header, context);
}

bool ReadItemDataLine(TCustomRVItemInfo& item, RvfHeader& header, std::string_view line,
                      RvfLineMode& mode, TRVRawByteString& itemText, RvfItemContext& context)
{
    const RecordShape* shape = ShapeOf(header.StyleNo);
    if (!shape)
        return item.ReadDataLine(header, line, mode, itemText, context);
    const int32_t index = header.LineIndex;
    const int64_t lastLine = static_cast<int64_t>(header.LineCount) - 1;
    const int32_t trailingLines = TrailingLines(*shape, header.DataMode);
    // A body sent as a binary block follows the CR LF of the line before it.
    if (header.DataMode == kRvfDataBinary && trailingLines > 0 && index == lastLine - 1)
        mode = RvfLineMode::BinaryNext;
    if (index == shape->textLine) {
        itemText.assign(line);
        return true;
    }
    bool leading = index < LeadingLines(*shape, header.DataMode);
    bool trailing = index > lastLine - trailingLines;
    if (leading || trailing)
        return ReadFixedItemLine(item, header, line, context);
    ApplyExtraPropertyLine(item, line, header.Utf8);
    return true;
}

void ApplyExtraPropertyLine(TCustomRVItemInfo& item, std::string_view line, bool utf8)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    for (const ExtraKey& known : kExtraKeys) {
        if (known.key != key)
            continue;
        if (known.isString)
            item.StoreExtraStr(known.number, DecodeRvfString(value, utf8));
        else
            item.StoreExtraInt(known.number, IntegerOrZero(value));
        return;
    }
}

} // namespace vellum
