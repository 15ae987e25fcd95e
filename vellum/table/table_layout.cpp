// Laying a table out: column widths from the cells' content and preferred widths, every cell
// document formatted at its width inside the pass in progress, row heights from the cells, and
// the boxes and content origins of the cells. Lengths of the properties are screen pixels,
// converted to the device of the pass; every sum and product is taken in 64 bits and saturates
// at the layout's coordinate limit, so that whatever a file claims lays out without overflow.
#include "vellum/table/table_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/checked_math.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/layout/min_content_width.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

namespace vellum {

using platform::Saturate;

namespace {

// a * b / c rounded half away from zero; a divisor below 1 counts as 1. The factors are
// saturated first, so the product fits 64 bits.
int64_t Share(int64_t a, int64_t b, int64_t c)
{
    const int64_t product = int64_t(Saturate(a)) * Saturate(b);
    const int64_t divisor = std::max<int64_t>(c, 1);
    const int64_t half = divisor / 2;
    return Saturate(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

// Places the COUNT slots of one axis, columns or rows, from their SIZES: the first starts at
// FIRST, each next one where the one before ends plus that one's share of GAPS, which are shared
// out over the COUNT slots, the smaller shares first.
void PlaceSlots(const std::vector<int64_t>& sizes, int32_t count, int64_t first, int64_t gaps,
                std::vector<int32_t>& placedSizes, std::vector<int32_t>& starts)
{
    placedSizes.assign(size_t(count), 0);
    starts.assign(size_t(count), 0);
    int64_t start = first;
    for (int32_t i = 0; i < count; ++i) {
        placedSizes[size_t(i)] = Saturate(sizes[size_t(i)]);
        starts[size_t(i)] = Saturate(start);
        const int64_t gap = gaps / (count - i);
        gaps -= gap;
        start = Saturate(start + sizes[size_t(i)] + gap);
    }
}

// The extent of a cell box over SPAN of the COUNT slots of an axis from slot FROM: its PADDING,
// its share of the GAPS between the slots and the slots' SIZES.
int32_t SpanExtent(const std::vector<int64_t>& sizes, int32_t count, int32_t from, int32_t span, int64_t padding,
                   int64_t gaps)
{
    int64_t extent = Saturate(padding + Share(gaps, span - 1, count));
    for (int32_t i = from; i < from + span; ++i)
        extent = Saturate(extent + sizes[size_t(i)]);
    return int32_t(extent);
}

// round(T / k), halves to even as the platform's rounding of a floating division does.
int64_t RoundedShare(int64_t total, int64_t count)
{
    return int64_t(std::nearbyint(double(total) / double(std::max<int64_t>(count, 1))));
}

bool IsEmptyTextItem(const TCustomRVItemInfo& item)
{
    return item.StyleNo >= 0 && item.Text.empty();
}

} // namespace

TableLayout::TableLayout(TRVTableItemInfo& table, const ResolutionPair& rp, TRVFontInfoCache* cache)
    : m_table(table), m_rp(rp), m_cache(cache), m_rows(table.RowCount()), m_cols(table.ColCount())
{
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_cols; ++c) {
            TRVTableCellData* cell = table.Cells(r, c);
            if (!cell)
                continue;
            // Spans reaching past the grid count up to its edge.
            const int32_t rows = std::clamp(cell->RowSpan, 1, m_rows - r);
            const int32_t cols = std::clamp(cell->ColSpan, 1, m_cols - c);
            m_cells.push_back({cell, r, c, rows, cols, -1});
        }
    }
    const TRVTableItemInfo& t = table;
    m_h = X(int64_t(m_cols - 1) * t.CellHSpacing + 2 * (int64_t(t.TableBorderWidth) + t.BorderHSpacing) +
            2 * int64_t(m_cols) * t.CellBorderWidth);
    m_p = X(2 * int64_t(m_cols) * t.CellHPadding);
    m_gh = X(int64_t(m_cols) * (2 * (int64_t(t.CellHPadding) + t.CellBorderWidth) + t.CellHSpacing));
    m_gv = Y(int64_t(m_rows) * (2 * (int64_t(t.CellVPadding) + t.CellBorderWidth) + t.CellVSpacing));
    m_cellP = X(2 * int64_t(t.CellHPadding));
    m_spanGap = X(int64_t(t.CellHSpacing) + 2 * int64_t(t.CellBorderWidth));
}

int64_t TableLayout::X(int64_t value) const
{
    return ToDeviceX(m_rp, value);
}

int64_t TableLayout::Y(int64_t value) const
{
    return ToDeviceY(m_rp, value);
}

bool TableLayout::IgnoreContentWidth() const
{
    return m_table.TableOptions.Contains(rvtoIgnoreContentWidth);
}

// ---- Minimal widths ---------------------------------------------------------------------------

int64_t TableLayout::CellMinWidth(PlacedCell& placed)
{
    if (placed.minWidth >= 0)
        return placed.minWidth;
    TRVTableCellData& cell = *placed.cell;
    int64_t width = 0;
    if (cell.CountItems() == 1 && IsEmptyTextItem(*cell.ItemAt(0))) {
        const TParaInfo& para = cell.GetRVStyle()->ParaStyles()[cell.ItemAt(0)->ParaNo];
        width = X(int64_t(para.FirstIndent) + para.LeftIndent + para.RightIndent);
    } else if (cell.CountItems() > 0) {
        // Without fonts (a writer's layout without a canvas) content counts as the least width.
        width = m_cache ? MinContentWidth(cell, m_rp, cell.GetLayoutSettings(), *m_cache, 0) : 0;
        if (width == 0)
            width = 10;
    }
    placed.minWidth = width;
    return width;
}

// The minimal widths of the columns from their single-column cells; with BESTFLOOR the largest
// pixel BestWidth of those cells is a floor, unless one of them wants a percentage.
std::vector<int64_t> TableLayout::SingleColumnWidths(bool bestFloor)
{
    std::vector<int64_t> widths(size_t(m_cols), 0);
    std::vector<int64_t> pixels(size_t(m_cols), 0);
    std::vector<bool> percent(size_t(m_cols), false);
    for (PlacedCell& placed : m_cells) {
        if (placed.cols != 1)
            continue;
        const size_t c = size_t(placed.col);
        widths[c] = std::max(widths[c], IgnoreContentWidth() ? 0 : CellMinWidth(placed));
        pixels[c] = std::max<int64_t>(pixels[c], placed.cell->BestWidth);
        percent[c] = percent[c] || placed.cell->BestWidth < 0;
    }
    if (bestFloor && m_table.BestWidth == 0)
        for (size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], percent[c] ? 0 : X(pixels[c]));
    return widths;
}

