/*
 * Paints the part of a formatted document that falls in a clip rectangle onto a canvas.
 * PaintDocument builds a DocumentPainter, whose Run picks the draw items to paint with
 * VisibleDrawItems, then paints in layers: paragraph backgrounds and borders, then text
 * backgrounds, then each draw item with its marks, and finally the end checkpoint. Document
 * coordinates are 64-bit and become canvas coordinates by subtracting an origin fixed in the
 * constructor, saturated to half the int32 range. The selection and the line band of a line-scope
 * selection are shared state that the per-item steps read.
 */
#include "vellum/paint/document_painter.h"

#include <algorithm>
#include <optional>

#include "platform/checked_math.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/paint/item_painters.h"
#include "vellum/layout/paragraph_rect.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::kHalfInt32Range;
using platform::Saturate;

namespace {

// Back to the first draw item of the line holding NO.
int32_t LineStart(const TRVDrawLines& items, int32_t no)
{
    // Stops at draw item 0 even when it is not flagged as a line start, so the index never goes
    // negative.
    while (no > 0 && !items[no].IsFirstOfLine())
        --no;
    return no;
}

// Where the last line ends, gaps included.
int64_t BottomOfLastLine(const TRVDrawLines& items)
{
    // Starts at INT64_MIN so that any item of the last line raises it. Callers check that the draw
    // items are not empty first, so Count() - 1 is a valid index.
    int64_t bottom = INT64_MIN;
    for (int32_t no = LineStart(items, items.Count() - 1); no < items.Count(); ++no)
        bottom = std::max<int64_t>(bottom, int64_t(items[no].Top) + items[no].Height + items[no].GapBelow);
    return bottom;
}

// Whether draw item D of ITEM belongs to the page showing document rows [TOP, BOTTOM).
bool OnPage(const TRVDrawLineInfo& d, const TCustomRVItemInfo& item, int64_t top, int64_t bottom)
{
    // A draw item whose top lies in [top, bottom) belongs here, so each text piece is painted on
    // exactly one page.
    if (d.Top >= top && d.Top < bottom)
        return true;
    // A non-text item also belongs when it overlaps the page from above. With top 100 and bottom
    // 200, a picture at Top 80 and Height 50 ends at 130 > 100 and is painted; a text piece at Top
    // 80 is not.
    return item.StyleNo < 0 && d.Top < bottom && int64_t(d.Top) + d.Height > top;
}

} // namespace

VisibleRange VisibleDrawItems(const TCustomRVFormattedData& data, int32_t visibleTop, int32_t visibleBottom)
{
    const TRVDrawLines& items = data.DrawItems();
    VisibleRange range;
    // Empty when there are no items, the band is empty, or the last line ends at or above the
    // visible top.
    if (items.Empty() || visibleBottom <= visibleTop || BottomOfLastLine(items) <= visibleTop)
        return range;
    // 1. The draw item at the top of a view, found by binary search (a line earlier, so that
    // pieces reaching up from lower tops are not missed).
    int32_t first = std::clamp(data.DrawItemAtY(visibleTop, DrawItemSearch::ViewTop), 0, items.Count() - 1);
    // 2. Back to the first draw item of its paragraph.
    while (first > 0 && (items[first].ItemNo == items[first - 1].ItemNo ||
                         !data.StartsParagraphAt(items[first].ItemNo)))
        --first;
    // 3. Down to the first line start after a draw item whose top is below the bottom.
    range.first = first;
    // Defaults to the final draw item when no line below the visible bottom is found.
    range.last = items.Count() - 1;
    const int32_t below = data.DrawItemAtY(visibleBottom, DrawItemSearch::AtOrBelow);
    // Starting at first + 1 or later keeps no - 1 a valid index. The search begins at the item
    // DrawItemAtY finds at the bottom, so only a few lines are scanned.
    for (int32_t no = std::max(below, first + 1); no < items.Count(); ++no) {
        // The first item of the next line is included as range.last, which closes the range one
        // item past the last visible line.
        if (items[no].IsFirstOfLine() && items[no - 1].Top >= visibleBottom) {
            range.last = no;
            break;
        }
    }
    return range;
}

