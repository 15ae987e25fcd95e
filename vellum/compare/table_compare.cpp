/*
 * Pairs the rows and cells of two tables by their text and records their differences as hunks
 * whose offsets are positions in each side's text. GridOf first checks that the cells' written
 * text adds up, piece by piece, to the text the source holds for the table, and records where each
 * cell and row stands. CompareTables needs both grids with the same column count. TableComparer
 * then diffs the rows by shared ids, pairs rows inside each changed run by their equal cells,
 * diffs paired cells token by token, and turns leftover rows into whole-row hunks. Rows, hunks and
 * cells of TableMatch are filled in shown order, with one cell entry for each hunk.
 */
#include "vellum/compare/table_compare.h"

#include "vellum/compare/compare_tokens.h"
#include "vellum/compare/snapshot_compare.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/export/text_writer.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace vellum::compare {
namespace {

// Null unless ITEMNO lies within the source's items, its style is a table, and the data's item
// really is table item info.
const TRVTableItemInfo* TableAt(const CompareSource& source, int32_t itemNo)
{
    if (itemNo < 0 || itemNo >= static_cast<int32_t>(source.Items().size()) ||
        source.Items()[static_cast<size_t>(itemNo)].styleNo != rvsTable)
        return nullptr;
    return dynamic_cast<const TRVTableItemInfo*>(source.Data().ItemAt(itemNo));
}

// The text the writer gives for CELL inside a table, as the projection holds it.
std::u16string CellText(const TCustomRVData& cell)
{
    const TextWriteOptions options{std::string(), 80, true, true};
    std::u16string out;
    AppendWrittenText(WriteDocumentText(cell, options), out, false);
    return out;
}

// Drops each CR that is directly followed by LF, so "a\r\nb" becomes "a\nb"; a lone CR stays.
std::u16string WithLineFeeds(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            out += text[i];
    return out;
}

// The view points into the source's own text, so it stays valid only while that source lives.
std::u16string_view Span(const CompareSource& source, uint32_t begin, uint32_t end)
{
    return std::u16string_view(source.Text()).substr(begin, end - begin);
}

// Run is called once and writes into OUT. m_nextOldRow and m_nextNewRow hold the row after the
// last one placed on each side, so that a row added or removed whole knows where it stands on the
// other side.
class TableComparer {
public:
    TableComparer(const CompareSource& older, const CompareSource& newer, const TableGrid& a, const TableGrid& b,
                  const DiffLimits& limits, IdDiffer differ, const CompareOptions& options, TableMatch& out)
        : m_older(older), m_newer(newer), m_a(a), m_b(b), m_limits(limits), m_differ(differ), m_options(options),
          m_out(out)
    {
    }

    bool Run()
    {
        // Both tables share one map, so a row text found on both sides gets one id and the differ
        // sees those rows as equal.
        std::unordered_map<std::u16string_view, uint32_t> ids;
        const std::vector<uint32_t> oldIds = RowIds(m_older, m_a, ids);
        const std::vector<uint32_t> newIds = RowIds(m_newer, m_b, ids);
        const auto runs = m_differ(oldIds, newIds, m_limits, nullptr);
        // The differ gave up within the limits, so nothing is paired.
        if (!runs)
            return false;
        int32_t i = 0;
        int32_t j = 0;
        bool anyPaired = false;
        for (size_t r = 0; r < runs->size(); ++r) {
            const EditRun& run = (*runs)[r];
            const auto count = static_cast<int32_t>(run.count);
            // An equal run pairs rows one for one. It also ends any run of whole rows being merged
            // in WholeRow.
            if (run.kind == EditKind::Equal) {
                for (int32_t k = 0; k < count; ++k)
                    m_out.rows.push_back({i + k, j + k});
                i += count;
                j += count;
                m_nextOldRow = i;
                m_nextNewRow = j;
                m_lastWasRow = false;
                anyPaired = true;
                continue;
            }
            int32_t deleted = run.kind == EditKind::Delete ? count : 0;
            int32_t inserted = run.kind == EditKind::Insert ? count : 0;
            // A deletion directly followed by an insertion is one changed run, so its rows can
            // pair with each other. For example, Delete 2 then Insert 3 compares old [i, i+2)
            // against new [j, j+3).
            if (deleted && r + 1 < runs->size() && (*runs)[r + 1].kind == EditKind::Insert)
                inserted = static_cast<int32_t>((*runs)[++r].count);
            anyPaired |= ChangedRows(i, i + deleted, j, j + inserted);
            i += deleted;
            j += inserted;
        }
        // This is false only when no row paired at all, whether as equal or as changed.
        return anyPaired;
    }

private:
    // Each row is numbered by its text as it stands in the source, separators included. emplace
    // keeps the id of a text already seen and gives a new text the map's size before insertion.
    // For example, old rows x, y and new rows y, z get ids 0, 1 and 1, 2.
    static std::vector<uint32_t> RowIds(const CompareSource& source, const TableGrid& grid,
                                        std::unordered_map<std::u16string_view, uint32_t>& ids)
    {
        std::vector<uint32_t> out;
        for (int32_t r = 0; r < grid.rows; ++r) {
            const auto text = Span(source, grid.rowStart[static_cast<size_t>(r)], grid.rowEnd[static_cast<size_t>(r)]);
            out.push_back(ids.emplace(text, static_cast<uint32_t>(ids.size())).first->second);
        }
        return out;
    }