void TableLayout::SpreadMinimalWidths(std::vector<int64_t>& widths, bool bestFloor)
{
    for (PlacedCell& placed : m_cells) {
        if (placed.cols < 2)
            continue;
        int64_t need = IgnoreContentWidth() ? 0 : CellMinWidth(placed);
        if (bestFloor && m_table.BestWidth == 0 && placed.cell->BestWidth > 0)
            need = std::max(need, X(placed.cell->BestWidth));
        SpreadEqually(widths, placed, need);
    }
}

int64_t TableLayout::MinimalWidth(bool bestFloor)
{
    if (m_rows == 0 || m_cols == 0)
        return X(2 * (int64_t(m_table.TableBorderWidth) + m_table.BorderHSpacing));
    std::vector<int64_t> widths = SingleColumnWidths(bestFloor);
    SpreadMinimalWidths(widths, bestFloor);
    int64_t total = m_p + m_h;
    for (int64_t w : widths)
        total = Saturate(total + w);
    return bestFloor ? std::max(total, X(m_table.BestWidth)) : total;
}

int64_t TableLayout::FlooredMinimalWidth()
{
    const auto* document = dynamic_cast<const TCustomRVFormattedData*>(m_table.GetRVData());
    const uint64_t pass = document ? document->RunningPass() : 0;
    const bool measured = m_cache != nullptr;
    PassMinimalWidth& kept = m_table.MinimalWidthOfPass;
    if (pass != 0 && kept.pass == pass && kept.resolution == m_rp && kept.measured == measured)
        return kept.width;
    const int64_t width = MinimalWidth(true);
    if (pass != 0)
        kept = {pass, m_rp, measured, width};
    return width;
}

// ---- Spreading a width over spanned columns ---------------------------------------------------

