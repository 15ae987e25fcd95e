// The table item: a full-line item holding a grid of cells, each a nested document. Its
// published properties are stored by name in the RVF body stream; the cells are its nested
// documents, one per slot (empty slots have none), so that freeing, copying, numbering and
// dumping walk them without recursion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/propstream/prop_streamed.h"
#include "vellum/style/para_border.h"
#include "vellum/style/persistent.h"
#include "vellum/style/rv_set.h"
#include "vellum/table/table_formatting_info.h"
#include "vellum/table/table_rows.h"

namespace vellum {

enum TRVTableOption : int {
    rvtoEditing,
    rvtoRowSizing,
    rvtoColSizing,
    rvtoRowSelect,
    rvtoColSelect,
    rvtoNoCellSelect,
    rvtoRTFSaveCellPixelBestWidth,
    rvtoRTFAllowAutofit,
    rvtoHideGridLines,
    rvtoOverlappingCorners,
    rvtoCellBelowBorders,
    rvtoIgnoreContentWidth,
    rvtoIgnoreContentHeight,
};
using TRVTableOptions = RvSet<TRVTableOption>;

enum TRVTablePrintOption : int { rvtoHalftoneBorders, rvtoRowsSplit, rvtoWhiteBackground };
using TRVTablePrintOptions = RvSet<TRVTablePrintOption>;

enum TRVTableBorderStyle : uint8_t { rvtbRaised, rvtbLowered, rvtbColor, rvtbRaisedColor, rvtbLoweredColor };

// The part of the table a record write covers.
struct TRVTableStreamSaveInfo {
    int32_t FirstRow = 0;
    int32_t FirstCol = 0;
    int32_t RowsToSave = 0;
    int32_t ColsToSave = 0;
    bool WithHeadingRows = false;
    bool SelectedOnly = false;
    // How many documents enclose the table's own document in the bytes being written.
    int WriteDepth = 0;
};

// A cell and the slot it stands in.
struct CellPlace {
    TRVTableCellData* Cell = nullptr;
    int32_t Row = -1;
    int32_t Col = -1;
};

// The smallest rectangle of slots holding a selection and every cell that covers one of them.
struct CellRange {
    int32_t Row = 0;
    int32_t Col = 0;
    int32_t RowCount = 0;
    int32_t ColCount = 0;
};

class TRVTableItemInfo : public TRVFullLineItemInfo, public Persistent, public StreamedProperties {
public:
    // A 1 x 1 table, as the reader makes it before the body.
    explicit TRVTableItemInfo(TCustomRVData* rvData);
    TRVTableItemInfo(TCustomRVData* rvData, int32_t rowCount, int32_t colCount);
    ~TRVTableItemInfo() override;

    // Published properties, in their streaming order. Two keep a C++ name of their own because
    // the item base already uses theirs: TableOptions is stored as "Options", TableBorderWidth
    // as "BorderWidth".
    TRVTableOptions TableOptions{rvtoEditing, rvtoRowSizing, rvtoColSizing, rvtoRowSelect, rvtoColSelect};
    TRVTablePrintOptions PrintOptions{rvtoHalftoneBorders, rvtoRowsSplit};
    int32_t BestWidth = 0;
    platform::Color Color = clWindow;
    ItemBackground Background;
    std::u16string BackgroundImageFileName; // the "filename" extra property
    int32_t HeadingRowCount = 0;
    std::u16string TextRowSeparator = u"\r\n";
    std::u16string TextColSeparator = u"\r\n";
    int32_t TableBorderWidth = 0;
    platform::Color BorderColor = clWindowText;
    platform::Color BorderLightColor = clBtnHighlight;
    TRVTableBorderStyle BorderStyle = rvtbRaised;
    int32_t BorderVSpacing = 2;
    int32_t BorderHSpacing = 2;
    TRVBooleanRect VisibleBorders;
    int32_t CellBorderWidth = 0;
    platform::Color CellBorderColor = clWindowText;
    platform::Color CellBorderLightColor = clBtnHighlight;
    int32_t CellHPadding = 1;
    int32_t CellVPadding = 1;
    TRVTableBorderStyle CellBorderStyle = rvtbLowered;
    int32_t VRuleWidth = 0;
    platform::Color VRuleColor = clWindowText;
    int32_t HRuleWidth = 0;
    platform::Color HRuleColor = clWindowText;
    int32_t CellVSpacing = 2;
    int32_t CellHSpacing = 2;
    bool VOutermostRule = false;
    bool HOutermostRule = false;

