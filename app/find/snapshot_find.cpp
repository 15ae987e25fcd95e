/*
 * Keeps one match list for the open snapshot and a current index into it. Prepare builds the
 * searchable text from the view's document and rebuilds it only when the document generation or
 * the match-case option changes. SetQuery fills the list, picks the current match from the caret,
 * then highlights and shows it. Next and Previous step the index round the ends and do the same.
 * Highlight gives each nested document its own ranges and remembers those documents by pointer,
 * and Clear trusts those pointers only while the generation is unchanged.
 */
#include "app/find/snapshot_find.h"

#include "vellum/layout/custom_rv_formatted_data.h"

#include <algorithm>
#include <map>
#include <utility>

namespace wenlocke {
namespace {

using vellum::ItemPosition;
using vellum::TCustomRVFormattedData;

// The document a match lies in, or null when a step leads nowhere formatted.
TCustomRVFormattedData* DocumentOf(TCustomRVFormattedData& root, const std::vector<vellum::NestedStep>& path)
{
    // Each step picks an item of the current document and one of its nested documents. An empty
    // path leaves the root itself.
    vellum::TCustomRVData* data = &root;
    for (const vellum::NestedStep& step : path) {
        if (step.itemNo < 0 || step.itemNo >= data->CountItems())
            return nullptr;
        data = data->ItemAt(step.itemNo)->NestedDocument(step.docIndex);
        if (!data)
            return nullptr;
    }
    // A nested document that is not a formatted one gives null here, and its matches get no
    // highlight.
    return dynamic_cast<TCustomRVFormattedData*>(data);
}

// Where a match stands among the top document's items: a match in a nested document stands at
// the item that holds it.
ItemPosition TopPosition(const vellum::TextMatch& match)
{
    // Every match inside one table or note sorts at offset 0 of the item holding it. So a caret
    // inside that item's text still counts as after all of them.
    if (!match.path.empty())
        return {match.path.front().itemNo, 0};
    return {match.startItem, match.startOffset};
}

// Orders by item first, then by offset: {2,9} comes before {3,0}, and {3,5} before {3,7}.
bool Before(const ItemPosition& a, const ItemPosition& b)
{
    return a.itemNo < b.itemNo || (a.itemNo == b.itemNo && a.offset < b.offset);
}

} // namespace

SnapshotFinder::SnapshotFinder(SnapshotView& view) : m_view(view) {}

SnapshotFinder::~SnapshotFinder() = default;

void SnapshotFinder::Prepare(bool matchCase)
{
    TCustomRVFormattedData* root = m_view.FindDocument();
    const uint64_t generation = m_view.DocumentGeneration();
    if (generation != m_generation)
        m_highlighted.clear(); // those documents may be gone
    // The folded text is reused only for the same document and the same case option. With no
    // document, m_text stays null and the next call tries again.
    if (m_text && generation == m_generation && m_text->Options().matchCase == matchCase)
        return;
    m_generation = generation;
    m_text = root ? std::make_unique<vellum::SearchableText>(*root, vellum::MatchOptions{matchCase}) : nullptr;
}

FindState SnapshotFinder::SetQuery(const std::u16string& query, bool matchCase)
{
    Prepare(matchCase);
    m_query = query;
    // With no document the list is empty, so State reports 0 of 0.
    m_matches = m_text ? m_text->FindAll(query, SIZE_MAX, false) : std::vector<vellum::TextMatch>{};
    m_current = m_matches.empty() ? 0 : FirstFromCaret();
    // This runs even with no matches. The documents highlighted before then get empty lists, which
    // takes their old highlights away.
    Highlight();
    if (!m_matches.empty())
        ShowCurrent();
    return State(false);
}

FindState SnapshotFinder::Next()
{
    if (m_matches.empty())
        return State(false);
    // With 17 matches and m_current 16, 16 + 1 >= 17 wraps to 0, and State shows 1/17 with wrapped
    // set.
    const bool wrapped = m_current + 1 >= m_matches.size();
    m_current = wrapped ? 0 : m_current + 1;
    Highlight();
    ShowCurrent();
    return State(wrapped);
}

FindState SnapshotFinder::Previous()
{
    if (m_matches.empty())
        return State(false);
    const bool wrapped = m_current == 0;
    // Going back from index 0 lands on the last match, size - 1.
    m_current = wrapped ? m_matches.size() - 1 : m_current - 1;
    Highlight();
    ShowCurrent();
    return State(wrapped);
}

void SnapshotFinder::Clear()
{
    // After the document has changed, the remembered pointers may lead to documents that are gone,
    // so they are only forgotten, never touched.
    if (m_view.DocumentGeneration() == m_generation)
        for (TCustomRVFormattedData* data : m_highlighted)
            data->SetHighlights({});
    m_highlighted.clear();
    m_matches.clear();
    m_query.clear();
}

FindState SnapshotFinder::State(bool wrapped) const
{
    // The current match is reported 1-based: m_current 2 gives current 3.
    return {m_matches.size(), m_matches.empty() ? 0 : m_current + 1, wrapped};
}

size_t SnapshotFinder::FirstFromCaret() const
{
    TCustomRVFormattedData* root = m_view.FindDocument();
    if (!root)
        return 0;
    const vellum::ItemSelectionBounds bounds = root->GetSelectionInItems(true);
    // A negative start item means there is no selection, and the search then starts from the top
    // of the document.
    const ItemPosition caret = bounds.start.itemNo >= 0 ? bounds.start : ItemPosition{0, 0};
    // Takes the first match not before the caret. With the caret at item 5 and matches at items 2,
    // 4 and 7, index 2 is current. If all of them lie before the caret, the first one is current.
    const auto found = std::find_if(m_matches.begin(), m_matches.end(),
                                    [&](const vellum::TextMatch& m) { return !Before(TopPosition(m), caret); });
    return found == m_matches.end() ? 0 : size_t(found - m_matches.begin());
}

// Each document gets the ranges that lie in it, the current one marked.
void SnapshotFinder::Highlight()
{
    TCustomRVFormattedData* root = m_view.FindDocument();
    if (!root)
        return;
    std::map<TCustomRVFormattedData*, std::vector<vellum::HighlightRange>> ranges;
    // Seeds every document highlighted before with an empty list, so one that lost all its matches
    // is cleared below.
    for (TCustomRVFormattedData* data : m_highlighted)
        ranges[data];
    for (size_t i = 0; i < m_matches.size(); ++i) {
        const vellum::TextMatch& m = m_matches[i];
        // A match whose path no longer leads to a formatted document is left out.
        if (TCustomRVFormattedData* data = DocumentOf(*root, m.path))
            ranges[data].push_back({{m.startItem, m.startOffset}, {m.endItem, m.endOffset}, i == m_current});
    }
    m_highlighted.clear();
    for (auto& [data, list] : ranges) {
        // Only documents that got at least one range are remembered for the next clearing.
        if (!list.empty())
            m_highlighted.push_back(data);
        data->SetHighlights(std::move(list));
    }
}

// A match in the document itself is selected, so that Copy takes it; one in a table cell or a
// note is shown by bringing its holder into view.
void SnapshotFinder::ShowCurrent()
{
    TCustomRVFormattedData* root = m_view.FindDocument();
    if (!root || m_current >= m_matches.size())
        return;
    const vellum::TextMatch& match = m_matches[m_current];
    ItemPosition start = TopPosition(match);
    // Only a match in the top document is selected. A nested match changes no selection.
    if (match.path.empty()) {
        root->SetSelectionFromItems(start, {match.endItem, match.endOffset});
        root->SelectionChanged();
        root->Invalidate();
    }
    const vellum::DrawPosition at = root->ItemToDrawPosition(start);
    // A start with no drawn item shows nothing.
    if (at.drawItemNo < 0 || at.drawItemNo >= root->DrawItems().Count())
        return;
    const auto& d = root->DrawItems()[at.drawItemNo];
    // A top-level match scrolls to its caret x with width 1. A nested one scrolls to its holder's
    // whole drawn box.
    const int32_t x = match.path.empty() ? root->OffsetToX(at.drawItemNo, at.offset) : d.Left;
    root->ScrollIntoView(x, d.Top, match.path.empty() ? 1 : d.Width, d.Height);
    // The flag is reset as it is read, so only one show is centred. With Top 1000, Height 40 and a
    // client height of 600, the view scrolls to 1020 - 300 = 720. A result below 0 becomes 0.
    if (std::exchange(m_centreNext, false))
        root->ScrollToY(std::max(0, d.Top + d.Height / 2 - root->GetClientHeight() / 2));
}

} // namespace wenlocke
