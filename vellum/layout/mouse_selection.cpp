// Selecting with the mouse, as operations on plain points: starting a drag, growing the
// selection by characters, words, lines or paragraphs while it runs, finishing it, and the
// right button's collapse.
#include "vellum/layout/custom_rv_formatted_data.h"

#include "vellum/style/rv_style.h"

namespace vellum {

// A press on an item that selects inside itself (a table) goes to it; the document keeps
// that item as the one holding a partial selection and hands it the drag.
bool TCustomRVFormattedData::PressInsideItem(int32_t x, int32_t y)
{
    // The press is handed to the item in the item's own coordinates, measured from the top-left of
    // the draw item that was hit.
    const DrawPosition hit = HitTest(x, y, true);
    if (!hit.Valid())
        return false;
    const TRVDrawLineInfo& piece = FDrawItems[hit.drawItemNo];
    TCustomRVItemInfo* item = ItemAt(piece.ItemNo);
    if (!item->MousePressInside(x - piece.Left, y - piece.Top))
        return false;
    // Both document ends are made invalid, so only the item's inner selection remains.
    // FMouseItemNo routes the later moves and the release to that item.
    Deselect(item, false);
    FAnchor = FActive = DrawPosition{-1, -1};
    FPartialSelectionItemNo = piece.ItemNo;
    FMouseItemNo = piece.ItemNo;
    FSelecting = true;
    return true;
}

bool TCustomRVFormattedData::KeyInPartialSelection(int key)
{
    // A stale index is ignored. The view is invalidated only when the item actually takes the key.
    if (FPartialSelectionItemNo < 0 || FPartialSelectionItemNo >= CountItems())
        return false;
    const bool taken = ItemAt(FPartialSelectionItemNo)->KeyInside(key);
    if (taken)
        Invalidate();
    return taken;
}

void TCustomRVFormattedData::DropItemSelection(int32_t itemNo)
{
    if (itemNo >= 0 && itemNo < CountItems())
        ItemAt(itemNo)->DeselectInside();
}

bool TCustomRVFormattedData::StartMouseSelection(int32_t x, int32_t y, bool shift)
{
    // Each press starts without the previous drag's word tracking, line mode or captured item.
    FSelectingInfo.reset();
    FLineSelecting = false;
    FMouseItemNo = -1;
    // Shift skips the item's own handling, so a shift-click always extends the document selection.
    if (!shift && HasOption(Settings().Options, rvoAllowSelection) && PressInsideItem(x, y))
        return true;
    // A press elsewhere ends the selection an item kept inside.
    if (FPartialSelectionItemNo >= 0) {
        DropItemSelection(FPartialSelectionItemNo);
        FPartialSelectionItemNo = -1;
    }
    const DrawPosition hit = HasOption(Settings().Options, rvoAllowSelection) ? HitTest(x, y, false)
                                                                               : DrawPosition{-1, -1};
    // When selection is not allowed, or nothing was hit, the press starts no drag and returns
    // false.
    FSelecting = hit.Valid();
    if (!FSelecting)
        return false;
    FActive = hit;
    // With shift and a still valid anchor, the old anchor stays and only the active end moves. For
    // example, anchor (3,5) plus a shift-press at (7,2) selects from (3,5) to (7,2).
    if (!shift || !ValidDrawItem(FAnchor.drawItemNo))
        FAnchor = hit;
    const TRVStyle& style = *GetRVStyle();
    // A LineSelectCursor of -1 turns line selection off. Otherwise an unshifted press left of the
    // layout's left margin selects whole lines, except in right-to-left documents.
    if (style.LineSelectCursor != -1 && Settings().BiDiMode != rvbdRightToLeft && !shift &&
        x < GetLayoutSettings().LeftMargin) {
        FLineSelecting = true;
        ExtendToLines(true);
        return true;
    }
    // Character mode keeps no selecting info, so later moves place the active end exactly.
    if (style.SelectionMode == rvsmChar)
        return true;
    auto info = std::make_unique<TRVSelectingInfo>();
    // All initial and current positions start at the anchor. The initial word collapses to the
    // anchor offset until a word is found there.
    info->InitialOffset = info->CurrentOffset = FAnchor.offset;
    info->InitialDrawItemNo = info->CurrentDrawItemNo = FAnchor.drawItemNo;
    info->InitialWordStart = info->InitialWordEnd = FAnchor.offset;
    FSelectingInfo = std::move(info);
    if (style.SelectionMode == rvsmParagraph) {
        FSelectingInfo->Mode = TRVSelectingInfo::smParagraphs;
        // A shift-press widens to whole paragraphs at once, but only when the kept selection
        // already crosses a paragraph boundary.
        if (shift)
            ExtendToParagraphs(true);
        return true;
    }
    const WordRange word = WordAt(FAnchor.drawItemNo, FAnchor.offset);
    if (word.found) {
        FSelectingInfo->InitialWordStart = word.start;
        FSelectingInfo->InitialWordEnd = word.end;
        FSelectingInfo->Mode = TRVSelectingInfo::smInsideInitialWord;
    } else {
        FSelectingInfo->Mode = TRVSelectingInfo::smNoInitialWord;
    }
    return true;
}

// The pointer's word: it becomes the current one, and unless the pointer moved back toward
// the anchor inside it, POS snaps to its far edge.
void TCustomRVFormattedData::SnapToWords(DrawPosition& pos)
{
    TRVSelectingInfo& info = *FSelectingInfo;
    const WordRange word = WordAt(pos.drawItemNo, pos.offset);
    // The current word is matched by draw item and both bounds, so an equal span in another draw
    // item counts as a new word.
    const bool isCurrent = word.found && pos.drawItemNo == info.CurrentDrawItemNo &&
                           word.start == info.CurrentWordStart && word.end == info.CurrentWordEnd;
    // This is taken before the current fields are updated, because it compares against the initial
    // word.
    const bool before = info.IsBeforeInitial(pos);
    info.CurrentDrawItemNo = pos.drawItemNo;
    if (!word.found) {
        info.CurrentWordStart = info.CurrentWordEnd = -1;
        return;
    }
    if (isCurrent) {
        // For example, with the pointer after the initial word, current word 10..15 and current
        // offset 14, moving to 12 counts as moving back. wsExact then keeps the exact offset for
        // as long as the pointer stays in that word.
        const bool movedBack = before ? pos.offset > info.CurrentOffset : pos.offset < info.CurrentOffset;
        if (movedBack)
            info.WordState = TRVSelectingInfo::wsExact;
        else
            info.CurrentOffset = pos.offset;
    } else {
        info.CurrentWordStart = word.start;
        info.CurrentWordEnd = word.end;
        info.WordState = TRVSelectingInfo::wsNormal;
        info.CurrentOffset = pos.offset;
    }
    if (info.WordState == TRVSelectingInfo::wsExact)
        return;
    // Inside the initial word the offset is left unchanged.
    if (before)
        pos.offset = word.start;
    else if (info.IsAfterInitial(pos))
        pos.offset = word.end;
}

bool TCustomRVFormattedData::ExtendSelectionTo(int32_t x, int32_t y)
{
    // A drag that began inside an item goes only to that item, relative to its first draw item.
    // The document's own ends are not touched.
    if (FMouseItemNo >= 0 && FMouseItemNo < CountItems()) {
        const int32_t first = ItemAt(FMouseItemNo)->FirstDrawItemNo;
        if (!ValidDrawItem(first))
            return false;
        return ItemAt(FMouseItemNo)->MouseMoveInside(x - FDrawItems[first].Left, y - FDrawItems[first].Top);
    }
    DrawPosition hit = HitTest(x, y, false);
    if (!hit.Valid())
        return false;
    const DrawPosition oldAnchor = FAnchor;
    const DrawPosition oldActive = FActive;
    TRVSelectingInfo* info = FSelectingInfo.get();
    // The selecting info is dropped when its initial draw item is no longer valid, and the drag
    // continues character by character.
    if (info && !ValidDrawItem(info->InitialDrawItemNo)) {
        FSelectingInfo.reset();
        info = nullptr;
    }
    if (info && info->Mode == TRVSelectingInfo::smParagraphs) {
        info->CurrentDrawItemNo = hit.drawItemNo;
        info->CurrentOffset = hit.offset;
        // The anchor is reset to the press point on each move, then both ends are widened again.
        // This way the previous move's widening never accumulates.
        FAnchor = DrawPosition{info->InitialDrawItemNo, info->InitialOffset};
        FActive = hit;
        ExtendToParagraphs(true);
        return !(FAnchor == oldAnchor) || !(FActive == oldActive);
    }
    if (info) {
        // While still inside the first word, the end moves by characters. Once the drag has left
        // the word, it snaps to words. When it returns inside, the anchor goes back to the exact
        // press offset and the mode becomes smNoInitialWord, which snaps on every later move.
        bool snap = info->Mode != TRVSelectingInfo::smInsideInitialWord;
        if (info->Mode == TRVSelectingInfo::smWordSnapping && info->IsInsideInitial(hit)) {
            FAnchor = DrawPosition{info->InitialDrawItemNo, info->InitialOffset};
            info->Mode = TRVSelectingInfo::smNoInitialWord;
            snap = false;
        } else if (info->Mode != TRVSelectingInfo::smNoInitialWord && !info->IsInsideInitial(hit)) {
            // Leaving the first word, or jumping across it: the anchor holds the whole word.
            const bool before = info->IsBeforeInitial(hit);
            // Dragging backward anchors at the word's end, and dragging forward at its start, so
            // the whole first word stays selected.
            FAnchor = DrawPosition{info->InitialDrawItemNo, before ? info->InitialWordEnd : info->InitialWordStart};
            info->Mode = TRVSelectingInfo::smWordSnapping;
            snap = true;
        }
        if (snap)
            SnapToWords(hit);
    }
    FActive = hit;
    // The result tells the caller whether either end moved, so repainting can be skipped when
    // nothing changed.
    return !(FAnchor == oldAnchor) || !(FActive == oldActive);
}

bool TCustomRVFormattedData::ExtendSelectionByLines(int32_t x, int32_t y)
{
    const DrawPosition hit = HitTest(x, y, false);
    if (!hit.Valid())
        return false;
    const DrawPosition oldAnchor = FAnchor;
    const DrawPosition oldActive = FActive;
    FActive = hit;
    // Both ends are widened to whole lines on every move. In paragraph mode they are then widened
    // to whole paragraphs, even within a single paragraph.
    ExtendToLines(false);
    if (GetRVStyle()->SelectionMode == rvsmParagraph)
        ExtendToParagraphs(false);
    return !(FAnchor == oldAnchor) || !(FActive == oldActive);
}

bool TCustomRVFormattedData::ExtendToLines(bool oneLine)
{
    if (!ValidDrawItem(FAnchor.drawItemNo) || !ValidDrawItem(FActive.drawItemNo))
        return false;
    const DrawPosition oldAnchor = FAnchor;
    const DrawPosition oldActive = FActive;
    // With oneLine set, the active end first collapses onto the anchor, so only the anchor's line
    // is selected.
    if (oneLine)
        FActive = FAnchor;
    // The start and end references alias FAnchor and FActive, so widening keeps the drag
    // direction.
    const bool backward = FActive < FAnchor;
    DrawPosition& start = backward ? FActive : FAnchor;
    DrawPosition& end = backward ? FAnchor : FActive;
    const int32_t first = LineOfDrawItem(start.drawItemNo).first;
    const int32_t last = LineOfDrawItem(end.drawItemNo).last;
    start = DrawPosition{first, FirstOffsetOf(first)};
    end = DrawPosition{last, LastOffsetOf(last)};
    return !(FAnchor == oldAnchor) || !(FActive == oldActive);
}

int32_t TCustomRVFormattedData::ParagraphFirstDrawItem(int32_t drawItemNo) const
{
    int32_t itemNo = FDrawItems[drawItemNo].ItemNo;
    // The walk steps back through items to the paragraph's first item. Item 0 stops it even when
    // that item is not a paragraph start.
    while (itemNo > 0 && !StartsParagraphAt(itemNo))
        --itemNo;
    const int32_t first = ItemAt(itemNo)->FirstDrawItemNo;
    // When that item's first draw item is invalid or lies after DRAWITEMNO, the given draw item is
    // kept.
    return ValidDrawItem(first) && first <= drawItemNo ? first : drawItemNo;
}

int32_t TCustomRVFormattedData::ParagraphLastDrawItem(int32_t drawItemNo) const
{
    int32_t itemNo = FDrawItems[drawItemNo].ItemNo;
    while (itemNo + 1 < CountItems() && !StartsParagraphAt(itemNo + 1))
        ++itemNo;
    // The last paragraph runs to the last draw item.
    if (itemNo + 1 >= CountItems())
        return FDrawItems.Count() - 1;
    const int32_t next = ItemAt(itemNo + 1)->FirstDrawItemNo;
    // Otherwise the paragraph ends just before the next paragraph's first draw item, falling back
    // to DRAWITEMNO.
    return ValidDrawItem(next) && next > drawItemNo ? next - 1 : drawItemNo;
}

bool TCustomRVFormattedData::ExtendToParagraphs(bool onlyIfSpanning)
{
    // An empty selection, or one with an invalid end, is not widened.
    if (SelectionIsEmpty() || !ValidDrawItem(FAnchor.drawItemNo) || !ValidDrawItem(FActive.drawItemNo))
        return false;
    if (onlyIfSpanning && !SelectionSpansParagraphs())
        return false;
    const DrawPosition oldAnchor = FAnchor;
    const DrawPosition oldActive = FActive;
    const bool backward = FActive < FAnchor;
    DrawPosition& start = backward ? FActive : FAnchor;
    DrawPosition& end = backward ? FAnchor : FActive;
    const int32_t first = ParagraphFirstDrawItem(start.drawItemNo);
    const int32_t last = ParagraphLastDrawItem(end.drawItemNo);
    start = DrawPosition{first, FirstOffsetOf(first)};
    end = DrawPosition{last, LastOffsetOf(last)};
    return !(FAnchor == oldAnchor) || !(FActive == oldActive);
}

bool TCustomRVFormattedData::FinishMouseSelection(int32_t x, int32_t y)
{
    if (!FSelecting)
        return false;
    bool changed = false;
    if (FMouseItemNo >= 0 && FMouseItemNo < CountItems() && ValidDrawItem(ItemAt(FMouseItemNo)->FirstDrawItemNo)) {
        const TRVDrawLineInfo& piece = FDrawItems[ItemAt(FMouseItemNo)->FirstDrawItemNo];
        changed = ItemAt(FMouseItemNo)->MouseReleaseInside(x - piece.Left, y - piece.Top);
    } else {
        // The release point gets the same extension a move would give it.
        changed = FLineSelecting ? ExtendSelectionByLines(x, y) : ExtendSelectionTo(x, y);
    }
    FMouseItemNo = -1;
    FSelectingInfo.reset();
    FSelecting = false;
    FLineSelecting = false;
    // Every finished drag clears the drag state and signals a change, even when the ends did not
    // move. FPartialSelectionItemNo is kept.
    SelectionChanged();
    return changed;
}

bool TCustomRVFormattedData::PositionInSelection(DrawPosition pos) const
{
    const SelectionBounds bounds = GetSelectionBounds(true);
    // Both bounds are inclusive, so a position at either edge counts as inside.
    return pos.Valid() && !SelectionIsEmpty() && !(pos < bounds.start) && !(bounds.end < pos);
}

bool TCustomRVFormattedData::PointInSelection(int32_t x, int32_t y)
{
    const DrawPosition under = HitTest(x, y, true);
    if (FPartialSelectionItemNo >= 0 && under.Valid()) {
        const TRVDrawLineInfo& piece = FDrawItems[under.drawItemNo];
        if (piece.ItemNo == FPartialSelectionItemNo)
            return ItemAt(piece.ItemNo)->PointInSelectionInside(x - piece.Left, y - piece.Top);
    }
    // Otherwise both hit-test variants must land inside the selection.
    return PositionInSelection(under) && PositionInSelection(HitTest(x, y, false));
}

bool TCustomRVFormattedData::RightClickSelection(int32_t x, int32_t y)
{
    if (!HasOption(Settings().Options, rvoRClickDeselects))
        return false;
    const DrawPosition hit = HitTest(x, y, false);
    if (!hit.Valid())
        return false;
    // A right-click inside the selection keeps it. A click outside collapses the selection to a
    // caret at the hit, and the method returns true.
    if (PositionInSelection(hit))
        return false;
    FAnchor = FActive = hit;
    SelectionChanged();
    return true;
}

} // namespace vellum
