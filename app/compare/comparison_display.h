// What the window's comparison session asks of the view that shows a comparison: the viewer
// control (VellumSnapshotView) implements it. The defaults are a display that cannot compare and
// shows nothing.
#pragma once

#include "core/change_sentence.h"
#include "core/comparison_summary.h"
#include "vellum/compare/compare_options.h"
#include "vellum/compare/comparison_sides.h"
#include "vellum/control/comparison_view.h"

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace wenlocke {

class ComparisonDisplay {
public:
    virtual ~ComparisonDisplay() = default;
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
    // What comparisons started from now on ignore and the unit they mark changes in.
    virtual void SetCompareOptions(const vellum::compare::CompareOptions& options) {}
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
    // What change INDEX of the comparison shown says to a listener (empty words when none).
    virtual ChangeWords WordsOfChange(int index) const { return {}; }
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
    // Only the changes: comparisons shown inline from now on fold every unchanged stretch but
    // CONTEXT paragraphs beside each change into one line (nothing: every paragraph shown). The
    // comparison shown inline is built again at once from the comparison kept, without comparing
    // again; true when it was.
    virtual bool SetFoldContext(std::optional<uint32_t> context) { return false; }
    // The change of the comparison shown that holds the caret, or -1.
    virtual int ChangeAtCaret() const { return -1; }
    // Puts on the clipboard the older side of change INDEX of the comparison shown, with its
    // formatting, as copying it from the older snapshot would; false when that side is empty.
    virtual bool CopyOlderSide(int index) { return false; }

};

} // namespace wenlocke
