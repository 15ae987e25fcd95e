// One table cell: a formatted document of its own, owned by the table through its row, with the
// cell's published properties, its spans and its background. The cell's "Data" and
// "BackgroundImg" entries of the table's body stream are read and written here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/propstream/prop_streamed.h"
#include "vellum/style/para_border.h"
#include "vellum/style/persistent.h"

namespace platform {
class Picture;
}

namespace vellum {

class TRVTableRow;
class TRVTableItemInfo;

enum TRVCellVAlign : uint8_t { rvcTop, rvcMiddle, rvcBottom, rvcVDefault };
enum TRVItemBackgroundStyle : uint8_t { rvbsColor, rvbsStretched, rvbsTiled, rvbsCentered };

// The background of a table or a cell. The holder behind it exists only while an image or a
// placement other than rvbsColor is set: most cells have neither and pay one pointer.
class ItemBackground {
public:
    const platform::Picture* Image() const { return m_holder ? m_holder->image.get() : nullptr; }
    const std::shared_ptr<const platform::Picture>& SharedImage() const;
    void SetImage(std::shared_ptr<const platform::Picture> image);
    TRVItemBackgroundStyle Style() const { return m_holder ? m_holder->style : rvbsColor; }
    void SetStyle(TRVItemBackgroundStyle style);
    void Assign(const ItemBackground& source);
    bool HasHolder() const { return m_holder != nullptr; }

private:
    struct Holder {
        std::shared_ptr<const platform::Picture> image;
        TRVItemBackgroundStyle style = rvbsColor;
    };
    void DropIfDefault();

    std::unique_ptr<Holder> m_holder;
};

// The "BackgroundImg" value: a 4-byte length and the picture class name, then a 4-byte length
// and the picture's stored bytes.
std::string EncodeBackgroundImage(const platform::Picture& picture);

class TRVTableCellData : public TCustomRVFormattedData, public Persistent, public StreamedProperties {
public:
    explicit TRVTableCellData(TRVTableRow* row);
    ~TRVTableCellData() override;

    // Published properties, in their streaming order.
    platform::Color Color = clNone;
    platform::Color BorderColor = clNone;
    platform::Color BorderLightColor = clNone;
    int32_t BestWidth = 0; // pixels; below 0 percent; 0 automatic
    int32_t BestHeight = 0;
    TRVBooleanRect VisibleBorders;
    TRVCellVAlign VAlign = rvcVDefault;
    ItemBackground Background;
    std::u16string BackgroundImageFileName;
    std::u16string Hint;

    int32_t ColSpan = 1;
    int32_t RowSpan = 1;
    // Set by a selection write for a cell whose content stays out of it; cleared once written.
    // Mutable: a write of a const table marks and clears it around the cell's entry.
    mutable bool ExcludedFromWrite = false;

    TRVTableRow* Row() const { return m_row; }
    void SetRow(TRVTableRow* row) { m_row = row; }
    // The table the cell belongs to; none while it is not in a table.
    TRVTableItemInfo* Table() const;

    // Effective values: the cell's own, or the table's (and the row's) where it has none.
    platform::Color EffectiveColor() const;
    platform::Color EffectiveBorderColor() const;
    platform::Color EffectiveBorderLightColor() const;
    TRVCellVAlign EffectiveVAlign() const;

    // No items, or one empty text item in text style 0 and paragraph style 0: nothing to store.
    bool HasNoContent() const;
    // Items that a merge appends to another cell: anything but that one empty item.
    bool HasContent() const { return !HasNoContent(); }
    // Gives an empty cell its one empty text item.
    void AddEmptyItemIfNone();
    // Copies the published properties and the spans, not the items.
    void AssignProperties(const TRVTableCellData& source);

    bool AllowsPageBreaks() const override { return false; }

    // --- Layout inside the table (table_layout.cpp) ---------------------------------------------
    // The cell box of the last layout, paddings included and borders not, relative to the
    // table's top-left corner; and where the cell document is drawn (vertical alignment applied).
    int32_t CellLeft = 0;
    int32_t CellTop = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t ContentLeft = 0;
    int32_t ContentTop = 0;
    // Makes the next pass format the document TEXTWIDTH device pixels wide, without margins, in
    // the wrapping and flags of the control around the table.
    void PrepareLayout(int32_t textWidth);
    // Formatting passes this cell has run (tests count them).
    int32_t FormatPasses() const { return m_formatPasses; }

    void Format(bool onlyResized, bool forceFormat, bool noCaching, bool reformatting, bool onlyTail,
                platform::Canvas* canvas, int depth, bool keepScroll) override;
    int32_t GetClientWidth() const override { return m_textWidth; }
    // The canvas and font sizing of the control the outermost document belongs to.
    platform::Canvas* GetReferenceCanvas() const override;
    bool UseStylePixelsPerInch() const override;

    std::span<const PropertyInfo> Properties() const override;
    bool TakesStreamedProperty(std::string_view name) const override;
    bool ReadStreamedProperty(std::string_view name, PropReader& reader) override;
    void WriteStreamedProperties(PropWriter& writer, const std::string& prefix) const override;

private:
    bool ReadData(PropReader& reader);

    TRVTableRow* m_row = nullptr;
    int32_t m_textWidth = 0;
    int32_t m_formatPasses = 0;
};

// Reads a "BackgroundImg" value (type byte included) into BACKGROUND. A class that is not a
// picture class, or bytes that do not decode, leave it as it was and set WARN to the warning
// bit; a length beyond the bytes left is fatal to READER (false).
bool ReadBackgroundImage(PropReader& reader, ItemBackground& background, int& warn);

} // namespace vellum
