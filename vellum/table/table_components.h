// The components that carry a table's RVF body: TRVTableSW, whose published property T is the
// table, and one TD per written cell, whose published property C is the cell. They only point
// at the table and its cells; reading and writing go through the component stream.
#pragma once

#include <cstdint>
#include <vector>

#include "vellum/propstream/component_stream.h"
#include "vellum/propstream/prop_streamed.h"

namespace vellum {

class TRVTableItemInfo;
class TRVTableCellData;

// The classes a table body may hold.
const ComponentRegistry& TableComponents();

class TableStreamComponent : public Component, public StreamedProperties {
public:
    explicit TableStreamComponent(const TRVTableItemInfo& table) : m_table(const_cast<TRVTableItemInfo*>(&table)) {}

    std::string_view ClassName() const override { return "TRVTableSW"; }
    std::span<const PropertyInfo> Properties() const override;
    // The cells and row lists also come without the "T." prefix: they are taken either way.
    bool TakesStreamedProperty(std::string_view name) const override;
    bool ReadStreamedProperty(std::string_view name, PropReader& reader) override;
    void WriteStreamedProperties(PropWriter&, const std::string&) const override {}

    TRVTableItemInfo* Table() const { return m_table; }

private:
    TRVTableItemInfo* m_table;
};

class TableCellComponent : public Component {
public:
    explicit TableCellComponent(const TRVTableCellData& cell) : m_cell(const_cast<TRVTableCellData*>(&cell)) {}

    std::string_view ClassName() const override { return "TD"; }
    std::span<const PropertyInfo> Properties() const override;

    TRVTableCellData* Cell() const { return m_cell; }

private:
    TRVTableCellData* m_cell;
};

// Reads the "C" list slot by slot, making each cell as the list reaches it.
class CellListReader {
public:
    CellListReader(TRVTableItemInfo& table, PropReader& reader, int32_t colCount);
    // Reads the entry of slot (ROW, COL) unless an earlier cell covers it; false fails the body.
    bool ReadSlot(int32_t row, int32_t col, int32_t rowCount);

private:
    void ApplySpans(TRVTableCellData& cell, int32_t row, int32_t col, int32_t rowCount, int64_t colSpan,
                    int64_t rowSpan);

    TRVTableItemInfo& m_table;
    PropReader& m_reader;
    // Per column, the last row that a cell read so far covers (-1: none).
    std::vector<int32_t> m_coveredThrough;
};

} // namespace vellum
