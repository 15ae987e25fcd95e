/*
 * Finishes a line's geometry once its pieces are placed. PlaceLineAlignedItems puts rect items
 * whose placement is line top, bottom or middle against a line box, which can move the whole line
 * and the state's baseline down. ApplyLineSpacing writes the gap below the line for percent or
 * space-between spacing, or the frame gaps for exact and at-least frames. AlignLine shifts the
 * pieces for right or center alignment, or spreads the free space over space-led pieces to
 * justify. Each of these works on a LineSpan of draw pieces, reads the FormatState's frame and
 * baseline, and does its sums in 64 bits before saturating them back to 32.
 */
#include "vellum/layout/line_shaping.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/document/custom_item_info.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/layout/line_formatter.h"

namespace vellum {

using platform::Saturate;

namespace {

// The rect item Placement values that LinePlacement treats as line-relative; any other value
// returns 0.
enum : uint8_t { kLineTop = 2, kLineBottom = 3, kLineMiddle = 4 };

// The line-relative placement of a rect item, 0 for every other piece.
uint8_t LinePlacement(const TCustomRVFormattedData& data, const TRVDrawLineInfo& piece)
{
    // The dynamic_cast gives null for items that are not rect items, so text pieces and other
    // pieces return 0.
    const auto* rect = dynamic_cast<const TRVRectItemInfo*>(data.ItemAt(piece.ItemNo));
    if (!rect || rect->Placement < kLineTop || rect->Placement > kLineMiddle)
        return 0;
    return rect->Placement;
}

bool IsText(const TCustomRVFormattedData& data, const TRVDrawLineInfo& piece)
{
    return data.ItemAt(piece.ItemNo)->StyleNo >= 0;
}

// ANY false means empty. The first Add sets both ends instead of comparing them with the zero
// defaults, so a line lying wholly below 0 does not keep a top of 0.
struct Extent {
    int64_t top = 0;
    int64_t bottom = 0;
    bool any = false;

