// The document of a viewer control and its bridge to the window.
//
// TRVControlData is a formatted document shown in a window: it paints itself double-buffered
// (one off-screen buffer the size of the area being painted, the background, the draw items,
// one copy to the window) and asks its window for colour and background.
// TVellumRVData answers every question the document side asks from its TCustomVellum: client
// size, margins and limits, scroll positions, the surface size, the vertical unit, colours,
// canvas, delimiters, document properties and events. It owns nothing of the control.
// TRVEditRVData is the editor's document; it adds the read-only mode and the caret.
#pragma once

#include "vellum/control/input_events.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/paint/paint_document.h"
#include "platform/drag.h"

#include <memory>
#include <string>
#include <vector>

namespace vellum {

class TCustomVellum;
class TRVBackground;
class TRVDropSource;
struct VellumEvents;

class TRVControlData : public TCustomRVFormattedData {
public:
    // What painting needs besides the draw items.
    virtual platform::Color GetColor() const = 0;
    virtual const TRVBackground* GetBackground() const = 0;
    // The window's focus and hover state for the painter.
    virtual bool ControlFocused() const { return false; }
    virtual int32_t HoveredJumpId() const { return -1; }

    // Paints CLIP (client coordinates) of the document onto CANVAS, the window's canvas, through
    // one off-screen buffer of CLIP's size: the background, the draw items, one copy. An error
    // raised while drawing leaves what was drawn before it; after the copy, "Error:" and the
    // message are written at the client's top-left corner. Nothing happens while the document
    // is being laid out. Returns what the painter did (empty after an error).
    PaintReport PaintBuffered(platform::Canvas& canvas, const platform::Rect& clip);

    // The message of the last error painting caught; empty when the last paint went through.
    const std::string& LastPaintError() const { return m_lastPaintError; }

private:
    // An off-screen buffer of CLIP's size with the background painted.
    std::unique_ptr<platform::Canvas> MakeBackedBuffer(platform::Canvas& canvas, const platform::Rect& clip) const;
    void ShowPaintError(platform::Canvas& canvas) const;

    std::string m_lastPaintError;
};

class TVellumRVData : public TRVControlData {
public:
    explicit TVellumRVData(TCustomVellum& control);

    // The control itself (parent of inserted controls, target of invalidation).
    TCustomVellum& GetParentControl() const { return FControl; }

    // ---- TCustomRVFormattedData: what a pass and the selection ask of the control.
    platform::Canvas* GetReferenceCanvas() const override;
    const LayoutSettings& GetLayoutSettings() const override;
    int32_t GetClientWidth() const override;
    int32_t GetClientHeight() const override;
    // The width, the height rounded up to whole vertical units, and UPDATEH go to the scroller.
    void SetDocumentAreaSize(int32_t width, int32_t height, bool updateH) override;
    bool SizeMayChangeClientArea() const override { return true; }
    int32_t HeightBringingVScrollBar() const override;
    // VertPos x VerticalUnit minus the vertical alignment offset.
    int32_t GetVScrollPos() const override;
    void ScrollToY(int32_t y) override;
    void AdjustVScrollUnit() override;
    int32_t GetHScrollPos() const override;
    void ScrollToX(int32_t x) override;
    int32_t GetVerticalUnit() const override;
    std::string_view GetDelimiters() const override;
    void SelectionChanged() override;
    void Invalidate() override;

    // While slices wait, the view keeps its pixels when the estimate changes the unit; at the end
    // the unit and position go back to where the pass began, so that the real height chooses
    // them as after a whole pass, and the last scroll the document side asked for meanwhile is
    // made again.
    void LayoutSuspending() override;
    void LayoutCompleting() override;
    void LayoutCompleted() override;
    void LayoutDropped() override;

    // ---- TRVControlData.
    platform::Color GetColor() const override;
    const TRVBackground* GetBackground() const override;
    bool ControlFocused() const override;
    int32_t HoveredJumpId() const override { return FHoveredJumpId; }

    // ---- Mouse (points in client coordinates): the steps that follow the control's own.
    void MouseDown(const MouseInput& input);
    void MouseMove(const MouseInput& input);
    void MouseUp(const MouseInput& input);
    // Selects the word (or the non-text item) under the pointer, and the paragraph on a third
    // click; neither leaves the document selecting, so the release that follows keeps it.
    void DblClick(const MouseInput& input);
    void TripleClick(const MouseInput& input);
    void MouseLeave();
    // Links are forgotten when the draw items they point at go.
    void ForgetLinks();
    // The point in document coordinates; CLAMP first limits it to the client area.
    platform::Point ToDocument(platform::Point client, bool clamp) const;

