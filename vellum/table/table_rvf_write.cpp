// Writing a table's RVF record, whole or as the block of selected cells, and the components
// that carry its body.
#include "platform/codepage.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/propstream/prop_writer.h"
#include "vellum/rvf/rvf_header.h"
#include "vellum/rvf/rvf_item_writer.h"
#include "vellum/rvf/rvf_read_pass.h"
#include "vellum/table/table_components.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace vellum {
namespace {

// The rows a write covers, in order: heading rows first when asked, then the range.
std::vector<int32_t> WrittenRows(const TRVTableItemInfo& table, const TRVTableStreamSaveInfo& info)
{
    std::vector<int32_t> rows;
    // Only heading rows that lie above the range are added, so a heading row inside the range is
    // not written twice. With 2 heading rows, FirstRow 5 and RowsToSave 3 the list is 0, 1, 5, 6,
    // 7; with FirstRow 1 it is 0, 1, 2, 3.
    if (info.WithHeadingRows)
        for (int32_t r = 0; r < std::min(table.HeadingRows(), info.FirstRow); ++r)
            rows.push_back(r);
    for (int32_t r = info.FirstRow; r < info.FirstRow + info.RowsToSave; ++r)
        rows.push_back(r);
    return rows;
}

// How many rows from position P of ROWS continue the table's rows without a gap, at most WANT.
int32_t RowsLeft(const std::vector<int32_t>& rows, size_t p, int32_t want)
{
    // The row at P always counts, so the result is at least 1. With rows 0, 1, 5, 6, 7, P 1 and
    // WANT 3, the next row 5 is not 2, so the result is 1 and a span cannot reach across the gap.
    // With P 2 and WANT 5, rows 6 and 7 follow and the list ends, giving 3.
    int32_t n = 1;
    while (n < want && p + size_t(n) < rows.size() && rows[p + size_t(n)] == rows[p] + n)
        ++n;
    return n;
}

} // namespace

// ---- Components ------------------------------------------------------------------------------

const ComponentRegistry& TableComponents()
{
    // The body's components are read into the table's own objects: no class is ever made from
    // a stored name, and a child component anywhere fails the body.
    static const ComponentRegistry registry;
    // A function-local static is built once, on first use, and every caller gets the same
    // registry.
    return registry;
}

std::span<const PropertyInfo> TableStreamComponent::Properties() const
{
    // The table component's one property, "T", is the wrapped table itself, in const and mutable
    // form. The stream's properties are therefore the table's own. The array is static so that the
    // returned span stays valid.
    static const PropertyInfo table[] = {[] {
        PropertyInfo p;
        p.Name = "T";
        p.Kind = PropertyKind::Object;
        p.GetObject = [](const Persistent& o) -> const Persistent* {
            return static_cast<const TableStreamComponent&>(o).Table();
        };
        p.ObjectForWrite = [](Persistent& o) -> Persistent* { return static_cast<TableStreamComponent&>(o).Table(); };
        return p;
    }()};
    return table;
}

bool TableStreamComponent::TakesStreamedProperty(std::string_view name) const
{
    // These names are handed on to the table's own reader. The other streamed name the table takes
    // is not among them.
    return name == "C" || name == "RowVAlign" || name == "RowPageBreakBefore";
}

bool TableStreamComponent::ReadStreamedProperty(std::string_view name, PropReader& reader)
{
    // m_table must point at the table this component was made for.
    return m_table->ReadStreamedProperty(name, reader);
}

std::span<const PropertyInfo> TableCellComponent::Properties() const
{
    // The cell component's one property, "C", is the cell, so the cell's properties and document
    // go into the stream as the cell's own.
    static const PropertyInfo table[] = {[] {
        PropertyInfo p;
        p.Name = "C";
        p.Kind = PropertyKind::Object;
        p.GetObject = [](const Persistent& o) -> const Persistent* {
            return static_cast<const TableCellComponent&>(o).Cell();
        };
        p.ObjectForWrite = [](Persistent& o) -> Persistent* { return static_cast<TableCellComponent&>(o).Cell(); };
        return p;
    }()};
    return table;
}

