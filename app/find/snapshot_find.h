// Find in the open snapshot: every match of a text highlighted at once, one of them the current
// match, selected and scrolled into view. It reads the view's document through the shared
// matcher, whose folded text it keeps until the document changes, so that each keystroke only
// searches flat text.
#pragma once

#include "app/view/snapshot_view.h"
#include "vellum/search/text_matcher.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wenlocke {

// What the find bar shows after a step.
struct FindState {
    size_t count = 0;
    size_t current = 0; // 1-based; 0 when nothing matched
    bool wrapped = false; // the step went past the end (or the start) and came round
};

class SnapshotFinder {
public:
    explicit SnapshotFinder(SnapshotView& view);
    ~SnapshotFinder();

    // Highlights every match of QUERY and makes the first one at or after the caret (the
    // selection's start) current; an empty query clears.
    FindState SetQuery(const std::u16string& query, bool matchCase);
    FindState Next();
    FindState Previous();
    // Removes the highlights; the selection stays.
    void Clear();
    // The next match shown is scrolled to the middle of the view, not only into it: a match
    // arrived at from elsewhere needs the lines around it to be read in context.
    void SetCentreNext(bool centre) { m_centreNext = centre; }

    const std::vector<vellum::TextMatch>& Matches() const { return m_matches; }

private:
    void Prepare(bool matchCase);
    void Highlight();
    void ShowCurrent();
    size_t FirstFromCaret() const;
    FindState State(bool wrapped) const;

    SnapshotView& m_view;
    std::unique_ptr<vellum::SearchableText> m_text;
    uint64_t m_generation = 0;
    std::u16string m_query;
    std::vector<vellum::TextMatch> m_matches;
    size_t m_current = 0; // index into m_matches
    bool m_centreNext = false;
    // The documents holding highlights, while the generation they were set in lasts.
    std::vector<vellum::TCustomRVFormattedData*> m_highlighted;
};

} // namespace wenlocke
