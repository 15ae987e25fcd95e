// The viewer control: a scrolling window that owns one rich-text document, lays it out for its
// width, paints it and scrolls it. It refers to a style sheet without owning it (and forgets it
// when the sheet is destroyed), owns its document, background, document property list and,
// made on first use, its page parameters and RTF reading settings.
//
// What the application calls: ClearDocument, LoadRvfFile, FormatDocument, RefreshEditors,
// SelectAll, Deselect and CopySelection. The window adapter (vellum/control/qt/, or a test's fake window)
// gives the control a window with CreateWnd, a canvas to lay out on with SetCanvas, and forwards
// size changes (ClientResized), painting (Paint), focus (FocusChanged) and input.
//
// The options words live in the root document's DocumentSettings; the control's accessors
// read and write them there, so that the document and the control never disagree.
#pragma once

#include "vellum/control/copy_formats.h"
#include "vellum/control/rv_background.h"
#include "vellum/control/input_events.h"
#include "vellum/control/rv_control_data.h"
#include "vellum/control/rv_scroller.h"
#include "vellum/control/text_access.h"
#include "vellum/control/vellum_events.h"
#include "vellum/layout/layout_settings.h"
#include "vellum/rvf/rv_doc_parameters.h"
#include "platform/window_services.h"
#include "vellum/style/rv_style.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Clipboard;
class DragService;
}

namespace vellum {

// Where a document shorter than the client area is placed.
enum class VerticalAlign : uint8_t { Top, Center, Bottom };

// When animated pictures start.
enum AnimationStart : uint8_t { rvaniDisabled, rvaniManualStart, rvaniOnFormat };

// How RTF reading brings styles into the style sheet.
enum RtfStyleMode : uint8_t { rvrsUseSpecified, rvrsUseClosest, rvrsAddIfNeeded };

// The RTF reading settings of a control (this program never reads RTF; the window sets them).
struct RtfReadSettings {
    RtfStyleMode TextStyleMode = rvrsUseClosest;
    RtfStyleMode ParaStyleMode = rvrsUseClosest;
};

class TCustomVellum : public TRVScroller, public StyleClient, public VellumEvents {
public:
    TCustomVellum();
    ~TCustomVellum() override;

    // ---- The document.
    TVellumRVData& RVData() const { return *FRVData; }
    std::vector<std::string>& DocProperties() { return FDocProperties; }
    TRVBackground& Background() { return FBackground; }
    const TRVBackground& Background() const { return FBackground; }
    // Made on first use.
    virtual TRVDocParameters& DocParameters();
    virtual RtfReadSettings& RTFReadProperties();

    // The document's text as assistive tools read it (the text messages).
    TextAccess& GetTextAccess() { return *FTextAccess; }