PieceSelection SelectedCharacters(const PaintSelection& sel, int32_t no, int32_t textLength)
{
    PieceSelection piece;
    // A fully selected document marks every character of every piece.
    if (sel.entirelySelected) {
        piece.last = textLength;
        piece.whole = true;
        return piece;
    }
    if (!sel.Exists() || no < sel.startNo || no > sel.endNo)
        return piece;
    // Offsets are 1-based caret positions, and the selected characters run from startOffs to
    // endOffs - 1. For a piece of 10 characters where the selection starts at offset 3 and ends in
    // a later piece, first is 3 and last is 10.
    piece.first = no == sel.startNo && sel.startOffs > 1 ? sel.startOffs : 1;
    // On the end piece, endOffs 5 gives last = 4; capping at textLength keeps an offset past the
    // end inside the piece.
    piece.last = no == sel.endNo ? std::min(textLength, sel.endOffs - 1) : textLength;
    // The piece is whole only if the selection starts before it or at offset 1 or less, and ends
    // after it or beyond its last character.
    piece.whole = (no > sel.startNo || sel.startOffs <= 1) && (no < sel.endNo || sel.endOffs > textLength);
    if (piece.whole) {
        piece.first = 1;
        piece.last = std::max(piece.last, textLength);
    }
    return piece;
}

bool NonTextSelected(const PaintSelection& sel, int32_t no)
{
    if (sel.entirelySelected)
        return true;
    if (!sel.Exists() || no < sel.startNo || no > sel.endNo)
        return false;
    // Within the selected span, the item itself is left out when the selection ends at its offset
    // 0 or starts at its offset 1.
    return !(no == sel.endNo && sel.endOffs == 0) && !(no == sel.startNo && sel.startOffs == 1);
}

DocumentPainter::DocumentPainter(TCustomRVFormattedData& data, const PaintArgs& args)
    : m_data(data), m_args(args), m_canvas(*args.canvas), m_style(*data.GetRVStyle()),
      m_layout(data.GetLayoutSettings())
{
    // Canvas x = document x - (scroll + clip.left + xOffset). With hscroll 40, clip.left 10 and
    // xOffset 0, document x 60 lands at canvas x 10.
    m_originX = int64_t(data.GetHScrollPos()) + args.clip.left + args.xOffset;
    m_originY = int64_t(data.GetVScrollPos()) + args.clip.top + args.yOffset;
    m_selection = SelectionToPaint(data);
    const TRVOptions options = data.Settings().Options;
    // Special characters are never shown while printing.
    m_showSpecial = HasOption(options, rvoShowSpecialCharacters) && !args.printing;
    m_showCheckpoints = HasOption(options, rvoShowCheckpoints);
    m_showPageBreaks = HasOption(options, rvoShowPageBreaks);
}

int32_t DocumentPainter::CanvasX(int64_t docX) const
{
    // Saturating to half the int32 range leaves room for the small offsets that painters add to
    // these coordinates.
    return Saturate(docX - m_originX, kHalfInt32Range);
}

int32_t DocumentPainter::CanvasY(int64_t docY) const
{
    return Saturate(docY - m_originY, kHalfInt32Range);
}

