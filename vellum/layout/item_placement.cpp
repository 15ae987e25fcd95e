// Placing the items that are not text: rect items inside lines, full-line items (horizontal
// lines, tables and unknown kinds) on lines of their own.
#include "vellum/layout/line_formatter.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/document/item_kind_hooks.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/item_measures.h"
#include "vellum/layout/marker_measure.h"
#include "vellum/layout/paragraph_layout.h"
#include "vellum/layout/paragraph_steps.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

bool IsLineRelative(uint8_t placement)
{
    return placement >= 2 && placement <= 4;
}

// The text style an item draws with, the paragraph's default for rvsDefStyle.
int32_t ItemTextStyle(const TCustomRVItemInfo& item, const TParaInfo& para)
{
    int32_t styleNo = item.DrawingTextStyle();
    if (styleNo == rvsDefStyle)
        styleNo = para.DefStyleNo >= 0 ? para.DefStyleNo : 0;
    return styleNo;
}

// A kind measures as its class does unless a layer registered a measure for it (list markers, by
// RegisterItemMeasures).
ItemLayoutSize MeasureItem(TCustomRVItemInfo& item, const ItemLayoutContext& context)
{
    const ItemKindHooks* hooks = FindItemKindHooks(item.StyleNo);
    return hooks && hooks->measure ? hooks->measure(item, context) : item.MeasureForLayout(context);
}

} // namespace

void RegisterItemMeasures()
{
    // List markers are numbered and measured by the layout.
    ItemKindHooksFor(rvsListMarker).measure = &MeasureMarkerForLayout;
}

// 1. A rect item measures itself for the width a line offers; the size comes back in device
// pixels, converted here unless the item sized itself so.
ItemLayoutSize LineFormatter::MeasureRectItem(TRVRectItemInfo& item, const TParaInfo& para,
                                              TRVFontInfoCacheItem* entry)
{
    const ResolutionPair& rp = m_state.Resolution;
    ItemLayoutContext context;
    context.availableWidth = std::max(
        0, Saturate(int64_t(m_data.TextWidth()) -
                              ToDeviceX(rp, int64_t(para.LeftIndent) + para.RightIndent + para.FirstIndent)));
    context.resolution = &rp;
    // List markers select their level's font on the pass's canvas and put its font back.
    context.styleCanvas = entry ? entry->Canvas : item.StyleNo == rvsListMarker ? m_state.FontCache->FormatCanvas : nullptr;
    context.style = m_data.GetRVStyle();
    context.rightToLeft = ParagraphDirection(m_data, para) == rvbdRightToLeft;
    context.useStylePixelsPerInch = m_data.UseStylePixelsPerInch();
    ItemLayoutSize size = MeasureItem(item, context);
    if (!size.sizedByItem) {
        size.width = ToDeviceX(rp, item.OuterWidth());
        size.height = ToDeviceY(rp, item.OuterHeight());
        size.belowBaseline = ToDeviceY(rp, size.belowBaseline);
    }
    return size;
}

// 3. How far a rect item is raised: its text style's offset, else its own shift, in pixels or
// in percent of its HEIGHT.
int64_t LineFormatter::RectItemShift(const TRVRectItemInfo& item, const TRVFontInfoCacheItem* entry,
                                     int32_t height) const
{
    if (entry)
        return entry->VerticalOffset;
    if (item.vshiftabs)
        return ToDeviceY(m_state.Resolution, item.vshift);
    return (int64_t(height) * item.vshift + (item.vshift >= 0 ? 50 : -50)) / 100;
}

