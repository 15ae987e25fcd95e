#include "vellum/control/custom_vellum.h"

#include "platform/checked_math.h"
#include "platform/files.h"
#include "platform/scoped_flag.h"
#include "vellum/rvf/rvf_reader.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace vellum {
namespace {

// The timer of a layout in slices: it fires whenever the event loop has nothing else to do, and
// each slice stops after this long, so that input waits at most about that.
constexpr int kLayoutTimerId = 2;
constexpr std::chrono::microseconds kLayoutSlice{6000};

std::unique_ptr<TVellumRVData> MakeViewerData(TCustomVellum& control)
{
    return std::make_unique<TVellumRVData>(control);
}

} // namespace

TCustomVellum::TCustomVellum() : TCustomVellum(MakeViewerData) {}

TCustomVellum::TCustomVellum(const DataFactory& makeData)
    : FRVData(makeData(*this)), FTextAccess(std::make_unique<TextAccess>(*FRVData))
{
    SetBorderStyle(ScrollerBorder::Single);
    PointDocumentAtControl();
}

TCustomVellum::~TCustomVellum()
{
    *FSelf = nullptr;
    StopScrollTimer();
    if (Window())
        Window()->StopTimer(kLayoutTimerId);
    if (FStyle)
        FStyle->RemoveClient(this);
    // The items go while the objects the settings point at still exist.
    FRVData->ClearFormatting();
    FRVData->Clear();
}

void TCustomVellum::PointDocumentAtControl()
{
    DocumentSettings& settings = Settings();
    settings.Style = FStyle;
    settings.DocProperties = &FDocProperties;
    settings.DoInPaletteMode = &DoInPaletteMode();
    settings.BiDiMode = BiDiMode();
    // Refusals inside the documents (a table merge) sound the window's beep.
    settings.Beep = [this] {
        if (Window())
            Window()->Beep();
    };
    if (FDocParameters)
        settings.DocParameters = FDocParameters.get();
}

TRVDocParameters& TCustomVellum::DocParameters()
{
    if (!FDocParameters) {
        FDocParameters = std::make_unique<TRVDocParameters>();
        Settings().DocParameters = FDocParameters.get();
    }
    return *FDocParameters;
}

RtfReadSettings& TCustomVellum::RTFReadProperties()
{
    if (!FRTFReadProperties)
        FRTFReadProperties = std::make_unique<RtfReadSettings>();
    return *FRTFReadProperties;
}

// ---- Style sheet and colour -------------------------------------------------------------------

void TCustomVellum::SetStyle(TRVStyle* style)
{
    if (style == FStyle)
        return;
    // A layout going on measures with the sheet it began with.
    CompleteLayout();
    if (FStyle)
        FStyle->RemoveClient(this);
    FStyle = style;
    if (FStyle)
        FStyle->AddClient(this);
    Settings().Style = FStyle;
    FRVData->DropHitTestFonts();
    if (Window())
        Window()->Invalidate();
}

void TCustomVellum::StyleSheetDestroyed(TRVStyle& sheet)
{
    if (&sheet != FStyle)
        return;
    FRVData->DropPendingLayout();
    FStyle = nullptr;
    Settings().Style = nullptr;
    FRVData->DropHitTestFonts();
}

void TCustomVellum::SetColor(platform::Color color)
{
    FColor = color;
    if (Window())
        Window()->Invalidate();
}

platform::Color TCustomVellum::EffectiveColor() const
{
    if (FColor != clNone)
        return FColor;
    return FStyle ? FStyle->Color : clWindow;
}

void TCustomVellum::SetBiDiMode(TRVBiDiMode value)
{
    TRVScroller::SetBiDiMode(value);
    Settings().BiDiMode = value;
}

// ---- Document operations ----------------------------------------------------------------------

void TCustomVellum::ClearTemporal()
{
    ++FGeneration;
    StopScrollTimer();
    FRVData->ForgetLinks();
    FRVData->ClearFormatting();
}

void TCustomVellum::ClearDocument()
{
    ClearTemporal();
    FRVData->Clear();
    // Found text belongs to the document it was found in.
    FRVData->SetHighlights({});
    FDocProperties.clear();
    FTextAccess->DocumentChanged();
    // What another program would paste from the view is gone with the document.
    ClearPrimarySelection();
}