PaintReport DocumentPainter::Run()
{
    // The clip rectangle shifted by the vertical scroll gives the document rows being painted.
    const int64_t top = int64_t(m_args.clip.top) + m_data.GetVScrollPos();
    const int64_t bottom = int64_t(m_args.clip.bottom) + m_data.GetVScrollPos();
    const VisibleRange range =
        VisibleDrawItems(m_data, Saturate(top, kHalfInt32Range), Saturate(bottom, kHalfInt32Range));
    // The brush is set to clNone before the range is known, so it holds even when nothing is
    // painted.
    m_canvas.SetBrush(clNone);
    if (range.Empty())
        return m_report;
    m_report.firstDrawItemNo = range.first;
    m_report.lastDrawItemNo = range.last;
    // Backgrounds go first so that text backgrounds and items paint over them.
    PaintParagraphBacks(range);
    RaiseTextBacks(range);
    for (int32_t no = range.first; no <= range.last; ++no)
        PaintDrawItem(no);
    // The end checkpoint sits below the last line, so it is drawn only when the range reaches the
    // final draw item.
    if (range.last == m_data.DrawItems().Count() - 1)
        PaintEndCheckpoint();
    return m_report;
}

// ---- Paragraph backgrounds and borders ----

void DocumentPainter::PaintParagraphBacks(const VisibleRange& range)
{
    for (int32_t no = range.first; no <= range.last; ++no) {
        // The range's first item is treated as a paragraph start, so the paragraph it lies in gets
        // its background.
        if (no == range.first || StartsParagraph(no))
            PaintParagraphBack(no);
    }
}

void DocumentPainter::PaintParagraphBack(int32_t firstNo)
{
    const TCustomRVItemInfo& item = *m_data.ItemAt(m_data.DrawItems()[firstNo].ItemNo);
    if (item.StyleNo == rvsBreak)
        return;
    const TParaInfo& para = m_style.ParaStyles()[item.ParaNo];
    // Nothing to draw: there is no border, no colour, and no handler.
    if (para.Border.Style == rvbNone && para.Background.Color == clNone && !m_style.OnDrawParaBack)
        return;
    const std::optional<platform::Rect> box = ParagraphRect(m_data, ParagraphDrawItems(m_data, firstNo));
    if (!box)
        return;
    platform::Rect rect{CanvasX(box->left), CanvasY(box->top), CanvasX(box->right), CanvasY(box->bottom)};
    const TRVRect& grow = para.Background.BorderOffsets;
    // The background grows outward by the BorderOffsets, while the border is drawn on the ungrown
    // rectangle after it, so the border lies over the background.
    const platform::Rect back{Saturate(int64_t(rect.left) - grow.Left, kHalfInt32Range),
                              Saturate(int64_t(rect.top) - grow.Top, kHalfInt32Range),
                              Saturate(int64_t(rect.right) + grow.Right, kHalfInt32Range),
                              Saturate(int64_t(rect.bottom) + grow.Bottom, kHalfInt32Range)};
    m_style.DrawParaBack(m_canvas, item.ParaNo, back);
    para.Border.Draw(rect, m_canvas, rvcmColor);
}

void DocumentPainter::RaiseTextBacks(const VisibleRange& range)
{
    if (!m_style.OnDrawTextBack)
        return;
    const TRVDrawLines& items = m_data.DrawItems();
    // Every visible text item raises the event before any item is painted; non-text items are
    // skipped.
    for (int32_t no = range.first; no <= range.last; ++no) {
        const TRVDrawLineInfo& d = items[no];
        const TCustomRVItemInfo& item = *m_data.ItemAt(d.ItemNo);
        if (item.StyleNo < 0)
            continue;
        TRVTextDrawStates states;
        states.Set(rvtsHover, IsHovered(item));
        m_style.DrawTextBack(m_canvas, m_data.EffectiveStyleNo(item), CanvasX(d.Left), CanvasY(d.Top), d.Width,
                             d.Height, states);
    }
}

// ---- Draw items ----

