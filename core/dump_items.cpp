/*
 * Builds the JSON fragments for the fields that belong to one kind of document item.
 * ItemKindFieldsJson looks up the item's StyleNo in kKindFields. The matching writer returns text
 * that starts with ", ", so the caller can append it inside an object it has already opened. A
 * kind with no entry adds nothing except its hint. Nested documents, such as note bodies and table
 * cells, are written through the NESTED callback, so recursion runs back through the caller. Byte
 * strings are converted from the system code page, and UTF-16 strings from UTF-16, before JSON
 * quoting.
 */
#include "core/dump_items.h"

#include "platform/codepage.h"
#include "core/json_string.h"
#include "vellum/document/break_item_info.h"
#include "vellum/document/bullet_item_info.h"
#include "vellum/document/graphic_item_info.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/document/note_item_info.h"
#include "vellum/document/tab_item_info.h"
#include "vellum/table/table_item_info.h"

namespace wenlocke {
namespace {

using namespace vellum;

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string Int(int64_t value)
{
    return std::to_string(value);
}

std::string Text(const std::string& bytes)
{
    // Item byte strings are read as system code page text, so the same bytes can dump differently
    // under another code page.
    return JsonString(platform::CodePageToUtf8(bytes, platform::SystemCodePage()));
}

const char* FormatName(platform::PictureFormat format)
{
    switch (format) {
    case platform::PictureFormat::Bitmap: return "bitmap";
    case platform::PictureFormat::Icon: return "icon";
    case platform::PictureFormat::Jpeg: return "jpeg";
    case platform::PictureFormat::Metafile: return "metafile";
    case platform::PictureFormat::EnhancedMetafile: return "enhanced metafile";
    }
    // A format outside the switch is written as "unknown".
    return "unknown";
}

// A missing picture is written as JSON null. "bytes" is the size of the picture's stored data, not
// its pixel count.
std::string PictureObjectJson(const platform::Picture* picture)
{
    if (!picture)
        return "null";
    return "{\"format\": \"" + std::string(FormatName(picture->Format())) + "\", \"width\": " +
           Int(picture->Width()) + ", \"height\": " + Int(picture->Height()) +
           ", \"bytes\": " + Int(static_cast<int64_t>(picture->Bytes().size())) + "}";
}

// The cast relies on kKindFields sending only picture style numbers here. "size" is written only
// when a picture exists.
std::string PictureJson(const TCustomRVItemInfo& kindItem, const NestedItemsJson&)
{
    const auto& item = static_cast<const TRVGraphicItemInfo&>(kindItem);
    std::string out = ", \"picture\": " + PictureObjectJson(item.Picture.get());
    if (!item.Picture)
        return out;
    return out + ", \"size\": [" + Int(item.width) + ", " + Int(item.height) + "]";
}

std::string LineJson(const TCustomRVItemInfo& kindItem, const NestedItemsJson&)
{
    const auto& item = static_cast<const TRVBreakItemInfo&>(kindItem);
    // Casting the colour to uint32_t keeps it non-negative when widened to int64_t.
    return ", \"line\": {\"color\": " + Int(static_cast<uint32_t>(item.LineColor)) +
           ", \"kind\": " + Int(item.LineKind) + ", \"thickness\": " + Int(item.Thickness) + "}";
}

std::string MarkerJson(const TCustomRVItemInfo& kindItem, const NestedItemsJson&)
{
    const auto& item = static_cast<const TRVMarkerItemInfo&>(kindItem);
    return ", \"marker\": {\"listNo\": " + Int(item.ListNo) + ", \"level\": " + Int(item.Level) +
           ", \"startFrom\": " + Int(item.StartFrom) + ", \"reset\": " + Bool(item.ResetNumbering) +
           ", \"counter\": " + Int(item.Counter) + ", \"text\": " + Text(item.MarkerText) + "}";
}

std::string BulletJson(const TCustomRVItemInfo& item, const NestedItemsJson&)
{
    return ", \"image\": {\"imageNo\": " + Int(static_cast<const TRVBulletItemInfo&>(item).ImageNo) + "}";
}

std::string HotspotJson(const TCustomRVItemInfo& item, const NestedItemsJson&)
{
    const auto& hotspot = static_cast<const TRVHotspotItemInfo&>(item);
    return ", \"image\": {\"imageNo\": " + Int(hotspot.ImageNo) + ", \"hotImageNo\": " + Int(hotspot.HotImageNo) +
           "}";
}

std::string TabJson(const TCustomRVItemInfo& item, const NestedItemsJson&)
{
    return ", \"tabTextStyle\": " + Int(static_cast<const TRVTabItemInfo&>(item).TabTextStyle);
}

// This writes no braces. Callers place it inside the label object that LabelFields leaves open.
std::string SequenceFields(const TRVSeqItemInfo& item)
{
    return ", \"counterName\": " + Text(item.CounterName) + ", \"numberFormat\": " +
           Int(item.GetNumberFormat()) + ", \"restart\": " + Bool(item.RestartNumbering) +
           ", \"restartValue\": " + Int(item.RestartValue) + ", \"captionFormat\": " +
           Text(item.CaptionFormat) + ", \"value\": " + Int(item.SequenceValue);
}

// The caption fields every label kind has, the object left open for a kind's own.
std::string LabelFields(const TRVLabelItemInfo& item)
{
    // The label object is left unclosed, so a sequence or note can add its own fields before the
    // caller writes the closing brace.
    return ", \"label\": {\"caption\": " + Text(item.Caption) + ", \"captionStyle\": " +
           Int(item.CaptionStyleNo) + ", \"minWidth\": " + Int(item.MinCaptionWidth) +
           ", \"align\": " + Int(item.CaptionAlign) + ", \"locked\": " + Bool(item.LockCaptionStyle);
}

// This closes the object that LabelFields opened. It serves both plain labels and note references.
std::string LabelJson(const TCustomRVItemInfo& item, const NestedItemsJson&)
{
    return LabelFields(static_cast<const TRVLabelItemInfo&>(item)) + "}";
}

std::string SequenceJson(const TCustomRVItemInfo& item, const NestedItemsJson&)
{
    const auto& seq = static_cast<const TRVSeqItemInfo&>(item);
    return LabelFields(seq) + SequenceFields(seq) + "}";
}

// A note is also a sequence: its label and sequence fields are written and closed, then its
// document's items follow as a sibling key, and only when a document exists.
std::string NoteJson(const TCustomRVItemInfo& item, const NestedItemsJson& nested)
{
    const auto& note = static_cast<const TCustomRVNoteItemInfo&>(item);
    std::string out = LabelFields(note) + SequenceFields(note) + "}";
    if (note.NoteDocument)
        out += ", \"noteItems\": " + nested(*note.NoteDocument);
    return out;
}

// ---- Tables ----------------------------------------------------------------------------------

std::string Utf16Json(const std::u16string& text)
{
    return JsonString(platform::ToUtf8(text));
}

std::string NamesJson(uint64_t mask, std::span<const std::string_view> names)
{
    std::string out;
    // Bit i of MASK selects names[i]. Bits beyond the names or beyond 63 are ignored, so mask 5
    // with names {a, b, c} gives ["a", "c"].
    for (size_t i = 0; i < names.size() && i < 64; ++i)
        if ((mask >> i) & 1)
            out += (out.empty() ? "\"" : ", \"") + std::string(names[i]) + "\"";
    return "[" + out + "]";
}

// This is declared ahead because PropertyValueJson recurses into PropertiesJson for object-valued
// properties.
std::string PropertiesJson(const Persistent& obj, const ItemBackground* background,
                           const std::u16string* fileName);

// One stored property as JSON: colours unsigned, enumerations and sets by name.
std::string PropertyValueJson(const Persistent& obj, const PropertyInfo& p)
{
    switch (p.Kind) {
    case PropertyKind::Set:
        return NamesJson(static_cast<uint64_t>(p.GetOrdinal(obj)), p.ValueNames);
    case PropertyKind::Enumeration: {
        const int64_t value = p.GetOrdinal(obj);
        // Boolean enumerations print true or false. An ordinal outside ValueNames prints as a bare
        // number rather than a name.
        if (p.IsBoolean())
            return Bool(value != 0);
        const bool named = value >= 0 && static_cast<size_t>(value) < p.ValueNames.size();
        return named ? "\"" + std::string(p.ValueNames[static_cast<size_t>(value)]) + "\"" : Int(value);
    }
    case PropertyKind::Integer:
        // Colours are cut to 32 bits unsigned, so an ordinal of -1 prints as 4294967295.
        if (p.IntegerNames == IntegerNameTable::Color)
            return Int(static_cast<uint32_t>(p.GetOrdinal(obj)));
        return Int(p.GetOrdinal(obj));
    case PropertyKind::String:
        return Utf16Json(p.GetString(obj));
    case PropertyKind::Object:
        // A nested object is written without the background picture or file name extras.
        return p.GetObject(obj) ? PropertiesJson(*p.GetObject(obj), nullptr, nullptr) : "null";
    default:
        return "null";
    }
}

// Every stored property in streaming order. The background picture stands before its
// placement, and a file name that is not a stored property after it; CellPadding is derived
// from the two paddings and left out.
std::string PropertiesJson(const Persistent& obj, const ItemBackground* background,
                           const std::u16string* fileName)
{
    std::string out;
    // The first key is written without a leading comma, so the result is a valid object body
    // whatever the property order.
    auto add = [&out](std::string_view name, const std::string& value) {
        out += (out.empty() ? "\"" : ", \"") + std::string(name) + "\": " + value;
    };
    for (const PropertyInfo& p : obj.Properties()) {
        if (p.Name == "CellPadding")
            continue;
        // The background picture goes just before BackgroundStyle, and the file name just after
        // it, and only when the caller passed them.
        if (p.Name == "BackgroundStyle" && background)
            add("BackgroundImage", PictureObjectJson(background->Image()));
        add(p.Name, PropertyValueJson(obj, p));
        if (p.Name == "BackgroundStyle" && fileName)
            add("BackgroundImageFileName", Utf16Json(*fileName));
    }
    return "{" + out + "}";
}

// EACH is called once per row, in row order, and the results are joined with commas into one
// array.
template <typename Each>
std::string RowsJson(const TRVTableItemInfo& table, Each each)
{
    std::string out;
    for (int32_t r = 0; r < table.RowCount(); ++r)
        out += (r ? ", " : "") + each(table.Rows[r]);
    return "[" + out + "]";
}

std::string CellJson(const TRVTableCellData* cell, const NestedItemsJson& nested)
{
    if (!cell)
        return "null";
    std::string props = PropertiesJson(*cell, &cell->Background, nullptr);
    // The outer braces of the property object are cut off, so its keys join the cell's own keys in
    // one object.
    std::string out = "{\"colSpan\": " + Int(cell->ColSpan) + ", \"rowSpan\": " + Int(cell->RowSpan) + ", " +
                      props.substr(1, props.size() - 2) + ", \"items\": " + nested(*cell);
    // The end checkpoint is written only when the cell has one.
    if (cell->EndCheckpoint)
        out += ", \"endCheckpoint\": " + CheckpointJson(cell->EndCheckpoint.get());
    return out + "}";
}

std::string TableJson(const TCustomRVItemInfo& item, const NestedItemsJson& nested)
{
    // The "table" object holds the counts, the stored properties and two per-row arrays, and it is
    // closed before "rows", which follows as a sibling key.
    const auto& table = static_cast<const TRVTableItemInfo&>(item);
    static const std::string_view kVAlignNames[] = {"rvcTop", "rvcMiddle", "rvcBottom", "rvcVDefault"};
    std::string props = PropertiesJson(table, &table.Background, &table.BackgroundImageFileName);
    std::string out = ", \"table\": {\"rowCount\": " + Int(table.RowCount()) + ", \"colCount\": " +
                      Int(table.ColCount()) + ", " + props.substr(1, props.size() - 2);
    out += ", \"rowVAlign\": " + RowsJson(table, [](const TRVTableRow& row) {
        // Masking with 3 keeps the index within the four names.
        return "\"" + std::string(kVAlignNames[row.VAlign & 3]) + "\"";
    });
    out += ", \"rowPageBreakBefore\": " +
           RowsJson(table, [](const TRVTableRow& row) { return Bool(row.PageBreakBefore); }) + "}";
    out += ", \"rows\": " + RowsJson(table, [&](const TRVTableRow& row) {
        std::string cells;
        // Each row writes as many slots as SlotCount reports, and a slot without a cell is written
        // as null.
        for (int32_t c = 0; c < row.SlotCount(); ++c)
            cells += (c ? ", " : "") + CellJson(row.Cell(c), nested);
        return "[" + cells + "]";
    });
    return out;
}

// The fields of each item kind that has some of its own, by StyleNo.
struct KindFields {
    int32_t styleNo;
    std::string (*json)(const TCustomRVItemInfo& item, const NestedItemsJson& nested);
};

// The scan takes the first entry whose StyleNo matches. A StyleNo missing from this table gets no
// kind fields.
constexpr KindFields kKindFields[] = {
    {rvsPicture, &PictureJson},       {rvsHotPicture, &PictureJson},    {rvsBreak, &LineJson},
    {rvsListMarker, &MarkerJson},     {rvsBullet, &BulletJson},         {rvsHotspot, &HotspotJson},
    {rvsTab, &TabJson},               {rvsLabel, &LabelJson},           {rvsNoteReference, &LabelJson},
    {rvsSequence, &SequenceJson},     {rvsFootnote, &NoteJson},         {rvsEndnote, &NoteJson},
    {rvsTable, &TableJson},
};

std::string KindJson(const TCustomRVItemInfo& item, const NestedItemsJson& nested)
{
    for (const KindFields& kind : kKindFields)
        if (kind.styleNo == item.StyleNo)
            return kind.json(item, nested);
    return {};
}

} // namespace

// A null checkpoint is written as null. Otherwise the tag is written as its integer value.
std::string CheckpointJson(const TRVCPInfo* cp)
{
    if (!cp)
        return "null";
    return "{\"name\": " + Text(cp->Name) + ", \"tag\": " + std::to_string(cp->Tag.AsInt()) +
           ", \"raiseEvent\": " + Bool(cp->RaiseEvent) + ", \"pinned\": " + Bool(cp->Pinned) + "}";
}

std::string ItemKindFieldsJson(const TCustomRVItemInfo& item, const NestedItemsJson& nested)
{
    // The hint is appended after the kind fields, so it also appears for kinds that have no fields
    // of their own.
    std::string out = KindJson(item, nested);
    if (!item.Hint().empty())
        out += ", \"hint\": " + Text(item.Hint());
    return out;
}

} // namespace wenlocke