bool TCustomVellum::LoadRvfFile(const std::string& path)
{
    // 1. to 3. The colour, layout and background the reader may change, and the file; one
    // that cannot be read leaves the document, its layout included, as it was.
    platform::Color color = FColor;
    TRVLayoutInfo layout;
    BackgroundReadResult backRecord;
    RvfReadTargets targets;
    targets.Color = &color;
    targets.Layout = &layout;
    backRecord.Attach(targets);
    // Bullets, hotspots and image-list levels ask the application, only when it listens.
    if (OnRVFImageListNeeded)
        targets.ImageListNeeded = [this](int32_t tag) {
            RvImageList* list = nullptr;
            OnRVFImageListNeeded(*this, tag, list);
            return list;
        };
    TRVMemoryStream stream;
    try {
        stream = TRVMemoryStream(platform::ReadWholeFile(path));
    } catch (...) {
        return false;
    }
    DocParameters();
    PointDocumentAtControl();
    ClearTemporal();
    FDocProperties.clear();
    FRVData->SetHighlights({});
    // 4. What was read before a failure stays.
    bool ok = false;
    try {
        ok = ReadNumberedRvfStream(*FRVData, stream, targets);
    } catch (...) {
        ok = false;
    }
    // 5. and 6. What the reader handed back.
    if (layout.Loaded && !layout.Nested) {
        FLayout.LeftMargin = layout.LeftMargin;
        FLayout.RightMargin = layout.RightMargin;
        FLayout.TopMargin = layout.TopMargin;
        FLayout.BottomMargin = layout.BottomMargin;
        FLayout.MinTextWidth = layout.MinTextWidth;
        FLayout.MaxTextWidth = layout.MaxTextWidth;
        SetBiDiMode(TRVBiDiMode(layout.BiDiMode <= rvbdRightToLeft ? layout.BiDiMode : 0));
    }
    FBackground.TakeReadResult(std::move(backRecord));
    ScrollByRepaint = FBackground.ScrollsByRepaint();
    FColor = color;
    FTextAccess->DocumentChanged();
    return ok;
}

void TCustomVellum::ReleaseDocument(TCustomRVData& target)
{
    // The layout goes first: it points at the items that leave.
    ClearTemporal();
    target.Clear();
    target.TakeItemsFrom(*FRVData);
    ClearDocument();
}

void TCustomVellum::AdoptDocument(TCustomRVData& source)
{
    PointDocumentAtControl();
    ClearTemporal();
    FRVData->Clear();
    FDocProperties.clear();
    FRVData->TakeItemsFrom(source);
    FTextAccess->DocumentChanged();
    ClearPrimarySelection();
}

void TCustomVellum::RunFormat(bool onlyResized)
{
    if (!HandleAllocated() || FFormatting)
        return;
    platform::ScopedFlag formatting(FFormatting);
    if (!onlyResized)
        ++FGeneration;
    if (!onlyResized && LayoutInSlices) {
        // The screen the view stands at and one below it now; the rest from the event loop.
        const int64_t top = int64_t(VertPos()) * VerticalUnit();
        FRVData->FormatInSlices(FCanvas, platform::Saturate(top + 2 * int64_t(ClientSize().cy)));
        return;
    }
    FRVData->Format(onlyResized, !onlyResized, false, !onlyResized, false, FCanvas, 0, false);
}

void TCustomVellum::FormatDocument()
{
    BeforeFormat();
    RunFormat(false);
    AfterFormat();
    if (HasOption(Options(), rvoFormatInvalidate) && Window())
        Window()->Invalidate();
    if (FRVData->LayoutPending())
        StartLayoutTimer();
}

void TCustomVellum::StartLayoutTimer()
{
    if (Window())
        Window()->StartTimer(kLayoutTimerId, 0, [this] { LayoutSlice(); });
}

void TCustomVellum::LayoutSlice()
{
    if (!FRVData->LayoutPending()) {
        if (Window())
            Window()->StopTimer(kLayoutTimerId);
        return;
    }
    if (FFormatting)
        return;
    platform::ScopedFlag formatting(FFormatting);
    FRVData->ContinueLayout(kLayoutSlice);
}

void TCustomVellum::CompleteLayout()
{
    if (!FRVData->LayoutPending())
        return;
    if (FFormatting) {
        FRVData->CompleteLayout();
        return;
    }
    platform::ScopedFlag formatting(FFormatting);
    FRVData->CompleteLayout();
}

