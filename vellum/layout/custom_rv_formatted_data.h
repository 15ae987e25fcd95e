// A document that is laid out: the item list plus what a formatting pass produces and needs.
// Nested formatted documents (table cells) hand their font cache requests to the root
// document of their control, so that one cache serves the whole control during a pass.
#pragma once

#include "vellum/document/custom_rv_data.h"
#include "vellum/layout/draw_lines.h"
#include "vellum/layout/layout_settings.h"
#include "vellum/layout/paragraph_steps.h"
#include "vellum/layout/selection.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class Canvas;
}

namespace vellum {

class ParagraphSteps;
class RunWidthsMemo;
class TRVFontInfoCache;
struct ResolutionPair;

class TCustomRVFormattedData : public TCustomRVData {
public:
    TCustomRVFormattedData();
    ~TCustomRVFormattedData() override;

    // --- Font information cache of a pass (CANVAS: the canvas being formatted on) -----------
    // Frees any cache this document keeps and creates and keeps a new one: the Fast variant
    // when the options hold rvoFastFormatting, else the LowResource one.
    void CreateFontInfoCache(platform::Canvas& canvas);
    // The kept cache, or a new one that the caller must release.
    TRVFontInfoCache* GetFontInfoCache(platform::Canvas& canvas);
    // Forgets CACHE if it is the kept one, frees it if this document is its owner, and clears
    // the reference.
    void ReleaseFontInfoCache(TRVFontInfoCache*& cache);
    // The cache the root document keeps while its pass runs, or none. A nested document (a
    // table cell) formatted inside that pass borrows it: it neither recreates nor releases it,
    // since either would free the cache of the pass around it.
    TRVFontInfoCache* KeptFontInfoCache();

    // --- What the control supplies (the viewer's document answers from its control) ---------
    // The canvas whose resolution lengths are stored in; none: the canvas of the pass.
    virtual platform::Canvas* GetReferenceCanvas() const { return nullptr; }
    // Whether font sizes follow the text style table's own pixels per inch (the viewer and
    // editor controls say yes).
    virtual bool UseStylePixelsPerInch() const { return true; }

    // --- Line formatting ------------------------------------------------------------------------
    // Lays the items out in draw items for the control's client width. ONLYRESIZED: the client
    // size changed (nothing happens when neither width does, unless FORCEFORMAT); ONLYTAIL:
    // format only the items added after LastFormattedItemNo; NOCACHING and REFORMATTING are
    // handed on to items that lay themselves out; CANVAS defaults to the reference canvas;
    // DEPTH is 0 from outside; KEEPSCROLL keeps the scroll position of a width-only pass.
    virtual void Format(bool onlyResized, bool forceFormat, bool noCaching, bool reformatting,
                        bool onlyTail, platform::Canvas* canvas, int depth, bool keepScroll);
    // The whole document laid out again from the first item on the reference canvas, as opening
    // a document does.
    void FormatWhole() { Format(false, true, false, true, false, nullptr, 0, false); }

    // --- Layout in slices ------------------------------------------------------------------------
    // FormatWhole on CANVAS, except that the pass stops once its finished lines reach below
    // document height BOTTOM and waits there: the draw items above are those of a whole pass,
    // and DocumentHeight estimates the rest until ContinueLayout or CompleteLayout places it.
    // A pass whose lines may climb (negative spacing) or that must end in a second pass for a
    // scroll bar runs whole as before.
    void FormatInSlices(platform::Canvas* canvas, int32_t bottom);
    // Whether a pass waits to go on.
    bool LayoutPending() const { return FPending != nullptr; }
    // Goes on with the waiting pass for about BUDGET; true once no pass waits.
    bool ContinueLayout(std::chrono::microseconds budget);
    // Lays out everything that waits.
    void CompleteLayout();
    // Goes on until the finished lines reach below document height Y.
    void LayOutDownTo(int64_t y);
    // Goes on until item ITEMNO stands on a finished line with BELOW pixels laid out under it.
    void LayOutItem(int32_t itemNo, int32_t below);
    // Above this document height the layout is final: the whole height when no pass waits.
    int32_t LaidOutBottom() const;
    // Forgets a waiting pass; what it laid out stays (clearing the formatting does this).
    void DropPendingLayout();

