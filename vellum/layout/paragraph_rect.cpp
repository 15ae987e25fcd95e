/*
 * Finds the draw items that make up the paragraph around a given draw item, and the rectangle that
 * bounds them. ParagraphDrawItems returns a half-open range that ParagraphRect can take;
 * ParagraphRect merges the indent box of the first item's paragraph style with each piece's
 * extent. It works in 64 bits and saturates the result back.
 */
#include "vellum/layout/paragraph_rect.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

// The first piece of an item that begins a paragraph.
bool StartsParagraphAt(const TCustomRVFormattedData& data, int32_t drawItemNo)
{
    const TCustomRVItemInfo& item = *data.ItemAt(data.DrawItems()[drawItemNo].ItemNo);
    // A piece starts a paragraph only when it is its item's first piece and the item neither
    // continues the paragraph nor only starts a new line.
    return !item.ContinuesParagraph() && !item.StartsNewLine() && item.FirstDrawItemNo == drawItemNo;
}

// The right edge the paragraph's indents leave; margins and indents are used as stored.
int64_t IndentRight(const TCustomRVFormattedData& data, const TParaInfo& para)
{
    const LayoutSettings& settings = data.GetLayoutSettings();
    if (HasOption(data.Settings().Options, rvoClientTextWidth))
        return int64_t(data.GetClientWidth()) - settings.RightMargin - para.RightIndent;
    // A MaxTextWidth below 1 puts the right edge at the document width instead.
    if (settings.MaxTextWidth < 1)
        return int64_t(data.DocumentWidth()) + settings.LeftMargin - para.RightIndent;
    return int64_t(settings.LeftMargin) + settings.MaxTextWidth - para.RightIndent;
}

} // namespace

DrawItemRange ParagraphDrawItems(const TCustomRVFormattedData& data, int32_t drawItemNo)
{
    const int32_t count = data.DrawItems().Count();
    if (drawItemNo < 0 || drawItemNo >= count)
        return {};
    // END is one past the last piece. For example, if paragraphs start at 3 and 7, starting from 5
    // gives {3, 7}.
    DrawItemRange range{drawItemNo, drawItemNo + 1};
    while (range.first > 0 && !StartsParagraphAt(data, range.first))
        --range.first;
    while (range.end < count && !StartsParagraphAt(data, range.end))
        ++range.end;
    return range;
}

std::optional<platform::Rect> ParagraphRect(const TCustomRVFormattedData& data, DrawItemRange range)
{
    const TRVDrawLines& items = data.DrawItems();
    // Out-of-range ends are clamped, so a range that is empty after clamping gives no rectangle.
    range.first = std::max(0, range.first);
    range.end = std::min(range.end, items.Count());
    if (range.first >= range.end)
        return std::nullopt;
    const TCustomRVItemInfo& first = *data.ItemAt(items[range.first].ItemNo);
    if (first.StyleNo == rvsBreak)
        return std::nullopt;
    const TParaInfo& para = data.GetRVStyle()->ParaStyles()[first.ParaNo];
    const LayoutSettings& settings = data.GetLayoutSettings();
    // Only a negative first indent widens the box. For example, margin 10, indent 20 and first
    // indent -15 give a left edge of 15.
    int64_t left = int64_t(settings.LeftMargin) + para.LeftIndent + std::min(0, para.FirstIndent);
    int64_t right = IndentRight(data, para);
    // The range is known to be non-empty here, so the first piece always replaces both extremes.
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    for (int32_t i = range.first; i < range.end; ++i) {
        const TRVDrawLineInfo& piece = items[i];
        right = std::max<int64_t>(right, int64_t(piece.Left) + piece.Width);
        top = std::min<int64_t>(top, int64_t(piece.Top) - piece.GapAbove);
        bottom = std::max<int64_t>(bottom, int64_t(piece.Top) + piece.Height + piece.GapBelow);
    }
    return platform::Rect{Saturate(left), Saturate(top), Saturate(right),
                          Saturate(bottom)};
}

} // namespace vellum
