// A whole pass in slices: it stops once the first screen is laid out and goes on later, item by
// item, with the same formatter, so that the draw items, lines and height it ends with are those
// of a pass that ran through. Until then the draw items above the finished lines are final and
// the document's height is an estimate from the share of items placed.
#include "vellum/layout/custom_rv_formatted_data.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "platform/scoped_flag.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/pending_pass.h"

namespace vellum {

using platform::Saturate;

int32_t TCustomRVFormattedData::LaidOutBottom() const
{
    if (!FPending)
        return FDocumentHeight;
    // The last line record is the line in progress; the one before it is finished.
    return FLines.size() >= 2 ? FLines[FLines.size() - 2].baseline : 0;
}

bool TCustomRVFormattedData::ContinueLayout(std::chrono::microseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    return GoOn([deadline](const PendingPass&) { return std::chrono::steady_clock::now() >= deadline; });
}

void TCustomRVFormattedData::CompleteLayout()
{
    GoOn(nullptr);
}

void TCustomRVFormattedData::LayOutDownTo(int64_t y)
{
    if (LaidOutBottom() > y)
        return;
    GoOn([this, y](const PendingPass&) { return LaidOutBottom() > y; });
}

void TCustomRVFormattedData::LayOutItem(int32_t itemNo, int32_t below)
{
    if (!FPending || itemNo < 0 || itemNo >= CountItems())
        return;
    // Its pieces are final once the line in progress begins after the last of them.
    auto lastPiece = [this, itemNo](const PendingPass& pass) {
        const int32_t next = itemNo + 1 < CountItems() ? ItemAt(itemNo + 1)->FirstDrawItemNo : -1;
        return (next >= 0 ? next : pass.state.DrawItemCount) - 1;
    };
    GoOn([itemNo, lastPiece](const PendingPass& pass) {
        return pass.nextItem > itemNo + 1 && lastPiece(pass) < pass.state.LineFirstDrawItem;
    });
    if (!FPending)
        return;
    const int32_t last = lastPiece(*FPending);
    if (last >= 0 && last < FDrawItems.Count())
        LayOutDownTo(int64_t(FDrawItems[last].Top) + std::max(below, 0));
}

bool TCustomRVFormattedData::GoOn(const SliceDone& enough)
{
    if (!FPending)
        return true;
    // Never inside a pass (a scroll bar change it causes, or a nested document's).
    if (FFormatting || FInFormatting)
        return false;
    PendingPass& pass = *FPending;
    Placement placed = Placement::Whole;
    {
        platform::ScopedFlag formatting(FFormatting);
        // Others may have selected their fonts on the canvas since the last slice.
        pass.state.LastStyleNo = -1;
        placed = PlaceMore(pass, enough);
    }
    if (placed == Placement::Suspended) {
        ShowEstimate(pass, false);
        return false;
    }
    EndPendingPass();
    return true;
}

void TCustomRVFormattedData::ShowEstimate(PendingPass& pass, bool first)
{
    const int64_t laid = LaidOutBottom();
    const int64_t share = laid * CountItems() / std::max<int64_t>(pass.nextItem, 1);
    FDocumentHeight = Saturate(std::max(share, laid + pass.bottomMargin));
    FLastFormattedItemNo = pass.nextItem - 1;
    PlaceJumps();
    AdjustVScrollUnit();
    // The first stop's size goes to the control as a whole pass's does, after this.
    if (first)
        return;
    platform::ScopedFlag inFormatting(FInFormatting);
    SetDocumentAreaSize(Saturate(int64_t(FDocumentWidth) + pass.areaMargins), FDocumentHeight, true);
}

void TCustomRVFormattedData::EndPendingPass()
{
    std::unique_ptr<PendingPass> pass = std::move(FPending);
    LayoutCompleting();
    {
        platform::ScopedFlag formatting(FFormatting);
        FinishPlacement(*pass);
    }
    if (pass->cache == KeptFontInfoCache())
        ReleaseFontInfoCache(pass->cache);
    // A pass the end of this one starts (a scroll bar went) runs whole, as it would have.
    pass->request.sliceBelow = -1;
    AfterPlacement(pass->request, *pass->canvas, pass->areaMargins, pass->clientWidth, pass->clientHeight,
                   Placement::Whole);
    FWidthsMemo.reset();
    LayoutCompleted();
}

void TCustomRVFormattedData::DropPendingLayout()
{
    if (!FPending)
        return;
    std::unique_ptr<PendingPass> pass = std::move(FPending);
    if (pass->cache == KeptFontInfoCache())
        ReleaseFontInfoCache(pass->cache);
    LayoutDropped();
}

} // namespace vellum