    const TRVDrawLines& DrawItems() const { return FDrawItems; }
    TRVDrawLines& DrawItems() { return FDrawItems; }
    // Each line's first draw item and baseline, in order.
    const std::vector<FormattedLine>& Lines() const { return FLines; }
    std::vector<FormattedLine>& Lines() { return FLines; }
    const std::vector<TRVJumpInfo>& Jumps() const { return FJumps; }
    std::vector<TRVJumpInfo>& Jumps() { return FJumps; }
    int32_t DocumentWidth() const { return FDocumentWidth; }
    int32_t TextWidth() const { return FTextWidth; }
    int32_t DocumentHeight() const { return FDocumentHeight; }
    int32_t LastFormattedItemNo() const { return FLastFormattedItemNo; }
    int32_t NextJumpId() const { return FNextJumpId; }
    int32_t TakeNextJumpId() { return FNextJumpId++; }
    bool InFormatting() const { return FInFormatting; }
    // The number of the pass running on this document, unique in the process; 0 when none runs.
    uint64_t RunningPass() const { return FFormatting ? FPassNumber : 0; }
    // Drops every formatting result (the document is unformatted afterwards).
    void ClearFormatting();

    // The steps that shape lines by the paragraph styles; STEPS must outlive the document.
    void SetParagraphSteps(ParagraphSteps& steps) { FParagraphSteps = &steps; }
    ParagraphSteps& GetParagraphSteps() const { return *FParagraphSteps; }

    // --- What the pass asks of the control. The defaults describe no control: no client area,
    // no canvas, nothing to scroll.
    virtual const LayoutSettings& GetLayoutSettings() const { return FLayoutSettings; }
    virtual int32_t GetClientWidth() const { return 0; }
    virtual int32_t GetClientHeight() const { return 0; }
    // Tells the control the size of the document area (it may show or hide scroll bars).
    virtual void SetDocumentAreaSize(int32_t width, int32_t height, bool repaint) {}
    // Whether that can change the client area, so that a second pass may follow the first.
    virtual bool SizeMayChangeClientArea() const { return false; }
    // The height above which SetDocumentAreaSize brings a vertical scroll bar that narrows the
    // client area; -1 when no bar can come that way (none allowed, or one is showing already).
    virtual int32_t HeightBringingVScrollBar() const { return -1; }
    virtual int32_t GetVScrollPos() const { return 0; }
    virtual void ScrollToY(int32_t y) {}
    virtual void AdjustVScrollUnit() {}
    // False while the document is in a state that forbids formatting.
    virtual bool CanFormat() const { return true; }
    // Selection and scrolling questions: the horizontal scroll position, horizontal scroll
    // requests, the vertical scroll unit in pixels, the word delimiters, the selection-changed
    // notification and a repaint request.
    virtual int32_t GetHScrollPos() const { return 0; }
    virtual void ScrollToX(int32_t x) {}
    virtual int32_t GetVerticalUnit() const { return 1; }
    virtual std::string_view GetDelimiters() const { return kDefaultDelimiters; }
    virtual void SelectionChanged() {}
    virtual void Invalidate() {}
    // False while the document is in a state that forbids deselecting.
    virtual bool CanDeselect() const { return true; }

