/*
 * Detects moves, where whole paragraphs deleted at one place reappear as an insertion elsewhere,
 * and finds the token edits inside moves whose two ends differ. FindMoves first takes each
 * qualifying hunk's paragraph text with Paragraphs. It then pairs exact copies and scores the
 * leftover pairs with Similarity, which diffs token ids and counts the characters of the kept
 * tokens. MoveEdits must be given the ids FindMoves returned for the same hunks: it finds each
 * move's deletion by id and diffs the paragraphs of that deletion against those of its insertion.
 */
#include "vellum/compare/moves.h"

#include "vellum/compare/compare_tokens.h"
#include "vellum/compare/myers_diff.h"
#include "vellum/compare/token_diff.h"

#include <string_view>
#include <unordered_map>

namespace vellum::compare {
namespace {

// Similar pairs tried at most per comparison, so that many small moves stay cheap.
constexpr uint32_t kMaxNearTries = 4000;
// A near pair's Similarity must reach this value before FindMoves will accept it.
constexpr double kNearMoveSimilarity = 0.8;

// The paragraphs a whole-paragraph hunk side holds, without the one line feed that joins them to
// their neighbours; empty when the side is not whole paragraphs of text.
std::u16string_view Paragraphs(const CompareSource& source, uint32_t begin, uint32_t end)
{
    const std::u16string_view text = source.Text();
    // When VisibleLength differs from the character count, the range holds something other than
    // plain text, so it cannot be a move.
    if (begin >= end || source.VisibleLength(begin, end) != end - begin)
        return {};
    // Only one line feed is dropped, the leading one when there is one. For "ab\ncd\nef" and the
    // range [2,5) holding "\ncd", begin becomes 3 and the result is "cd", which starts and ends a
    // line.
    if (text[begin] == u'\n')
        ++begin;
    else if (end > begin && text[end - 1] == u'\n')
        --end;
    const bool startsLine = begin == 0 || text[begin - 1] == u'\n';
    const bool endsLine = end == text.size() || text[end] == u'\n';
    if (begin >= end || !startsLine || !endsLine)
        return {};
    // A range holding only spaces, tabs, returns, line feeds or ideographic spaces gives nothing,
    // so blank lines never pair as moves.
    if (text.substr(begin, end - begin).find_first_not_of(u" \t\r\n\u3000") == std::u16string_view::npos)
        return {};
    return text.substr(begin, end - begin);
}

} // namespace

double Similarity(std::u16string_view a, std::u16string_view b)
{
    if (a.empty() && b.empty())
        return 1.0;
    std::vector<TextToken> ta;
    std::vector<TextToken> tb;
    Tokenize(a, 0, ta);
    Tokenize(b, 0, tb);
    // Both token lists share one map, so equal token texts get equal ids across A and B, and only
    // those compare equal in the diff.
    std::unordered_map<std::u16string_view, uint32_t> ids;
    const auto idsOf = [&ids](std::u16string_view text, const std::vector<TextToken>& tokens) {
        std::vector<uint32_t> out;
        for (const TextToken& t : tokens)
            out.push_back(ids.emplace(text.substr(t.start, t.length), static_cast<uint32_t>(ids.size())).first->second);
        return out;
    };
    DiffLimits limits;
    limits.maxCost = static_cast<uint32_t>(ta.size() + tb.size()) / 2 + 1; // beyond it, below the bar anyway
    const auto runs = DiffIds(idsOf(a, ta), idsOf(b, tb), limits);
    // A diff that runs past the cost bound counts as wholly unlike.
    if (!runs)
        return 0.0;
    uint64_t kept = 0;
    size_t i = 0;
    size_t j = 0;
    for (const EditRun& run : *runs) {
        if (run.kind == EditKind::Equal)
            for (uint32_t k = 0; k < run.count; ++k)
                kept += ta[i + k].length;
        i += run.kind != EditKind::Insert ? run.count : 0;
        j += run.kind != EditKind::Delete ? run.count : 0;
    }
    return 2.0 * static_cast<double>(kept) / static_cast<double>(a.size() + b.size());
}

std::vector<Hunk> MoveEdits(const CompareSource& older, const CompareSource& newer, const std::vector<Hunk>& hunks,
                            const std::vector<uint32_t>& moveIds)
{
    // Maps each move id to its deletion hunk, the end that puts nothing into the newer text.
    std::unordered_map<uint32_t, size_t> away;
    for (size_t h = 0; h < hunks.size() && h < moveIds.size(); ++h)
        if (moveIds[h] != 0 && hunks[h].newBegin == hunks[h].newEnd)
            away.emplace(moveIds[h], h);
    std::vector<Hunk> edits;
    for (size_t h = 0; h < hunks.size() && h < moveIds.size(); ++h) {
        const auto found = away.find(moveIds[h]);
        // Only the insertion end of each move gets past this test, so the edits come out in the
        // order of the newer ends.
        if (moveIds[h] == 0 || hunks[h].oldBegin != hunks[h].oldEnd || found == away.end())
            continue;
        const std::u16string_view a = Paragraphs(older, hunks[found->second].oldBegin, hunks[found->second].oldEnd);
        const std::u16string_view b = Paragraphs(newer, hunks[h].newBegin, hunks[h].newEnd);
        if (a == b)
            continue;
        // The views point into each source's own text, so their distance from its start gives the
        // paragraphs' positions that DiffTokens needs.
        const auto aBase = static_cast<uint32_t>(a.data() - older.Text().data());
        const auto bBase = static_cast<uint32_t>(b.data() - newer.Text().data());
        const auto inside = DiffTokens(older, aBase, aBase + static_cast<uint32_t>(a.size()), newer, bBase,
                                       bBase + static_cast<uint32_t>(b.size()), DiffIds, {});
        if (inside)
            edits.insert(edits.end(), inside->begin(), inside->end());
    }
    return edits;
}

std::vector<uint32_t> FindMoves(const CompareSource& older, const CompareSource& newer, const std::vector<Hunk>& hunks)
{
    std::vector<uint32_t> moveIds(hunks.size(), 0);
    std::vector<size_t> deletions;
    std::vector<size_t> insertions;
    std::vector<std::u16string_view> texts(hunks.size());
    for (size_t h = 0; h < hunks.size(); ++h) {
        const Hunk& hunk = hunks[h];
        // A hunk is a deletion only when it inserts nothing and its older side is whole text
        // paragraphs, and an insertion is the mirror case. TEXTS keeps that paragraph text for
        // both passes.
        if (hunk.newBegin == hunk.newEnd && !(texts[h] = Paragraphs(older, hunk.oldBegin, hunk.oldEnd)).empty())
            deletions.push_back(h);
        else if (hunk.oldBegin == hunk.oldEnd && !(texts[h] = Paragraphs(newer, hunk.newBegin, hunk.newEnd)).empty())
            insertions.push_back(h);
    }
    if (deletions.empty() || insertions.empty())
        return moveIds;
    uint32_t nextId = 1;
    // Exact matches first: each deletion takes the first free insertion of its text.
    std::unordered_map<std::u16string_view, std::vector<size_t>> byText;
    // The map is filled from the last insertion back, so each list's back() is its earliest
    // insertion and pop_back hands insertions out in text order.
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it)
        byText[texts[*it]].push_back(*it);
    std::vector<size_t> unmatched;
    for (size_t d : deletions) {
        auto found = byText.find(texts[d]);
        if (found == byText.end() || found->second.empty()) {
            unmatched.push_back(d);
            continue;
        }
        const size_t in = found->second.back();
        found->second.pop_back();
        // Both ends take the same number, and numbers run from 1 in the order the pairs are found.
        moveIds[d] = moveIds[in] = nextId++;
    }
    // Then nearly equal ones, the most similar free insertion for each deletion.
    uint32_t tries = 0;
    for (size_t d : unmatched) {
        const std::u16string_view a = texts[d];
        // Paragraphs shorter than kNearMoveChars pair only when they match exactly.
        if (a.size() < kNearMoveChars)
            continue;
        size_t best = hunks.size();
        // Starting at the bar means a pair scoring under it is never chosen. Because the test
        // below is >=, a later insertion with an equal score replaces an earlier one.
        double bestScore = kNearMoveSimilarity;
        for (size_t in : insertions) {
            const std::u16string_view b = texts[in];
            // Insertions already paired are skipped. Once kMaxNearTries similarities have been
            // computed, counted across all deletions, no more are tried.
            if (moveIds[in] != 0 || b.size() < kNearMoveChars || tries >= kMaxNearTries)
                continue;
            // Kept characters cannot exceed the shorter text, so 2·shorter/(shorter+longer) bounds
            // the score. Lengths 10 and 40 give at most 0.4, and that pair is skipped without a
            // diff.
            const size_t shorter = std::min(a.size(), b.size());
            const size_t longer = std::max(a.size(), b.size());
            // Twice the shorter over both lengths bounds the similarity from above.
            if (2.0 * static_cast<double>(shorter) / static_cast<double>(shorter + longer) < bestScore)
                continue;
            ++tries;
            const double score = Similarity(a, b);
            if (score >= bestScore) {
                bestScore = score;
                best = in;
            }
        }
        if (best < hunks.size())
            moveIds[d] = moveIds[best] = nextId++;
    }
    return moveIds;
}

} // namespace vellum::compare