    std::u16string_view OldCell(int32_t row, int32_t col) const
    {
        // Cells are stored row by row, so row 2, column 1 of a three-column grid is entry 7.
        const size_t k = static_cast<size_t>(row * m_a.cols + col);
        return Span(m_older, m_a.cellStart[k], m_a.cellEnd[k]);
    }
    std::u16string_view NewCell(int32_t row, int32_t col) const
    {
        const size_t k = static_cast<size_t>(row * m_b.cols + col);
        return Span(m_newer, m_b.cellStart[k], m_b.cellEnd[k]);
    }

    // Counts the columns holding the same non-empty text on both rows. m_a.cols serves both sides
    // because CompareTables requires equal column counts.
    int32_t EqualCells(int32_t oldRow, int32_t newRow) const
    {
        int32_t equal = 0;
        for (int32_t c = 0; c < m_a.cols; ++c)
            equal += !OldCell(oldRow, c).empty() && OldCell(oldRow, c) == NewCell(newRow, c);
        return equal;
    }

    // Old rows [OLDFIRST, OLDLAST) became new rows [NEWFIRST, NEWLAST): rows pair in order,
    // the pairing keeping the most equal non-empty cells; a row pairs only when it keeps one,
    // except one row replaced by one row. True when a row paired.
    bool ChangedRows(int32_t oldFirst, int32_t oldLast, int32_t newFirst, int32_t newLast)
    {
        const int32_t k = oldLast - oldFirst;
        const int32_t m = newLast - newFirst;
        std::vector<RowPair> order;
        // One row against one row pairs even with no equal cell, so its cells are diffed rather
        // than replaced whole.
        if (k == 1 && m == 1) {
            order.push_back({oldFirst, newFirst});
        } else if (k > 0 && m > 0 && int64_t(k) * m <= 250'000) {
            order = BestPairing(oldFirst, oldLast, newFirst, newLast);
        } else {
            for (int32_t r = oldFirst; r < oldLast; ++r)
                order.push_back({r, -1});
            for (int32_t r = newFirst; r < newLast; ++r)
                order.push_back({-1, r});
        }
        bool paired = false;
        for (const RowPair& pair : order) {
            // The row is recorded before its hunks, so rows.size() - 1 is its shown index inside
            // PairedRow and WholeRow.
            m_out.rows.push_back(pair);
            if (pair.oldRow >= 0 && pair.newRow >= 0) {
                PairedRow(pair.oldRow, pair.newRow);
                paired = true;
            } else {
                WholeRow(pair);
            }
        }
        return paired;
    }

    // best[i][j] holds the most equal cells that an in-order pairing of the first i old rows and
    // the first j new rows can keep; a pair counts only when it keeps at least one cell. The walk
    // back from best[k][m] rebuilds one such pairing.
    std::vector<RowPair> BestPairing(int32_t oldFirst, int32_t oldLast, int32_t newFirst, int32_t newLast) const
    {
        const int32_t k = oldLast - oldFirst;
        const int32_t m = newLast - newFirst;
        const auto at = [m](int32_t i, int32_t j) { return static_cast<size_t>(i * (m + 1) + j); };
        std::vector<int32_t> best(static_cast<size_t>((k + 1) * (m + 1)), 0);
        for (int32_t i = 1; i <= k; ++i) {
            for (int32_t j = 1; j <= m; ++j) {
                int32_t value = std::max(best[at(i - 1, j)], best[at(i, j - 1)]);
                const int32_t equal = EqualCells(oldFirst + i - 1, newFirst + j - 1);
                if (equal > 0)
                    value = std::max(value, best[at(i - 1, j - 1)] + equal);
                best[at(i, j)] = value;
            }
        }
        std::vector<RowPair> reversed;
        // Take old rows A, B and new rows A2, C, where only A and A2 share two cells. Every best
        // entry past row zero is 2. The walk adds C, removes B, then pairs A with A2, so the
        // result reads: pair, remove B, add C.
        int32_t i = k;
        int32_t j = m;
        while (i > 0 || j > 0) {
            if (i > 0 && j > 0) {
                const int32_t equal = EqualCells(oldFirst + i - 1, newFirst + j - 1);
                // Rows pair only when the diagonal step yields exactly this entry's value, so the
                // pairing rebuilt reaches the maximum.
                if (equal > 0 && best[at(i, j)] == best[at(i - 1, j - 1)] + equal) {
                    reversed.push_back({oldFirst + --i, newFirst + --j});
                    continue;
                }
            }
            // Insertions are walked first backwards, so that a deletion comes before the
            // insertion beside it.
            if (j > 0 && (i == 0 || best[at(i, j)] == best[at(i, j - 1)]))
                reversed.push_back({-1, newFirst + --j});
            else
                reversed.push_back({oldFirst + --i, -1});
        }
        return {reversed.rbegin(), reversed.rend()};
    }