int64_t TableLayout::SpannedWidth(const std::vector<int64_t>& widths, const PlacedCell& placed) const
{
    int64_t sum = Saturate(int64_t(placed.cols - 1) * m_spanGap);
    for (int32_t c = placed.col; c < placed.col + placed.cols; ++c)
        sum = Saturate(sum + widths[size_t(c)] + m_cellP);
    return sum;
}

// Equal shares while minimal widths are computed, up to a depth of 30; proportional beyond.
void TableLayout::SpreadEqually(std::vector<int64_t>& widths, const PlacedCell& placed, int64_t need)
{
    const int64_t wanted = Saturate(need + m_cellP);
    std::vector<int32_t> columns;
    for (int32_t c = placed.col; c < placed.col + placed.cols; ++c)
        columns.push_back(c);
    for (int depth = 0; depth <= 30; ++depth) {
        const int64_t spanned = SpannedWidth(widths, placed);
        if (spanned >= wanted)
            return;
        EqualPass(widths, columns, wanted - spanned);
    }
    const int64_t spanned = SpannedWidth(widths, placed);
    if (spanned < wanted)
        ProportionalPass(widths, columns, wanted - spanned);
}

void TableLayout::EqualPass(std::vector<int64_t>& widths, const std::vector<int32_t>& columns, int64_t missing)
{
    int64_t total = missing;
    for (int32_t c : columns)
        total = Saturate(total + widths[size_t(c)] + m_cellP);
    int64_t count = int64_t(columns.size());
    std::vector<bool> kept(columns.size(), false);
    // 1. Columns already at least as wide as a share keep their width.
    for (size_t i = 0; i < columns.size(); ++i) {
        const int64_t own = widths[size_t(columns[i])] + m_cellP;
        if (own >= RoundedShare(total, count)) {
            kept[i] = true;
            total -= own;
            --count;
        }
    }
    // 2. The others grow to a share, computed afresh for each.
    for (size_t i = 0; i < columns.size(); ++i) {
        int64_t& width = widths[size_t(columns[i])];
        const int64_t share = RoundedShare(total, count);
        if (kept[i] || width + m_cellP >= share)
            continue;
        width = Saturate(share - m_cellP);
        total -= share;
        --count;
    }
}

void TableLayout::ProportionalPass(std::vector<int64_t>& widths, const std::vector<int32_t>& columns,
                                   int64_t missing)
{
    int64_t sum = 0;
    for (int32_t c : columns)
        sum = Saturate(sum + std::max<int64_t>(widths[size_t(c)] + m_cellP, 1));
    int64_t target = Saturate(sum + missing);
    for (int32_t c : columns) {
        const int64_t own = std::max<int64_t>(widths[size_t(c)] + m_cellP, 1);
        const int64_t grown = Share(own, target, sum);
        widths[size_t(c)] = Saturate(grown - m_cellP);
        target -= grown;
        sum -= own;
    }
}

// Spreads a percent or pixel width of a multi-column cell: the spanned auto columns take part,
// or when there are none those of a kind up to UPTO. Unless the table is fully fixed the
// missing amount comes out of the pool.
void TableLayout::SpreadShare(std::vector<int64_t>& widths, const PlacedCell& placed, int64_t need, ColumnKind upTo)
{
    const int64_t spanned = SpannedWidth(widths, placed);
    int64_t missing = Saturate(need + m_cellP) - spanned;
    if (missing <= 0)
        return;
    std::vector<int32_t> taking;
    for (int32_t c = placed.col; c < placed.col + placed.cols; ++c)
        if (m_kinds[size_t(c)] == ColumnKind::Auto)
            taking.push_back(c);
    if (taking.empty())
        for (int32_t c = placed.col; c < placed.col + placed.cols; ++c)
            if (m_kinds[size_t(c)] <= upTo)
                taking.push_back(c);
    if (taking.empty())
        return;
    if (!m_fullyFixed) {
        missing = std::min(missing, std::max<int64_t>(m_pool, 0));
        m_pool -= missing;
    }
    if (missing > 0)
        ProportionalPass(widths, taking, missing);
}

// ---- Column widths ---------------------------------------------------------------------------