    // ---- Dragging the selection out (rv_data_drag.cpp). A left press inside the selection
    // leaves it alone and makes the drag pending; the drag starts once the pointer has moved
    // the platform's start distance with the button held, and a release before that is a
    // plain click. Only copying is offered: the view is read-only.
    // Dragging is on (no rvoDisallowDrag), the window has a drag service, and no drag runs.
    bool CanStartDrag() const;
    // A new data source for the selection, which becomes DragSource, and the actions it
    // allows; null when CanStartDrag says no.
    std::shared_ptr<TRVDropSource> MakeDragSource(platform::DropActions& allowed);
    // Runs the drag loop for the pending drag: the queued start-drag request or the move that
    // went far enough call it.
    void StartDrag();
    // The loop ended: DragSource is forgotten. MOVED asks for the selection to be deleted,
    // which a read-only view never does.
    void EndDrag(bool moved);
    const TRVDropSource* DragSource() const { return FDragSource.get(); }
    bool DragPending() const { return FDragPending; }
    bool Dragging() const { return FDragging; }

    // Repaints what changing the selection from BEFORE (normalized bounds) to the current one
    // can alter: the lines between each end's old and new place; everything when the change
    // is not between two plain selections (none, a whole document, an item's own).
    void InvalidateSelectionChange(const SelectionBounds& before);

    // ---- The rest of the bridge.
    // Where a document shorter than the client area starts: 0 for the top; for the centre half
    // of the free height, for the bottom all of it; never below 0.
    int32_t GetVAlignOffset() const;
    platform::Canvas* GetCanvas() const { return GetReferenceCanvas(); }
    std::vector<std::string>& GetDocProperties() const;
    const VellumEvents& Events() const;

private:
    // The last extension of a drag and the end of it, at the client point AT.
    void FinishSelectionAt(platform::Point at);
    // The selection changed under the mouse: repaint, and the caret follows the active end.
    // With the ends it had before, only what the change can alter is repainted.
    void SelectionMoved();
    void SelectionMoved(const SelectionBounds& before);
    // Repaints the lines from the one holding FROM to the one holding TO, and the gaps round
    // them up to the neighbouring lines.
    void InvalidateLines(DrawPosition from, DrawPosition to);
    // Repaints what moving one selection end from FROM to TO changes.
    void InvalidateEndMove(DrawPosition from, DrawPosition to);
    // Repaints LINE from document x LEFT to RIGHT, widened by the line's height.
    void InvalidateLineSpan(LineRange line, int64_t left, int64_t right);
    const TRVJumpInfo* JumpAt(platform::Point doc) const;
    void SetHoveredJump(int32_t id);
    void RepaintJump(int32_t id);
    void UpdatePointer(platform::Point doc);

    // Whether a left press at DOC (document coordinates) begins a drag of the selection.
    bool PressStartsDrag(platform::Point doc, bool shift);
    // Makes the drag pending and queues the start-drag request; AT in client coordinates.
    void RequestDrag(platform::Point at);
    // The queued request: the drag starts now when the button is held and the pointer has gone
    // far enough, waits for the moves when it has not, and is a click when the button is up.
    void DragRequested();
    // While a drag is pending, a move with the button held; true when it started the drag.
    bool MoveStartsDrag(platform::Point at);
    // The button came up before the drag began: a click inside the selection, which keeps it.
    void EndPendingDrag(platform::Point at);

    TCustomVellum& FControl;
    // The vertical unit and position a pass in slices began with, and the last y (pixels) the
    // document side scrolled to while it waited; -1 none.
    struct SliceScroll {
        bool active = false;
        int unit = 1;
        int position = 0;
        int32_t requestedY = -1;
    } FSliceScroll;
    std::shared_ptr<TRVDropSource> FDragSource; // the running drag's data
    bool FDragPending = false;
    bool FDragging = false;
    platform::Point FDragPressAt;               // client coordinates of the press
    int32_t FHoveredJumpId = -1;
    int32_t FPressedJumpId = -1; // the link the left button went down on
};

// One place the caret may stand on its line: the draw item, the offset in it, and x and y (the
// draw item's top) in document pixels.
struct CaretStop {
    int32_t drawItemNo = -1;
    int32_t offset = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class TRVEditRVData : public TVellumRVData {
public:
    using TVellumRVData::TVellumRVData;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // ---- The caret: the draw item holding it, the stops of its line and its stop among them.
    int32_t CaretDrawItem() const { return FCaretDrawItem; }
    const std::vector<CaretStop>& CaretPositions() const { return FCaretPositions; }
    int32_t CaretIndex() const { return FCaretIndex; }
    // Puts the caret on the stop of POS (a position between stops goes to the nearest stop of
    // its draw item); an invalid POS puts it on the document's first stop; no draw items, none.
    void SetCaretAt(DrawPosition pos);
    // The caret's stop. A caret index outside its line is an internal fault: the caret goes to
    // the document's first stop and EVellumError "Invalid caret position..." is raised.
    const CaretStop& CheckedCaretStop();
    DrawPosition CaretPosition() const;
    // The caret's height: its draw item's, at most 1000 pixels.
    int32_t CaretHeight() const;
    // The stops of the line holding DRAWITEMNO, in reading order.
    std::vector<CaretStop> LineStops(int32_t drawItemNo);

private:
    bool FReadOnly = false;
    int32_t FCaretDrawItem = -1;
    std::vector<CaretStop> FCaretPositions;
    int32_t FCaretIndex = -1;
};

} // namespace vellum