    // --- Selection, kept in draw items (positions: selection.h) -------------------------------
    // Every operation accepts -1 ends and draw item numbers beyond the list (after a change):
    // such ends are clamped or ignored, never used as indexes.
    int32_t AnchorDrawItemNo() const { return FAnchor.drawItemNo; }
    int32_t AnchorOffset() const { return FAnchor.offset; }
    int32_t ActiveDrawItemNo() const { return FActive.drawItemNo; }
    int32_t ActiveOffset() const { return FActive.offset; }
    DrawPosition Anchor() const { return FAnchor; }
    DrawPosition Active() const { return FActive; }
    // Sets both ends as given (no notification); ClampSelection makes them valid.
    void SetSelection(DrawPosition anchor, DrawPosition active);
    // An item that keeps a selection of its own inside (a table); -1 for none.
    int32_t PartialSelectionItemNo() const { return FPartialSelectionItemNo; }
    void SetPartialSelectionItemNo(int32_t itemNo) { FPartialSelectionItemNo = itemNo; }
    // Painting draws every piece as selected (a table cell inside a larger selection).
    bool EntirelySelected() const { return FEntirelySelected; }
    void SetEntirelySelected(bool value) { FEntirelySelected = value; }

    // The ends; with NORMALIZE the earlier one first, else the anchor first.
    SelectionBounds GetSelectionBounds(bool normalize) const;
    // Empty: an end is -1, or both ends are the same draw item and offset.
    bool SelectionIsEmpty() const;
    // Both ends set and different (with COUNTCELLSELECTION an item holding its own selection
    // counts too); an empty selection is deselected when RESETIFEMPTY.
    bool SelectionExists(bool resetIfEmpty, bool countCellSelection);
    // Drops the selection (unless CanDeselect says no) and the partial selection of an item
    // other than ITEMTOKEEP; notifies, and repaints with REDRAW.
    void Deselect(const TCustomRVItemInfo* itemToKeep, bool redraw);
    // From before the first draw item to after the last; notifies and repaints.
    void SelectAll();
    // The ends in item positions (item -1 for an end outside the draw items).
    ItemSelectionBounds GetSelectionInItems(bool normalize) const;
    // The inverse: an item position moves to the piece that holds it, a boundary between two
    // pieces belonging to the upper one; an end of item -1 (or beyond the list) becomes -1.
    void SetSelectionFromItems(ItemPosition anchor, ItemPosition active);
    DrawPosition ItemToDrawPosition(ItemPosition pos) const;
    ItemPosition DrawToItemPosition(DrawPosition pos) const;
    // Brings every offset into its draw item's range, and a draw item beyond the list to the
    // end of the last one.
    void ClampSelection();
    // A draw item after the first selected one, up to the last, starts a paragraph.
    bool SelectionSpansParagraphs() const;
    // The first and last position of a draw item (1 and TextLength + 1 for text, else 0 and 1).
    int32_t FirstOffsetOf(int32_t drawItemNo) const;
    int32_t LastOffsetOf(int32_t drawItemNo) const;

    // --- Hit testing (document coordinates) ---------------------------------------------------
    // The draw item and offset at (X, Y); STRICT asks for a piece whose box holds the point
    // (else -1), otherwise the nearest piece of the nearest line. -1 without draw items. Text
    // is measured on the reference canvas, one piece per call.
    DrawPosition HitTest(int32_t x, int32_t y, bool strict);
    int32_t DrawItemAtY(int32_t y, DrawItemSearch mode) const;
    // Where piece offset OFFSET of draw item DRAWITEMNO lies across (document coordinates),
    // measured as hit testing measures: the left edge for offset 0 or 1, the right edge after
    // the last character or the item.
    int32_t OffsetToX(int32_t drawItemNo, int32_t offset);
    LineRange LineOfDrawItem(int32_t drawItemNo) const;
    // The word holding OFFSET of draw item DRAWITEMNO, by GetDelimiters.
    WordRange WordAt(int32_t drawItemNo, int32_t offset) const;
    // Per code unit of a text piece, the class of its character by GetDelimiters: in UTF-16
    // pieces only codes up to 255 can be delimiters, in 8-bit pieces only single-byte
    // characters (both bytes of a double-byte character are Word). Empty for other draw items.
    std::vector<CharClass> PieceCharClasses(int32_t drawItemNo) const;
    // The run of word characters holding code unit UNIT (0-based) of a text piece, as piece
    // offsets; a delimiter (or a unit outside the piece) gives the empty word before it, FOUND
    // false. Double-byte characters are whole: no delimiter test looks at their bytes.
    WordRange WordAroundUnit(int32_t drawItemNo, int32_t unit) const;
    // The caret stops of draw item DRAWITEMNO in offset order: each character start of a text
    // piece and its end (never between the bytes of a double-byte character or inside a
    // surrogate pair), measured as hit testing measures; 0 and 1 for any other draw item.
    std::vector<PieceStop> PieceStops(int32_t drawItemNo);
    // Forgets the fonts hit testing measures with (they are rebuilt on the next hit test);
    // every formatting pass does it, and so must a change of the style sheet.
    void DropHitTestFonts();