bool TableLayout::FullyFixed() const
{
    std::vector<bool> hasCell(size_t(m_cols), false), endsFixed(size_t(m_cols), false);
    for (const PlacedCell& placed : m_cells) {
        if (placed.cell->BestWidth < 0)
            return false;
        hasCell[size_t(placed.col)] = true;
        if (placed.cell->BestWidth > 0)
            endsFixed[size_t(placed.col + placed.cols - 1)] = true;
    }
    return std::ranges::all_of(hasCell, [](bool b) { return b; }) &&
           std::ranges::all_of(endsFixed, [](bool b) { return b; });
}

// Per column: the largest percentage of its single-column cells, and its fixed width (X of the
// largest pixel BestWidth, 0 when one of them wants a percentage).
void TableLayout::ColumnPreferences()
{
    m_percent.assign(size_t(m_cols), 0);
    m_fixed.assign(size_t(m_cols), 0);
    std::vector<bool> anyPercent(size_t(m_cols), false);
    for (const PlacedCell& placed : m_cells) {
        if (placed.cols != 1)
            continue;
        const size_t c = size_t(placed.col);
        const int64_t best = placed.cell->BestWidth;
        if (best < 0) {
            anyPercent[c] = true;
            m_percent[c] = std::max(m_percent[c], -best);
        } else {
            m_fixed[c] = std::max(m_fixed[c], best);
        }
    }
    for (size_t c = 0; c < m_fixed.size(); ++c)
        m_fixed[c] = anyPercent[c] ? 0 : X(m_fixed[c]);
}

void TableLayout::PercentColumns(std::vector<int64_t>& widths, int64_t columnSpace, int64_t contentSpace)
{
    std::vector<int64_t> want(size_t(m_cols), 0);
    for (size_t c = 0; c < want.size(); ++c)
        want[c] = std::max<int64_t>(0, Share(m_percent[c], columnSpace, 100) - m_cellP);
    m_pool = contentSpace;
    for (int64_t w : widths)
        m_pool = Saturate(m_pool - w);
    int64_t totalWant = 0;
    std::vector<size_t> growing;
    for (size_t c = 0; c < want.size(); ++c) {
        if (m_percent[c] == 0)
            continue;
        if (widths[c] >= want[c]) {
            m_kinds[c] = ColumnKind::Percent;
            continue;
        }
        growing.push_back(c);
        totalWant = Saturate(totalWant + want[c]);
        m_pool = Saturate(m_pool + widths[c]);
    }
    if (totalWant == 0)
        return;
    totalWant = std::max(totalWant, m_pool);
    for (size_t i = 0; i < growing.size(); ++i) {
        const size_t c = growing[i];
        int64_t share = Share(want[c], m_pool, totalWant);
        totalWant -= want[c];
        int64_t later = 0;
        for (size_t j = i + 1; j < growing.size(); ++j)
            later = Saturate(later + widths[growing[j]]);
        share = std::min(share, m_pool - later);
        widths[c] = std::max(widths[c], share);
        m_pool -= widths[c];
        if (share > 0)
            m_kinds[c] = ColumnKind::Percent;
    }
}

void TableLayout::SpreadPercentCells(std::vector<int64_t>& widths, int64_t columnSpace)
{
    for (const PlacedCell& placed : m_cells) {
        if (placed.cols < 2 || placed.cell->BestWidth >= 0)
            continue;
        SpreadShare(widths, placed, Share(-int64_t(placed.cell->BestWidth), columnSpace, 100) - m_cellP,
                    ColumnKind::Percent);
        MarkAuto(placed, ColumnKind::Percent);
    }
}

void TableLayout::FixedColumns(std::vector<int64_t>& widths)
{
    if (m_fullyFixed) {
        for (size_t c = 0; c < widths.size(); ++c) {
            if (m_kinds[c] != ColumnKind::Auto || m_fixed[c] <= 0)
                continue;
            m_kinds[c] = ColumnKind::Fixed;
            widths[c] = std::max(widths[c], m_fixed[c]);
        }
        return;
    }
    if (m_pool <= 0)
        return;
    int64_t wanted = 0;
    std::vector<size_t> growing;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (m_kinds[c] != ColumnKind::Auto || m_fixed[c] <= 0)
            continue;
        m_kinds[c] = ColumnKind::Fixed;
        if (widths[c] >= m_fixed[c])
            continue;
        growing.push_back(c);
        wanted = Saturate(wanted + m_fixed[c]);
        m_pool = Saturate(m_pool + widths[c]);
    }
    int64_t given = std::min(m_pool, wanted);
    for (size_t c : growing) {
        const int64_t share = std::max(widths[c], std::min(Share(m_fixed[c], given, wanted), m_pool));
        widths[c] = share;
        m_pool -= share;
        wanted -= m_fixed[c];
        given -= share;
    }
}