    // Both paddings at once: their mean, halves to even.
    int32_t CellPadding() const;
    void SetCellPadding(int32_t value);

    // --- Grid -----------------------------------------------------------------------------------
    TRVTableRows Rows{this};
    int32_t RowCount() const { return Rows.Count(); }
    int32_t ColCount() const { return Rows.Count() > 0 ? Rows[0].SlotCount() : 0; }
    TRVTableCellData* Cells(int32_t row, int32_t col) const { return Rows[row].Cell(col); }
    // Discards every cell and makes ROWS x COLS new ones with spans 1 (0 rows: 0 x 0).
    void ResetGrid(int32_t rowCount, int32_t colCount);
    // The cell that covers slot (ROW, COL), with its own place; an empty place when none does.
    CellPlace MainCellOf(int32_t row, int32_t col) const;
    // Merges the rectangle into the cell at (ROW, COL). Raises kBadCellMerge for spans below 1
    // (after clipping); a rectangle that cannot be merged is refused with a beep. True when
    // merged.
    bool SpanCells(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan);
    // HeadingRowCount within 0..RowCount, where it selects rows.
    int32_t HeadingRows() const;
    // A merge that cannot be made: the platform's beep when the style sheet allows sounds.
    void RefuseMerge() const;

    // --- Cell selection (the layout drives it; the writers read it) --------------------------
    int32_t SelStartRow = -1;
    int32_t SelStartCol = -1;
    int32_t SelRowOffs = 0;
    int32_t SelColOffs = 0;
    int32_t FocusedCellRow = -1;
    int32_t FocusedCellCol = -1;
    int32_t ChosenCellRow = -1;
    int32_t ChosenCellCol = -1;
    uint32_t TableState = 0;
    // Selects the block from (ROW, COL) to (ROW + ROWOFFS, COL + COLOFFS); clipped to the grid.
    void SelectCells(int32_t row, int32_t col, int32_t rowOffs, int32_t colOffs);
    void DeselectCells();
    bool HasCellSelection() const;
    // Whether the cell starting at (ROW, COL) is selected: it lies wholly inside the block of
    // slots that the selection corners span.
    bool IsCellSelected(int32_t row, int32_t col) const;
    // The rectangle the selection writers cover: the selected slots with every cell covering
    // one of them; RowCount 0 when nothing is selected.
    CellRange SelectedRange() const;

    TRVTableStreamSaveInfo* SaveInfo = nullptr; // only while a record is written

    // --- Layout and painting (table_layout.cpp, table_paint.cpp) ------------------------------
    TRVTableItemFormattingInfo FormattingInfo;
    // The minimal width with the preferred widths as floors, as the running pass worked it out:
    // a pass asks for it when it sums its widths and again when it places the table.
    mutable PassMinimalWidth MinimalWidthOfPass;
    // Where the table was last painted, on the canvas it was painted on.
    int32_t PaintedX = 0;
    int32_t PaintedY = 0;
    // Replaces the drawing of one border (the outer one has row and column -1); clearing
    // doDefault skips the default drawing.
    struct BorderDrawing {
        platform::Canvas& canvas;
        platform::Rect rect; // left, top, right, bottom
        int32_t width;
        platform::Color lightColor, color, backgroundColor;
        TRVTableBorderStyle style;
        bool printing;
        const TRVBooleanRect& visibleBorders;
        int32_t row, col;
    };
    std::function<void(TRVTableItemInfo& sender, const BorderDrawing& border, bool& doDefault)> OnDrawBorder;

    // The narrowest width the table can take, its BestWidth a floor.
    int32_t NarrowestWidth(const ResolutionPair& resolution) const override;
    // Lays the table and its cells out for the available width (steps of table_layout.cpp).
    ItemLayoutSize MeasureForLayout(const ItemLayoutContext& context) override;
    void PaintFullWidth(int left, int right, int y, const TRVDrawLineInfo& drawItem, const platform::Rect& clip,
                        TRVStyle& style, ItemDrawState state, platform::Canvas& canvas);
    // A table never laid out (width 0) is laid out for 600 pixels, on the reference canvas of its
    // document when it has one (else its columns come from the cells' content alone), so that
    // the writers have columns.
    void LayOutIfNever() const;
    // --- Hit testing and selection inside cells (table_selection.cpp); X and Y relative to
    // the table's top-left corner.
    // The main cell of the slot under the point, found by binary search in the row tops and
    // column lefts (points outside the grid count for the nearest slot); none before a layout.
    CellPlace CellAt(int32_t x, int32_t y) const;
    // A press in a cell gives that cell's document the selection (the focused cell); a drag
    // into another cell starts a cell selection from it; arrow keys move the far corner (KeyInside
    // takes them while a cell selection is active, also at an edge).
    bool MousePressInside(int32_t x, int32_t y) override;
    bool MouseMoveInside(int32_t x, int32_t y) override;
    bool MouseReleaseInside(int32_t x, int32_t y) override;
    bool KeyInside(int key) override;
    // On a selected cell of a cell selection, or on the selected text of the focused cell.
    bool PointInSelectionInside(int32_t x, int32_t y) override;
    void DeselectInside() override;
    // The focused cell while it holds the selection and no cell selection is active.
    const TCustomRVData* ActiveSubDocument() const override;