    // --- Mouse selection (document coordinates; the mouse handlers decide when) ------------
    // Left button down: false when no draw item is under the point (or selection is not
    // allowed) and the document is not selecting.
    bool StartMouseSelection(int32_t x, int32_t y, bool shift);
    // Each extension answers whether an end of the selection changed.
    bool ExtendSelectionTo(int32_t x, int32_t y);
    bool ExtendSelectionByLines(int32_t x, int32_t y);
    bool ExtendToLines(bool oneLine);
    bool ExtendToParagraphs(bool onlyIfSpanning);
    // Left button up: the last extension, then the selecting state ends and the control hears
    // of the selection.
    bool FinishMouseSelection(int32_t x, int32_t y);
    // Whether POS lies in the selection, its ends included; never in an empty selection.
    bool PositionInSelection(DrawPosition pos) const;
    // Whether the point is on the selection: the nearest position and the one under the point
    // both lie in it, so a point beside a selected line's end is not. Over the item that keeps
    // a selection of its own (a table), that item answers.
    bool PointInSelection(int32_t x, int32_t y);
    // Right button (with rvoRClickDeselects): a point outside the selection collapses it there.
    bool RightClickSelection(int32_t x, int32_t y);
    // Arrow keys (virtual keys 37 to 40) for the item holding a selection of its own: true when
    // it took the key (a table with a cell selection), which repaints.
    bool KeyInPartialSelection(int key);
    bool IsSelecting() const { return FSelecting; }
    bool IsLineSelecting() const { return FLineSelecting; }
    // Present only while a drag in word or paragraph mode runs.
    const TRVSelectingInfo* SelectingInfo() const { return FSelectingInfo.get(); }

    // Scrolls so that the rectangle (document coordinates) comes into view.
    void ScrollIntoView(int32_t x, int32_t y, int32_t width, int32_t height);

    // --- Highlighted ranges (found text): drawn under the text like a text background, apart
    // from the selection; item positions, sorted and not overlapping. Setting them repaints.
    void SetHighlights(std::vector<HighlightRange> ranges);
    const std::vector<HighlightRange>& Highlights() const { return FHighlights; }

protected:
    // Hooks of a pass in slices: the first stop (before the estimate is told to the control),
    // the last slice (before the real height is), the end of that, and a dropped pass.
    virtual void LayoutSuspending() {}
    virtual void LayoutCompleting() {}
    virtual void LayoutCompleted() {}
    virtual void LayoutDropped() {}

    // Selection hooks of a pass: a width-only pass keeps the selection in item positions
    // across the pass; a full pass drops it.
    virtual void SaveSelectionForResize();
    virtual void RestoreSelectionAfterResize();
    virtual void DropSelection();
    // Tells item ITEMNO to drop the selection it keeps inside (tables do).
    virtual void DropItemSelection(int32_t itemNo);