void TableLayout::SpreadPixelCells(std::vector<int64_t>& widths)
{
    if (!m_fullyFixed && m_pool <= 0)
        return;
    for (const PlacedCell& placed : m_cells) {
        if (placed.cols < 2 || placed.cell->BestWidth <= 0)
            continue;
        SpreadShare(widths, placed, X(placed.cell->BestWidth), ColumnKind::Fixed);
        MarkAuto(placed, ColumnKind::Fixed);
    }
}

void TableLayout::MarkAuto(const PlacedCell& placed, ColumnKind kind)
{
    for (int32_t c = placed.col; c < placed.col + placed.cols; ++c)
        if (m_kinds[size_t(c)] == ColumnKind::Auto)
            m_kinds[size_t(c)] = kind;
}

// What is left of the pool goes to the auto columns equally; without them, and without fixed
// columns, to the percent columns by their share; otherwise to the columns without percent
// cells by their fixed width.
void TableLayout::SharePool(std::vector<int64_t>& widths)
{
    if (m_pool <= 0)
        return;
    std::vector<size_t> autos;
    bool anyFixed = false;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (m_kinds[c] == ColumnKind::Auto)
            autos.push_back(c);
        anyFixed = anyFixed || m_kinds[c] == ColumnKind::Fixed;
    }
    if (!autos.empty()) {
        for (size_t i = 0; i < autos.size() && m_pool > 0; ++i) {
            const int64_t share = m_pool / int64_t(autos.size() - i);
            widths[autos[i]] = Saturate(widths[autos[i]] + share);
            m_pool -= share;
        }
        return;
    }
    std::vector<int64_t> weights(widths.size(), 0);
    for (size_t c = 0; c < widths.size(); ++c) {
        if (!anyFixed)
            weights[c] = m_percent[c] > 0 ? std::max<int64_t>(Share(m_percent[c], m_columnSpace, 100) - m_cellP, 1) : 0;
        else
            weights[c] = m_percent[c] == 0 ? std::max<int64_t>(m_fixed[c], 1) : 0;
    }
    int64_t weightSum = 0;
    for (int64_t w : weights)
        weightSum = Saturate(weightSum + w);
    for (size_t c = 0; c < widths.size() && weightSum > 0; ++c) {
        if (weights[c] == 0)
            continue;
        const int64_t share = std::min(Share(weights[c], m_pool, weightSum), m_pool);
        widths[c] = Saturate(widths[c] + share);
        m_pool -= share;
        weightSum -= weights[c];
    }
}

// Step 4: the column widths for the table width WIDTH (0 for a fully fixed table, which then
// takes the width of its columns).
int64_t TableLayout::ColumnWidths(int64_t width, std::vector<int64_t>& widths)
{
    m_columnSpace = Saturate(width - m_h);
    const int64_t contentSpace = Saturate(width - m_h - m_p);
    widths = SingleColumnWidths(false);
    m_kinds.assign(size_t(m_cols), ColumnKind::Auto);
    ColumnPreferences();
    const int64_t minimal = MinimalWidth(false);
    m_pool = 0;
    if (!m_fullyFixed && minimal >= width) {
        SpreadMinimalWidths(widths, false);
        return minimal;
    }
    if (!m_fullyFixed) {
        SpreadMinimalWidths(widths, false);
        PercentColumns(widths, m_columnSpace, contentSpace);
        SpreadPercentCells(widths, m_columnSpace);
    }
    FixedColumns(widths);
    SpreadPixelCells(widths);
    if (m_fullyFixed) {
        int64_t total = Saturate(m_h + m_p);
        for (int64_t w : widths)
            total = Saturate(total + w);
        return total;
    }
    SharePool(widths);
    return width;
}

// ---- Placing columns, cells and rows ------------------------------------------------------------

