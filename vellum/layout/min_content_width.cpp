/*
 * Finds the narrowest width the document's items can be laid out in, from FIRSTITEM to the end.
 * The loop walks the items in order and re-reads the paragraph style at each paragraph start. That
 * sets whether the paragraph wraps and which indents its lines take. In a no-wrap paragraph, full
 * item widths are summed along the line. Otherwise each item counts alone with its line's indent,
 * except that a list marker and the item right after it share the marker line. The widest value
 * found is returned, clamped to 32 bits.
 */
#include "vellum/layout/min_content_width.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "vellum/document/marker_numbering.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/layout_settings.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/layout/marker_measure.h"
#include "vellum/style/resolution_pair.h"
#include "vellum/layout/text_measure.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

namespace {

bool StartsParagraph(const TCustomRVItemInfo& item)
{
    // An item that neither continues the paragraph nor only breaks the line begins a new
    // paragraph.
    return !item.ContinuesParagraph() && !item.StartsNewLine();
}

int64_t IndentWidth(const TParaInfo& para, const ResolutionPair& rp)
{
    // A negative first indent (a hanging one) adds nothing, so it never lowers the minimum.
    // Summing in 64 bits keeps large indents from overflowing.
    return ToDeviceX(rp, para.LeftIndent) + int64_t(ToDeviceX(rp, para.RightIndent)) +
           std::max(0, ToDeviceX(rp, para.FirstIndent));
}

// A text item's full width in its style: what a line that never wraps needs for it.
int64_t FullTextWidth(const TCustomRVFormattedData& data, const TCustomRVItemInfo& item,
                      TRVFontInfoCache& cache)
{
    // The text is measured on the canvas that the cache keeps for the item's effective style.
    TRVFontInfoCacheItem& entry = cache.GetItem(data.EffectiveStyleNo(item));
    return MeasureRun(*entry.Canvas, item.Text, item.UnicodeText());
}

// A list marker's minimum is the part after its position (at least up to the text start).
int64_t MarkerMinWidth(const TCustomRVFormattedData& data, const TCustomRVItemInfo& item,
                       const ResolutionPair& rp, TRVFontInfoCache& cache)
{
    const auto& marker = static_cast<const TRVMarkerItemInfo&>(item);
    MarkerMeasureArgs args;
    args.style = data.GetRVStyle();
    args.resolution = &rp;
    args.useStylePixelsPerInch = data.UseStylePixelsPerInch();
    args.forMinimumWidth = true;
    // With forMinimumWidth set, the part of the marker before its position is left out of the
    // width.
    return MeasureMarker(marker, *cache.FormatCanvas, args).width;
}

int64_t ItemMinWidth(const TCustomRVFormattedData& data, const TCustomRVItemInfo& item,
                     const ResolutionPair& rp, TRVFontInfoCache& cache)
{
    if (item.StyleNo == rvsListMarker)
        return MarkerMinWidth(data, item, rp, cache);
    // A text item's minimum is a fixed 20 units converted to device pixels, since text can wrap
    // between characters. Other non-text items report their own narrowest width.
    return item.StyleNo >= 0 ? ToDeviceX(rp, 20) : item.NarrowestWidth(rp);
}

// The indents of a paragraph's lines; a list paragraph's marker line starts at the level's
// marker indent, its other lines at the level's left indent.
struct ParagraphIndents {
    int64_t markerLine = 0;
    int64_t other = 0;
};

ParagraphIndents IndentsOf(const TCustomRVFormattedData& data, const TCustomRVItemInfo& first,
                           const TParaInfo& para, const ResolutionPair& rp)
{
    // The style-number check comes first, so only a marker item pays for the dynamic cast.
    const auto* marker = first.StyleNo == rvsListMarker ? dynamic_cast<const TRVMarkerItemInfo*>(&first) : nullptr;
    const TRVListLevel* level = marker ? MarkerLevel(data.GetRVStyle(), *marker) : nullptr;
    // With no marker or no usable level, both kinds of line take the paragraph's full indent.
    if (!level) {
        const int64_t indent = IndentWidth(para, rp);
        return {indent, indent};
    }
    const int64_t right = ToDeviceX(rp, para.RightIndent);
    // A list paragraph ignores the paragraph's left and first indents. It uses the level's marker
    // indent or left indent, plus the paragraph's right indent.
    return {ToDeviceX(rp, level->MarkerIndent) + right, ToDeviceX(rp, level->LeftIndent) + right};
}

} // namespace

int32_t MinContentWidth(const TCustomRVFormattedData& data, const ResolutionPair& rp,
                        const LayoutSettings& settings, TRVFontInfoCache& cache, int32_t firstItem)
{
    int64_t widest = 0;
    int64_t lineSum = 0; // a no-wrap paragraph's items side by side
    bool noWrap = false;
    ParagraphIndents indents;
    int64_t markerMin = 0; // the minimum of the marker just passed
    for (int32_t i = std::max(0, firstItem); i < data.CountItems(); ++i) {
        const TCustomRVItemInfo& item = *data.ItemAt(i);
        // The first scanned item always loads its paragraph's state, even when it continues a
        // paragraph begun earlier.
        if (i == firstItem || StartsParagraph(item)) {
            const TParaInfo& para = data.GetRVStyle()->ParaStyles()[item.ParaNo];
            // Wrapping is off when either the paragraph option or the global WordWrap setting
            // disables it.
            noWrap = para.Options.Contains(rvpaoNoWrap) || !settings.WordWrap;
            indents = IndentsOf(data, item, para, rp);
            lineSum = indents.markerLine;
        }
        if (noWrap) {
            lineSum += item.StyleNo >= 0 ? FullTextWidth(data, item, cache) : ItemMinWidth(data, item, rp, cache);
            widest = std::max(widest, lineSum);
            continue;
        }
        // For example, marker indent 20, marker minimum 30 and a following text minimum 20 give
        // 20+30+20 = 70 for that text. The same text elsewhere in the paragraph gives left indent
        // + 20.
        const int64_t own = ItemMinWidth(data, item, rp, cache);
        int64_t width = indents.other + own;
        if (item.StyleNo == rvsListMarker)
            width = indents.markerLine + own;
        else if (i > 0 && !StartsParagraph(item) && data.ItemAt(i - 1)->StyleNo == rvsListMarker)
            width = indents.markerLine + markerMin + own;
        // The marker's minimum is remembered for the very next item only; every other item resets
        // it to 0.
        markerMin = item.StyleNo == rvsListMarker ? own : 0;
        widest = std::max(widest, width);
    }
    return Saturate(widest);
}

} // namespace vellum
