// Painting a table: its background, the rules between columns and rows, the outer border, the
// cells that meet the clip rectangle (fill, content clipped to the box, border) and the
// page-break marks of rows. Only the rows and columns that can meet the clip are visited.
#include "vellum/table/table_paint.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/paint/paint_document.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

namespace vellum {

using platform::Saturate;

namespace {

// Passes of one-pixel lines beyond this many are drawn as filled bands of the same extent.
constexpr int64_t kMaxLinePasses = 64;

bool Meets(const platform::Rect& a, const platform::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How many passes a border or rule of N pixels needs in a rectangle W x H: never more than
// reach its middle.
int64_t PassCount(int64_t n, int64_t w, int64_t h)
{
    return std::clamp<int64_t>(n, 0, (std::max<int64_t>(std::min(w, h), 0) + 1) / 2);
}

void PaintItemBackground(platform::Canvas& canvas, const platform::Rect& rect, platform::Color color,
                         const ItemBackground& background)
{
    if (color != clNone)
        canvas.FillRect(rect, color);
    const platform::Picture* picture = background.Image();
    if (!picture)
        return;
    canvas.PushClip();
    canvas.IntersectClip(rect);
    switch (background.Style()) {
    case rvbsStretched: canvas.StretchPicture(*picture, rect); break;
    case rvbsTiled: canvas.TilePicture(*picture, rect, {rect.left, rect.top}); break;
    case rvbsCentered:
        canvas.DrawPicture(*picture, rect.left + (rect.Width() - picture->Width()) / 2,
                           rect.top + (rect.Height() - picture->Height()) / 2);
        break;
    case rvbsColor: break;
    }
    canvas.PopClip();
}

} // namespace

// ---- Border painter ----------------------------------------------------------------------------

void TablePainter::DrawBorder(const platform::Rect& r, int32_t width, TRVTableBorderStyle borderStyle,
                              platform::Color color, platform::Color light, platform::Color background,
                              const TRVBooleanRect& visible, int32_t row, int32_t col)
{
    // 1. and 2. Outside the clip nothing; a handler may draw instead.
    if (!Meets(r, m_clip))
        return;
    if (m_table.OnDrawBorder) {
        bool doDefault = true;
        m_table.OnDrawBorder(m_table, {m_canvas, r, width, light, color, background, borderStyle, false, visible, row, col},
                             doDefault);
        if (!doDefault)
            return;
    }
    // 3. Grid lines belong to editors that are not read-only; the view never shows them.
    if (width <= 0)
        return;
    if (borderStyle == rvtbColor)
        return DrawColorBorder(r, width, color, visible);
    // 4. Two colours: top and left in the first, bottom and right in the second.
    const platform::Color face = background == clBtnHighlight ? clBtnFace : clBtnHighlight;
    platform::Color first = face, second = clBtnShadow;
    switch (borderStyle) {
    case rvtbRaised: break;
    case rvtbLowered: first = clBtnShadow, second = face; break;
    case rvtbRaisedColor: first = light, second = color; break;
    case rvtbLoweredColor: first = color, second = light; break;
    case rvtbColor: break;
    }
    DrawTwoColorBorder(r, ToDeviceY(m_rp, width), first, second, visible);
}

void TablePainter::DrawTwoColorBorder(const platform::Rect& r, int64_t n, platform::Color first,
                                      platform::Color second, const TRVBooleanRect& visible)
{
    // Right and bottom are taken one pixel in.
    const int64_t left = r.left, top = r.top, right = int64_t(r.right) - 1, bottom = int64_t(r.bottom) - 1;
    const int64_t passes = PassCount(n, right - left + 1, bottom - top + 1);
    if (passes > kMaxLinePasses) {
        const int64_t in = passes;
        if (visible.Top)
            m_canvas.FillRect({Saturate(left), Saturate(top), Saturate(right + 1), Saturate(top + in)}, first);
        if (visible.Left)
            m_canvas.FillRect({Saturate(left), Saturate(top), Saturate(left + in), Saturate(bottom + 1)}, first);
        if (visible.Bottom)
            m_canvas.FillRect({Saturate(left), Saturate(bottom + 1 - in), Saturate(right + 1), Saturate(bottom + 1)},
                              second);
        if (visible.Right)
            m_canvas.FillRect({Saturate(right + 1 - in), Saturate(top), Saturate(right + 1), Saturate(bottom + 1)},
                              second);
        return;
    }
    m_canvas.SetPen({first, 1, platform::PenStyle::Solid});
    for (int64_t i = 0; i < passes; ++i) {
        if (visible.Top)
            m_canvas.Line({Saturate(left + i), Saturate(top + i)}, {Saturate(right - i), Saturate(top + i)});
        if (visible.Left)
            m_canvas.Line({Saturate(left + i), Saturate(top + i)}, {Saturate(left + i), Saturate(bottom - i)});
    }
    m_canvas.SetPen({second, 1, platform::PenStyle::Solid});
    for (int64_t i = 0; i < passes; ++i) {
        if (visible.Bottom)
            m_canvas.Line({Saturate(left + i), Saturate(bottom - i)}, {Saturate(right - i + 1), Saturate(bottom - i)});
        if (visible.Right)
            m_canvas.Line({Saturate(right - i), Saturate(top + i)}, {Saturate(right - i), Saturate(bottom - i + 1)});
    }
}

// 5. One colour: a rectangle drawn inside the frame when every side shows, else passes of
// single lines along the visible sides.
void TablePainter::DrawColorBorder(const platform::Rect& r, int32_t width, platform::Color color,
                                   const TRVBooleanRect& visible)
{
    if (color == clNone)
        return;
    const int64_t n = ToDeviceY(m_rp, width);
    if (visible.Left && visible.Top && visible.Right && visible.Bottom) {
        const int64_t pen = std::min<int64_t>(n, (std::max(r.Width(), 0) + 1) / 2 + 1);
        m_canvas.SetPen({color, int(std::max<int64_t>(pen, 1)), platform::PenStyle::Solid});
        m_canvas.SetBrush(clNone);
        m_canvas.Rectangle(r);
        return;
    }
    const int64_t left = r.left, top = r.top, right = int64_t(r.right) - 1, bottom = int64_t(r.bottom) - 1;
    const int64_t passes = PassCount(n, right - left + 1, bottom - top + 1);
    if (passes > kMaxLinePasses)
        return DrawTwoColorBorder(r, passes, color, color, visible);
    const int64_t reach = m_table.TableOptions.Contains(rvtoOverlappingCorners) ? 1 : 0;
    m_canvas.SetPen({color, 1, platform::PenStyle::Solid});
    for (int64_t i = 0; i < passes; ++i) {
        if (visible.Top)
            m_canvas.Line({Saturate(left + i - reach), Saturate(top + i)},
                          {Saturate(right - i + 1 + reach), Saturate(top + i)});
        if (visible.Bottom)
            m_canvas.Line({Saturate(left + i - reach), Saturate(bottom - i)},
                          {Saturate(right - i + 1 + reach), Saturate(bottom - i)});
        if (visible.Left)
            m_canvas.Line({Saturate(left + i), Saturate(top + i)}, {Saturate(left + i), Saturate(bottom - i + 1)});
        if (visible.Right)
            m_canvas.Line({Saturate(right - i), Saturate(top + i)}, {Saturate(right - i), Saturate(bottom - i + 1)});
    }
}

// ---- The table ---------------------------------------------------------------------------------

TablePainter::TablePainter(TRVTableItemInfo& table, platform::Canvas& canvas, const platform::Rect& clip,
                           TRVStyle& style, ItemDrawState state)
    : m_table(table), m_canvas(canvas), m_clip(clip), m_style(style), m_state(state)
{
}

int64_t TablePainter::X(int64_t value) const
{
    return ToDeviceX(m_rp, value);
}

int64_t TablePainter::Y(int64_t value) const
{
    return ToDeviceY(m_rp, value);
}

// 2. The last row whose top lies above the clip's top (less the border).
int32_t TablePainter::FirstRow(int32_t y) const
{
    const std::vector<int32_t>& tops = m_table.FormattingInfo.RowTops;
    if (tops.size() < 2)
        return 0;
    const int64_t value = int64_t(m_clip.top) - y - Y(m_table.TableBorderWidth);
    const auto it = std::lower_bound(tops.begin(), tops.end(), value);
    return int32_t(std::max<ptrdiff_t>(0, (it - tops.begin()) - 1));
}

TablePaintReport TablePainter::Paint(int32_t x, int32_t y, int32_t itemNo)
{
    const TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    m_table.PaintedX = x;
    m_table.PaintedY = y;
    m_x = x;
    m_y = y;
    const platform::Rect whole{x, y, Saturate(int64_t(x) + info.Width), Saturate(int64_t(y) + info.Height)};
    // 3. Background.
    if (m_table.Background.Image())
        PaintItemBackground(m_canvas, whole, m_table.Color, m_table.Background);
    else if (m_table.Color != clNone)
        m_canvas.FillRect(whole, m_table.Color);
    // 4. and 5. Rules and the outer border.
    PaintRules(whole);
    DrawBorder(whole, m_table.TableBorderWidth, m_table.BorderStyle, m_table.BorderColor, m_table.BorderLightColor,
               m_style.Color, m_table.VisibleBorders, -1, -1);
    // 6. and 7. The cells and page breaks; a grid without slots stops here.
    const bool laidOut = info.RowTops.size() == size_t(m_table.RowCount()) &&
                         info.ColumnLefts.size() == size_t(m_table.ColCount());
    if (m_table.RowCount() == 0 || m_table.ColCount() == 0 || !laidOut)
        return m_report;
    PaintCells(itemNo);
    return m_report;
}

// The rules of one axis: the vertical ones between columns or the horizontal ones between rows.
struct TablePainter::RuleAxis {
    bool vertical = false;
    int32_t width = 0;
    platform::Color color = clNone;
    bool outermost = false; // rules also just inside the outer border
    int64_t outer = 0;      // the table's border and border spacing, in device pixels
    int64_t gap = 0;        // between two slots: the cell spacing and two cell borders
    const std::vector<int32_t>* starts = nullptr; // the slots' starts within the table