void DocumentPainter::PaintDrawItem(int32_t no)
{
    const TRVDrawLineInfo& d = m_data.DrawItems()[no];
    // 1. Whole lines only: nothing that reaches below the clip rectangle.
    if (m_args.wholeLinesOnly && CanvasY(int64_t(d.Top) + d.Height) > m_args.clip.Height())
        return;
    TCustomRVItemInfo& item = *m_data.ItemAt(d.ItemNo);
    const int64_t pageTop = int64_t(m_data.GetVScrollPos()) + m_args.clip.top;
    if (m_args.piecesByTop && !OnPage(d, item, pageTop, pageTop + m_args.clip.Height()))
        return;
    // 2. The line band of a line-scope selection.
    if (d.IsFirstOfLine())
        UpdateLineBand(no);
    PaintMarks(no, item);
    if (item.StyleNo < 0)
        PaintNonText(no, item);
    else
        PaintTextRun(no, item);
    // 7. Paragraph marks after the last piece of a paragraph or line.
    if (!m_showSpecial)
        return;
    const TRVDrawLines& items = m_data.DrawItems();
    const bool lastOfAll = no + 1 == items.Count();
    // The mark follows only the last draw item of an item, because an item can wrap over several
    // draw items.
    if (!lastOfAll && items[no + 1].ItemNo == d.ItemNo)
        return;
    const bool paragraphEnds = lastOfAll || m_data.StartsParagraphAt(items[no + 1].ItemNo);
    // A line that ends because the next item starts a new line gets a mark too, but one marked as
    // not ending the paragraph.
    if (paragraphEnds || m_data.ItemAt(items[no + 1].ItemNo)->StartsNewLine())
        PaintParagraphMark(no, paragraphEnds);
}

void DocumentPainter::UpdateLineBand(int32_t no)
{
    // Zeroing first means lines outside a line-scope selection leave an empty band, which
    // PaintNonText skips.
    m_bandTop = m_bandBottom = 0;
    const TRVDrawLines& items = m_data.DrawItems();
    const TCustomRVItemInfo& item = *m_data.ItemAt(items[no].ItemNo);
    if (!m_selection.Exists() || m_style.SelectionStyle != rvssLines || !LineScope(item))
        return;
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    int32_t end = no;
    // Walks the line's items: end == no lets the first one in, and the loop stops at the next line
    // start. Items at Top 100 Height 20 GapBelow 2 and Top 104 Height 14 give top 100 and bottom
    // 122.
    for (; end < items.Count() && (end == no || !items[end].IsFirstOfLine()); ++end) {
        top = std::min<int64_t>(top, items[end].Top);
        bottom = std::max<int64_t>(bottom, int64_t(items[end].Top) + items[end].Height + items[end].GapBelow);
    }
    const TParaInfo& para = m_style.ParaStyles()[item.ParaNo];
    // The band also covers the paragraph spacing at a paragraph's first and last lines; with
    // SpaceBefore 6, top becomes 94.
    if (StartsParagraph(no))
        top -= para.SpaceBefore;
    if (end == items.Count() || StartsParagraph(end))
        bottom += para.SpaceAfter;
    m_bandTop = CanvasY(top);
    m_bandBottom = CanvasY(bottom);
}

// Steps 3 and 4: the page-break mark above the line and the checkpoint of the item.
void DocumentPainter::PaintMarks(int32_t no, const TCustomRVItemInfo& item)
{
    // Marks belong to an item, not to a piece, so only its first draw item draws them.
    if (!FirstOfItem(no))
        return;
    const TRVDrawLineInfo& d = m_data.DrawItems()[no];
    if (item.BreakPageBefore() && m_showPageBreaks && m_data.AllowsPageBreaks())
        m_style.DrawPageBreak(m_canvas, CanvasY(int64_t(LineTop(no)) - 1), d.ItemNo, &m_data, nullptr,
                              rvpbPageBreak, Saturate(m_originX, kHalfInt32Range), m_data.GetClientWidth());
    if (!m_args.printing && item.AttachedCheckpoint() && m_showCheckpoints)
        m_style.DrawCheckpoint(m_canvas, CanvasX(d.Left), CanvasY(d.Top), d.ItemNo,
                               Saturate(m_originX, kHalfInt32Range), item.AttachedCheckpoint()->RaiseEvent, nullptr,
                               &m_data, 0, m_data.GetClientWidth());
}

