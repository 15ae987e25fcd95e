#include "core/paragraph_history.h"

#include "core/snapshot_comparison.h"
#include "vellum/compare/snapshot_compare.h"

#include <algorithm>
#include <tuple>

namespace wenlocke {
namespace {

constexpr size_t kNever = size_t(-1);

// Walks back from AT while the readable snapshots keep holding an id: for each id held by AT,
// the earliest snapshot of that unbroken run. IDOF maps a paragraph id to the id followed (its
// text's, or itself); LIMIT bounds those ids.
template <typename IdOf>
std::vector<size_t> RunStarts(const ParagraphStore& store, size_t at, size_t limit, IdOf idOf)
{
    const auto& snapshots = store.Snapshots();
    const std::vector<uint32_t>& own = snapshots[at].paragraphs;
    // The snapshot each id was last seen in on the way back, and where its run starts.
    std::vector<size_t> seen(limit, kNever);
    std::vector<size_t> start(limit, kNever);
    std::vector<uint32_t> open;
    for (uint32_t p : own) {
        const uint32_t id = idOf(p);
        if (start[id] == kNever)
            open.push_back(id);
        start[id] = at;
    }
    for (size_t j = at; j-- > 0 && !open.empty();) {
        if (snapshots[j].unreadable)
            continue;
        for (uint32_t p : snapshots[j].paragraphs)
            seen[idOf(p)] = j;
        std::erase_if(open, [&](uint32_t id) {
            if (seen[id] != j)
                return true;
            start[id] = j;
            return false;
        });
    }
    std::vector<size_t> starts;
    starts.reserve(own.size());
    for (uint32_t p : own)
        starts.push_back(start[idOf(p)]);
    return starts;
}

bool WhiteSpaceOnly(std::u16string_view text)
{
    return text.find_first_not_of(u" \t\r\n\u3000") == std::u16string_view::npos;
}

// Calls VISIT(hunk, line) for each line of the older side that a hunk deletes whole: a hunk that
// inserts nothing and is no end of a move. In the order of the hunks.
template <typename Visit>
void VisitLinesDeletedWhole(const vellum::compare::Comparison& comparison, Visit visit)
{
    const auto& older = comparison.older.Lines();
    size_t line = 0;
    for (size_t h = 0; h < comparison.hunks.size(); ++h) {
        const vellum::compare::Hunk& hunk = comparison.hunks[h];
        if (hunk.newBegin != hunk.newEnd || comparison.MoveIdOf(h) != 0)
            continue;
        // Hunks come in text order: the lines before this one are past.
        while (line < older.size() && older[line].end < hunk.oldBegin)
            ++line;
        for (size_t l = line; l < older.size() && older[l].start < hunk.oldEnd; ++l) {
            if (older[l].start >= hunk.oldBegin && older[l].end <= hunk.oldEnd && older[l].start < older[l].end)
                visit(h, static_cast<uint32_t>(l));
        }
    }
}

} // namespace

uint64_t CharacterCount(std::u16string_view text)
{
    uint64_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        i += pair ? 1 : 0;
        ++count;
    }
    return count;
}

std::vector<ParagraphAge> ParagraphAges(const ParagraphStore& store, size_t at)
{
    std::vector<ParagraphAge> ages;
    if (at >= store.Snapshots().size() || store.Snapshots()[at].unreadable)
        return ages;
    const auto& paragraphs = store.Paragraphs();
    const std::vector<size_t> since =
        RunStarts(store, at, store.TextCount(), [&](uint32_t p) { return paragraphs[p].text; });
    const std::vector<size_t> changed = RunStarts(store, at, paragraphs.size(), [](uint32_t p) { return p; });
    const std::vector<uint32_t>& own = store.Snapshots()[at].paragraphs;
    for (size_t i = 0; i < own.size(); ++i)
        ages.push_back({own[i], since[i], changed[i]});
    return ages;
}

std::vector<uint32_t> LinesDeletedWhole(const vellum::compare::Comparison& comparison)
{
    std::vector<uint32_t> lines;
    VisitLinesDeletedWhole(comparison, [&](size_t, uint32_t line) { lines.push_back(line); });
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::optional<size_t> HunkDeletingLine(const vellum::compare::Comparison& comparison, uint32_t line)
{
    std::optional<size_t> found;
    VisitLinesDeletedWhole(comparison, [&](size_t hunk, uint32_t deleted) {
        if (deleted == line && !found)
            found = hunk;
    });
    return found;
}

DeletionJudge CompareFilesJudge(ParagraphStore& store, const std::vector<std::string>& paths)
{
    return [&store, paths](size_t olderIndex, size_t newerIndex) -> std::optional<std::vector<uint32_t>> {
        const StoredSnapshot& older = store.Snapshots()[olderIndex];
        const StoredSnapshot& newer = store.Snapshots()[newerIndex];
        const ContentPair pair{older.key.size, older.key.hash, newer.key.size, newer.key.hash};
        if (const std::vector<uint32_t>* kept = store.FindDeletions(pair))
            return *kept;
        const SnapshotComparison comparison(paths[olderIndex], paths[newerIndex]);
        const vellum::compare::Comparison* details = comparison.Details();
        // Lines count as the store counted them only when both read the same document.
        if (!comparison.Summary().Compared() || !details || details->older.Lines().size() != older.paragraphs.size())
            return std::nullopt;
        std::vector<uint32_t> lines = LinesDeletedWhole(*details);
        store.PutDeletions(pair, lines);
        return lines;
    };
}

std::vector<LostParagraph> LostParagraphs(const ParagraphStore& store, const DeletionJudge& judge)
{
    const auto& snapshots = store.Snapshots();
    const auto& paragraphs = store.Paragraphs();
    std::vector<size_t> lastSeen(store.TextCount(), kNever);
    std::vector<size_t> nextReadable(snapshots.size(), kNever);
    size_t previous = kNever;
    for (size_t j = 0; j < snapshots.size(); ++j) {
        if (snapshots[j].unreadable)
            continue;
        if (previous != kNever)
            nextReadable[previous] = j;
        previous = j;
        for (uint32_t p : snapshots[j].paragraphs)
            lastSeen[paragraphs[p].text] = j;
    }
    std::vector<LostParagraph> lost;
    std::vector<bool> listed(store.TextCount(), false);
    // Each snapshot after which texts vanish for good is compared once with the next one.
    for (size_t j = 0; j < snapshots.size(); ++j) {
        if (snapshots[j].unreadable || nextReadable[j] == kNever)
            continue;
        std::optional<std::vector<uint32_t>> deleted;
        bool judged = false;
        const std::vector<uint32_t>& own = snapshots[j].paragraphs;
        for (uint32_t line = 0; line < own.size(); ++line) {
            const uint32_t text = paragraphs[own[line]].text;
            if (lastSeen[text] != j || listed[text] || WhiteSpaceOnly(store.Text(text)))
                continue;
            if (!judged) {
                deleted = judge(j, nextReadable[j]);
                judged = true;
            }
            if (!deleted || !std::binary_search(deleted->begin(), deleted->end(), line))
                continue;
            listed[text] = true;
            lost.push_back({text, j, nextReadable[j], line, CharacterCount(store.Text(text))});
        }
    }
    std::stable_sort(lost.begin(), lost.end(), [](const LostParagraph& a, const LostParagraph& b) {
        return std::tie(b.chars, a.lastSeen, a.line) < std::tie(a.chars, b.lastSeen, b.line);
    });
    return lost;
}

} // namespace wenlocke
