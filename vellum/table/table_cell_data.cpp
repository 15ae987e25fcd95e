/*
 * Implements the background holder, the binary "BackgroundImg" value and the table cell's own
 * behaviour. Colours and vertical alignment fall back to the table's or the row's values through
 * Table(). A static property table drives the published properties. Two binary entries bypass that
 * table: TakesStreamedProperty claims them, and ReadStreamedProperty reads "Data" as a nested RVF
 * document and "BackgroundImg" as a picture, reporting decoding problems as warning bits on the
 * table. WriteStreamedProperties writes "Data" only for a cell with content and "BackgroundImg"
 * only when an image is set.
 */
#include "vellum/table/table_cell_data.h"

#include "platform/byte_cursor.h"
#include "platform/picture/picture_decode.h"
#include "vellum/document/item_registry.h"
#include "vellum/propstream/prop_reader.h"
#include "vellum/propstream/prop_writer.h"
#include "vellum/rvf/rvf_item_context.h"
#include "vellum/rvf/rvf_picture_body.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/rvf/rvf_writer.h"
#include "vellum/style/property_builders.h"
#include "vellum/table/table_item_info.h"

namespace vellum {
namespace {

// Ordinals index these names, so their order has to follow TRVCellVAlign and
// TRVItemBackgroundStyle.
constexpr std::string_view kVAlignNames[] = {"rvcTop", "rvcMiddle", "rvcBottom", "rvcVDefault"};
constexpr std::string_view kBackgroundStyleNames[] = {"rvbsColor", "rvbsStretched", "rvbsTiled", "rvbsCentered"};

// The style sits behind ItemBackground's accessors rather than in a plain field, so its property
// entry is built by hand. Setting it through SetStyle may free the holder again.
PropertyInfo BackgroundStyleProperty()
{
    PropertyInfo p;
    p.Name = "BackgroundStyle";
    p.Kind = PropertyKind::Enumeration;
    p.ValueNames = kBackgroundStyleNames;
    p.HasDefault = true;
    p.GetOrdinal = [](const Persistent& o) -> int64_t { return static_cast<const TRVTableCellData&>(o).Background.Style(); };
    p.SetOrdinal = [](Persistent& o, int64_t v) {
        static_cast<TRVTableCellData&>(o).Background.SetStyle(static_cast<TRVItemBackgroundStyle>(v));
    };
    return p;
}

// An empty pointer that SharedImage can return by reference when no holder exists.
const std::shared_ptr<const platform::Picture> kNoPicture;

} // namespace

// ---- ItemBackground ------------------------------------------------------------------------------

const std::shared_ptr<const platform::Picture>& ItemBackground::SharedImage() const
{
    return m_holder ? m_holder->image : kNoPicture;
}

void ItemBackground::SetImage(std::shared_ptr<const platform::Picture> image)
{
    // The holder is made on demand. DropIfDefault then frees it if the result is still the
    // default, so SetImage(nullptr) on a colour-only background leaves no holder behind.
    if (!m_holder)
        m_holder = std::make_unique<Holder>();
    m_holder->image = std::move(image);
    DropIfDefault();
}

void ItemBackground::SetStyle(TRVItemBackgroundStyle style)
{
    if (!m_holder)
        m_holder = std::make_unique<Holder>();
    m_holder->style = style;
    DropIfDefault();
}

void ItemBackground::Assign(const ItemBackground& source)
{
    // The holder is copied, not shared, while the shared_ptr copy makes both backgrounds point at
    // the same picture.
    m_holder = source.m_holder ? std::make_unique<Holder>(*source.m_holder) : nullptr;
}

void ItemBackground::DropIfDefault()
{
    if (m_holder && !m_holder->image && m_holder->style == rvbsColor)
        m_holder.reset();
}

std::string EncodeBackgroundImage(const platform::Picture& picture)
{
    const std::string_view className = PictureClassName(picture.Format());
    std::string out;
    // Lengths are written low byte first and truncated to 32 bits. A 4-character class name and
    // 100 picture bytes make 4+4+4+100 = 112 bytes.
    auto u32 = [&out](size_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    u32(className.size());
    out += className;
    u32(picture.Bytes().size());
    out += picture.Bytes();
    return out;
}

bool ReadBackgroundImage(PropReader& reader, ItemBackground& background, int& warn)
{
    if (!reader.ReadExpected(PropValueType::Binary))
        return false;
    platform::ByteCursor& cursor = reader.Cursor();
    // Every length is checked against the bytes left before anything is copied.
    const uint32_t size = cursor.ReadU32LE();
    platform::ByteCursor value(cursor.Take(size));
    const std::string_view className = value.Take(value.ReadU32LE());
    const std::string_view bytes = value.Take(value.ReadU32LE());
    if (!cursor.Ok() || !value.Ok()) {
        reader.Fail(messages::kStreamReadError);
        return false;
    }
    // An unknown class or undecodable bytes only set WARN and return true: reading goes on and the
    // background keeps its old image.
    const std::optional<platform::PictureFormat> format = PictureFormatOfClass(className);
    if (!format) {
        warn = kRvfWarnUnknownPictureClass;
        return true;
    }
    std::unique_ptr<platform::Picture> picture = platform::DecodePicture(*format, bytes);
    if (!picture) {
        warn = kRvfWarnBadPicture;
        return true;
    }
    background.SetImage(std::move(picture));
    return true;
}

// ---- TRVTableCellData ------------------------------------------------------------------------------

TRVTableCellData::TRVTableCellData(TRVTableRow* row) : m_row(row) {}

TRVTableCellData::~TRVTableCellData() = default;

TRVTableItemInfo* TRVTableCellData::Table() const
{
    // Walks from the row to its row list to the table; it is null when the cell has no row or the
    // row has no list.
    return m_row && m_row->Rows() ? m_row->Rows()->Table() : nullptr;
}

platform::Color TRVTableCellData::EffectiveColor() const
{
    const TRVTableItemInfo* table = Table();
    // The cell's own colour wins unless it is clNone. clNone falls back to the table's colour, or
    // stays clNone when there is no table.
    return Color != clNone || !table ? Color : table->Color;
}

platform::Color TRVTableCellData::EffectiveBorderColor() const
{
    const TRVTableItemInfo* table = Table();
    return BorderColor != clNone || !table ? BorderColor : table->CellBorderColor;
}

platform::Color TRVTableCellData::EffectiveBorderLightColor() const
{
    const TRVTableItemInfo* table = Table();
    return BorderLightColor != clNone || !table ? BorderLightColor : table->CellBorderLightColor;
}

TRVCellVAlign TRVTableCellData::EffectiveVAlign() const
{
    // The cell's own alignment wins. Otherwise the row's is used, a default row alignment becomes
    // rvcMiddle, and a cell without a row gets rvcTop.
    if (VAlign != rvcVDefault)
        return VAlign;
    const TRVCellVAlign rowAlign = m_row ? m_row->VAlign : rvcTop;
    return rowAlign == rvcVDefault ? rvcMiddle : rowAlign;
}

bool TRVTableCellData::HasNoContent() const
{
    if (CountItems() == 0)
        return true;
    if (CountItems() > 1)
        return false;
    const TCustomRVItemInfo& item = *ItemAt(0);
    // A checkpoint attached to the single item, or one at the end of the cell, counts as content,
    // so such a cell is still written.
    return item.StyleNo == 0 && item.ParaNo == 0 && item.Text.empty() && !item.AttachedCheckpoint() &&
           !EndCheckpoint;
}

void TRVTableCellData::AddEmptyItemIfNone()
{
    if (CountItems() > 0)
        return;
    std::unique_ptr<TCustomRVItemInfo> item = CreateTextItem(this);
    // Style 0 and paragraph 0 are what HasNoContent treats as empty, so a cell that gets only this
    // item stays unwritten.
    item->StyleNo = 0;
    item->ParaNo = 0;
    InsertItemAt(0, std::move(item));
}

void TRVTableCellData::AssignProperties(const TRVTableCellData& source)
{
    // ExcludedFromWrite, the row link and the layout fields are not copied.
    Color = source.Color;
    BorderColor = source.BorderColor;
    BorderLightColor = source.BorderLightColor;
    BestWidth = source.BestWidth;
    BestHeight = source.BestHeight;
    VisibleBorders = source.VisibleBorders;
    VAlign = source.VAlign;
    Background.Assign(source.Background);
    BackgroundImageFileName = source.BackgroundImageFileName;
    Hint = source.Hint;
    ColSpan = source.ColSpan;
    RowSpan = source.RowSpan;
}

std::span<const PropertyInfo> TRVTableCellData::Properties() const
{
    using C = TRVTableCellData;
    // Built once, on the first call. BackgroundStyleProperty stands where a Background entry would
    // be, since only the style is a published value.
    static const PropertyInfo table[] = {
        props::Integer<&C::Color>("Color", clNone, IntegerNameTable::Color),
        props::Integer<&C::BorderColor>("BorderColor", clNone, IntegerNameTable::Color),
        props::Integer<&C::BorderLightColor>("BorderLightColor", clNone, IntegerNameTable::Color),
        props::Integer<&C::BestWidth>("BestWidth", 0),
        props::Integer<&C::BestHeight>("BestHeight", 0),
        props::Object<&C::VisibleBorders>("VisibleBorders"),
        props::Enumeration<&C::VAlign>("VAlign", kVAlignNames, rvcVDefault),
        BackgroundStyleProperty(),
        props::String<&C::BackgroundImageFileName>("BackgroundImageFileName"),
        props::String<&C::Hint>("Hint"),
    };
    return table;
}

bool TRVTableCellData::TakesStreamedProperty(std::string_view name) const
{
    return name == "Data" || name == "BackgroundImg";
}

bool TRVTableCellData::ReadStreamedProperty(std::string_view name, PropReader& reader)
{
    // Any other name taken here is "BackgroundImg".
    if (name == "Data")
        return ReadData(reader);
    // WARN stays -1 unless a picture warning is set. That warning becomes bit 1 << warn in the
    // table's BodyWarnings, and a cell without a table drops it.
    int warn = -1;
    if (!ReadBackgroundImage(reader, Background, warn))
        return false;
    if (warn >= 0 && Table())
        Table()->BodyWarnings |= 1 << warn;
    return true;
}

// The value holds the cell document as WriteRvfSized stores it; it is read inside the pass
// that reads the table, through the same style maps.
bool TRVTableCellData::ReadData(PropReader& reader)
{
    if (!reader.ReadExpected(PropValueType::Binary))
        return false;
    platform::ByteCursor& cursor = reader.Cursor();
    const std::string_view value = cursor.Take(cursor.ReadU32LE());
    if (!cursor.Ok()) {
        reader.Fail(messages::kStreamReadError);
        return false;
    }
    // The value is copied into a memory stream, and ReadRvfSized reads it into this cell's own
    // items.
    TRVMemoryStream stream{std::string(value)};
    return ReadRvfSized(*this, stream);
}

void TRVTableCellData::WriteStreamedProperties(PropWriter& writer, const std::string& prefix) const
{
    const TRVTableItemInfo* table = Table();
    // An excluded cell writes nothing, not even its background image.
    if (ExcludedFromWrite)
        return;
    if (!HasNoContent()) {
        TRVMemoryStream stream;
        // The nested document is written one level deeper than the table's own write, or at depth
        // 1 when the table is not being saved.
        const int depth = table && table->SaveInfo ? table->SaveInfo->WriteDepth + 1 : 1;
        // A failed write throws, so no entry with a partial document is emitted.
        if (!WriteRvfSized(*this, stream, depth))
            throw EVellumError(messages::kInvalidRvfFormat);
        writer.WriteShortString(prefix + "Data");
        writer.WriteBinary(stream.Bytes());
    }
    if (const platform::Picture* image = Background.Image()) {
        writer.WriteShortString(prefix + "BackgroundImg");
        writer.WriteBinary(EncodeBackgroundImage(*image));
    }
}

} // namespace vellum
