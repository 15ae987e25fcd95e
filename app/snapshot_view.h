// What the main window needs from the widget in snapshotView's place: the viewer control
// (VellumSnapshotView) implements it, and window tests may pass a double of their own.
#pragma once

#include "core/comparison_summary.h"
#include "vellum/compare/comparison_sides.h"
#include "vellum/control/comparison_view.h"

#include <QPoint>

#include <cstdint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vellum {
class TCustomRVFormattedData;
}

namespace wenlocke {

class SnapshotView {
public:
    virtual ~SnapshotView() = default;
    // The widget to place and lay out; owned by its Qt parent.
    virtual QWidget* Widget() = 0;
    // Empties the document.
    virtual void ClearDocument() = 0;
    // Repaints at once, so an emptied view does not keep showing the old document.
    virtual void RefreshEditors() = 0;
    // Reads an RVF file (UTF-8 path) into the document; false when reading stopped early, with
    // what was read before kept.
    virtual bool LoadRvfFile(const std::string& path) = 0;
    // Lays the document out and repaints, keeping the scroll position within the new range.
    virtual void FormatDocument() = 0;

    // ---- What the Copy and Select All actions call.
    // Selects the whole document (nothing for an empty one) and repaints.
    virtual void SelectAll() = 0;
    // Something is selected.
    virtual bool SelectionExists() = 0;
    // Places the selection on the clipboard in the view's formats; without a selection the
    // clipboard keeps what it holds. Throws when memory ran out ("No memory").
    virtual void CopySelection() = 0;
    // SELECTIONCHANGED runs after every change of the selection; ERROR receives the message of
    // an error the view's own key handling met (the window shows it in its error box).
    virtual void SetListeners(std::function<void()> selectionChanged,
                              std::function<void(const std::string& message)> error) = 0;
    // POPUP shows the view's context menu at a global point: the right button's release, the
    // menu key or Shift+F10 ask for it. A view without its own input has none to ask.
    virtual void SetPopupListener(std::function<void(const QPoint& at)> popup) {}
    // DONE runs when a layout that went on after the first paint has ended: from then on the
    // positions down the whole document (the overview's ticks) are final.
    virtual void SetLayoutListener(std::function<void()> done) {}

    // ---- Zoom and the scroll place.
    // Shows the document ZOOM times its size (1 is the normal size), laid out again for it.
    virtual void SetZoom(double zoom) {}
    // Draws the page's white dark, its black light and every other colour turned to read on them
    // (深色页面); pictures keep theirs.
    virtual void SetDarkPage(bool dark) {}
    // The document's height shown at the top of the view (logical pixels), and scrolling back to
    // such a place once a document is shown (a view without a document has none to keep).
    virtual int ScrollTop() const { return 0; }
    virtual void ScrollToTop(int top) {}

    // ---- Comparing two snapshots (a view that cannot compare shows nothing).
    // Replaces the document with the comparison of the snapshot at OLDERPATH with the one at
    // NEWERPATH (UTF-8 paths): the newer one with the changes marked. The snapshots are read and
    // compared away from the user-interface thread; DONE runs on it once the comparison is
    // shown. ClearDocument or a new comparison cancels one still running (DONE never runs)
    // and ends one shown.
    virtual void ShowComparison(const std::string& olderPath, const std::string& newerPath,
                                std::function<void(const ComparisonSummary&)> done)
    {
        done({});
    }
    // Selects change INDEX of the comparison shown and scrolls it to the middle of the view.
    virtual void SelectChange(int index) {}
    // Whether comparisons started from now on mark text whose formatting alone changed.
    virtual void SetShowFormatChanges(bool show) {}
    // Whether comparisons started from now on show the two snapshots side by side (the older on
    // the left) instead of one marked document.
    virtual void SetSideBySide(bool on) {}
    // The comparison shown stands side by side; the left side's widget (null without one), which
    // the window's keys reach like the view's.
    virtual bool SideBySideShown() const { return false; }
    virtual QWidget* OlderSideWidget() const { return nullptr; }
    // Splits the view widget's place between the two sides while they are shown; the window calls
    // it after giving the widget its place.
    virtual void PlaceSides() {}
    // The change of the comparison shown that holds NEWEROFFSET (UTF-16 units of the newer
    // snapshot's plain text, one line feed per paragraph), or the first one after it; -1 when none.
    virtual int ChangeAtOffset(uint32_t newerOffset) const { return -1; }
    // The change of the comparison shown that is its hunk HUNK (counted from 0 as the comparison
    // lists them): formatting changes stand among the hunks' changes.
    virtual int ChangeOfHunk(int hunk) const { return hunk; }
    // The paragraph at the top of the view, to find again in another document (review keeps it
    // in place from one comparison to the next): its text and item number and, in a comparison,
    // where it stands in each snapshot. ShowAnchor scrolls to the top the item of snapshot
    // character OFFSET on side SHOWSIDE when that is set (the snapshot both comparisons share),
    // else the item with that text nearest to that number; false when there is none.
    struct Anchor {
        std::string text;
        int32_t itemNo = -1;
        uint32_t olderOffset = 0;
        uint32_t newerOffset = 0;
        bool inComparison = false;
        std::optional<vellum::compare::Side> showSide{};
        uint32_t offset = 0;
    };
    virtual Anchor TopAnchor() const { return {}; }
    virtual bool ShowAnchor(const Anchor& anchor) { return false; }
    // Where the changes of the comparison shown stand down the document, for the overview.
    virtual std::vector<vellum::OverviewTick> ChangeTicks() const { return {}; }

    // ---- What find reads: the formatted document (null for a view without one) and a number
    // that changes whenever its items may all have changed (loading, clearing).
    virtual vellum::TCustomRVFormattedData* FindDocument() { return nullptr; }
    virtual uint64_t DocumentGeneration() const { return 0; }
};

// The view whose widget is WIDGET, as the window recorded it; null for any other widget.
SnapshotView* AttachedSnapshotView(const QWidget* widget);
// Records VIEW as the view of its widget, so that actions find it from the focused widget.
void AttachSnapshotView(SnapshotView& view);

// Makes the view as a child of PARENT; the window keeps the returned object alive as long as
// itself.
using SnapshotViewFactory = std::function<std::unique_ptr<SnapshotView>(QWidget* parent)>;

} // namespace wenlocke