void LineFormatter::PlaceRectItem(int32_t itemNo)
{
    auto& item = static_cast<TRVRectItemInfo&>(*m_data.ItemAt(itemNo));
    const TParaInfo& para = ParaOf(itemNo);
    // 1. The item's size.
    const int32_t styleNo = ItemTextStyle(item, para);
    TRVFontInfoCacheItem* entry = styleNo >= 0 ? &m_state.FontCache->GetItem(styleNo) : nullptr;
    const ItemLayoutSize size = MeasureRectItem(item, para, entry);
    int32_t width = size.width;
    const int32_t height = size.height, below = size.belowBaseline;
    // 2. A tab first settles the tab before it.
    if (item.StyleNo == rvsTab)
        m_steps.FinishPendingTab(m_data, m_state);
    // 3. The vertical shift.
    const int64_t shift = RectItemShift(item, entry, height);
    // 4. On this line, or first of the next.
    const bool fits = int64_t(m_state.X) + width <= m_state.LineWidth &&
                      !(m_state.MaxLength > 0 && m_state.CharsInLine == m_state.MaxLength);
    const bool onLine = !m_state.FirstLine && !m_state.IsParaStart &&
                        ((item.ContinuesParagraph() && (fits || IsNoWrap(para))) || FollowsMarker(itemNo));
    if (!onLine)
        StartNewLine(itemNo, item.ContinuesParagraph() ? Break::Soft : Break::Paragraph);
    // 5. The ascent by vertical alignment.
    int64_t ascent = height - int64_t(below);
    if (item.Placement == 1)
        ascent = height / 2;
    if (IsLineRelative(item.Placement)) {
        ascent = 0;
        m_state.HasAbsAligned = true;
    }
    // 6. Place it.
    const int32_t raised = Saturate(ascent + shift);
    const int32_t descent = Saturate(int64_t(height) - raised);
    TRVDrawLineInfo piece;
    piece.ItemNo = itemNo;
    piece.SetSize(width, height);
    if (onLine) {
        PlaceOnLine(piece, raised, descent, !IsLineRelative(item.Placement));
    } else {
        PlaceFirstOfLine(piece, raised, IsLineRelative(item.Placement) ? 0 : descent);
    }
    m_state.CharsInLine += 1;
    m_steps.AdjustLineDescent(m_state);
    // 7. Position and width; a tab learns its width from the stops.
    piece.Left = Saturate(int64_t(m_state.X) + m_state.LineStartX + size.extraLeft);
    const int32_t drawItemNo = InsertDrawItem(piece);
    if (item.StyleNo == rvsTab) {
        width = m_steps.PlaceTab(m_data, m_state, drawItemNo);
        m_data.DrawItems()[drawItemNo].Width = width;
    }
    m_state.X = Saturate(int64_t(m_state.X) + width + size.extraLeft);
    // 8. Fonts and links.
    if (item.BoolQuery(rvbpDrawingChangesFont))
        m_state.LastStyleNo = -1;
    AddItemJump(item, drawItemNo);
    m_state.IsParaStart = false;
}

void LineFormatter::AddItemJump(TCustomRVItemInfo& item, int32_t drawItemNo)
{
    const TRVStyle* style = m_data.GetRVStyle();
    if (!m_recordJumps || !item.BoolQueryStyled(rvbpxJump, style))
        return;
    const TRVDrawLineInfo& piece = m_data.DrawItems()[drawItemNo];
    TRVJumpInfo jump;
    jump.Width = piece.Width;
    jump.Height = piece.Height;
    jump.Id = m_data.TakeNextJumpId();
    jump.DrawItemNo = drawItemNo;
    const int32_t styleNo = item.DrawingTextStyle();
    jump.Cursor = styleNo >= 0 ? style->TextStyles()[styleNo].JumpCursor : crJump;
    jump.RVData = &m_data;
    m_data.Jumps().push_back(jump);
    item.JumpIndex = jump.Id;
}