// ---- The body --------------------------------------------------------------------------------

void TRVTableItemInfo::WriteStreamedProperties(PropWriter& writer, const std::string& prefix) const
{
    // The background image is written only when one is present, before the cells and the row
    // lists.
    if (const platform::Picture* image = Background.Image()) {
        writer.WriteShortString(prefix + "BackgroundImg");
        writer.WriteBinary(EncodeBackgroundImage(*image));
    }
    WriteCells(writer, prefix);
    WriteRowLists(writer, prefix);
}

namespace {

// Writes the cells of the range slot by slot. A slot that no cell written so far covers writes
// the cell standing there, or, in the range's first row or column, the cell covering it from
// outside; its spans are cut to what lies inside the range.
class CellListWriter {
public:
    // A negative column count gives an empty list. Every entry starts at -1, meaning no written
    // row is covered yet.
    CellListWriter(const TRVTableItemInfo& table, const TRVTableStreamSaveInfo& info, PropWriter& writer)
        : m_table(table), m_info(info), m_writer(writer), m_rows(WrittenRows(table, info)),
          m_coveredThrough(size_t(std::max(info.ColsToSave, 0)), -1)
    {
    }

    int32_t RowCount() const { return int32_t(m_rows.size()); }

    void Write()
    {
        // P is a position in the list of written rows, not a table row number. Coverage is counted
        // in positions, so rows skipped between the heading rows and the range do not break a
        // span's bookkeeping.
        for (size_t p = 0; p < m_rows.size(); ++p)
            for (int32_t q = 0; q < m_info.ColsToSave; ++q)
                WriteSlot(p, q);
    }

private:
    void WriteSlot(size_t p, int32_t q)
    {
        if (m_coveredThrough[size_t(q)] >= int32_t(p))
            return;
        const int32_t row = m_rows[p];
        const int32_t col = m_info.FirstCol + q;
        // This gives the cell whose span covers the slot, with that cell's top-left place. A slot
        // with no such cell writes nothing.
        const CellPlace main = m_table.MainCellOf(row, col);
        if (!main.Cell)
            return;
        // The part of the span from this column rightwards, cut at the range's right edge. A cell
        // at column 2 with ColSpan 4, in a range from column 3 that is 2 wide, gives min(3, 2) =
        // 2.
        const int32_t colSpan = std::min(main.Cell->ColSpan - (col - main.Col), m_info.ColsToSave - q);
        // The rows of the span from this row down, cut where the written rows leave a gap or end.
        const int32_t rowSpan = RowsLeft(m_rows, p, main.Cell->RowSpan - (row - main.Row));
        // The columns this entry covers are marked as covered through its last written position,
        // so WriteSlot skips them later.
        std::fill_n(m_coveredThrough.begin() + q, colSpan, int32_t(p) + rowSpan - 1);
        // The main cell's own row and column are passed so that the selection test looks at the
        // cell itself, not at the covered slot.
        WriteCell(*main.Cell, main.Row, main.Col, colSpan, rowSpan);
    }

    void WriteCell(const TRVTableCellData& cell, int32_t row, int32_t col, int32_t colSpan, int32_t rowSpan)
    {
        m_writer.WriteInteger(colSpan);
        m_writer.WriteInteger(rowSpan);
        // A cell outside the selection keeps its place and properties but not its content.
        cell.ExcludedFromWrite = m_info.SelectedOnly && !m_table.IsCellSelected(row, col);
        WriteComponent(m_writer, TableCellComponent(cell));
        cell.ExcludedFromWrite = false;
    }

    const TRVTableItemInfo& m_table;
    const TRVTableStreamSaveInfo& m_info;
    PropWriter& m_writer;
    std::vector<int32_t> m_rows;
    std::vector<int32_t> m_coveredThrough; // per written column, the last written row covered
};

} // namespace