    // The place on the other side where a row added or removed whole stands: before the next
    // row of that side, or at the end of its rows.
    void WholeRow(const RowPair& pair)
    {
        Hunk hunk;
        if (pair.oldRow >= 0) {
            hunk.oldBegin = m_a.rowStart[static_cast<size_t>(pair.oldRow)];
            hunk.oldEnd = m_a.rowEnd[static_cast<size_t>(pair.oldRow)];
            hunk.newBegin = hunk.newEnd = NextRowStart(m_b, m_nextNewRow);
            m_nextOldRow = pair.oldRow + 1;
        } else {
            hunk.newBegin = m_b.rowStart[static_cast<size_t>(pair.newRow)];
            hunk.newEnd = m_b.rowEnd[static_cast<size_t>(pair.newRow)];
            hunk.oldBegin = hunk.oldEnd = NextRowStart(m_a, m_nextOldRow);
            m_nextNewRow = pair.newRow + 1;
        }
        // This is the shown index of the row ChangedRows has just pushed.
        const auto shown = static_cast<int32_t>(m_out.rows.size()) - 1;
        // A removed row beside an added one is one change.
        if (!m_out.hunks.empty()) {
            Hunk& last = m_out.hunks.back();
            // Hunks merge only when the previous hunk was a whole row that ends exactly where this
            // one begins on both sides. For example, remove old row 3 and then add new row 3. The
            // first hunk ends at old rowEnd[3], which equals rowStart[4] where the second hunk
            // begins, and at new rowStart[3], where the added row begins.
            if (last.oldEnd == hunk.oldBegin && last.newEnd == hunk.newBegin && m_lastWasRow) {
                last.oldEnd = hunk.oldEnd;
                last.newEnd = hunk.newEnd;
                HunkCell& cell = m_out.cells.back();
                cell.lastShownRow = shown;
                // The merged hunk keeps each side's first row, and takes this row's number only
                // for a side that had none.
                cell.oldRow = cell.oldRow >= 0 ? cell.oldRow : pair.oldRow;
                cell.newRow = cell.newRow >= 0 ? cell.newRow : pair.newRow;
                return;
            }
        }
        m_out.hunks.push_back(hunk);
        // COL -1 marks a whole row, and m_lastWasRow lets the next whole row merge into this hunk.
        m_out.cells.push_back({shown, shown, pair.oldRow, pair.newRow, -1});
        m_lastWasRow = true;
    }

    static uint32_t NextRowStart(const TableGrid& grid, int32_t row)
    {
        // Past the last row, the point is the end of the last row's separator. GridOf gives every
        // grid at least one row, so back() exists.
        return row < grid.rows ? grid.rowStart[static_cast<size_t>(row)] : grid.rowEnd.back();
    }

    void PairedRow(int32_t oldRow, int32_t newRow)
    {
        // A later whole row stands after this pair on both sides, and a paired row ends any
        // merging of whole rows.
        m_nextOldRow = oldRow + 1;
        m_nextNewRow = newRow + 1;
        m_lastWasRow = false;
        for (int32_t c = 0; c < m_a.cols; ++c) {
            const size_t ka = static_cast<size_t>(oldRow * m_a.cols + c);
            const size_t kb = static_cast<size_t>(newRow * m_b.cols + c);
            const auto shown = static_cast<int32_t>(m_out.rows.size()) - 1;
            Cell(m_a.cellStart[ka], m_a.cellEnd[ka], m_b.cellStart[kb], m_b.cellEnd[kb]);
            // Cell may add any number of hunks, including none for an unchanged cell. The resize
            // fills one HunkCell for each new hunk with this row and column, keeping cells one to
            // one with hunks.
            m_out.cells.resize(m_out.hunks.size(), {shown, shown, oldRow, newRow, c});
        }
    }