void LineFormatter::PlaceFullLineItem(int32_t itemNo)
{
    // 1. The line before ends as the last of its paragraph.
    FinishCurrentLine(true);
    m_state.Baseline = Saturate(int64_t(m_state.Baseline) + m_pendingGap);
    m_pendingGap = 0;
    // 2. Paragraph spacing around it.
    m_state.LineDescent = Saturate(int64_t(m_state.LineDescent) + ParagraphSpacing(itemNo));
    if (m_data.ItemAt(itemNo)->StyleNo == rvsBreak)
        PlaceHorizontalLine(itemNo);
    else
        PlaceBlockItem(itemNo, ParaOf(itemNo));
    if (m_data.ItemAt(itemNo)->BoolQuery(rvbpDrawingChangesFont))
        m_state.LastStyleNo = -1;
    // The next item always starts a line.
    m_state.IsParaStart = true;
    m_state.X = 0;
}

// 3. A horizontal line: as wide as the text, 2 G + 1 high with G = 5 pixels on the screen.
void LineFormatter::PlaceHorizontalLine(int32_t itemNo)
{
    const ResolutionPair& rp = m_state.Resolution;
    const TParaInfo& first = m_data.GetRVStyle()->ParaStyles()[0];
    m_state.LineDescent = Saturate(int64_t(m_state.LineDescent) + ToDeviceY(rp, first.SpaceBefore));
    const int32_t g = ToDeviceY(rp, 5);
    TRVDrawLineInfo piece(m_leftMargin, Saturate(int64_t(m_state.Baseline) + m_state.LineDescent),
                          true, itemNo, 2 * g + 1, m_data.TextWidth());
    BeginLineRecord();
    InsertDrawItem(piece);
    m_state.Baseline = Saturate(int64_t(m_state.Baseline) + g + m_state.LineDescent + 1);
    m_state.LineDescent = m_state.LineAscent = g;
    m_data.Lines().back().baseline = m_state.Baseline;
}

// 4. A table (or an item of an unknown kind): laid out for the width between the indents and
// aligned by the paragraph, never left of its indent.
void LineFormatter::PlaceBlockItem(int32_t itemNo, const TParaInfo& para)
{
    TCustomRVItemInfo& item = *m_data.ItemAt(itemNo);
    const ResolutionPair& rp = m_state.Resolution;
    const int32_t available = Saturate(
        int64_t(m_data.TextWidth()) - ToDeviceX(rp, int64_t(para.LeftIndent) + para.RightIndent));
    ItemLayoutContext context;
    context.availableWidth = std::max(0, available);
    context.resolution = &rp;
    context.style = m_data.GetRVStyle();
    context.useStylePixelsPerInch = m_data.UseStylePixelsPerInch();
    context.formatCanvas = m_state.FontCache->FormatCanvas;
    context.noCaching = m_state.NoCaching;
    context.reformatting = m_state.Reformatting;
    const ItemLayoutSize size = MeasureItem(item, context);
    const auto* nonText = dynamic_cast<const TRVNonTextItemInfo*>(&item);
    int32_t width = nonText ? ToDeviceX(rp, nonText->OuterWidth()) : 0;
    int32_t height = nonText ? ToDeviceY(rp, nonText->OuterHeight()) : 0;
    if (size.sizedByItem) {
        width = size.width;
        height = size.height;
    }
    int64_t shift = 0;
    if (para.Alignment == rvaRight)
        shift = std::max<int64_t>(0, int64_t(available) - width);
    else if (para.Alignment == rvaCenter)
        shift = std::max<int64_t>(0, (int64_t(available) - width) / 2);
    const int64_t left = int64_t(m_leftMargin) + ToDeviceX(rp, para.LeftIndent) + shift + size.extraLeft;
    TRVDrawLineInfo piece(Saturate(left), Saturate(int64_t(m_state.Baseline) + m_state.LineDescent),
                          true, itemNo, height, width);
    BeginLineRecord();
    InsertDrawItem(piece);
    m_state.Baseline = Saturate(int64_t(m_state.Baseline) + m_state.LineDescent + height);
    m_state.LineAscent = height;
    m_state.LineDescent = 0;
    m_data.Lines().back().baseline = m_state.Baseline;
}

} // namespace vellum