void TRVTableItemInfo::WriteCells(PropWriter& writer, const std::string& prefix) const
{
    // With no SaveInfo the whole grid is written: from row 0 and column 0, over all rows and
    // columns.
    TRVTableStreamSaveInfo whole{0, 0, RowCount(), ColCount()};
    const TRVTableStreamSaveInfo& info = SaveInfo ? *SaveInfo : whole;
    CellListWriter cells(*this, info, writer);
    writer.WriteShortString(prefix + "C");
    // The count written is the number of written rows, heading rows included. With a count of 0,
    // no column count and no list follow, as the reader expects after a zero row count.
    writer.WriteInteger(cells.RowCount());
    if (cells.RowCount() == 0)
        return;
    writer.WriteInteger(info.ColsToSave);
    writer.WriteListBegin();
    cells.Write();
    writer.WriteListEnd();
}

void TRVTableItemInfo::WriteRowLists(PropWriter& writer, const std::string& prefix) const
{
    TRVTableStreamSaveInfo whole{0, 0, RowCount(), ColCount()};
    const std::vector<int32_t> rows = WrittenRows(*this, SaveInfo ? *SaveInfo : whole);
    // A list is written only when some written row differs from the default (rvcTop, or no page
    // break). The reader keeps the defaults when a list is absent. The entries follow the order of
    // the written rows, heading rows first.
    const bool anyAlign = std::any_of(rows.begin(), rows.end(), [&](int32_t r) { return Rows[r].VAlign != rvcTop; });
    const bool anyBreak = std::any_of(rows.begin(), rows.end(), [&](int32_t r) { return Rows[r].PageBreakBefore; });
    if (anyAlign) {
        writer.WriteShortString(prefix + "RowVAlign");
        writer.WriteListBegin();
        for (int32_t r : rows)
            writer.WriteInteger(Rows[r].VAlign);
        writer.WriteListEnd();
    }
    if (anyBreak) {
        writer.WriteShortString(prefix + "RowPageBreakBefore");
        writer.WriteListBegin();
        for (int32_t r : rows)
            writer.WriteBoolean(Rows[r].PageBreakBefore);
        writer.WriteListEnd();
    }
}

// ---- The record ------------------------------------------------------------------------------

