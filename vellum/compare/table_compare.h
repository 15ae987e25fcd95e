// Comparing two tables of the same column count cell by cell: rows paired by their text as
// lines are (equal rows first, then, inside a changed run of rows, the pairing that keeps the
// most equal cells), paired rows compared cell by cell as text, rows left over added or removed
// whole. The hunks point into each side's text, inside the tables' own text.
#pragma once

#include "vellum/compare/compare_source.h"
#include "vellum/compare/hunk.h"
#include "vellum/compare/myers_diff.h"
#include "vellum/compare/token_diff.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vellum::compare {

struct Comparison;

// Where a table's cells stand in its side's text: cell R,C from CELLSTART[R*COLS+C] to
// CELLEND[...], a row from ROWSTART[R] to ROWEND[R] (its row separator included).
struct TableGrid {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellEnd;
    std::vector<uint32_t> rowStart;
    std::vector<uint32_t> rowEnd;
};

// The grid of table item ITEMNO of SOURCE; nothing when the item is not a table, spans cells,
// or its cells' text does not add up to the text the source holds for it.
std::optional<TableGrid> GridOf(const CompareSource& source, int32_t itemNo);

// The column count that pairs table item ITEMNO with another table, or -1 when it is no table.
int32_t TableColumns(const CompareSource& source, int32_t itemNo);

// One row of the comparison's table, in the order shown: an old row, a new row, or both.
struct RowPair {
    int32_t oldRow = -1;
    int32_t newRow = -1;
};

// Where a hunk of a table stands: the row of the shown table (an index into TableMatch::rows)
// it starts in, the last such row, each side's first row it touches (-1 where the side has none)
// and its column; COL is -1 for rows added or removed whole.
struct HunkCell {
    int32_t shownRow = 0;
    int32_t lastShownRow = 0;
    int32_t oldRow = -1;
    int32_t newRow = -1;
    int32_t col = -1;
};

// Two tables compared cell by cell.
struct TableMatch {
    int32_t oldItem = 0;
    int32_t newItem = 0;
    std::vector<RowPair> rows;
    std::vector<Hunk> hunks;
    std::vector<HunkCell> cells; // beside HUNKS
    // Each paired cell compared as a document of its own, by row of the shown table and column
    // (null where the row is not paired), for the formatting changes inside it.
    std::vector<std::shared_ptr<const Comparison>> cellComparisons;
    // Where the hunks stand in the comparison's list of hunks once it is whole.
    uint32_t firstHunk = 0;
};

// Compares the tables; false when they cannot be paired (a span, a different shape, or no row
// in common), and then the caller replaces the table whole.
// DIFFER diffs the rows and the cells' tokens (benchmarks put another algorithm in its place).
// OPTIONS weigh the cells' tokens as the whole comparison weighs its own.
bool CompareTables(const CompareSource& older, const CompareSource& newer, int32_t oldItem, int32_t newItem,
                   const DiffLimits& limits, TableMatch& out, IdDiffer differ = DiffIds,
                   const CompareOptions& options = {});

} // namespace vellum::compare