void TCustomVellum::LayoutFinished()
{
    if (Window()) {
        Window()->StopTimer(kLayoutTimerId);
        // The scroll bar and, when the unit changed, the position are final now.
        Window()->Invalidate();
    }
    if (OnLayoutDone)
        OnLayoutDone(*this);
}

void TCustomVellum::LayoutDropped()
{
    if (Window())
        Window()->StopTimer(kLayoutTimerId);
}

void TCustomVellum::RefreshEditors()
{
    // No cell editors or inserted controls live in this program's views: repainting the
    // control itself repaints everything it shows.
    if (Window())
        Window()->RepaintNow();
}

void TCustomVellum::SelectAll()
{
    FRVData->SelectAll();
}

void TCustomVellum::Deselect()
{
    FRVData->Deselect(nullptr, true);
}

// ---- The window -------------------------------------------------------------------------------

void TCustomVellum::SetCanvas(platform::Canvas* canvas)
{
    if (canvas != FCanvas)
        FRVData->DropPendingLayout();
    FCanvas = canvas;
}

void TCustomVellum::Loaded()
{
    RebuildPalette();
    FormatDocument();
}

void TCustomVellum::ResetPositions()
{
    if (FRVData->CountItems() == 0)
        TRVScroller::ResetPositions();
}

void TCustomVellum::SetInitialRanges()
{
    if (FRVData->CountItems() == 0 || !FStyle || !FCanvas) {
        TRVScroller::SetInitialRanges();
        return;
    }
    RunFormat(true);
}

void TCustomVellum::ClientResized()
{
    // A bar that comes or goes inside a pass resizes the client area; the pass itself lays out
    // again for the new size.
    if (FFormatting)
        return;
    if (FRVData->CountItems() == 0 || !FStyle || !FCanvas) {
        TRVScroller::ClientResized();
        return;
    }
    RunFormat(true);
    // The pass scrolled without moving pixels; what shows is drawn anew.
    if (Window())
        Window()->Invalidate();
}

void TCustomVellum::VertScrollTo(int units, bool redraw)
{
    if (!FScrollingLaidOut)
        CompleteLayout();
    TRVScroller::VertScrollTo(units, redraw);
}

void TCustomVellum::ShowMovedView(int oldV, int oldH)
{
    if (!Window() || (VertPos() == oldV && HorzPos() == oldH))
        return;
    const int64_t dy = (int64_t(oldV) - VertPos()) * VerticalUnit();
    // A background that stays put while the text moves shows different pixels everywhere.
    if (HorzPos() != oldH || ScrollByRepaint || std::abs(dy) >= ClientSize().cy) {
        Window()->Invalidate();
        return;
    }
    Window()->ScrollClient(0, int(dy));
}

void TCustomVellum::SetVerticalUnit(int pixels)
{
    if (VerticalUnitFits(pixels, FRVData->DocumentHeight(), VScrollVisible()))
        TRVScroller::SetVerticalUnit(pixels);
}

void TCustomVellum::FocusChanged(bool focused)
{
    FFocused = focused;
    if (!FStyle || !Window())
        return;
    // Only the selection looks different without the focus.
    if (FStyle->SelColor != FStyle->InactiveSelColor ||
        FStyle->SelTextColor != FStyle->InactiveSelTextColor)
        Window()->Invalidate();
}

bool TCustomVellum::PaintsWholeArea() const
{
    return FStyle && !FRVData->InFormatting();
}

void TCustomVellum::Paint(platform::Canvas& canvas, const platform::Rect& area)
{
    if (!FStyle) {
        PaintStyleNotice(canvas);
        return;
    }
    // While slices wait, what shows and a screen below it are laid out first.
    if (FRVData->LayoutPending()) {
        const int64_t bottom = int64_t(FRVData->GetVScrollPos()) + area.bottom + ClientSize().cy;
        if (FFormatting) {
            FRVData->LayOutDownTo(bottom);
        } else {
            platform::ScopedFlag formatting(FFormatting);
            FRVData->LayOutDownTo(bottom);
        }
    }
    FRVData->PaintBuffered(canvas, area);
    if (OnPaint)
        OnPaint(*this, canvas, false);
}

} // namespace vellum
