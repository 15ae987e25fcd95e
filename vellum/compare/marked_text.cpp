/*
 * Turns a Comparison into text for output. VisibleText gives a range as UTF-8, dropping item marks
 * and, on request, escaping the characters the markup uses. ListChanges flattens the hunks into
 * Change records, one per text run or item, with table-cell coordinates added for hunks inside a
 * cell. MarkedText writes the newer text with [-deletions-], {+insertions+} and, on request,
 * {~formatting~}<keys> runs, walking the formatting changes through a shared index in text order.
 * MarkedTextInContext reads that output back as paragraphs and keeps each changed one with CONTEXT
 * paragraphs around it, under a header giving its newer paragraph number.
 */
#include "vellum/compare/marked_text.h"

#include "platform/codepage.h"

#include <algorithm>

namespace vellum::compare {
namespace {

bool NeedsEscape(char16_t c)
{
    return c == u'\\' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

} // namespace

std::string VisibleText(const CompareSource& source, uint32_t begin, uint32_t end, bool escape)
{
    const std::u16string& text = source.Text();
    // END is clamped to the text; a BEGIN at or past END gives an empty string.
    end = std::min<uint32_t>(end, static_cast<uint32_t>(text.size()));
    std::u16string visible;
    visible.reserve(end > begin ? end - begin : 0);
    for (uint32_t pos = begin; pos < end; ++pos) {
        const char16_t c = text[pos];
        // The mark character is dropped only where the source says it stands for an item, so the
        // same character in real text is kept.
        if (c == kItemMark && source.IsItemMark(pos))
            continue;
        // A backslash goes before each markup character, which lets SplitMarked skip it.
        if (escape && NeedsEscape(c))
            visible += u'\\';
        visible += c;
    }
    return platform::ToUtf8(visible);
}

namespace {

void AddChanges(const CompareSource& source, uint32_t begin, uint32_t end, bool inserted, uint32_t moveId,
                std::vector<Change>& out)
{
    uint32_t runStart = begin;
    // Text between items becomes one change with style 0 and the place of its first character.
    auto flushText = [&](uint32_t runEnd) {
        if (runEnd > runStart)
            out.push_back({inserted, 0, runStart, runEnd, source.PlaceOf(runStart), moveId});
    };
    for (uint32_t pos = begin; pos < end; ++pos) {
        if (!source.IsItemMark(pos))
            continue;
        flushText(pos);
        const int32_t itemNo = source.ItemAtPos(pos);
        const SourceItem& item = source.Items()[static_cast<size_t>(itemNo)];
        const uint32_t itemEnd = std::min(item.end, end);
        out.push_back({inserted, item.styleNo, pos, itemEnd, {itemNo, 0}, moveId});
        // An item becomes its own change carrying its style number, clipped to END. The cursor
        // goes to one before the item's end because the loop adds one.
        pos = itemEnd - 1;
        runStart = itemEnd;
    }
    flushText(end);
}

} // namespace

std::vector<Change> ListChanges(const Comparison& comparison)
{
    std::vector<Change> changes;
    for (size_t h = 0; h < comparison.hunks.size(); ++h) {
        const Hunk& hunk = comparison.hunks[h];
        // Records where this hunk's changes start, so that only they receive the cell coordinates
        // below.
        const size_t first = changes.size();
        AddChanges(comparison.older, hunk.oldBegin, hunk.oldEnd, false, comparison.MoveIdOf(h), changes);
        AddChanges(comparison.newer, hunk.newBegin, hunk.newEnd, true, comparison.MoveIdOf(h), changes);
        const HunkCell* cell = comparison.CellOf(h);
        if (!cell)
            continue;
        const TableMatch& table = *comparison.TableOf(h);
        for (size_t c = first; c < changes.size(); ++c) {
            Change& change = changes[c];
            // Deleted changes take the older table's item and row, inserted ones the newer's; the
            // column is the cell's own for both.
            change.table = change.inserted ? table.newItem : table.oldItem;
            change.row = change.inserted ? cell->newRow : cell->oldRow;
            change.col = cell->col;
        }
    }
    return changes;
}

namespace {

// [BEGIN, END) of SIDE as runs between OPEN and CLOSE: one run, or for an end of a move one run
// from each edge of an edit inside the move to the next, so that what differs inside a nearly
// equal move stands in runs of its own, as the window marks it.
void AppendRuns(const Comparison& comparison, bool newer, uint32_t begin, uint32_t end, bool move, const char* open,
                const char* close, std::string& out)
{
    const CompareSource& side = newer ? comparison.newer : comparison.older;
    // Without a move there are just BEGIN and END, one run. Edges inside a move add cuts: for a
    // move over [10,30) with an edit [15,18), the runs are [10,15), [15,18) and [18,30).
    std::vector<uint32_t> cuts{begin, end};
    if (move) {
        for (const Hunk& edit : comparison.moveEdits)
            for (const uint32_t edge : {newer ? edit.newBegin : edit.oldBegin, newer ? edit.newEnd : edit.oldEnd})
                if (edge > begin && edge < end)
                    cuts.push_back(edge);
        std::sort(cuts.begin(), cuts.end());
    }
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::string text = VisibleText(side, cuts[i], cuts[i + 1], true);
        // Empty runs, such as those made by duplicate cuts or holding only item marks, leave no
        // brackets.
        if (!text.empty())
            out += open + text + close;
    }
}

} // namespace

namespace {

// The equal text [BEGIN, END) of the newer side; with FORMATTING, each run whose formatting
// alone changed wrapped as {~…~} and followed by what changed, <bold,size>. NEXT walks the
// comparison's formatting changes, which stand in text order.
void AppendEqual(const Comparison& comparison, uint32_t begin, uint32_t end, const bool formatting, size_t& next,
                 std::string& out)
{
    const std::vector<FormatChange>& changes = comparison.formatChanges;
    // A change that ends at or before BEGIN has an empty overlap and is simply passed over.
    while (formatting && next < changes.size() && changes[next].newBegin < end) {
        const FormatChange& change = changes[next++];
        const uint32_t from = std::max(begin, change.newBegin);
        const uint32_t to = std::min(end, change.newEnd);
        if (from >= to)
            continue;
        out += VisibleText(comparison.newer, begin, from, true);
        // The keys follow the closing mark, comma-separated, in the order the change lists them.
        out += "{~" + VisibleText(comparison.newer, from, to, true) + "~}<";
        for (size_t k = 0; k < change.what.size(); ++k)
            out += std::string(k ? "," : "") + change.what[k];
        out += '>';
        begin = to;
    }
    out += VisibleText(comparison.newer, begin, end, true);
}

} // namespace

std::string MarkedText(const Comparison& comparison, bool formatting)
{
    std::string out;
    uint32_t newPos = 0;
    size_t nextFormat = 0;
    for (size_t h = 0; h < comparison.hunks.size(); ++h) {
        const Hunk& hunk = comparison.hunks[h];
        const bool move = comparison.MoveIdOf(h) != 0;
        // Equal text always comes from the newer side, and each hunk's older text is written
        // before its newer text.
        AppendEqual(comparison, newPos, hunk.newBegin, formatting, nextFormat, out);
        AppendRuns(comparison, false, hunk.oldBegin, hunk.oldEnd, move, "[-", "-]", out);
        AppendRuns(comparison, true, hunk.newBegin, hunk.newEnd, move, "{+", "+}", out);
        newPos = hunk.newEnd;
    }
    // The tail after the last hunk, with any formatting changes still left.
    AppendEqual(comparison, newPos, static_cast<uint32_t>(comparison.newer.Text().size()), formatting, nextFormat, out);
    return out;
}

namespace {

// A paragraph of a marked text: where it starts and ends (after its line feed), whether a mark
// stands in it, and the newer text's line feeds before it.
struct MarkedParagraph {
    size_t begin = 0;
    size_t end = 0;
    bool changed = false;
    uint64_t newerLinesBefore = 0;
};

std::vector<MarkedParagraph> SplitMarked(const std::string& marked)
{
    std::vector<MarkedParagraph> out;
    MarkedParagraph current;
    uint64_t newerLines = 0;
    // The number names which mark is open, so the matching close token is picked from "-+~" and
    // ']' or '}'.
    int inside = 0; // 1 in [-…-], 2 in {+…+}, 3 in {~…~}
    for (size_t i = 0; i < marked.size(); ++i) {
        const char c = marked[i];
        const char next = i + 1 < marked.size() ? marked[i + 1] : '\0';
        if (c == '\\') {
            // Skips the escaped character so that it can never open or close a mark.
            ++i;
        } else if (inside == 0 && ((c == '[' && next == '-') || (c == '{' && (next == '+' || next == '~')))) {
            inside = c == '[' ? 1 : next == '+' ? 2 : 3;
            current.changed = true;
            ++i;
        } else if (inside != 0 && c == "-+~"[inside - 1] && next == (inside == 1 ? ']' : '}')) {
            inside = 0;
            ++i;
        } else if (c == '\n') {
            // Line feeds inside a deletion are not in the newer text, so they do not count toward
            // its paragraph numbers.
            newerLines += inside != 1;
            // A line feed inside a mark keeps the paragraph open, so a change across paragraphs
            // stays in one.
            if (inside == 0) {
                current.end = i + 1;
                out.push_back(current);
                current = {i + 1, i + 1, false, newerLines};
            }
        }
    }
    current.end = marked.size();
    // The last paragraph is kept if it has text, or if nothing was kept before, so empty input
    // still gives one paragraph.
    if (current.end > current.begin || out.empty())
        out.push_back(current);
    return out;
}

} // namespace

std::string MarkedTextInContext(const std::string& marked, uint32_t context)
{
    const std::vector<MarkedParagraph> paragraphs = SplitMarked(marked);
    std::string out;
    size_t shownEnd = 0; // paragraphs before it are already out
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (!paragraphs[p].changed)
            continue;
        // Starts CONTEXT paragraphs back, but never before what is already out, so no paragraph is
        // written twice.
        const size_t first = std::max(shownEnd, p >= context ? p - context : 0);
        // Extend while changed paragraphs follow within reach of the context.
        size_t last = p;
        // A later changed paragraph joins while no more than 2 × CONTEXT unchanged ones stand
        // between, so the contexts touch. With CONTEXT 1, changes at 5 and 8 make one block
        // [4,10).
        for (size_t q = p + 1; q < paragraphs.size() && q <= last + 2 * size_t(context) + 1; ++q)
            if (paragraphs[q].changed)
                last = q;
        const size_t end = std::min(paragraphs.size(), last + context + 1);
        // The header gives the first shown paragraph's number in the newer text, counted from 1.
        out += "@@ paragraph " + std::to_string(paragraphs[first].newerLinesBefore + 1) + " @@\n";
        out.append(marked, paragraphs[first].begin, paragraphs[end - 1].end - paragraphs[first].begin);
        shownEnd = end;
        // The loop's increment then carries on after the block.
        p = end - 1;
    }
    return out;
}

} // namespace vellum::compare