    // ---- Operations the application calls.
    // Empties the document; scroll positions, Color, background and style sheet stay.
    virtual void ClearDocument();
    // Replaces the document with the RVF file at PATH (UTF-8). Never raises: false when the file
    // cannot be opened (the document stays as it was) or is not read to its end (what was read
    // stays). Nothing is laid out: FormatDocument follows.
    bool LoadRvfFile(const std::string& path);
    // Replaces the document with SOURCE's items, leaving SOURCE empty: a document built away
    // from the control (on another thread, say) is shown as a loaded one is. SOURCE's items must
    // use the control's style sheet. Nothing is laid out: FormatDocument follows.
    void AdoptDocument(TCustomRVData& source);
    // The other way: the document's items go to TARGET (emptied first), which may adopt them back
    // later without building them again; the control is left as ClearDocument leaves it.
    void ReleaseDocument(TCustomRVData& target);
    // Lays the whole document out for the current width, keeps the scroll positions within the
    // new ranges and repaints. With LayoutInSlices, only the first screens are laid out now and
    // the rest in slices of a few milliseconds from the window's event loop.
    virtual void FormatDocument();
    // Whether FormatDocument lays big documents out in slices (off unless the window asks).
    // While slices wait, painting and scrolling inside what is laid out use it as it is; every
    // other use of the layout (keys, presses, scroll input, selecting all, finding, copying,
    // the accessible text, a resize) finishes it first, so that each answers as after a whole
    // pass. The scroll range meanwhile follows an estimate of the height.
    bool LayoutInSlices = false;
    // Whether slices wait, and laying out all that waits now.
    bool LayoutPending() const { return FRVData->LayoutPending(); }
    void CompleteLayout();
    // Repaints at once.
    void RefreshEditors();
    void SelectAll();
    void Deselect();
    // Places the selection on the clipboard in the formats Options choose (copy_formats.h),
    // after what an OnCopy handler adds, as one placement. True when a copy option is on or
    // OnCopy is assigned, whether or not anything was copied. Without a selection the clipboard
    // keeps what it holds; with one whose writers all fail it is emptied, so that nothing stale
    // is pasted as if just copied. Running out of memory throws EVellumError "No memory" and
    // places nothing.
    bool CopySelection();
    // Where copies go (not owned; null places nothing). The Qt window sets the system clipboard.
    void SetClipboard(platform::Clipboard* clipboard) { FClipboard = clipboard; }
    platform::Clipboard* Clipboard() const { return FClipboard; }
    // What the copy formats render from: the selection, with COLOR as the view's colour.
    CopySource SelectionCopySource(platform::Color color) const;
    // Where selections are dragged out (not owned; null drags nothing). The Qt window sets it.
    void SetDragService(platform::DragService* service) { FDragService = service; }
    platform::DragService* DragService() const { return FDragService; }
    // Raised whenever the draw items of the document may all have changed: clearing, loading
    // and full layout. Data taken from the view before compares it to see whether it still holds.
    uint64_t DocumentGeneration() const { return FGeneration; }
    // A reference that reads null once the control is destroyed (for data the system may ask
    // for later: the primary selection, a dragged selection).
    std::weak_ptr<TCustomVellum*> SelfReference() const { return FSelf; }

    // ---- Published properties.
    TRVStyle* Style() const { return FStyle; }
    virtual void SetStyle(TRVStyle* style);
    platform::Color Color() const { return FColor; }
    void SetColor(platform::Color color);
    // Color unless clNone; then the style sheet's; without one the system window colour.
    platform::Color EffectiveColor() const;
    int32_t LeftMargin() const { return FLayout.LeftMargin; }
    int32_t RightMargin() const { return FLayout.RightMargin; }
    int32_t TopMargin() const { return FLayout.TopMargin; }
    int32_t BottomMargin() const { return FLayout.BottomMargin; }
    int32_t MinTextWidth() const { return FLayout.MinTextWidth; }
    int32_t MaxTextWidth() const { return FLayout.MaxTextWidth; }
    bool WordWrap() const { return FLayout.WordWrap; }
    void SetLeftMargin(int32_t value) { FLayout.LeftMargin = value; }
    void SetRightMargin(int32_t value) { FLayout.RightMargin = value; }
    void SetTopMargin(int32_t value) { FLayout.TopMargin = value; }
    void SetBottomMargin(int32_t value) { FLayout.BottomMargin = value; }
    void SetMinTextWidth(int32_t value) { FLayout.MinTextWidth = value; }
    void SetMaxTextWidth(int32_t value) { FLayout.MaxTextWidth = value; }
    void SetWordWrap(bool value) { FLayout.WordWrap = value; }
    const LayoutSettings& Layout() const { return FLayout; }
    VerticalAlign VAlign() const { return FVAlign; }
    void SetVAlign(VerticalAlign value) { FVAlign = value; }
    TRVOptions Options() const { return Settings().Options; }
    void SetOptions(TRVOptions value) { Settings().Options = value; }
    TRVFOptions RVFOptions() const { return Settings().RVFOptions; }
    void SetRVFOptions(TRVFOptions value) { Settings().RVFOptions = value; }
    TRVRTFOptions RTFOptions() const { return Settings().RTFOptions; }
    void SetRTFOptions(TRVRTFOptions value) { Settings().RTFOptions = value; }
    TRVFReaderStyleMode RVFTextStylesReadMode() const { return Settings().RVFTextStylesReadMode; }
    void SetRVFTextStylesReadMode(TRVFReaderStyleMode value) { Settings().RVFTextStylesReadMode = value; }
    TRVFReaderStyleMode RVFParaStylesReadMode() const { return Settings().RVFParaStylesReadMode; }
    void SetRVFParaStylesReadMode(TRVFReaderStyleMode value) { Settings().RVFParaStylesReadMode = value; }
    std::string Delimiters{kDefaultDelimiters};
    AnimationStart AnimationMode = rvaniManualStart;
    CursorId Cursor = crDefault;
    // The control's name, as the no-style-sheet notice shows it.
    std::string Name;