    // A cell's text compared token by token, as a changed line is.
    void Cell(uint32_t oldBegin, uint32_t oldEnd, uint32_t newBegin, uint32_t newEnd)
    {
        const std::u16string_view oldText = Span(m_older, oldBegin, oldEnd);
        const std::u16string_view newText = Span(m_newer, newBegin, newEnd);
        // Equal text adds no hunk and skips the token diff.
        if (oldText == newText)
            return;
        auto inside = DiffTokens(m_older, oldBegin, oldEnd, m_newer, newBegin, newEnd, m_differ, m_limits, m_options);
        std::vector<Hunk> hunks;
        // When the differ gives up, the whole cell becomes one hunk spanning it on both sides.
        if (!inside) {
            hunks.push_back({oldBegin, oldEnd, newBegin, newEnd});
        } else {
            hunks = std::move(*inside);
            CleanUpSemantic(m_newer.Text(), hunks);
        }
        m_out.hunks.insert(m_out.hunks.end(), hunks.begin(), hunks.end());
    }

    const CompareSource& m_older;
    const CompareSource& m_newer;
    const TableGrid& m_a;
    const TableGrid& m_b;
    const DiffLimits& m_limits;
    IdDiffer m_differ;
    const CompareOptions& m_options;
    TableMatch& m_out;
    // Both start at 0, so a whole row placed before any pair stands at the other table's first
    // row.
    int32_t m_nextOldRow = 0;
    int32_t m_nextNewRow = 0;
    bool m_lastWasRow = false;
};

} // namespace

int32_t TableColumns(const CompareSource& source, int32_t itemNo)
{
    const TRVTableItemInfo* table = TableAt(source, itemNo);
    return table ? table->ColCount() : -1;
}

std::optional<TableGrid> GridOf(const CompareSource& source, int32_t itemNo)
{
    const TRVTableItemInfo* table = TableAt(source, itemNo);
    // A missing or empty table gives no grid, so every grid has at least one row and one column.
    if (!table || table->RowCount() == 0 || table->ColCount() == 0)
        return std::nullopt;
    const SourceItem& item = source.Items()[static_cast<size_t>(itemNo)];
    // The grid is read from the item's text after its first position. Every offset stored below
    // adds item.start + 1 back, so it is absolute in the source's text.
    const std::u16string_view text = Span(source, item.start + 1, item.end);
    TableGrid grid;
    grid.rows = table->RowCount();
    grid.cols = table->ColCount();
    size_t pos = 0;
    // Each piece must be the text the source holds where it is expected, else the grid is off.
    const auto take = [&](std::u16string_view piece) {
        std::u16string joined; // the projection may hold CR LF as one line feed
        if (text.substr(pos, piece.size()) != piece) {
            joined = WithLineFeeds(piece);
            piece = joined;
            // If the piece still does not match after CR LF is joined, the grid fails.
            if (text.substr(pos, piece.size()) != piece)
                return false;
        }
        pos += piece.size();
        return true;
    };
    // Each row expects its cells' text with the column separator between cells but not after the
    // last, then the row separator, which also follows the last row. Hence rowStart[r + 1] equals
    // rowEnd[r].
    for (int32_t r = 0; r < grid.rows; ++r) {
        grid.rowStart.push_back(item.start + 1 + static_cast<uint32_t>(pos));
        for (int32_t c = 0; c < grid.cols; ++c) {
            const TRVTableCellData* cell = table->Cells(r, c);
            // A merged or missing cell gives no grid.
            if (!cell || cell->ColSpan != 1 || cell->RowSpan != 1)
                return std::nullopt;
            grid.cellStart.push_back(item.start + 1 + static_cast<uint32_t>(pos));
            if (!take(CellText(*cell)))
                return std::nullopt;
            grid.cellEnd.push_back(item.start + 1 + static_cast<uint32_t>(pos));
            if (c + 1 < grid.cols && !take(table->TextColSeparator))
                return std::nullopt;
        }
        if (!take(table->TextRowSeparator))
            return std::nullopt;
        grid.rowEnd.push_back(item.start + 1 + static_cast<uint32_t>(pos));
    }
    // Text left after the last row separator means the cells do not add up to the item's text.
    if (pos != text.size())
        return std::nullopt;
    return grid;
}

bool CompareTables(const CompareSource& older, const CompareSource& newer, int32_t oldItem, int32_t newItem,
                   const DiffLimits& limits, TableMatch& out, IdDiffer differ, const CompareOptions& options)
{
    const auto a = GridOf(older, oldItem);
    const auto b = GridOf(newer, newItem);
    // Cells pair by column index, so both tables need the same column count.
    if (!a || !b || a->cols != b->cols)
        return false;
    // OUT is cleared here. When Run later returns false, OUT may still hold the rows and hunks Run
    // wrote.
    out = TableMatch{};
    out.oldItem = oldItem;
    out.newItem = newItem;
    return TableComparer(older, newer, *a, *b, limits, differ, options, out).Run();
}

} // namespace vellum::compare
