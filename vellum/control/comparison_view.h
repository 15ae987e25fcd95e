// A comparison shown in a viewer control: the comparison document taken over by the control,
// plain text copied from it without the runs the newer document deleted, the items it added
// marked over the painted document, and its changes selected and centred one at a time.
#pragma once

#include "vellum/compare/comparison_document.h"

#include <cstdint>
#include <vector>

namespace vellum {

class TCustomRVData;
class TCustomRVFormattedData;
class TCustomVellum;
class TRVStyle;

// A mark of the overview beside the scroll bar: where a change or a match stands down the laid-out
// document, from 0 (its top) to 1 (its bottom), and what it is.
struct OverviewTick {
    enum class Kind : uint8_t { Inserted, Deleted, Replaced, Other, Match, CurrentMatch };
    double at = 0;
    Kind kind = Kind::Other;
    int index = -1; // the change's or the match's number
};

// Where POS of DATA, a laid-out document, stands from 0 to 1 of the document's height, or of the
// view's where that is greater; -1 when it is not laid out, or while its layout goes on in
// slices (OnLayoutDone tells when it ends).
double OverviewPosition(const TCustomRVFormattedData& data, ItemPosition pos);

class ComparisonView {
public:
    explicit ComparisonView(TCustomVellum& view);
    // Takes the copy filter and the marks off the view; its document and style sheet stay.
    ~ComparisonView();
    ComparisonView(const ComparisonView&) = delete;
    ComparisonView& operator=(const ComparisonView&) = delete;

    // Shows DOCUMENT, a comparison document built with STYLE (which must outlive the
    // attachment) and marked as MARKS say, in the view, and lays it out; DOCUMENT is left empty.
    // A comparison shown before is detached first.
    void Attach(TCustomRVData& document, TRVStyle& style, compare::ComparisonStyles marks,
                std::vector<compare::MarkedChange> changes);
    // Takes the copy filter and the marks off the view and gives it back the style sheet it had
    // before Attach. The document stays until the view is given another.
    void Detach();
    bool Attached() const { return m_attached; }

    const compare::ComparisonStyles& Marks() const { return m_marks; }
    int ChangeCount() const { return static_cast<int>(m_changes.size()); }
    const compare::MarkedChange& Change(int index) const { return m_changes[static_cast<size_t>(index)]; }
    // Selects change INDEX and scrolls so that the line it starts on stands in the middle of the
    // view (as far as the document's ends allow). False, and nothing changes, when there is no
    // such change.
    bool SelectChange(int index);
    // A tick per laid-out change, in change order.
    std::vector<OverviewTick> ChangeTicks() const;

private:
    void RemoveHooks();

    TCustomVellum& m_view;
    TRVStyle* m_viewStyle = nullptr; // the style sheet the view had before Attach
    compare::ComparisonStyles m_marks;
    std::vector<compare::MarkedChange> m_changes;
    bool m_attached = false;
};

} // namespace vellum