void TableLayout::PlaceColumns(const std::vector<int64_t>& widths)
{
    TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    const int64_t first = X(int64_t(m_table.TableBorderWidth) + m_table.BorderHSpacing + m_table.CellBorderWidth);
    PlaceSlots(widths, m_cols, first, m_gh, info.ColumnWidths, info.ColumnLefts);
    for (PlacedCell& placed : m_cells) {
        placed.cell->CellLeft = info.ColumnLefts[size_t(placed.col)];
        placed.cell->CellWidth = SpanExtent(widths, m_cols, placed.col, placed.cols, m_cellP, m_gh);
    }
}

void TableLayout::FormatCells(platform::Canvas* canvas, bool reformatting)
{
    if (!canvas)
        return;
    for (PlacedCell& placed : m_cells) {
        TRVTableCellData& cell = *placed.cell;
        cell.PrepareLayout(int32_t(std::max<int64_t>(0, Saturate(int64_t(cell.CellWidth) - m_cellP))));
        cell.Format(false, true, false, reformatting, false, canvas, 0, false);
    }
}

int64_t TableLayout::NeededHeight(const TRVTableCellData& cell) const
{
    const bool ignore = m_table.TableOptions.Contains(rvtoIgnoreContentHeight);
    const int64_t best = Y(cell.BestHeight);
    if (ignore && cell.BestHeight > 0)
        return best;
    return std::max<int64_t>(cell.DocumentHeight(), best);
}

int64_t TableLayout::PlaceRowSizes()
{
    const TRVTableItemInfo& t = m_table;
    std::vector<int64_t>& sizes = m_rowSizes;
    sizes.assign(size_t(m_rows), 0);
    for (const PlacedCell& placed : m_cells)
        if (placed.rows == 1)
            sizes[size_t(placed.row)] = std::max(sizes[size_t(placed.row)], NeededHeight(*placed.cell));
    int64_t height = Y(2 * (int64_t(m_rows) * t.CellVPadding + t.TableBorderWidth + t.BorderVSpacing) +
                       int64_t(m_rows - 1) * t.CellVSpacing + 2 * int64_t(m_rows) * t.CellBorderWidth);
    for (int64_t& size : sizes) {
        size = size == 0 ? Y(10) : size;
        height = Saturate(height + size);
    }
    return Saturate(height + GrowSpannedRows());
}

// Step 8: a cell spanning rows that needs more than they offer makes them taller in proportion
// to their sizes; only the rows in which no other cell ends take part when there are such rows.
int64_t TableLayout::GrowSpannedRows()
{
    const TRVTableItemInfo& t = m_table;
    std::vector<int32_t> endings(size_t(m_rows), 0);
    for (const PlacedCell& placed : m_cells)
        ++endings[size_t(placed.row + placed.rows - 1)];
    const int64_t perRow = Y(2 * int64_t(t.CellVPadding) + t.CellVSpacing + 2 * int64_t(t.CellBorderWidth));
    const int64_t lastGap = Y(int64_t(t.CellVSpacing) + 2 * int64_t(t.CellBorderWidth));
    int64_t grown = 0;
    for (const PlacedCell& placed : m_cells) {
        if (placed.rows < 2)
            continue;
        const int32_t last = placed.row + placed.rows - 1;
        int64_t offered = Saturate(int64_t(placed.rows) * perRow - lastGap);
        for (int32_t r = placed.row; r <= last; ++r)
            offered = Saturate(offered + m_rowSizes[size_t(r)]);
        const int64_t needed = Saturate(NeededHeight(*placed.cell) + Y(2 * int64_t(t.CellVPadding)));
        if (offered >= needed)
            continue;
        std::vector<int32_t> taking;
        for (int32_t r = placed.row; r <= last; ++r)
            if (endings[size_t(r)] - (r == last ? 1 : 0) == 0)
                taking.push_back(r);
        if (taking.empty())
            for (int32_t r = placed.row; r <= last; ++r)
                taking.push_back(r);
        grown = Saturate(grown + needed - offered);
        GrowRows(taking, needed - offered);
    }
    return grown;
}