    // Each cell's box and draw items, indented, after the table's own dump line.
    void AppendLayoutDump(std::string& out, const std::string& indent) const override;

    // The document holding the table; none before it is inserted.
    TCustomRVData* GetRVData() const { return FRVData; }

    // --- Item hooks --------------------------------------------------------------------------------
    bool BoolQuery(int code) const override;
    bool BoolQueryStyled(int code, const TRVStyle* style) const override;
    void BeforeLoading(TCustomRVData& rvData) override;
    void AfterInsertion(TCustomRVData& rvData, int32_t itemNo) override;
    void AfterLoading() override;
    void AssignFrom(const TCustomRVItemInfo& source) override;
    std::unique_ptr<TCustomRVItemInfo> NewSameClass(TCustomRVData* rvData) const override;
    bool StoreExtraStr(int prop, const std::string& value) override;
    bool FetchExtraStr(int prop, std::string& value) const override;
    int32_t NestedDocumentCount() const override;
    TCustomRVData* NestedDocument(int32_t index) const override;
    std::unique_ptr<TCustomRVData> ReleaseNestedDocument(int32_t index) override;

    // RVF reading (table_rvf_read.cpp).
    bool ReadHeaderRest(RvfFieldCursor& rest, RvfHeader& header, RvfItemContext& context) override;
    bool ReadDataLine(RvfHeader& header, std::string_view line, RvfLineMode& mode, TRVRawByteString& itemText,
                      RvfItemContext& context) override;
    // Reads the body stream (signature included); false fails the record.
    bool ReadBody(std::string_view bytes, RvfItemContext& context);

    // Plain text and RTF (table_text.cpp, table_rtf.cpp).
    TRVRawByteString ItemAsText(int32_t lineWidth, const TCustomRVData& rvData, bool unicode, bool textOnly,
                                const std::string& path) const override;
    bool SelectedCellsAsText(int32_t lineWidth, bool textOnly, bool unicode, TRVRawByteString& text) const override;
    void ItemWriteRtf(RtfItemTarget& target) const;
    void AddRtfColors(RtfWriteContext& context) const;

    // Persistent and streamed properties (table_properties.cpp, table_rvf_body.cpp).
    std::span<const PropertyInfo> Properties() const override;
    bool TakesStreamedProperty(std::string_view name) const override;
    bool ReadStreamedProperty(std::string_view name, PropReader& reader) override;
    void WriteStreamedProperties(PropWriter& writer, const std::string& prefix) const override;

    // Warnings met while the body was read, for the pass to report.
    int BodyWarnings = 0;

private:
    void LinkCells();
    void NoteContainingDocument(TCustomRVData& rvData);
    void LinkMarkerLists(TCustomRVData& rvData, int32_t itemNo);
    bool CanMerge(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan) const;
    void Merge(int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan);

    // Body stream parts.
    bool ReadCells(PropReader& reader);
    bool ReadCellSlot(PropReader& reader, int32_t row, int32_t col);
    bool ReadRowValues(PropReader& reader, bool vAlign);
    void WriteCells(PropWriter& writer, const std::string& prefix) const;
    void WriteRowLists(PropWriter& writer, const std::string& prefix) const;

    TCustomRVData* FRVData = nullptr;
};

class RvfRecordOut;
// Writes TABLE's record covering the part INFO describes (tests and the selection writer).
bool WriteTablePart(const TRVTableItemInfo& table, const TRVTableStreamSaveInfo& info, RvfRecordOut& out);

// Registers the table item class (rvsTable), its RVF record writer, its painting and its RTF.
// The library is static, so a registration made by a static initialiser might be dropped by the
// linker: every program that reads documents calls this once (calling again does nothing).
void RegisterTableItems();

} // namespace vellum