namespace {

// The extra property lines of the record, as "key=value".
std::vector<std::pair<std::string_view, std::string>> ExtraLinesOf(const TRVTableItemInfo& table)
{
    // Each value that is set adds one line. The number of lines goes into the record header's line
    // count.
    std::vector<std::pair<std::string_view, std::string>> lines;
    if (!table.Hint().empty())
        lines.emplace_back("hint", table.Hint());
    if (table.unremovable)
        lines.emplace_back("unremovable", "1");
    if (!table.BackgroundImageFileName.empty())
        lines.emplace_back("filename", platform::FromUtf16(table.BackgroundImageFileName, platform::SystemCodePage()));
    return lines;
}

bool WriteTableRecord(const TRVTableItemInfo& table, const RvfItemPlacement& placement, RvfRecordOut& out,
                      TRVTableStreamSaveInfo info)
{
    // Cells deeper than the reader accepts would give bytes that do not read back.
    if (out.Depth() + 1 > kMaxRvfNesting)
        return false;
    // The write depth is recorded in the information that nested writes will see through SaveInfo.
    info.WriteDepth = out.Depth();
    // A nested table's own write sets its own information and gives the outer one back.
    TRVTableStreamSaveInfo* saved = table.SaveInfo;
    // The write takes the table as const, but SaveInfo must point at this call's information while
    // the body is written.
    auto& mutableTable = const_cast<TRVTableItemInfo&>(table);
    mutableTable.SaveInfo = &info;
    std::string body;
    try {
        body = WriteComponentStream(TableStreamComponent(table));
    } catch (...) {
        // On a throw the previous information is restored before the exception is passed on, as it
        // is on success below.
        mutableTable.SaveInfo = saved;
        throw;
    }
    mutableTable.SaveInfo = saved;

    const auto extras = ExtraLinesOf(table);
    // The text line is written as 8-bit text (it is converted below), so the Unicode flag is
    // cleared.
    const uint8_t options = placement.Options & static_cast<uint8_t>(~rvioUnicodeText);
    // Three lines are counted beyond the extras: the text, the "1" line and the body. With no
    // extras this gives 3, the smallest count the reader takes.
    out.ItemHeader(rvsTable, int64_t(extras.size()) + 3, placement.ParaNo, options,
                   out.Binary() ? kRvfDataBinary : kRvfDataText, table.Tag);
    RvfWriteBuffer& buffer = out.Out();
    buffer.Space();
    buffer.LineEnd();
    std::string text(table.Text);
    if (table.UnicodeText())
        text = Utf16ToAnsi(out.Data().CodePageOfStyle(-1), text);
    // The text is cut at its first CR, LF or NUL so that it fits on one line. The length 3 keeps
    // the NUL in the set of characters searched for.
    buffer.Escaped(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
    buffer.LineEnd();
    for (const auto& [key, value] : extras) {
        buffer.Bytes(key);
        buffer.Char('=');
        buffer.Escaped(value);
        buffer.LineEnd();
    }
    // This line only announces the body; in binary mode the reader switches to binary reading
    // after it.
    buffer.Bytes("1");
    buffer.LineEnd();
    // A binary body is written as one block with no line end after it. A text body is written as
    // hex on its own line, which the reader decodes.
    if (out.Binary()) {
        buffer.BinaryBlock(body);
        return true;
    }
    buffer.Hex(body);
    buffer.LineEnd();
    return true;
}

bool WriteWholeTable(const TCustomRVItemInfo& item, const RvfItemPlacement& placement, RvfRecordOut& out)
{
    const auto& table = static_cast<const TRVTableItemInfo&>(item);
    return WriteTableRecord(table, placement, out, {0, 0, table.RowCount(), table.ColCount()});
}

// The block of selected cells as a document of one table.
std::optional<bool> WriteSelectedCells(const TCustomRVItemInfo& item, RvfRecordOut& out)
{
    const auto& table = static_cast<const TRVTableItemInfo&>(item);
    const CellRange range = table.SelectedRange();
    // An empty selection gives no value, which is distinct from false for a failed write.
    if (range.RowCount == 0)
        return std::nullopt;
    TRVTableStreamSaveInfo info{range.Row, range.Col, range.RowCount, range.ColCount};
    // Cells inside the range but outside the selection keep their place and properties; their
    // content is left out.
    info.SelectedOnly = true;
    const RvfItemPlacement placement{0, item.ParaNo, 0};
    return WriteTableRecord(table, placement, out, info);
}

} // namespace

bool WriteTablePart(const TRVTableItemInfo& table, const TRVTableStreamSaveInfo& info, RvfRecordOut& out)
{
    // The caller's range is used as it is; the placement takes only the table's paragraph number,
    // with zero options.
    return WriteTableRecord(table, {0, table.ParaNo, 0}, out, info);
}

void RegisterTableItems()
{
    // std::call_once runs the registrations once, even when several threads call this together.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterVellumItemClass(rvsTable, &CreateItemOfClass<TRVTableItemInfo>);
        RegisterRvfItemWriter(rvsTable, {&WriteWholeTable, &WriteSelectedCells});
        ItemKindHooks& hooks = ItemKindHooksFor(rvsTable);
        // These hooks are registered for rvsTable only, so each one casts its item to the table
        // type.
        hooks.paintFullWidth = [](TCustomRVItemInfo& item, int left, int right, int y, const TRVDrawLineInfo& drawItem,
                                  const platform::Rect& clip, TRVStyle& style, ItemDrawState state,
                                  platform::Canvas& canvas) {
            static_cast<TRVTableItemInfo&>(item).PaintFullWidth(left, right, y, drawItem, clip, style, state, canvas);
        };
        hooks.writeRtf = [](const TCustomRVItemInfo& item, RtfItemTarget& target) {
            static_cast<const TRVTableItemInfo&>(item).ItemWriteRtf(target);
        };
        hooks.addRtfColors = [](const TCustomRVItemInfo& item, RtfWriteContext& context) {
            static_cast<const TRVTableItemInfo&>(item).AddRtfColors(context);
        };
    });
}

} // namespace vellum
