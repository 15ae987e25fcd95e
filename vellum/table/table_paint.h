// One painting of a table (table_paint.cpp) at a place on a canvas within a clip rectangle,
// and the border painter its outer border and cells share.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "vellum/style/resolution_pair.h"
#include "vellum/style/style_types.h"
#include "vellum/table/table_item_info.h"

namespace vellum {

class TRVStyle;

// What one painting visited, for tests and benchmarks.
struct TablePaintReport {
    int32_t rowsVisited = 0;
    int32_t cellsPainted = 0;
};

class TablePainter {
public:
    // CLIP is the canvas area being painted; STATE says whether the table is selected as a whole
    // and whether the view has the focus.
    TablePainter(TRVTableItemInfo& table, platform::Canvas& canvas, const platform::Rect& clip, TRVStyle& style,
                 ItemDrawState state);
    // Paints the table with its top-left corner at (X, Y); ITEMNO is its number in its document.
    TablePaintReport Paint(int32_t x, int32_t y, int32_t itemNo);

    // The border painter: rectangle R (right and bottom exclusive), WIDTH screen pixels, in one
    // of the five styles; ROW and COL are -1 for the outer border.
    void DrawBorder(const platform::Rect& r, int32_t width, TRVTableBorderStyle borderStyle, platform::Color color,
                    platform::Color light, platform::Color background, const TRVBooleanRect& visible, int32_t row,
                    int32_t col);

private:
    int64_t X(int64_t value) const;
    int64_t Y(int64_t value) const;
    int32_t FirstRow(int32_t y) const;
    void DrawTwoColorBorder(const platform::Rect& r, int64_t n, platform::Color first, platform::Color second,
                            const TRVBooleanRect& visible);
    void DrawColorBorder(const platform::Rect& r, int32_t width, platform::Color color, const TRVBooleanRect& visible);
    struct RuleAxis;
    void PaintRules(const platform::Rect& whole);
    void PaintRuleAxis(const RuleAxis& axis, const platform::Rect& whole, int64_t shorten);
    void DrawRule(bool vertical, int64_t pos, int64_t from, int64_t to, int32_t width, platform::Color color);
    void PaintCells(int32_t itemNo);
    void PaintCell(TRVTableCellData& cell, int32_t row, int32_t col);
    void PaintContent(TRVTableCellData& cell, const platform::Rect& box, bool entirelySelected);
    platform::Color SelectionColor() const;

    TRVTableItemInfo& m_table;
    platform::Canvas& m_canvas;
    platform::Rect m_clip;
    TRVStyle& m_style;
    ItemDrawState m_state;
    ResolutionPair m_rp; // painting is for the screen
    int32_t m_x = 0;
    int32_t m_y = 0;
    TablePaintReport m_report;
};

} // namespace vellum