void TableLayout::GrowRows(const std::vector<int32_t>& rows, int64_t missing)
{
    int64_t sum = 0;
    for (int32_t r : rows)
        sum = Saturate(sum + std::max<int64_t>(m_rowSizes[size_t(r)], 1));
    for (int32_t r : rows) {
        const int64_t own = std::max<int64_t>(m_rowSizes[size_t(r)], 1);
        const int64_t add = Share(own, missing, sum);
        m_rowSizes[size_t(r)] = Saturate(m_rowSizes[size_t(r)] + add);
        missing -= add;
        sum -= own;
    }
}

void TableLayout::PlaceRows()
{
    TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    const int64_t first = Y(int64_t(m_table.TableBorderWidth) + m_table.BorderVSpacing + m_table.CellBorderWidth);
    PlaceSlots(m_rowSizes, m_rows, first, m_gv, info.RowSizes, info.RowTops);
    const int64_t padding = Y(2 * int64_t(m_table.CellVPadding));
    for (PlacedCell& placed : m_cells) {
        placed.cell->CellTop = info.RowTops[size_t(placed.row)];
        placed.cell->CellHeight = SpanExtent(m_rowSizes, m_rows, placed.row, placed.rows, padding, m_gv);
        PlaceContent(*placed.cell);
    }
}

// Where the cell document is drawn: its box less the paddings, moved down by its alignment.
void TableLayout::PlaceContent(TRVTableCellData& cell) const
{
    const int64_t hPadding = X(m_table.CellHPadding);
    const int64_t vPadding = Y(m_table.CellVPadding);
    const int64_t free = int64_t(cell.CellHeight) - cell.DocumentHeight();
    int64_t offset = 0;
    switch (cell.EffectiveVAlign()) {
    case rvcMiddle: offset = free / 2 - vPadding; break;
    case rvcBottom: offset = free - 2 * vPadding; break;
    case rvcTop:
    case rvcVDefault: break;
    }
    cell.ContentLeft = Saturate(cell.CellLeft + hPadding);
    cell.ContentTop = Saturate(cell.CellTop + vPadding + offset);
}

void TableLayout::Measure(int32_t available, bool reformatting, platform::Canvas* canvas)
{
    TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    const TRVTableItemInfo& t = m_table;
    // 1. An empty grid is its border and spacing.
    if (m_rows == 0 || m_cols == 0 || m_cells.empty()) {
        info.Clear();
        info.Width = int32_t(X(2 * (int64_t(t.TableBorderWidth) + t.BorderHSpacing)));
        info.Height = int32_t(Y(2 * (int64_t(t.TableBorderWidth) + t.BorderVSpacing)));
        return;
    }
    // 2. The target width.
    m_fullyFixed = FullyFixed();
    int64_t width = 0;
    if (t.BestWidth > 0)
        width = X(t.BestWidth);
    else if (t.BestWidth < 0)
        width = Share(available, -int64_t(t.BestWidth), 100);
    else if (!m_fullyFixed)
        width = std::max<int64_t>(FlooredMinimalWidth(), available);
    // 3. The same width again keeps the layout.
    const bool sameGrid = info.ColumnWidths.size() == size_t(m_cols) && info.RowSizes.size() == size_t(m_rows);
    if (width != 0 && width == info.Width && sameGrid && !reformatting)
        return;
    // 4. and 5. Columns.
    std::vector<int64_t> widths;
    info.Width = Saturate(ColumnWidths(width, widths));
    PlaceColumns(widths);
    // 6. to 9. Cells, rows and the height.
    FormatCells(canvas, reformatting);
    info.Height = int32_t(PlaceRowSizes());
    PlaceRows();
    KeepBoxesInside();
}

// Sizes that saturated at the coordinate limit can leave the sums of the boxes beyond the
// table's own size: the boxes are cut to the table, so that painting and hit testing never
// reach outside it.
void TableLayout::KeepBoxesInside()
{
    const TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    for (PlacedCell& placed : m_cells) {
        TRVTableCellData& cell = *placed.cell;
        cell.CellLeft = std::clamp(cell.CellLeft, 0, info.Width);
        cell.CellTop = std::clamp(cell.CellTop, 0, info.Height);
        cell.CellWidth = std::clamp(cell.CellWidth, 0, info.Width - cell.CellLeft);
        cell.CellHeight = std::clamp(cell.CellHeight, 0, info.Height - cell.CellTop);
    }
}

} // namespace vellum