void DocumentPainter::PaintEndCheckpoint()
{
    if (m_args.printing || !m_showCheckpoints || !m_data.EndCheckpoint)
        return;
    const TRVDrawLineInfo& last = m_data.DrawItems().Last();
    const int64_t y = int64_t(last.Top) + last.Height + last.GapBelow;
    // The x position -1 and the item number -1 refer to the end of the document, not to an item.
    m_style.DrawCheckpoint(m_canvas, -1, CanvasY(y), -1, Saturate(m_originX, kHalfInt32Range),
                           m_data.EndCheckpoint->RaiseEvent, nullptr, &m_data, 0, m_data.GetClientWidth());
}

ItemDrawState DocumentPainter::NonTextState(int32_t no, const TCustomRVItemInfo& item) const
{
    ItemDrawState state;
    // Selection is never shown while printing.
    state.Set(idsSelected, !m_args.printing && NonTextSelected(m_selection, no));
    state.Set(idsCurrent, m_args.currentItemNo >= 0 && m_args.currentItemNo == m_data.DrawItems()[no].ItemNo);
    state.Set(idsHover, IsHovered(item));
    state.Set(idsControlFocused, m_args.controlFocused);
    state.Set(idsStylePixelsPerInch, m_data.UseStylePixelsPerInch());
    state.Set(idsRightToLeft, ParaBiDi(item) == rvbdRightToLeft);
    state.Set(idsSpecialCharacters, m_showSpecial);
    state.Set(idsReferenceMetrics, m_args.referenceMetrics);
    state.Set(idsPrinting, m_args.printing);
    return state;
}

int32_t DocumentPainter::FullLineWidth() const
{
    // With rvoClientTextWidth the line spans the client width. Otherwise it is the document width
    // plus the margins, capped by MaxTextWidth: width 800, margins 10 and 10, and MaxTextWidth 500
    // give min(820, 520) = 520.
    if (HasOption(m_data.Settings().Options, rvoClientTextWidth))
        return m_data.GetClientWidth();
    int64_t width = int64_t(m_data.DocumentWidth()) + m_layout.LeftMargin + m_layout.RightMargin;
    if (m_layout.MaxTextWidth > 0)
        width = std::min<int64_t>(width, int64_t(m_layout.LeftMargin) + m_layout.MaxTextWidth + m_layout.RightMargin);
    return Saturate(width, kHalfInt32Range);
}

// Step 5: an item that is not text paints itself.
void DocumentPainter::PaintNonText(int32_t no, TCustomRVItemInfo& item)
{
    const TRVDrawLineInfo& d = m_data.DrawItems()[no];
    const ItemDrawState state = NonTextState(no, item);
    if (item.FullLine()) {
        // The clip rectangle on the canvas: offsets move it (a table cell paints its document
        // at the cell's place on the canvas of the document around it).
        const platform::Rect clip{-m_args.xOffset, -m_args.yOffset, m_args.clip.Width() - m_args.xOffset,
                                  m_args.clip.Height() - m_args.yOffset};
        // From the draw item's left to the paint width less the right margin.
        PaintItemFullWidth(item, CanvasX(d.Left), CanvasX(int64_t(FullLineWidth()) - m_layout.RightMargin),
                           CanvasY(d.Top), d, clip, m_style, state, m_canvas);
    } else {
        // A selected non-text item is filled over the full height of the line band, so it matches
        // selected text on the same line. List markers are left out.
        if (state.Contains(idsSelected) && m_bandBottom > m_bandTop && item.StyleNo != rvsListMarker) {
            const platform::Color color = m_args.controlFocused ? m_style.SelColor : m_style.InactiveSelColor;
            m_canvas.FillRect({CanvasX(d.Left), m_bandTop, CanvasX(int64_t(d.Left) + d.Width), m_bandBottom}, color);
        }
        PaintItem(item, CanvasX(d.Left), CanvasY(d.Top), d, m_style, state, m_canvas);
    }
    // The remembered style number is reset to -1 after the item draws, because such an item may
    // have changed the canvas font.
    if (item.BoolQuery(rvbpDrawingChangesFont))
        m_appliedStyleNo = -1;
}