    // ---- The window.
    // The canvas layout measures on (not owned; it must outlive the control or be replaced).
    // A layout going on with the old canvas stops where it is.
    void SetCanvas(platform::Canvas* canvas);
    platform::Canvas* Canvas() const { return FCanvas; }
    bool Focused() const { return FFocused; }
    // The window received or lost the focus.
    virtual void FocusChanged(bool focused);
    // The window finished loading from the form: the document is laid out once.
    void Loaded();
    // The client area changed size: the document is laid out again, the top item kept on top.
    void ClientResized() override;
    void Paint(platform::Canvas& canvas, const platform::Rect& area) override;
    // The document's buffer covers the area, except while a pass lays the document out.
    bool PaintsWholeArea() const override;
    // The viewer refuses a unit the document would not fit in (VerticalUnitFits).
    void SetVerticalUnit(int pixels) override;
    // The documents read in the control's direction too.
    void SetBiDiMode(TRVBiDiMode value) override;
    // Input that scrolls finishes a layout still going on, so that it moves as over a whole one,
    // and so does a scroll in units from outside: a unit means the one of the real height.
    void BeforeScrollInput() override { CompleteLayout(); }
    void VertScrollTo(int units, bool redraw) override;

    // ---- Input the window forwards. The left button starts the auto-scroll timer (one tick
    // every 100 ms while it is held); the right button's release shows the context menu.
    virtual void MouseDown(const MouseInput& input);
    virtual void MouseMove(const MouseInput& input);
    virtual void MouseUp(const MouseInput& input);
    // The second press of a double click, and a third press soon after it.
    virtual void DoubleClick(const MouseInput& input);
    virtual void TripleClick(const MouseInput& input);
    virtual void MouseLeave();
    // The context menu asked for from the keyboard, at AT (client coordinates).
    virtual void ContextMenu(platform::Point at);
    // The hint for the item under AT (client coordinates): what OnItemHint makes of it, empty
    // over no item or without a handler.
    std::string HintAt(platform::Point at);
    // A key with its modifiers; true when the control used it. Ctrl+C and Ctrl+Insert send the
    // copy message: the selection is copied.
    virtual bool KeyPressed(const KeyInput& input);
    // Whether KeyPressed uses INPUT, so that the window lets the view have it before shortcuts.
    virtual bool WantsKey(const KeyInput& input) const;
    // Text typed (a printable character or an input method's commit); the viewer ignores it.
    virtual void TextTyped() {}
    // One tick of the auto-scroll timer: scrolls by the speeds the last move set and extends
    // the selection to the pointer; with the left button found up, ends the drag instead.
    void AutoScrollTick();
    bool AutoScrolling() const { return FScrollTimerRunning; }
    int ScrollSpeedV() const { return FScrollSpeedV; }
    int ScrollSpeedH() const { return FScrollSpeedH; }

