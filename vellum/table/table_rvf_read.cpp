// Reading a table's RVF record: its data lines and the body stream of one TRVTableSW component,
// whose cells are TD child components holding each cell's document.
#include "vellum/propstream/component_stream.h"
#include "vellum/rvf/rvf_field_cursor.h"
#include "vellum/rvf/rvf_header.h"
#include "vellum/rvf/rvf_hex.h"
#include "vellum/rvf/rvf_item_records.h"
#include "vellum/rvf/rvf_line_reader.h"
#include "vellum/rvf/rvf_style_records.h"
#include "vellum/table/table_components.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>

namespace vellum {
namespace {

// Grids larger than this fail the record: real tables hold a few thousand cells.
constexpr int64_t kMaxTableSlots = 1'000'000;
constexpr int kWarnStyleProperty = 7;

} // namespace

bool TRVTableItemInfo::ReadHeaderRest(RvfFieldCursor&, RvfHeader& header, RvfItemContext&)
{
    // The text line, the line holding "1" and the body come at least: fewer lines cannot hold
    // a table.
    return header.LineCount != 1 && header.LineCount != 2;
}

bool TRVTableItemInfo::ReadDataLine(RvfHeader& header, std::string_view line, RvfLineMode& mode,
                                    TRVRawByteString& itemText, RvfItemContext& context)
{
    const int64_t index = header.LineIndex;
    const int64_t last = int64_t(header.LineCount) - 1;
    // The line before the body only announces it; a binary body follows its CR LF.
    if (index == last - 1) {
        if (header.DataMode == kRvfDataBinary)
            mode = RvfLineMode::BinaryNext;
        return true;
    }
    if (index == 0) {
        itemText.assign(line);
        return true;
    }
    if (index != last) {
        ApplyExtraPropertyLine(*this, line, header.Utf8);
        return true;
    }
    if (header.DataMode == kRvfDataBinary)
        return ReadBody(line, context);
    const RvfHexResult decoded = DecodeRvfHex(line);
    return decoded.complete && ReadBody(decoded.bytes, context);
}

bool TRVTableItemInfo::ReadBody(std::string_view bytes, RvfItemContext& context)
{
    // The reader starts from a 1 x 1 table; "C" replaces the grid.
    BodyWarnings = 0;
    TableStreamComponent component(*this);
    // Unknown entries and values that do not fit leave the property as it was.
    int& warnings = BodyWarnings;
    const PropErrorHandler onError = [&warnings](const PropError&) {
        warnings |= 1 << kWarnStyleProperty;
        return true;
    };
    const bool ok = ReadComponentStreamInto(bytes, TableComponents(), component, onError);
    for (int bit = 0; bit < 8; ++bit)
        if (BodyWarnings & (1 << bit))
            context.Warn(bit);
    return ok;
}

bool TRVTableItemInfo::TakesStreamedProperty(std::string_view name) const
{
    return name == "C" || name == "RowVAlign" || name == "RowPageBreakBefore" || name == "BackgroundImg";
}

bool TRVTableItemInfo::ReadStreamedProperty(std::string_view name, PropReader& reader)
{
    if (name == "C")
        return ReadCells(reader);
    if (name == "RowVAlign" || name == "RowPageBreakBefore")
        return ReadRowValues(reader, name == "RowVAlign");
    int warn = -1;
    if (!ReadBackgroundImage(reader, Background, warn))
        return false;
    if (warn >= 0)
        BodyWarnings |= 1 << warn;
    return true;
}

// The cells: row and column counts, then one entry per slot that no earlier cell covers. Cells
// are made as the list reaches their slots, so memory follows the entries present rather than
// the grid the counts claim; the slots an entry's spans cover stay empty.
bool TRVTableItemInfo::ReadCells(PropReader& reader)
{
    const std::optional<int64_t> rowCount = reader.ReadInteger();
    if (!rowCount || *rowCount < 0)
        return false;
    ResetGrid(0, 0);
    if (*rowCount == 0)
        return true;
    const std::optional<int64_t> colCount = reader.ReadInteger();
    if (!colCount || *colCount <= 0 || *rowCount > kMaxTableSlots || *colCount > kMaxTableSlots ||
        *rowCount * *colCount > kMaxTableSlots)
        return false;
    if (!reader.ReadExpected(PropValueType::List))
        return false;
    CellListReader list(*this, reader, int32_t(*colCount));
    for (int32_t r = 0; r < int32_t(*rowCount); ++r) {
        TRVTableRow& row = Rows.Add();
        row.Resize(int32_t(*colCount));
        for (int32_t c = 0; c < int32_t(*colCount); ++c)
            if (!list.ReadSlot(r, c, int32_t(*rowCount)))
                return false;
    }
    if (!reader.EndOfList()) {
        reader.Fail(messages::kWrongEndOfCellsList);
        return false;
    }
    LinkCells();
    return true;
}

// A list of per-row values, heading rows first. Surplus entries are ignored, missing ones keep
// the default; an alignment outside the four known ones reads as rvcTop with a warning.
bool TRVTableItemInfo::ReadRowValues(PropReader& reader, bool vAlign)
{
    if (!reader.ReadExpected(PropValueType::List))
        return false;
    for (int32_t r = 0; reader.Ok() && !reader.EndOfList(); ++r) {
        TRVTableRow* row = r < RowCount() ? &Rows[r] : nullptr;
        if (vAlign) {
            const std::optional<int64_t> value = reader.ReadInteger();
            if (!value)
                return false;
            const bool known = *value >= rvcTop && *value <= rvcVDefault;
            if (!known)
                BodyWarnings |= 1 << kWarnStyleProperty;
            if (row)
                row->VAlign = known ? TRVCellVAlign(*value) : rvcTop;
            continue;
        }
        const std::optional<PropValueType> type = reader.ReadValueType();
        if (type != PropValueType::True && type != PropValueType::False)
            return false;
        if (row)
            row->PageBreakBefore = type == PropValueType::True;
    }
    return reader.Ok();
}

// ---- The list of cells ------------------------------------------------------------------------

CellListReader::CellListReader(TRVTableItemInfo& table, PropReader& reader, int32_t colCount)
    : m_table(table), m_reader(reader), m_coveredThrough(size_t(colCount), -1)
{
}

bool CellListReader::ReadSlot(int32_t row, int32_t col, int32_t rowCount)
{
    if (m_coveredThrough[size_t(col)] >= row)
        return true; // under an earlier cell's span
    if (m_reader.EndOfList()) {
        m_reader.Fail(messages::kWrongEndOfCellsList);
        return false;
    }
    const std::optional<int64_t> colSpan = m_reader.ReadInteger();
    const std::optional<int64_t> rowSpan = m_reader.ReadInteger();
    if (!colSpan || !rowSpan)
        return false;
    TRVTableRow& tableRow = m_table.Rows[row];
    tableRow.SetCell(col, std::make_unique<TRVTableCellData>(&tableRow));
    TRVTableCellData& cell = *tableRow.Cell(col);
    // The cell reaches the pass's settings while its document is read.
    cell.SetOwner(m_table.GetRVData(), m_table.GetRVData() ? &m_table : nullptr);
    ApplySpans(cell, row, col, rowCount, *colSpan, *rowSpan);
    TableCellComponent component(cell);
    return ReadComponentInto(m_reader, TableComponents(), component);
}

// Spans below 1 read as 1 and larger ones are clipped to the grid. The slots they cover are
// new and empty, so a merge appends nothing; a rectangle reaching a slot that an earlier cell
// covers cannot be merged and is ignored, as an editor refuses it.
void CellListReader::ApplySpans(TRVTableCellData& cell, int32_t row, int32_t col, int32_t rowCount, int64_t colSpan,
                                int64_t rowSpan)
{
    const int64_t cols = int64_t(m_coveredThrough.size());
    const int32_t width = int32_t(std::clamp<int64_t>(colSpan, 1, cols - col));
    const int32_t height = int32_t(std::clamp<int64_t>(rowSpan, 1, rowCount - row));
    const auto begin = m_coveredThrough.begin() + col;
    const bool free = std::all_of(begin, begin + width, [row](int32_t through) { return through < row; });
    if (!free) {
        m_table.RefuseMerge();
        std::fill(begin, begin + 1, row);
        return;
    }
    cell.ColSpan = width;
    cell.RowSpan = height;
    std::fill(begin, begin + width, row + height - 1);
}

} // namespace vellum