    void Add(const TRVDrawLineInfo& piece)
    {
        top = any ? std::min<int64_t>(top, piece.Top) : piece.Top;
        bottom = any ? std::max<int64_t>(bottom, piece.Bottom()) : piece.Bottom();
        any = true;
    }
};

// The box line-aligned items align to: the frame of exact spacing, the frame widened by the
// other pieces for at-least spacing, else the other pieces alone.
Extent LineBox(const TCustomRVFormattedData& data, LineSpan line, const FormatState& state)
{
    Extent others;
    for (int32_t i = line.first; i < line.end; ++i)
        if (!LinePlacement(data, line[i]))
            others.Add(line[i]);
    // A free-frame line made only of line-aligned items falls back to a zero-height box at the
    // baseline.
    if (state.Frame == LineFrame::Free)
        return others.any ? others : Extent{state.Baseline, state.Baseline, true};
    // For example, baseline 40, FixedAscent 30 and FixedDescent 8 give a box from 10 to 48.
    Extent box{int64_t(state.Baseline) - state.FixedAscent, int64_t(state.Baseline) + state.FixedDescent, true};
    if (state.Frame == LineFrame::AtLeast && others.any) {
        box.top = std::min(box.top, others.top);
        box.bottom = std::max(box.bottom, others.bottom);
    }
    return box;
}

void MoveDown(LineSpan line, int64_t shift)
{
    for (int32_t i = line.first; i < line.end; ++i)
        line[i].Top = Saturate(line[i].Top + shift);
}

// Only text pieces count toward the height. A spacing of 100, or one below 50, adds nothing. For
// text spanning 10..30 at 150 the gap is 20*50/100 = 10; at 80 it is 20*(-20)/100 = -4, which
// pulls the next line up.
int64_t PercentGap(const TCustomRVFormattedData& data, LineSpan line, int32_t lineSpacing)
{
    if (lineSpacing == 100 || lineSpacing < 50)
        return 0;
    Extent text;
    for (int32_t i = line.first; i < line.end; ++i)
        if (IsText(data, line[i]))
            text.Add(line[i]);
    if (!text.any)
        return 0;
    // Truncates toward zero, as the integer division of the product does.
    return (text.bottom - text.top) * (int64_t(lineSpacing) - 100) / 100;
}

// The at-least and exact frames: every piece records how far the frame reaches beyond the
// line's pieces, for painting and selection.
void RecordFrameGaps(LineSpan line, const FormatState& state)
{
    Extent all;
    for (int32_t i = line.first; i < line.end; ++i)
        all.Add(line[i]);
    // How far the frame's ascent reaches above the highest piece. For example, FixedAscent 30,
    // baseline 40 and top 15 give 30-25 = 5. In an exact frame this goes negative when pieces
    // stick out; at-least clamps it to 0.
    int64_t above = state.FixedAscent - (state.Baseline - all.top);
    int64_t below = state.FixedDescent - (all.bottom - state.Baseline);
    if (state.Frame == LineFrame::AtLeast) {
        above = std::max<int64_t>(0, above);
        below = std::max<int64_t>(0, below);
    }
    for (int32_t i = line.first; i < line.end; ++i) {
        line[i].GapAbove = Saturate(above);
        line[i].GapBelow = Saturate(below);
    }
}

// TextStart is 1-based. Unicode text is stored as UTF-16LE, so a space there is the byte ' '
// followed by a zero byte. A start beyond the text gives false.
bool StartsWithSpace(const TCustomRVFormattedData& data, const TRVDrawLineInfo& piece)
{
    const TCustomRVItemInfo& item = *data.ItemAt(piece.ItemNo);
    if (item.StyleNo < 0 || piece.TextLength == 0)
        return false;
    const size_t unit = item.UnicodeText() ? 2 : 1;
    const size_t at = size_t(piece.TextStart - 1) * unit;
    if (at + unit > item.Text.size())
        return false;
    return item.Text[at] == ' ' && (unit == 1 || item.Text[at + 1] == '\0');
}

// Only pieces after the last tab on the line are spread, so everything up to the tab keeps its
// place. The line's first piece never gets a gap.
void Justify(const TCustomRVFormattedData& data, LineSpan line, int64_t freeSpace)
{
    int32_t start = line.first + 1;
    for (int32_t i = line.end - 1; i > line.first; --i) {
        if (data.ItemAt(line[i].ItemNo)->StyleNo == rvsTab) {
            start = i + 1;
            break;
        }
    }
    int64_t count = 0;
    for (int32_t i = start; i < line.end; ++i)
        count += StartsWithSpace(data, line[i]) ? 1 : 0;
    if (count == 0)
        return; // text without spaces (Chinese) forms no gaps and stays where it is
    for (int32_t i = start; i < line.end; ++i) {
        TRVDrawLineInfo& piece = line[i];
        if (count > 0 && StartsWithSpace(data, piece)) {
            // Each space-led piece takes an equal share of what is still left, so the remainder
            // goes to the later gaps: 10 pixels over 3 gaps gives 3, 3, then 4.
            const int64_t gap = freeSpace / count;
            piece.GapBefore = int32_t(gap);
            piece.Width = Saturate(int64_t(piece.Width) + gap);
            freeSpace -= gap;
            --count;
        }
        // Each piece is chained to the previous piece's right edge so that the widened gaps push
        // every later piece right.
        if (!piece.IsFirstOfLine())
            piece.Left = Saturate(int64_t(line[i - 1].Left) + line[i - 1].Width);
    }
}

} // namespace

// Returns how far the line-aligned items reach below the box, which is 0 when there are none.
int32_t PlaceLineAlignedItems(const TCustomRVFormattedData& data, LineSpan line, FormatState& state)
{
    // 1. The line box.
    Extent box = LineBox(data, line, state);
    // 2. Each line-aligned item in it.
    int64_t highest = box.top;
    for (int32_t i = line.first; i < line.end; ++i) {
        TRVDrawLineInfo& piece = line[i];
        const uint8_t placement = LinePlacement(data, piece);
        if (placement == kLineTop)
            piece.Top = Saturate(box.top);
        else if (placement == kLineBottom)
            piece.Top = Saturate(box.bottom - piece.Height);
        else if (placement == kLineMiddle)
            piece.Top = Saturate((box.top + box.bottom - piece.Height) / 2);
        if (placement)
            highest = std::min<int64_t>(highest, piece.Top);
    }
    // 3. One that starts above the box moves the whole line down.
    if (highest < box.top && state.Frame != LineFrame::Exact) {
        const int64_t shift = box.top - highest;
        MoveDown(line, shift);
        state.Baseline = Saturate(state.Baseline + shift);
        box.top += shift;
        box.bottom += shift;
    }
    // 4. What reaches below the box.
    int64_t extra = 0;
    // The overhang is measured against the box after any shift, so items pushed down are not
    // counted twice.
    for (int32_t i = line.first; i < line.end; ++i)
        if (LinePlacement(data, line[i]))
            extra = std::max<int64_t>(extra, line[i].Bottom() - box.bottom);
    return Saturate(extra);
}

// Frame lines return 0 because their gaps go into each piece's GapAbove and GapBelow instead.
// Space-between converts LineSpacing from screen to device pixels and ignores negative values. A
// zero gap leaves the pieces unchanged.
int32_t ApplyLineSpacing(const TCustomRVFormattedData& data, LineSpan line, const TParaInfo& para,
                         const FormatState& state)
{
    if (state.Frame != LineFrame::Free) {
        RecordFrameGaps(line, state);
        return 0;
    }
    int64_t gap = 0;
    if (para.LineSpacingType == rvlsPercent)
        gap = PercentGap(data, line, para.LineSpacing);
    else if (para.LineSpacingType == rvlsSpaceBetween && para.LineSpacing >= 0)
        gap = ToDeviceY(state.Resolution, para.LineSpacing);
    const int32_t saturated = Saturate(gap);
    if (saturated == 0)
        return 0;
    for (int32_t i = line.first; i < line.end; ++i)
        line[i].GapBelow = saturated;
    return saturated;
}

// The free space is measured from the last piece's right edge. Center rounds down: 7 free pixels
// shift the line by 3. The last line of a justified paragraph falls through with shift 0, so it
// stays left-aligned.
void AlignLine(const TCustomRVFormattedData& data, LineSpan line, TRVAlignment alignment, int32_t lineRight,
               bool lastOfParagraph)
{
    // Free space below 0 (a line wider than its room) counts as none: the line starts at its
    // indent rather than left of the document, and justification never overlaps words.
    const int64_t freeSpace = std::max<int64_t>(0, int64_t(lineRight) - line.Last().Right());
    int64_t shift = 0;
    switch (alignment) {
    case rvaLeft:
        break;
    case rvaRight:
        shift = freeSpace;
        break;
    case rvaCenter:
        shift = freeSpace / 2;
        break;
    case rvaJustify:
        if (!lastOfParagraph) {
            if (line.end - line.first > 1)
                Justify(data, line, freeSpace);
            return;
        }
        break;
    }
    if (shift == 0)
        return;
    for (int32_t i = line.first; i < line.end; ++i)
        line[i].Left = Saturate(int64_t(line[i].Left) + shift);
}

} // namespace vellum