    LayoutSettings FLayoutSettings;

private:
    struct FormatRequest;
    struct ScrollAnchor;
    struct PendingPass;
    enum class Placement { Whole, StoppedForBar, Suspended };
    using SliceDone = std::function<bool(const PendingPass& pass)>;
    void RunFormatPass(const FormatRequest& request, platform::Canvas& canvas);
    void FormatForClientArea(const FormatRequest& request, platform::Canvas& canvas);
    void AfterPlacement(const FormatRequest& request, platform::Canvas& canvas, int32_t areaMargins,
                        int32_t clientWidth, int32_t clientHeight, Placement placed);
    ScrollAnchor RememberScroll(const FormatRequest& request);
    void RestoreScroll(const FormatRequest& request, const ScrollAnchor& anchor);
    void ComputeWidths(const FormatRequest& request, const ResolutionPair& rp, const LayoutSettings& settings,
                       int32_t clientTextWidth, int32_t firstItem, TRVFontInfoCache& cache);
    std::unique_ptr<PendingPass> StartPlacement(const FormatRequest& request, const ResolutionPair& rp,
                                                const LayoutSettings& settings, int32_t leftMargin,
                                                int32_t firstItem, TRVFontInfoCache& cache);
    // Places items until the end, the line past FormatRequest::stopBelow, or ENOUGH says so.
    Placement PlaceMore(PendingPass& pass, const SliceDone& enough);
    void FinishPlacement(PendingPass& pass);
    // Goes on with the waiting pass until ENOUGH says so; true once no pass waits.
    bool GoOn(const SliceDone& enough);
    // Tells the control the estimate of a pass that stopped; FIRST on its first stop.
    void ShowEstimate(PendingPass& pass, bool first);
    void PlaceJumps();
    void EndPendingPass();

    TRVDrawLines FDrawItems;
    std::vector<HighlightRange> FHighlights;
    std::vector<FormattedLine> FLines;
    std::vector<TRVJumpInfo> FJumps;
    int32_t FDocumentWidth = 0;
    int32_t FTextWidth = 0;
    int32_t FDocumentHeight = 0;
    int32_t FLastFormattedItemNo = -1;
    int32_t FNextJumpId = 0;
    int32_t FMinContentWidth = -1; // of the last pass, -1 unknown
    int FMinContentDevicePpi = 0;
    bool FInFormatting = false;
    bool FFormatting = false; // a pass at depth 0 is running
    uint64_t FPassNumber = 0;  // of the last pass that ran
    ParagraphSteps* FParagraphSteps = &DefaultParagraphSteps();
    int32_t FSliceBelow = -1;                // FormatInSlices' BOTTOM while its Format runs
    std::unique_ptr<RunWidthsMemo> FWidthsMemo; // of the Format running, or of a waiting pass
    std::unique_ptr<PendingPass> FPending;

    // The formatted document that serves this one's cache requests: the root of the control
    // when it is a formatted document, else this one.
    TCustomRVFormattedData& CacheDocument();
    std::unique_ptr<TRVFontInfoCache> NewFontInfoCache(platform::Canvas& canvas);

    TRVFontInfoCache* FFontInfoCache = nullptr;

    // Selection.
    struct PieceEdges;
    PieceEdges MeasurePiece(int32_t drawItemNo);
    int32_t TextOffsetAt(int32_t drawItemNo, int32_t x);
    int32_t HitLine(int32_t y) const;
    DrawPosition ExtendedEnd(DrawPosition pos, bool backward, bool toLines) const;
    int32_t ParagraphFirstDrawItem(int32_t drawItemNo) const;
    int32_t ParagraphLastDrawItem(int32_t drawItemNo) const;
    void SnapToWords(DrawPosition& pos);
    bool ValidDrawItem(int32_t drawItemNo) const { return drawItemNo >= 0 && drawItemNo < FDrawItems.Count(); }

    DrawPosition FAnchor;
    DrawPosition FActive;
    int32_t FPartialSelectionItemNo = -1;
    bool FEntirelySelected = false;
    bool FSelecting = false;
    bool FLineSelecting = false;
    int32_t FMouseItemNo = -1; // the item that took the press and gets the drag, -1 none
    bool PressInsideItem(int32_t x, int32_t y);
    std::unique_ptr<TRVSelectingInfo> FSelectingInfo;
    ItemSelectionBounds FSelectionBeforeResize; // kept in items across a width-only pass
    std::unique_ptr<TRVFontInfoCache> FHitTestFonts; // built on the first hit test after a pass
};

} // namespace vellum