    bool Shown() const { return width != 0 && color != clNone; }
};

void TablePainter::PaintRules(const platform::Rect& whole)
{
    const TRVTableItemInfo& t = m_table;
    const RuleAxis columns{.vertical = true,
                           .width = t.VRuleWidth,
                           .color = t.VRuleColor,
                           .outermost = t.VOutermostRule,
                           .outer = X(int64_t(t.TableBorderWidth) + t.BorderHSpacing),
                           .gap = X(int64_t(t.CellHSpacing) + 2 * int64_t(t.CellBorderWidth)),
                           .starts = &t.FormattingInfo.ColumnLefts};
    const RuleAxis rows{.vertical = false,
                        .width = t.HRuleWidth,
                        .color = t.HRuleColor,
                        .outermost = t.HOutermostRule,
                        .outer = Y(int64_t(t.TableBorderWidth) + t.BorderVSpacing),
                        .gap = Y(int64_t(t.CellVSpacing) + 2 * int64_t(t.CellBorderWidth)),
                        .starts = &t.FormattingInfo.RowTops};
    // Where both axes have outermost rules, each stops at the other's.
    if (columns.Shown())
        PaintRuleAxis(columns, whole, rows.Shown() && rows.outermost ? rows.outer : 0);
    if (rows.Shown())
        PaintRuleAxis(rows, whole, columns.Shown() && columns.outermost ? columns.outer : 0);
}

// The rules of AXIS across WHOLE, each SHORTEN pixels short of WHOLE at both ends.
void TablePainter::PaintRuleAxis(const RuleAxis& axis, const platform::Rect& whole, int64_t shorten)
{
    const int64_t low = axis.vertical ? whole.left : whole.top;
    const int64_t high = axis.vertical ? whole.right : whole.bottom;
    const int64_t from = (axis.vertical ? whole.top : whole.left) + shorten;
    const int64_t to = int64_t(axis.vertical ? whole.bottom : whole.right) - shorten;
    std::vector<int64_t> at;
    if (axis.outermost)
        at.push_back(low + axis.outer);
    const int64_t half = (axis.gap + 1) / 2;
    for (size_t i = 1; i < axis.starts->size(); ++i)
        at.push_back(low + (*axis.starts)[i] - half);
    if (axis.outermost)
        at.push_back(high - axis.outer - (axis.width % 2 != 0 ? 1 : 0));
    const int64_t clipEnd = axis.vertical ? m_clip.right : m_clip.bottom;
    for (int64_t pos : at) {
        if (pos > clipEnd)
            break;
        DrawRule(axis.vertical, pos, from, to, axis.width, axis.color);
    }
}

// A rule of width W: W adjacent one-pixel lines centred on POS, from FROM to TO along it.
void TablePainter::DrawRule(bool vertical, int64_t pos, int64_t from, int64_t to, int32_t width,
                            platform::Color color)
{
    const int64_t w = vertical ? X(width) : Y(width);
    const int64_t first = pos - w / 2;
    const platform::Rect band =
        vertical ? platform::Rect{Saturate(first), Saturate(from), Saturate(first + w), Saturate(to)}
                 : platform::Rect{Saturate(from), Saturate(first), Saturate(to), Saturate(first + w)};
    if (!Meets(band, m_clip))
        return;
    if (w > kMaxLinePasses)
        return m_canvas.FillRect(band, color);
    m_canvas.SetPen({color, 1, platform::PenStyle::Solid});
    for (int64_t i = 0; i < w; ++i) {
        if (vertical)
            m_canvas.Line({Saturate(first + i), Saturate(from)}, {Saturate(first + i), Saturate(to)});
        else
            m_canvas.Line({Saturate(from), Saturate(first + i)}, {Saturate(to), Saturate(first + i)});
    }
}

void TablePainter::PaintCells(int32_t itemNo)
{
    const TRVTableItemFormattingInfo& info = m_table.FormattingInfo;
    const int32_t firstRow = FirstRow(m_y);
    const int64_t border = Y(m_table.CellBorderWidth);
    const int64_t borderX = X(m_table.CellBorderWidth);
    // Cells that begin above the first row and reach into it.
    if (firstRow > 0) {
        for (int32_t c = m_table.ColCount() - 1; c >= 0; --c) {
            const CellPlace main = m_table.MainCellOf(firstRow, c);
            if (main.Cell && main.Row < firstRow && main.Col == c)
                PaintCell(*main.Cell, main.Row, main.Col);
        }
    }
    const bool pageBreaks = m_table.GetRVData() && HasOption(m_table.GetRVData()->Settings().Options, rvoShowPageBreaks);
    for (int32_t r = firstRow; r < m_table.RowCount(); ++r) {
        const int64_t top = int64_t(m_y) + info.RowTops[size_t(r)];
        if (top - border > m_clip.bottom)
            break;
        ++m_report.rowsVisited;
        for (int32_t c = 0; c < m_table.ColCount(); ++c) {
            if (int64_t(m_x) + info.ColumnLefts[size_t(c)] - borderX > m_clip.right)
                break;
            if (TRVTableCellData* cell = m_table.Cells(r, c))
                PaintCell(*cell, r, c);
        }
        if (r > firstRow && pageBreaks && m_table.Rows[r].PageBreakBefore)
            m_style.DrawPageBreak(m_canvas, Saturate(top), itemNo, m_table.GetRVData(), nullptr, rvpbPageBreak, -m_x,
                                  m_table.FormattingInfo.Width);
    }
}

platform::Color TablePainter::SelectionColor() const
{
    return m_state.Contains(idsControlFocused) ? m_style.SelColor : m_style.InactiveSelColor;
}

void TablePainter::PaintCell(TRVTableCellData& cell, int32_t row, int32_t col)
{
    ++m_report.cellsPainted;
    // 1. The box.
    const platform::Rect box{Saturate(int64_t(m_x) + cell.CellLeft), Saturate(int64_t(m_y) + cell.CellTop),
                             Saturate(int64_t(m_x) + cell.CellLeft + cell.CellWidth),
                             Saturate(int64_t(m_y) + cell.CellTop + cell.CellHeight)};
    const int32_t bx = int32_t(X(m_table.CellBorderWidth)), by = int32_t(Y(m_table.CellBorderWidth));
    // 2. The fill: the selection colour for a selected cell, else the cell's own.
    const bool tableSelected = m_state.Contains(idsSelected);
    const bool selected = tableSelected || (m_table.HasCellSelection() && m_table.IsCellSelected(row, col));
    platform::Color color = selected ? SelectionColor() : clNone;
    const bool usePicture = color == clNone && cell.Background.Image();
    if (color == clNone)
        color = cell.Color;
    if (color != clNone || usePicture) {
        platform::Rect fill = box;
        if (m_table.TableOptions.Contains(rvtoCellBelowBorders))
            fill = {Saturate(int64_t(box.left) - bx), Saturate(int64_t(box.top) - by),
                    Saturate(int64_t(box.right) + bx), Saturate(int64_t(box.bottom) + by)};
        if (usePicture)
            PaintItemBackground(m_canvas, fill, color, cell.Background);
        else
            m_canvas.FillRect(fill, color);
    }
    // 3. The content, clipped to the box.
    PaintContent(cell, box, tableSelected);
    // 4. The border around the box.
    const platform::Rect around{Saturate(int64_t(box.left) - by), Saturate(int64_t(box.top) - by),
                                Saturate(int64_t(box.right) + by), Saturate(int64_t(box.bottom) + by)};
    DrawBorder(around, m_table.CellBorderWidth, m_table.CellBorderStyle, cell.EffectiveBorderColor(),
               cell.EffectiveBorderLightColor(), m_table.Color, cell.VisibleBorders, row, col);
}

void TablePainter::PaintContent(TRVTableCellData& cell, const platform::Rect& box, bool entirelySelected)
{
    const platform::Rect visible = IntersectRects(box, m_clip);
    if (visible.IsEmpty() || cell.DrawItems().Empty())
        return;
    const int32_t originX = Saturate(int64_t(m_x) + cell.ContentLeft);
    const int32_t originY = Saturate(int64_t(m_y) + cell.ContentTop);
    // The cell document lands with its (0, 0) at the origin: its clip is the visible part of the
    // box in its own coordinates.
    PaintArgs args;
    args.canvas = &m_canvas;
    args.clip = {visible.left - originX, visible.top - originY, visible.right - originX, visible.bottom - originY};
    args.xOffset = -visible.left;
    args.yOffset = -visible.top;
    args.controlFocused = m_state.Contains(idsControlFocused);
    args.referenceMetrics = m_state.Contains(idsReferenceMetrics);
    const bool wasSelected = cell.EntirelySelected();
    if (entirelySelected)
        cell.SetEntirelySelected(true);
    m_canvas.PushClip();
    m_canvas.IntersectClip(visible);
    PaintDocument(cell, args);
    m_canvas.PopClip();
    cell.SetEntirelySelected(wasSelected);
}

void TRVTableItemInfo::PaintFullWidth(int left, int right, int y, const TRVDrawLineInfo& drawItem,
                                      const platform::Rect& clip, TRVStyle& style, ItemDrawState state,
                                      platform::Canvas& canvas)
{
    TablePainter(*this, canvas, clip, style, state).Paint(left, y, drawItem.ItemNo);
}

} // namespace vellum
