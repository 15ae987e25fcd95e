// The formatting pass: widths from the control, the items placed line by line, the document's
// size told to the control, and a second pass when that made a scroll bar come or go.
#include "vellum/layout/custom_rv_formatted_data.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "platform/scoped_flag.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/line_formatter.h"
#include "vellum/layout/min_content_width.h"
#include "vellum/layout/pending_pass.h"
#include "vellum/layout/text_fit.h"
#include "vellum/style/rv_style.h"

namespace vellum {

using platform::Saturate;

// What a width-only or tail pass remembers to scroll back to afterwards.
struct TCustomRVFormattedData::ScrollAnchor {
    int32_t itemNo = -1;
    int32_t distance = 0;
    int32_t scrollPos = 0;
};

namespace {

// The first draw item of the line above the one showing at Y.
int32_t AnchorDrawItem(const TRVDrawLines& items, int32_t y)
{
    const auto& all = items.Items();
    auto it = std::upper_bound(all.begin(), all.end(), y,
                               [](int32_t value, const TRVDrawLineInfo& item) { return value < item.Top; });
    auto lineStart = [&items](int32_t i) {
        while (i > 0 && !items[i].IsFirstOfLine())
            --i;
        return i;
    };
    int32_t index = lineStart(std::max<int32_t>(0, int32_t(it - all.begin()) - 1));
    return index > 0 ? lineStart(index - 1) : index;
}

// Passes are numbered across all documents, so that a number names one pass of one document.
uint64_t NextPassNumber()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Whether no line can end above the one before it: then a pass whose lines already reach
// below a height is sure to make the document taller than it.
bool LinesOnlyDescend(const TRVStyle& style, const LayoutSettings& settings)
{
    if (settings.BottomMargin < 0)
        return false;
    const TParaInfos& paras = style.ParaStyles();
    for (int32_t i = 0; i < paras.Count(); ++i) {
        const TParaInfo& para = paras[i];
        if (para.SpaceBefore < 0 || para.SpaceAfter < 0 ||
            (para.LineSpacingType == rvlsPercent && para.LineSpacing < 100))
            return false;
    }
    return true;
}

// Releases the cache a pass made when the pass ends, also by an error.
class CacheRelease {
public:
    CacheRelease(TCustomRVFormattedData& data, TRVFontInfoCache*& cache) : m_data(data), m_cache(cache) {}
    ~CacheRelease()
    {
        if (m_cache)
            m_data.ReleaseFontInfoCache(m_cache);
    }
    CacheRelease(const CacheRelease&) = delete;
    CacheRelease& operator=(const CacheRelease&) = delete;

private:
    TCustomRVFormattedData& m_data;
    TRVFontInfoCache*& m_cache;
};

} // namespace

void TCustomRVFormattedData::Format(bool onlyResized, bool forceFormat, bool noCaching,
                                    bool reformatting, bool onlyTail, platform::Canvas* canvas,
                                    int depth, bool keepScroll)
{
    // 1. The nested call of a scroll bar change returns at once, and leaves the flag as it is:
    // clearing it would let a second nested call run a whole pass inside this one.
    if (FInFormatting)
        return;
    // 2. Nothing to do, or nothing possible.
    if (depth > 1 || !GetRVStyle() || !CanFormat() || FFormatting)
        return;
    // A resize event for the very area a waiting pass lays out for (its own scroll bar's,
    // arriving late) changes nothing; anything else starts from a whole layout.
    if (FPending && onlyResized && !forceFormat && GetClientWidth() == FPending->clientWidth &&
        GetClientHeight() == FPending->clientHeight)
        return;
    CompleteLayout();
    if (onlyTail && FLastFormattedItemNo >= CountItems() - 1)
        return;
    // 3. The canvas.
    if (!canvas)
        canvas = GetReferenceCanvas();
    if (!canvas)
        return;
    // Widths are kept only where a scroll bar can come or go and start a second pass; a pass
    // that stops to go on later takes them along.
    FWidthsMemo = SizeMayChangeClientArea() ? std::make_unique<RunWidthsMemo>() : nullptr;
    FormatRequest request{onlyResized, forceFormat, noCaching, reformatting, onlyTail, depth, keepScroll,
                          FWidthsMemo.get()};
    const bool descending = LinesOnlyDescend(*GetRVStyle(), GetLayoutSettings());
    const int32_t barHeight = request.widthsMemo && !onlyTail && depth == 0 ? HeightBringingVScrollBar() : -1;
    if (barHeight >= 0 && descending)
        request.stopBelow = barHeight;
    // Slices need lines that only descend: then what lies above the finished lines is final,
    // and the height they reach already tells whether the scroll bar shows.
    if (FSliceBelow >= 0 && descending && !onlyResized && !onlyTail && depth == 0)
        request.sliceBelow = std::max(FSliceBelow, GetClientHeight());
    RunFormatPass(request, *canvas);
    if (!FPending)
        FWidthsMemo.reset();
}

void TCustomRVFormattedData::FormatInSlices(platform::Canvas* canvas, int32_t bottom)
{
    FSliceBelow = std::max(bottom, 0);
    try {
        Format(false, true, false, true, false, canvas, 0, false);
    } catch (...) {
        FSliceBelow = -1;
        throw;
    }
    FSliceBelow = -1;
}

void TCustomRVFormattedData::RunFormatPass(const FormatRequest& request, platform::Canvas& canvas)
{
    // 4. What a width-only or tail pass keeps.
    ScrollAnchor anchor;
    if (request.depth == 0)
        anchor = RememberScroll(request);
    FormatForClientArea(request, canvas);
    // 16. Back to where the view was.
    if (request.depth == 0)
        RestoreScroll(request, anchor);
}

void TCustomRVFormattedData::FormatForClientArea(const FormatRequest& request, platform::Canvas& canvas)
{
    // 5. Resolutions and margins.
    platform::Canvas* reference = GetReferenceCanvas();
    const ResolutionPair rp = ResolutionPair::FromCanvases(reference ? *reference : canvas, canvas);
    const LayoutSettings& settings = GetLayoutSettings();
    const int32_t leftMargin = ToDeviceX(rp, settings.LeftMargin);
    const int32_t rightMargin = ToDeviceX(rp, settings.RightMargin);
    const int32_t clientWidth = GetClientWidth();
    const int32_t clientHeight = GetClientHeight();
    const int32_t firstItem = request.onlyTail ? FLastFormattedItemNo + 1 : 0;

    TRVFontInfoCache* cache = nullptr;
    Placement placed = Placement::Whole;
    {
        platform::ScopedFlag formatting(FFormatting);
        FPassNumber = NextPassNumber();
        // A cell formatted inside its root's pass borrows the root's cache; only a cache this
        // pass made is released.
        TRVFontInfoCache* borrowed = &CacheDocument() != this ? KeptFontInfoCache() : nullptr;
        CacheRelease release(*this, cache);
        if (!borrowed) {
            CreateFontInfoCache(canvas);
            cache = GetFontInfoCache(canvas);
        }
        TRVFontInfoCache& used = borrowed ? *borrowed : *cache;
        // 6. Widths.
        const int32_t oldDocumentWidth = FDocumentWidth;
        const int32_t oldTextWidth = FTextWidth;
        ComputeWidths(request, rp, settings, clientWidth - leftMargin - rightMargin, firstItem, used);
        // 7. A resize that changes neither width lays nothing out again.
        const bool unchanged = request.onlyResized && !request.forceFormat &&
                               oldDocumentWidth == FDocumentWidth && oldTextWidth == FTextWidth;
        if (!unchanged) {
            std::unique_ptr<PendingPass> pass = StartPlacement(request, rp, settings, leftMargin, firstItem, used);
            pass->canvas = &canvas;
            pass->areaMargins = Saturate(int64_t(leftMargin) + rightMargin);
            pass->clientWidth = clientWidth;
            pass->clientHeight = clientHeight;
            const int64_t sliceBelow = request.sliceBelow;
            SliceDone enough;
            if (sliceBelow >= 0)
                enough = [this, sliceBelow](const PendingPass&) {
                    return FLines.size() >= 2 && FLines[FLines.size() - 2].baseline > sliceBelow;
                };
            placed = PlaceMore(*pass, enough);
            if (placed == Placement::Suspended && cache) {
                // The pass keeps its cache (and the root keeps it for nested documents) until it ends.
                pass->cache = std::exchange(cache, nullptr);
                FPending = std::move(pass);
            } else {
                if (placed == Placement::Suspended)
                    placed = PlaceMore(*pass, nullptr);
                FinishPlacement(*pass);
            }
        }
    }
    if (FPending) {
        LayoutSuspending();
        ShowEstimate(*FPending, true);
    }
    AfterPlacement(request, canvas, Saturate(int64_t(leftMargin) + rightMargin), clientWidth, clientHeight, placed);
}

// 14. and 15. The control learns the document area's size; a scroll bar that came or went
// changed the client area, and the pass runs once more for the new one.
void TCustomRVFormattedData::AfterPlacement(const FormatRequest& request, platform::Canvas& canvas,
                                            int32_t areaMargins, int32_t clientWidth, int32_t clientHeight,
                                            Placement placed)
{
    FInFormatting = true;
    SetDocumentAreaSize(Saturate(int64_t(FDocumentWidth) + areaMargins), FDocumentHeight, true);
    FInFormatting = false;
    if (GetClientWidth() != clientWidth || GetClientHeight() != clientHeight) {
        FormatRequest again = request;
        again.onlyTail = false;
        again.depth = request.depth + 1;
        again.stopBelow = -1;
        again.minimumStands = !request.onlyTail;
        if (again.depth <= 1) {
            // A waiting pass was for the old area.
            if (FPending)
                DropPendingLayout();
            FormatForClientArea(again, canvas);
        }
    } else if (placed == Placement::StoppedForBar) {
        // The bar came without narrowing the client area (a window with no room for it): the
        // pass that stopped early runs again to the end, for the same area.
        FormatRequest again = request;
        again.forceFormat = true;
        again.stopBelow = -1;
        again.minimumStands = true;
        FormatForClientArea(again, canvas);
    }
}

TCustomRVFormattedData::ScrollAnchor TCustomRVFormattedData::RememberScroll(const FormatRequest& request)
{
    ScrollAnchor anchor;
    if (request.onlyResized) {
        SaveSelectionForResize();
        if (!request.keepScroll && !FDrawItems.Empty()) {
            const int32_t scrollPos = GetVScrollPos();
            const int32_t drawItemNo = AnchorDrawItem(FDrawItems, scrollPos);
            anchor.itemNo = FDrawItems[drawItemNo].ItemNo;
            const int32_t first = ItemAt(anchor.itemNo)->FirstDrawItemNo;
            anchor.distance = scrollPos - FDrawItems[first >= 0 ? first : drawItemNo].Top;
        }
    }
    if (request.onlyTail)
        anchor.scrollPos = GetVScrollPos();
    return anchor;
}

void TCustomRVFormattedData::RestoreScroll(const FormatRequest& request, const ScrollAnchor& anchor)
{
    if (request.onlyResized && !request.keepScroll) {
        const bool known = anchor.itemNo >= 0 && anchor.itemNo < CountItems() &&
                           ItemAt(anchor.itemNo)->FirstDrawItemNo >= 0 &&
                           ItemAt(anchor.itemNo)->FirstDrawItemNo < FDrawItems.Count();
        ScrollToY(known ? FDrawItems[ItemAt(anchor.itemNo)->FirstDrawItemNo].Top + anchor.distance : 0);
    }
    if (request.onlyTail)
        ScrollToY(HasOption(Settings().Options, rvoScrollToEnd) ? FDocumentHeight : anchor.scrollPos);
    if (request.onlyResized)
        RestoreSelectionAfterResize();
}

void TCustomRVFormattedData::ComputeWidths(const FormatRequest& request, const ResolutionPair& rp,
                                           const LayoutSettings& settings, int32_t clientTextWidth,
                                           int32_t firstItem, TRVFontInfoCache& cache)
{
    const int32_t minText = ToDeviceX(rp, settings.MinTextWidth);
    // A width-only pass formats the same items for the same device: their minimum stands.
    const bool sameItems = request.onlyResized || request.minimumStands;
    const bool known = sameItems && FMinContentWidth >= 0 && FMinContentDevicePpi == rp.DevicePpiX;
    if (!known) {
        FMinContentWidth = MinContentWidth(*this, rp, settings, cache, firstItem);
        FMinContentDevicePpi = rp.DevicePpiX;
    }
    const int32_t content = FMinContentWidth;
    FDocumentWidth = std::max(std::max(clientTextWidth, content), minText);
    if (HasOption(Settings().Options, rvoClientTextWidth))
        FTextWidth = std::max(clientTextWidth, minText);
    else if (settings.MaxTextWidth < 1)
        FTextWidth = FDocumentWidth;
    else
        FTextWidth = std::min(ToDeviceX(rp, settings.MaxTextWidth), FDocumentWidth);
}

std::unique_ptr<TCustomRVFormattedData::PendingPass> TCustomRVFormattedData::StartPlacement(
    const FormatRequest& request, const ResolutionPair& rp, const LayoutSettings& settings, int32_t leftMargin,
    int32_t firstItem, TRVFontInfoCache& cache)
{
    auto pass = std::make_unique<PendingPass>();
    pass->request = request;
    pass->rp = rp;
    pass->bottomMargin = ToDeviceY(rp, settings.BottomMargin);
    pass->nextItem = firstItem;
    FormatState& state = pass->state;
    // 8. Where formatting starts.
    if (request.onlyTail) {
        const int32_t lastPara = FLastFormattedItemNo >= 0 ? ParaAt(FLastFormattedItemNo) : 0;
        state.Baseline = FDocumentHeight - ToDeviceY(rp, settings.BottomMargin) -
                         ToDeviceY(rp, GetRVStyle()->ParaStyles()[lastPara].SpaceAfter);
    } else {
        FDrawItems.Clear();
        // Most items make one piece; room for a quarter more spares a big document the copies
        // (and fresh pages) of growing the list step by step.
        FDrawItems.Reserve(size_t(CountItems()) + size_t(CountItems()) / 4);
        FLines.clear();
        FJumps.clear();
        DropSelection();
        FNextJumpId = 0;
        for (int32_t i = 0; i < CountItems(); ++i)
            ItemAt(i)->FirstDrawItemNo = -1;
        state.Baseline = ToDeviceY(rp, settings.TopMargin);
    }
    // 9. The pass's state.
    state.MaxLength = settings.HasFlag(cfControlLayoutSource) ? settings.MaxLength : 0;
    state.WordWrap = settings.WordWrap;
    state.DrawItemCount = FDrawItems.Count();
    state.FontCache = &cache;
    state.Canvas = cache.FormatCanvas;
    state.Resolution = rp;
    state.NoCaching = request.noCaching;
    state.Reformatting = request.reformatting;
    state.WidthsMemo = request.widthsMemo;
    state.ReuseWidths = request.depth > 0;
    pass->formatter = std::make_unique<LineFormatter>(*this, state, settings, leftMargin);
    return pass;
}

// 10. Every item; ENOUGH (checked every few items) may stop the pass to go on later.
TCustomRVFormattedData::Placement TCustomRVFormattedData::PlaceMore(PendingPass& pass, const SliceDone& enough)
{
    constexpr int kItemsBetweenChecks = 8;
    const int64_t stopBelow = pass.request.stopBelow;
    int sinceCheck = 0;
    while (pass.nextItem < CountItems()) {
        pass.formatter->PlaceItem(pass.nextItem++);
        if (stopBelow >= 0 && pass.state.Baseline > stopBelow)
            return Placement::StoppedForBar;
        if (enough && ++sinceCheck == kItemsBetweenChecks) {
            sinceCheck = 0;
            if (pass.nextItem < CountItems() && enough(pass))
                return Placement::Suspended;
        }
    }
    return Placement::Whole;
}

// 11. to 13. The last line, the document's height and the link areas.
void TCustomRVFormattedData::FinishPlacement(PendingPass& pass)
{
    const FormatState& state = pass.state;
    const int32_t gap = pass.formatter->Finish();
    FDrawItems.FinishReuse();
    FDrawItems.ShrinkToFit();
    int64_t height = int64_t(pass.bottomMargin) + state.Baseline + state.LineDescent + gap;
    if (CountItems() > 0)
        height += ToDeviceY(pass.rp, GetRVStyle()->ParaStyles()[ParaAt(CountItems() - 1)].SpaceAfter);
    FDocumentHeight = Saturate(height);
    FLastFormattedItemNo = CountItems() - 1;
    AdjustVScrollUnit();
    PlaceJumps();
}

void TCustomRVFormattedData::PlaceJumps()
{
    for (TRVJumpInfo& jump : FJumps) {
        jump.Left = FDrawItems[jump.DrawItemNo].Left;
        jump.Top = FDrawItems[jump.DrawItemNo].Top;
    }
}

void TCustomRVFormattedData::ClearFormatting()
{
    DropPendingLayout();
    if (!FFormatting)
        FWidthsMemo.reset();
    DropSelection();
    FDrawItems.Clear();
    FLines.clear();
    FJumps.clear();
    FNextJumpId = 0;
    FLastFormattedItemNo = -1;
    FMinContentWidth = -1;
    const LayoutSettings& settings = GetLayoutSettings();
    FDocumentHeight = settings.TopMargin + settings.BottomMargin;
    for (int32_t i = 0; i < CountItems(); ++i)
        ItemAt(i)->FirstDrawItemNo = -1;
}

} // namespace vellum