// ---- Questions ----

bool DocumentPainter::StartsParagraph(int32_t no) const
{
    const TRVDrawLines& items = m_data.DrawItems();
    return FirstOfItem(no) && m_data.StartsParagraphAt(items[no].ItemNo);
}

bool DocumentPainter::FirstOfItem(int32_t no) const
{
    const TRVDrawLines& items = m_data.DrawItems();
    // Draw item 0 always starts its item.
    return no == 0 || items[no - 1].ItemNo != items[no].ItemNo;
}

bool DocumentPainter::IsHovered(const TCustomRVItemInfo& item) const
{
    // A negative hoveredJumpId means nothing is hovered. Text takes the Jump flag of its effective
    // style; other items answer for themselves.
    if (m_args.hoveredJumpId < 0 || item.JumpIndex != m_args.hoveredJumpId)
        return false;
    if (item.StyleNo >= 0)
        return m_style.TextStyles()[m_data.EffectiveStyleNo(item)].Jump;
    return item.BoolQueryStyled(rvbpxJump, &m_style);
}

TRVBiDiMode DocumentPainter::ParaBiDi(const TCustomRVItemInfo& item) const
{
    const TRVBiDiMode own = m_style.ParaStyles()[item.ParaNo].BiDiMode;
    // A paragraph's own mode wins; an unspecified one falls back to the document's.
    return own != rvbdUnspecified ? own : m_data.Settings().BiDiMode;
}

bool DocumentPainter::LineScope(const TCustomRVItemInfo& item) const
{
    // Line bands are used only where no bidi mode is set on the paragraph or the document, and,
    // for text, on its style.
    if (ParaBiDi(item) != rvbdUnspecified)
        return false;
    if (item.StyleNo < 0)
        return true;
    return m_style.TextStyles()[m_data.EffectiveStyleNo(item)].BiDiMode == rvbdUnspecified;
}

TRVTextDrawStates DocumentPainter::BaseStates() const
{
    TRVTextDrawStates states;
    states.Set(rvtsControlFocused, m_args.controlFocused);
    states.Set(rvtsSpecialCharacters, m_showSpecial);
    return states;
}

int32_t DocumentPainter::LineTop(int32_t no) const
{
    const TRVDrawLines& items = m_data.DrawItems();
    const int32_t start = LineStart(items, no);
    // The highest top of the line, gaps above included, taken over all of its items.
    int64_t top = int64_t(items[start].Top) - items[start].GapAbove;
    for (int32_t i = start + 1; i < items.Count() && !items[i].IsFirstOfLine(); ++i)
        top = std::min<int64_t>(top, int64_t(items[i].Top) - items[i].GapAbove);
    return Saturate(top, kHalfInt32Range);
}

PaintSelection SelectionToPaint(const TCustomRVFormattedData& data)
{
    const SelectionBounds bounds = data.GetSelectionBounds(true);
    PaintSelection selection{bounds.start.drawItemNo, bounds.start.offset, bounds.end.drawItemNo,
                             bounds.end.offset, data.EntirelySelected()};
    return selection;
}

PaintReport PaintDocument(TCustomRVFormattedData& data, const PaintArgs& args)
{
    // Without a canvas, a style, or any draw items, the result is an empty report and nothing is
    // painted.
    if (!args.canvas || !data.GetRVStyle() || data.DrawItems().Empty())
        return {};
    DocumentPainter painter(data, args);
    return painter.Run();
}

} // namespace vellum