    // ---- What the document side tells the control.
    // The selection's moving end changed (the editor moves its caret there).
    virtual void SelectionEndMoved() {}
    // A mouse selection, a double or triple click or a key movement has ended: where the system
    // has a primary selection, a non-empty selection becomes it and an empty one clears it.
    void SelectionSettled();
    // Sets the pointer shape (the window hears only of changes).
    void ShowPointer(CursorId cursor);
    // The pointer left: the next shape is set whatever it is.
    void ForgetPointer() { FPointerShown.reset(); }

    // ---- StyleClient.
    void StyleSheetDestroyed(TRVStyle& sheet) override;

protected:
    using DataFactory = std::function<std::unique_ptr<TVellumRVData>(TCustomVellum&)>;
    // A control whose document is made by MAKEDATA (the editor's is a TRVEditRVData).
    explicit TCustomVellum(const DataFactory& makeData);

    // The first step of ClearDocument: stops the selection timer and drops the draw items.
    virtual void ClearTemporal();
    // Keeps the positions when the document is not empty.
    void ResetPositions() override;
    // Lays a non-empty document out instead of setting the scroller's initial ranges.
    void SetInitialRanges() override;
    // The editor's hooks around a full layout.
    virtual void BeforeFormat() {}
    virtual void AfterFormat() {}

    // While set, the document's scroll requests move no pixels: the caller shows the moved view
    // afterwards, once (ShowMovedView), instead of a strip now and more again later.
    bool FQuietScroll = false;
    // Shows the view after quiet scrolls from OLDV, OLDH (units, pixels). A vertical move by
    // less than the client height moves the pixels already painted and leaves only the strip
    // they uncover to paint; any other move repaints the whole view. Nothing is painted now:
    // the window paints what is marked, together with what the same step marks after this.
    void ShowMovedView(int oldV, int oldH);

    DocumentSettings& Settings() { return FRVData->Settings(); }
    const DocumentSettings& Settings() const { return FRVData->Settings(); }
    LayoutSettings FLayout;

private:
    friend class TVellumRVData;
    // Runs a layout pass; scrolls inside it do not redraw (the whole view is repainted after).
    void RunFormat(bool onlyResized);
    // One slice of the layout going on, from the layout timer.
    void LayoutSlice();
    void StartLayoutTimer();
    // The document's layout in slices ended: the timer stops, the view repaints and
    // OnLayoutDone hears of it; or it was dropped, and only the timer stops.
    void LayoutFinished();
    void LayoutDropped();
    void PaintStyleNotice(platform::Canvas& canvas);
    void StartScrollTimer();
    void StopScrollTimer();
    // The selection as UTF-8 text with LF lines, as Copy places it; empty without one.
    std::string SelectionUtf8() const;
    void OfferPrimarySelection();
    void ClearPrimarySelection();
    void PointDocumentAtControl();

    std::unique_ptr<TVellumRVData> FRVData;
    std::unique_ptr<TextAccess> FTextAccess;
    TRVStyle* FStyle = nullptr;
    platform::Color FColor = clNone;
    VerticalAlign FVAlign = VerticalAlign::Top;
    TRVBackground FBackground;
    std::vector<std::string> FDocProperties;
    std::unique_ptr<TRVDocParameters> FDocParameters;
    std::unique_ptr<RtfReadSettings> FRTFReadProperties;
    platform::Canvas* FCanvas = nullptr;
    platform::Clipboard* FClipboard = nullptr;
    platform::DragService* FDragService = nullptr;
    uint64_t FGeneration = 0;
    bool FFocused = false;
    bool FFormatting = false; // a layout pass of the control runs
    bool FScrollingLaidOut = false; // the document scrolls to a place it has laid out
    int FScrollSpeedV = 0;    // units per tick
    int FScrollSpeedH = 0;    // pixels per tick
    bool FScrollTimerRunning = false;
    std::optional<CursorId> FPointerShown;
    // Lazy primary-selection text asks through this, which the destructor empties: the
    // system may ask after the control is gone.
    std::shared_ptr<TCustomVellum*> FSelf = std::make_shared<TCustomVellum*>(this);
};

} // namespace vellum
