#include "vellum/compare/snapshot_compare.h"

#include "vellum/compare/compare_tokens.h"
#include "vellum/compare/line_runs.h"
#include "vellum/compare/moves.h"
#include "vellum/compare/myers_diff.h"
#include "vellum/compare/token_diff.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/document/marker_item_info.h"
#include "vellum/table/table_item_info.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

namespace vellum::compare {
namespace {

// Numbers for lines: equal lines (same text, same non-text items) get the same number.
class LineIds {
public:
    LineIds(const CompareSource& older, const CompareSource& newer, const CompareOptions& options)
        : m_sides{&older, &newer}, m_options(options)
    {
        const size_t lines = older.Lines().size() + newer.Lines().size();
        // Room for every line, most of which repeat on the other side; the table grows before
        // it is half full, so that probes stay short.
        size_t slots = 16;
        while (slots < lines)
            slots *= 2;
        m_slots.assign(slots, Slot{});
        m_shift = 64 - static_cast<int>(std::countr_zero(slots));
        m_first.reserve(lines);
        m_nextSameHash.reserve(lines);
    }

    std::vector<uint32_t> Number(int side)
    {
        const CompareSource& source = *m_sides[side];
        const auto lines = static_cast<uint32_t>(source.Lines().size());
        std::vector<uint64_t> hashes(lines);
        for (uint32_t line = 0; line < lines; ++line)
            hashes[line] = Hash(side, line);
        // The table is larger than the caches: each line's slot is fetched a few lines ahead.
        constexpr uint32_t kAhead = 16;
        for (uint32_t line = 0; line < std::min(lines, kAhead); ++line)
            __builtin_prefetch(&m_slots[SlotOf(Key(hashes[line]))]);
        std::vector<uint32_t> ids;
        ids.reserve(lines);
        for (uint32_t line = 0; line < lines; ++line) {
            if (line + kAhead < lines)
                __builtin_prefetch(&m_slots[SlotOf(Key(hashes[line + kAhead]))]);
            ids.push_back(IdOf(side, line, hashes[line]));
        }
        return ids;
    }

private:
    struct LineRef {
        int side;
        uint32_t line;
    };

    // A line's text as the comparison weighs it: as it stands, or folded into SCRATCH.
    std::u16string_view LineText(int side, uint32_t line, std::u16string& scratch) const
    {
        const CompareSource& source = *m_sides[side];
        const SourceLine& l = source.Lines()[line];
        const std::u16string_view text = std::u16string_view(source.Text()).substr(l.start, l.end - l.start);
        if (!m_options.FoldsText())
            return text;
        scratch.clear();
        AppendFolded(text, m_options, scratch);
        return scratch;
    }

    uint64_t Hash(int side, uint32_t line) const
    {
        const CompareSource& source = *m_sides[side];
        const SourceLine& l = source.Lines()[line];
        const std::u16string_view text = LineText(side, line, m_scratch[0]);
        // XXH3 hashes a document's text several times faster than the standard library's hash.
        uint64_t hash = XXH3_64bits(text.data(), text.size() * sizeof(char16_t));
        for (uint32_t item = l.firstItem; item < l.endItem; ++item)
            if (!source.Items()[item].IsText())
                hash = hash * 1000003u + source.Items()[item].keyId + 1;
        return hash;
    }

    bool Equal(LineRef a, LineRef b) const
    {
        const CompareSource& sa = *m_sides[a.side];
        const CompareSource& sb = *m_sides[b.side];
        const SourceLine& la = sa.Lines()[a.line];
        const SourceLine& lb = sb.Lines()[b.line];
        if (LineText(a.side, a.line, m_scratch[0]) != LineText(b.side, b.line, m_scratch[1]))
            return false;
        // Same text: the non-text items stand at the same places, so compare their keys in order.
        uint32_t ib = lb.firstItem;
        for (uint32_t ia = la.firstItem; ia < la.endItem; ++ia) {
            if (sa.Items()[ia].IsText())
                continue;
            while (ib < lb.endItem && sb.Items()[ib].IsText())
                ++ib;
            if (ib == lb.endItem || sb.Items()[ib].keyId != sa.Items()[ia].keyId)
                return false;
            ++ib;
        }
        return true;
    }

    // Numbers with the same hash form a chain, so that a line costs no allocation of its own.
    // The first number of each chain sits in an open-addressed table beside the upper half of
    // its hash, so that a line whose hash is new costs one look at memory. Lines whose hashes
    // share that half share a chain, which stays correct (each number in it is compared).
    static uint32_t Key(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
    size_t SlotOf(uint32_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }

    size_t FindSlot(uint32_t key) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t at = SlotOf(key);
        while (m_slots[at].id != kNoId && m_slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        --m_shift;
        for (const Slot& slot : old)
            if (slot.id != kNoId)
                m_slots[FindSlot(slot.key)] = slot;
    }

    uint32_t IdOf(int side, uint32_t line, uint64_t hash)
    {
        const auto id = static_cast<uint32_t>(m_first.size());
        const uint32_t key = Key(hash);
        size_t at = FindSlot(key);
        if (m_slots[at].id == kNoId) {
            if (2 * (m_used + 1) > m_slots.size()) {
                Grow();
                at = FindSlot(key);
            }
            m_slots[at] = {key, id};
            ++m_used;
        } else {
            uint32_t candidate = m_slots[at].id;
            while (true) {
                if (Equal(m_first[candidate], {side, line}))
                    return candidate;
                if (m_nextSameHash[candidate] == kNoId)
                    break;
                candidate = m_nextSameHash[candidate];
            }
            m_nextSameHash[candidate] = id;
        }
        m_first.push_back({side, line});
        m_nextSameHash.push_back(kNoId);
        return id;
    }

    static constexpr uint32_t kNoId = 0xFFFFFFFFu;
    struct Slot {
        uint32_t key = 0; // the upper half of the hash
        uint32_t id = kNoId;
    };
    const CompareSource* m_sides[2];
    CompareOptions m_options;
    mutable std::u16string m_scratch[2];  // folded lines
    std::vector<Slot> m_slots;            // by hash: the first number with that hash
    int m_shift = 60;                     // 64 less the bits of a slot's index
    size_t m_used = 0;                    // slots holding a number
    std::vector<LineRef> m_first;         // the first line seen with each number
    std::vector<uint32_t> m_nextSameHash; // the next number whose lines hash alike
};

constexpr uint32_t kTableIds = 0xC0000000u;

// A token of a changed run: its place in its side's text.
struct RunToken {
    uint32_t start;
    uint32_t end;
};

// Tokens of lines FIRST..LAST-1 of a side, with a line-feed token between lines and one token
// per non-text item.
class RunTokens {
public:
    void Collect(const CompareSource& source, uint32_t first, uint32_t last, TokenNumbers& ids)
    {
        const std::u16string_view text = source.Text();
        for (uint32_t line = first; line < last; ++line) {
            const SourceLine& l = source.Lines()[line];
            if (line > first)
                Add({l.start - 1, l.start}, ids.IdOf(text.substr(l.start - 1, 1)));
            uint32_t runStart = l.start;
            for (uint32_t itemNo = l.firstItem; itemNo < l.endItem; ++itemNo) {
                const SourceItem& item = source.Items()[itemNo];
                if (item.IsText())
                    continue;
                AddText(text, runStart, item.start, ids);
                m_tokens.push_back({item.start, item.end});
                // Non-text items are numbered apart from text tokens: the high bit, then the key.
                // Tables of one column count share a number, so that they pair and are then
                // compared cell by cell.
                const int32_t cols = TableColumns(source, static_cast<int32_t>(itemNo));
                m_ids.push_back(cols >= 0 ? kTableIds | std::min<uint32_t>(static_cast<uint32_t>(cols), ~kTableIds)
                                          : 0x80000000u | item.keyId);
                runStart = item.end;
            }
            AddText(text, runStart, l.end, ids);
        }
    }

    const std::vector<RunToken>& Tokens() const { return m_tokens; }
    const std::vector<uint32_t>& Ids() const { return m_ids; }

private:
    void AddText(std::u16string_view text, uint32_t begin, uint32_t end, TokenNumbers& ids)
    {
        if (begin >= end)
            return;
        m_scratch.clear();
        m_scratchIds.clear();
        ids.Add(text.substr(begin, end - begin), begin, m_scratch, m_scratchIds);
        for (size_t k = 0; k < m_scratch.size(); ++k)
            Add({m_scratch[k].start, m_scratch[k].start + m_scratch[k].length}, m_scratchIds[k]);
    }

    void Add(RunToken token, uint32_t id)
    {
        m_tokens.push_back(token);
        m_ids.push_back(id);
    }

    std::vector<RunToken> m_tokens;
    std::vector<uint32_t> m_ids;
    std::vector<TextToken> m_scratch;
    std::vector<uint32_t> m_scratchIds;
};

constexpr uint32_t kMaxTokenRunChars = 1'000'000;

// Lines of a changed block pair when at least this share of their character pairs is common.
constexpr double kPairedLineSimilarity = 0.5;
// Past these a block is compared as one run of tokens: the pairing's table of line against line,
// and the token comparisons it would make.
constexpr uint64_t kMaxPairedLineCells = 250'000;
constexpr uint64_t kMaxPairingWork = 20'000'000;
// Which of two blocks that traded places moved: the one of fewer characters, each paragraph
// counting as this many more (the reader sees one moved paragraph sooner than several), and a
// table outweighing any text.
constexpr uint64_t kParagraphWeight = 32;
constexpr uint64_t kTableWeight = uint64_t(1) << 40;

// The column count of the table a line holds alone, or -1.
int32_t LoneTableColumns(const CompareSource& source, const SourceLine& line)
{
    if (line.endItem != line.firstItem + 1 || source.Items()[line.firstItem].IsText())
        return -1;
    return TableColumns(source, static_cast<int32_t>(line.firstItem));
}

// The line ids with every table a line holds alone numbered by its column count, so that a
// table whose cells changed still counts as the same table where blocks traded places.
std::vector<uint32_t> MatchIds(const CompareSource& source, std::vector<uint32_t> ids)
{
    for (size_t line = 0; line < ids.size(); ++line)
        if (const int32_t cols = LoneTableColumns(source, source.Lines()[line]); cols >= 0)
            ids[line] = kTableIds | std::min<uint32_t>(static_cast<uint32_t>(cols), ~kTableIds);
    return ids;
}

std::vector<uint64_t> LineWeights(const CompareSource& source)
{
    std::vector<uint64_t> weights;
    weights.reserve(source.Lines().size());
    for (const SourceLine& line : source.Lines())
        weights.push_back(LoneTableColumns(source, line) >= 0 ? kTableWeight : kParagraphWeight + line.end - line.start);
    return weights;
}

class Comparer {
public:
    Comparer(Comparison& c, const CompareLimits& limits) : m_c(c), m_limits(limits), m_budget(limits.stepBudget) {}

    void Run()
    {
        LineIds lineIds(m_c.older, m_c.newer, m_limits.options);
        const std::vector<uint32_t> oldIds = lineIds.Number(0);
        const std::vector<uint32_t> newIds = lineIds.Number(1);
        auto runs = Diff(oldIds, newIds);
        if (m_c.cancelled)
            return;
        if (!runs) {
            ChangedLines(0, static_cast<uint32_t>(oldIds.size()), 0, static_cast<uint32_t>(newIds.size()));
            return;
        }
        if (runs->size() >= 3)
            MoveLighterBlocks(*runs, MatchIds(m_c.older, oldIds), MatchIds(m_c.newer, newIds), LineWeights(m_c.older));
        uint32_t i = 0;
        uint32_t j = 0;
        for (size_t r = 0; r < runs->size() && !m_c.cancelled; ++r) {
            const EditRun& run = (*runs)[r];
            if (run.kind == EditKind::Equal) {
                CompareKeptTables(oldIds, newIds, i, j, run.count);
                i += run.count;
                j += run.count;
                continue;
            }
            uint32_t deleted = 0;
            uint32_t inserted = 0;
            if (run.kind == EditKind::Delete) {
                deleted = run.count;
                if (r + 1 < runs->size() && (*runs)[r + 1].kind == EditKind::Insert)
                    inserted = (*runs)[++r].count;
            } else {
                inserted = run.count;
            }
            ChangedLines(i, i + deleted, j, j + inserted);
            i += deleted;
            j += inserted;
        }
    }

private:
    // A diff within the cost bound and what is left of the step budget; nothing when too costly.
    std::optional<std::vector<EditRun>> Diff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        DiffLimits limits;
        limits.cancel = m_limits.cancel;
        limits.maxCost = static_cast<uint32_t>(std::min<uint64_t>(m_limits.maxCost, static_cast<uint64_t>(std::sqrt(static_cast<double>(m_budget)))));
        DiffStop stop = DiffStop::None;
        auto runs = m_limits.differ(a, b, limits, &stop);
        if (stop == DiffStop::Cancelled)
            m_c.cancelled = true;
        const uint64_t cost = runs ? EditCost(*runs) : limits.maxCost;
        m_budget -= std::min(m_budget, cost * cost + 1);
        return runs;
    }

    // Lines [oldFirst, oldLast) of the older text became [newFirst, newLast) of the newer one.
    // Each newer line is compared with the older line it was edited from; lines that pair with
    // none are deleted or inserted whole, each on its own, so that a moved one is found.
    void ChangedLines(uint32_t oldFirst, uint32_t oldLast, uint32_t newFirst, uint32_t newLast)
    {
        if (oldFirst == oldLast && newFirst == newLast)
            return;
        if (oldFirst == oldLast || newFirst == newLast) {
            WholeLines(oldFirst, oldLast, newFirst, newLast);
            return;
        }
        const auto groups = GroupLines(oldFirst, oldLast, newFirst, newLast);
        if (!groups) {
            DiffLineRun(oldFirst, oldLast, newFirst, newLast);
            return;
        }
        const auto& oldLines = m_c.older.Lines();
        const auto& newLines = m_c.newer.Lines();
        uint32_t i = oldFirst;
        uint32_t j = newFirst;
        const auto unpairedUpTo = [&](uint32_t oldLine, uint32_t newLine) {
            const bool oldToEnd = oldLine == oldLines.size();
            for (; i < oldLine; ++i)
                WholeLine(false, i, oldToEnd, oldToEnd ? EndOfLines(newLines, j) : newLines[j].start);
            const bool newToEnd = newLine == newLines.size();
            for (; j < newLine; ++j)
                WholeLine(true, j, newToEnd, newToEnd ? EndOfLines(oldLines, i) : oldLines[i].start);
        };
        for (const LineGroup& g : *groups) {
            unpairedUpTo(oldFirst + g.oldBegin, newFirst + g.newBegin);
            i = oldFirst + g.oldEnd;
            j = newFirst + g.newEnd;
            DiffLineRun(oldFirst + g.oldBegin, i, newFirst + g.newBegin, j);
        }
        unpairedUpTo(oldLast, newLast);
    }

    // The groups of lines of a changed block that were edited one from the other; none for a
    // block of one line a side (compared as it is) or one too large to pair in reasonable time.
    std::optional<std::vector<LineGroup>> GroupLines(uint32_t oldFirst, uint32_t oldLast, uint32_t newFirst,
                                                     uint32_t newLast) const
    {
        const uint64_t m = oldLast - oldFirst;
        const uint64_t n = newLast - newFirst;
        if ((m == 1 && n == 1) || m * n > kMaxPairedLineCells)
            return std::nullopt;
        const BlockPairs tokens(m_c.older, oldFirst, oldLast, m_c.newer, newFirst, newLast);
        if (m * tokens.PairCount(1) + n * tokens.PairCount(0) > kMaxPairingWork)
            return std::nullopt;
        // A table pairs with a table of its column count, however many of its cells changed,
        // so that it is compared cell by cell rather than replaced; never with a paragraph.
        const auto similarity = [&](uint32_t a, uint32_t b) {
            const int32_t oldColumns = LoneTableColumns(m_c.older, m_c.older.Lines()[oldFirst + a]);
            const int32_t newColumns = LoneTableColumns(m_c.newer, m_c.newer.Lines()[newFirst + b]);
            if (oldColumns >= 0 || newColumns >= 0)
                return oldColumns == newColumns ? 1.0 : 0.0;
            return tokens.LineSimilarity(a, b);
        };
        const auto pairs = PairLines(static_cast<uint32_t>(m), static_cast<uint32_t>(n), similarity, kPairedLineSimilarity);
        return GrowPairs(pairs, static_cast<uint32_t>(m), static_cast<uint32_t>(n),
                         [&](const LineGroup& g) { return tokens.GroupSimilarity(g); });
    }

    // Equal lines of the line diff holding tables with the same columns but other cells are
    // compared cell by cell.
    void CompareKeptTables(const std::vector<uint32_t>& oldIds, const std::vector<uint32_t>& newIds, uint32_t i,
                           uint32_t j, uint32_t count)
    {
        for (uint32_t k = 0; k < count; ++k)
            if (oldIds[i + k] != newIds[j + k])
                DiffLineRun(i + k, i + k + 1, j + k, j + k + 1);
    }

    // The lines of a changed run compared token by token, line feeds among the tokens.
    void DiffLineRun(uint32_t oldFirst, uint32_t oldLast, uint32_t newFirst, uint32_t newLast)
    {
        const uint32_t oldBegin = m_c.older.Lines()[oldFirst].start;
        const uint32_t oldEnd = m_c.older.Lines()[oldLast - 1].end;
        const uint32_t newBegin = m_c.newer.Lines()[newFirst].start;
        const uint32_t newEnd = m_c.newer.Lines()[newLast - 1].end;
        // A changed run this long is the remains of a line diff that already went past its
        // bound; its tokens would hold tens of megabytes only to go past it again.
        if (oldEnd - oldBegin > kMaxTokenRunChars && newEnd - newBegin > kMaxTokenRunChars) {
            ++m_c.replacedRuns;
            Add({oldBegin, oldEnd, newBegin, newEnd});
            return;
        }
        TokenNumbers ids(m_limits.options);
        RunTokens a;
        RunTokens b;
        a.Collect(m_c.older, oldFirst, oldLast, ids);
        b.Collect(m_c.newer, newFirst, newLast, ids);
        const auto runs = m_budget > 0 ? Diff(a.Ids(), b.Ids()) : std::nullopt;
        if (!runs) {
            ++m_c.replacedRuns;
            Add({oldBegin, oldEnd, newBegin, newEnd});
            return;
        }
        AddTokenRuns(*runs, a.Tokens(), b.Tokens(), oldBegin, newBegin);
    }

    // One line deleted or inserted whole, placed at AT of the other text: with the line feed
    // after it, or, in a run of such lines that reaches the end of its text, the one before it.
    void WholeLine(bool inserted, uint32_t line, bool runReachesEnd, uint32_t at)
    {
        const auto& lines = inserted ? m_c.newer.Lines() : m_c.older.Lines();
        uint32_t begin = lines[line].start;
        uint32_t end = lines[line].end;
        if (!runReachesEnd)
            end = lines[line + 1].start;
        else if (line > 0)
            begin = lines[line - 1].end;
        Add(inserted ? Hunk{at, at, begin, end} : Hunk{begin, end, at, at});
    }

    static uint32_t EndOfLines(const std::vector<SourceLine>& lines, uint32_t count)
    {
        return count > 0 ? lines[count - 1].end : 0;
    }

    // Lines only deleted or only inserted carry a line break inside the change: the one after
    // them when a line follows, else the one before them.
    void WholeLines(uint32_t oldFirst, uint32_t oldLast, uint32_t newFirst, uint32_t newLast)
    {
        const auto& oldLines = m_c.older.Lines();
        const auto& newLines = m_c.newer.Lines();
        const bool inserted = oldFirst == oldLast;
        const auto& lines = inserted ? newLines : oldLines;
        const uint32_t first = inserted ? newFirst : oldFirst;
        const uint32_t last = inserted ? newLast : oldLast;
        uint32_t begin = lines[first].start;
        uint32_t end = lines[last - 1].end;
        uint32_t at = 0; // the place on the other side
        const auto& otherLines = inserted ? oldLines : newLines;
        const uint32_t otherIndex = inserted ? oldFirst : newFirst;
        if (last < lines.size()) {
            end = lines[last].start;
            at = otherLines[otherIndex].start;
        } else if (first > 0) {
            begin = lines[first - 1].end;
            at = otherLines[otherIndex - 1].end;
        }
        Add(inserted ? Hunk{at, at, begin, end} : Hunk{begin, end, at, at});
    }

    void AddTokenRuns(const std::vector<EditRun>& runs, const std::vector<RunToken>& a, const std::vector<RunToken>& b,
                      uint32_t oldPos, uint32_t newPos)
    {
        size_t i = 0;
        size_t j = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const EditRun& run = runs[r];
            if (run.kind == EditKind::Equal) {
                for (uint32_t k = 0; k < run.count; ++k)
                    PairedTokens(a[i + k], b[j + k]);
                i += run.count;
                j += run.count;
                continue;
            }
            uint32_t deleted = run.kind == EditKind::Delete ? run.count : 0;
            uint32_t inserted = run.kind == EditKind::Insert ? run.count : 0;
            if (deleted && r + 1 < runs.size() && runs[r + 1].kind == EditKind::Insert)
                inserted = runs[++r].count;
            const uint32_t oldBegin = i < a.size() ? a[i].start : (a.empty() ? oldPos : a.back().end);
            const uint32_t newBegin = j < b.size() ? b[j].start : (b.empty() ? newPos : b.back().end);
            const uint32_t oldEnd = deleted ? a[i + deleted - 1].end : oldBegin;
            const uint32_t newEnd = inserted ? b[j + inserted - 1].end : newBegin;
            Add({oldBegin, oldEnd, newBegin, newEnd});
            i += deleted;
            j += inserted;
        }
    }

    // Two tokens the diff kept: two tables of one column count with different cells are
    // compared cell by cell, or replaced whole when their rows do not pair.
    void PairedTokens(const RunToken& a, const RunToken& b)
    {
        if (!m_c.older.IsItemMark(a.start))
            return;
        const int32_t oldItem = m_c.older.ItemAtPos(a.start);
        const int32_t newItem = m_c.newer.ItemAtPos(b.start);
        if (m_c.older.Items()[static_cast<size_t>(oldItem)].keyId == m_c.newer.Items()[static_cast<size_t>(newItem)].keyId)
            return;
        DiffLimits limits;
        limits.maxCost = m_limits.maxCost;
        limits.cancel = m_limits.cancel;
        TableMatch match;
        if (CompareTables(m_c.older, m_c.newer, oldItem, newItem, limits, match, m_limits.differ, m_limits.options))
            m_c.tables.push_back(std::move(match));
        else
            Add({a.start, a.end, b.start, b.end});
    }

    void Add(const Hunk& hunk) { m_c.hunks.push_back(hunk); }

    Comparison& m_c;
    const CompareLimits& m_limits;
    uint64_t m_budget;
};

bool GapHasLineFeed(const std::u16string& text, uint32_t begin, uint32_t end)
{
    return std::find(text.begin() + begin, text.begin() + end, u'\n') != text.begin() + end;
}

// An equality holding a whole word (a word of letters or digits, or two CJK characters) is
// what the reader keeps apart two changes by: joining across it would hide an unchanged word.
bool GapHoldsWord(const std::u16string& text, uint32_t begin, uint32_t end)
{
    std::vector<TextToken> tokens;
    Tokenize(std::u16string_view(text).substr(begin, end - begin), begin, tokens);
    uint32_t ideographs = 0;
    for (const TextToken& token : tokens) {
        char32_t c = text[token.start];
        if (c >= 0xD800 && c < 0xDC00 && token.length > 1)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[token.start + 1] - 0xDC00);
        const TokenClass kind = TokenClassOf(c);
        if (kind == TokenClass::Word || (kind == TokenClass::Ideograph && ++ideographs >= 2))
            return true;
    }
    return false;
}

// Puts each table's hunks among the others, in order: a hunk of the text around a table stands
// before its mark or after its end, never inside it. The tables' hunks were kept apart so that
// the clean-up never joined a cell's change with one outside the table.
void MergeTableHunks(Comparison& comparison)
{
    if (comparison.tables.empty())
        return;
    std::vector<Hunk> merged;
    std::vector<uint32_t> ids;
    merged.reserve(comparison.hunks.size());
    size_t next = 0;
    const auto takeUpTo = [&](size_t end) {
        for (; next < end; ++next) {
            merged.push_back(comparison.hunks[next]);
            ids.push_back(comparison.moveIds[next]);
        }
    };
    for (TableMatch& table : comparison.tables) {
        const uint32_t start = comparison.newer.Items()[static_cast<size_t>(table.newItem)].start;
        size_t end = next;
        while (end < comparison.hunks.size() && comparison.hunks[end].newBegin <= start)
            ++end;
        takeUpTo(end);
        table.firstHunk = static_cast<uint32_t>(merged.size());
        merged.insert(merged.end(), table.hunks.begin(), table.hunks.end());
        ids.resize(merged.size(), 0);
    }
    takeUpTo(comparison.hunks.size());
    comparison.hunks = std::move(merged);
    comparison.moveIds = std::move(ids);
}

// The list marker whose item spans exactly [BEGIN, END) of SIDE's text, or null.
const TRVMarkerItemInfo* MarkerSpanning(const CompareSource& side, uint32_t begin, uint32_t end)
{
    if (begin >= end || !side.IsItemMark(begin))
        return nullptr;
    const int32_t itemNo = side.ItemAtPos(begin);
    const SourceItem& item = side.Items()[static_cast<size_t>(itemNo)];
    if (item.styleNo != rvsListMarker || item.end != end)
        return nullptr;
    return dynamic_cast<const TRVMarkerItemInfo*>(side.Data().ItemAt(itemNo));
}

// A marker replaced by one of another level of the same list, as wide in the text, only moved
// its paragraph in the list: it is a formatting change, not a deletion and an insertion.
void DropLevelChanges(Comparison& comparison)
{
    std::erase_if(comparison.hunks, [&](const Hunk& hunk) {
        const TRVMarkerItemInfo* before = MarkerSpanning(comparison.older, hunk.oldBegin, hunk.oldEnd);
        const TRVMarkerItemInfo* after = MarkerSpanning(comparison.newer, hunk.newBegin, hunk.newEnd);
        return before && after && hunk.oldEnd - hunk.oldBegin == hunk.newEnd - hunk.newBegin &&
               before->ListNo == after->ListNo && before->Level != after->Level;
    });
}

// Numbers the moves in the order their first ends stand, and counts them.
void NumberMoves(Comparison& comparison)
{
    std::unordered_map<uint32_t, uint32_t> renumbered;
    for (uint32_t& id : comparison.moveIds)
        if (id != 0)
            id = renumbered.emplace(id, static_cast<uint32_t>(renumbered.size() + 1)).first->second;
    comparison.moveCount = static_cast<uint32_t>(renumbered.size());
}

// The formatting changes inside the paired cells of TABLE, each cell compared as a document of
// its own (kept for the comparison document), placed in the newer text where the cell's text
// stands as it does alone.
void CompareCells(const Comparison& comparison, TableMatch& table, std::vector<FormatChange>& out)
{
    const auto* older = dynamic_cast<const TRVTableItemInfo*>(comparison.older.Data().ItemAt(table.oldItem));
    const auto* newer = dynamic_cast<const TRVTableItemInfo*>(comparison.newer.Data().ItemAt(table.newItem));
    const auto grid = GridOf(comparison.newer, table.newItem);
    const auto oldGrid = GridOf(comparison.older, table.oldItem);
    if (!older || !newer || !grid || !oldGrid)
        return;
    // Where a cell's own text stands in its side's text, or nothing when it stands otherwise.
    const auto placed = [](const CompareSource& side, const TableGrid& g, size_t k, const CompareSource& alone) {
        const uint32_t start = g.cellStart[k];
        const bool same = std::u16string_view(side.Text()).substr(start, g.cellEnd[k] - start) == alone.Text();
        return same ? std::optional<uint32_t>(start) : std::nullopt;
    };
    const auto cols = static_cast<size_t>(newer->ColCount());
    table.cellComparisons.assign(table.rows.size() * cols, nullptr);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const RowPair& pair = table.rows[r];
        if (pair.oldRow < 0 || pair.newRow < 0)
            continue;
        for (size_t c = 0; c < cols; ++c) {
            const auto col = static_cast<int32_t>(c);
            std::shared_ptr<const Comparison> cell =
                CompareDocuments(*older->Cells(pair.oldRow, col), *newer->Cells(pair.newRow, col), OptionsOnly(comparison.options));
            const auto start = placed(comparison.newer, *grid, static_cast<size_t>(pair.newRow) * cols + c, cell->newer);
            const auto oldStart = placed(comparison.older, *oldGrid, static_cast<size_t>(pair.oldRow) * cols + c, cell->older);
            if (start && oldStart) {
                for (FormatChange change : cell->formatChanges) {
                    change.newBegin += *start;
                    change.newEnd += *start;
                    change.oldBegin += *oldStart;
                    change.oldEnd += *oldStart;
                    change.table = table.newItem;
                    change.row = pair.newRow;
                    change.col = col;
                    out.push_back(std::move(change));
                }
            }
            table.cellComparisons[r * cols + c] = std::move(cell);
        }
    }
}

// Tables whose text is equal are still compared cell by cell for formatting; one with such a
// change is kept among the tables compared cell by cell (with no hunk), so that the comparison
// document marks it in its cells.
void AddFormattedTables(Comparison& comparison, const std::vector<std::pair<int32_t, int32_t>>& equalTables,
                        std::vector<FormatChange>& out)
{
    bool added = false;
    for (const auto& [oldItem, newItem] : equalTables) {
        const auto compared = [newItem = newItem](const TableMatch& t) { return t.newItem == newItem; };
        if (std::any_of(comparison.tables.begin(), comparison.tables.end(), compared))
            continue; // its text changed: compared cell by cell already
        const auto* older = dynamic_cast<const TRVTableItemInfo*>(comparison.older.Data().ItemAt(oldItem));
        const auto* newer = dynamic_cast<const TRVTableItemInfo*>(comparison.newer.Data().ItemAt(newItem));
        if (!older || !newer || older->RowCount() != newer->RowCount() || older->ColCount() != newer->ColCount())
            continue;
        TableMatch table;
        table.oldItem = oldItem;
        table.newItem = newItem;
        for (int32_t r = 0; r < newer->RowCount(); ++r)
            table.rows.push_back({r, r});
        const size_t before = out.size();
        CompareCells(comparison, table, out);
        if (out.size() == before)
            continue;
        const uint32_t start = comparison.newer.Items()[static_cast<size_t>(newItem)].start;
        const auto after = std::find_if(comparison.hunks.begin(), comparison.hunks.end(),
                                        [&](const Hunk& hunk) { return hunk.newBegin > start; });
        table.firstHunk = static_cast<uint32_t>(after - comparison.hunks.begin());
        comparison.tables.push_back(std::move(table));
        added = true;
    }
    if (added)
        std::stable_sort(comparison.tables.begin(), comparison.tables.end(),
                         [](const TableMatch& a, const TableMatch& b) { return a.newItem < b.newItem; });
}

// The differences inside the stretches the options made equal, found as a comparison without
// them finds them; a stretch too different to diff counts as one.
void FindIgnored(Comparison& comparison, const CompareLimits& limits)
{
    comparison.ignored.clear();
    if (!comparison.options.FoldsText())
        return;
    DiffLimits diffLimits;
    diffLimits.maxCost = limits.maxCost;
    diffLimits.cancel = limits.cancel;
    const std::u16string_view oldText = comparison.older.Text();
    const std::u16string_view newText = comparison.newer.Text();
    uint32_t oldPos = 0;
    uint32_t newPos = 0;
    const auto gap = [&](uint32_t oldEnd, uint32_t newEnd) {
        if (oldEnd < oldPos || newEnd < newPos ||
            oldText.substr(oldPos, oldEnd - oldPos) == newText.substr(newPos, newEnd - newPos))
            return;
        const auto inside = DiffTokens(comparison.older, oldPos, oldEnd, comparison.newer, newPos, newEnd, limits.differ, diffLimits);
        if (inside)
            comparison.ignored.insert(comparison.ignored.end(), inside->begin(), inside->end());
        else
            comparison.ignored.push_back({oldPos, oldEnd, newPos, newEnd});
    };
    for (const Hunk& hunk : comparison.hunks) {
        gap(hunk.oldBegin, hunk.newBegin);
        oldPos = std::max(oldPos, hunk.oldEnd);
        newPos = std::max(newPos, hunk.newEnd);
    }
    gap(static_cast<uint32_t>(oldText.size()), static_cast<uint32_t>(newText.size()));
}

} // namespace

CompareLimits OptionsOnly(const CompareOptions& options)
{
    CompareLimits limits;
    limits.options = options;
    return limits;
}

void CleanUpSemantic(const std::u16string& newText, std::vector<Hunk>& hunks, std::vector<uint32_t>* moveIds)
{
    std::vector<Hunk> out;
    std::vector<uint32_t> outIds;
    for (size_t h = 0; h < hunks.size(); ++h) {
        Hunk hunk = hunks[h];
        const uint32_t id = moveIds ? (*moveIds)[h] : 0;
        while (!out.empty() && id == 0 && (!moveIds || outIds.back() == 0)) {
            const Hunk& top = out.back();
            const uint32_t gap = hunk.newBegin - top.newEnd;
            const uint32_t left = std::max(top.oldEnd - top.oldBegin, top.newEnd - top.newBegin);
            const uint32_t right = std::max(hunk.oldEnd - hunk.oldBegin, hunk.newEnd - hunk.newBegin);
            if (gap > left || gap > right || GapHasLineFeed(newText, top.newEnd, hunk.newBegin) ||
                GapHoldsWord(newText, top.newEnd, hunk.newBegin))
                break;
            hunk.oldBegin = top.oldBegin;
            hunk.newBegin = top.newBegin;
            out.pop_back();
            if (moveIds)
                outIds.pop_back();
        }
        out.push_back(hunk);
        if (moveIds)
            outIds.push_back(id);
    }
    hunks = std::move(out);
    if (moveIds)
        *moveIds = std::move(outIds);
}

bool Comparison::SpacesOnly() const
{
    CompareOptions spaces;
    spaces.ignoreSpace = true;
    std::u16string a;
    std::u16string b;
    const auto spaceOnly = [&](const Hunk& hunk) {
        if (older.VisibleLength(hunk.oldBegin, hunk.oldEnd) != hunk.oldEnd - hunk.oldBegin ||
            newer.VisibleLength(hunk.newBegin, hunk.newEnd) != hunk.newEnd - hunk.newBegin)
            return false;
        a.clear();
        b.clear();
        AppendFolded(std::u16string_view(older.Text()).substr(hunk.oldBegin, hunk.oldEnd - hunk.oldBegin), spaces, a);
        AppendFolded(std::u16string_view(newer.Text()).substr(hunk.newBegin, hunk.newEnd - hunk.newBegin), spaces, b);
        return a == b;
    };
    return !hunks.empty() && std::all_of(hunks.begin(), hunks.end(), spaceOnly);
}

uint64_t Comparison::DeletedChars() const
{
    uint64_t count = 0;
    for (const Hunk& hunk : hunks)
        count += older.VisibleLength(hunk.oldBegin, hunk.oldEnd);
    return count;
}

uint64_t Comparison::InsertedChars() const
{
    uint64_t count = 0;
    for (const Hunk& hunk : hunks)
        count += newer.VisibleLength(hunk.newBegin, hunk.newEnd);
    return count;
}

uint64_t Comparison::DeletedItems() const
{
    uint64_t count = 0;
    for (const Hunk& hunk : hunks)
        count += hunk.oldEnd - hunk.oldBegin - older.VisibleLength(hunk.oldBegin, hunk.oldEnd);
    return count;
}

uint64_t Comparison::MovedParagraphs() const
{
    uint64_t count = 0;
    for (size_t h = 0; h < hunks.size(); ++h) {
        const Hunk& hunk = hunks[h];
        if (MoveIdOf(h) == 0 || hunk.oldBegin == hunk.oldEnd)
            continue;
        // The lines of the deleted end: its line feeds, less the one that joined it to a neighbour.
        const auto begin = older.Text().begin() + hunk.oldBegin;
        count += std::max<uint64_t>(1, static_cast<uint64_t>(std::count(begin, older.Text().begin() + hunk.oldEnd, u'\n')));
    }
    return count;
}

const TableMatch* Comparison::TableOf(size_t hunk) const
{
    for (const TableMatch& table : tables)
        if (hunk >= table.firstHunk && hunk < table.firstHunk + table.hunks.size())
            return &table;
    return nullptr;
}

const HunkCell* Comparison::CellOf(size_t hunk) const
{
    const TableMatch* table = TableOf(hunk);
    const size_t index = table ? hunk - table->firstHunk : 0;
    return table && index < table->cells.size() ? &table->cells[index] : nullptr;
}

uint64_t Comparison::InsertedItems() const
{
    uint64_t count = 0;
    for (const Hunk& hunk : hunks)
        count += hunk.newEnd - hunk.newBegin - newer.VisibleLength(hunk.newBegin, hunk.newEnd);
    return count;
}

void CompareSources(Comparison& comparison, const CompareLimits& limits)
{
    comparison.hunks.clear();
    comparison.tables.clear();
    comparison.moveIds.clear();
    comparison.moveEdits.clear();
    comparison.moveCount = 0;
    comparison.formatChanges.clear();
    comparison.options = limits.options;
    comparison.ignored.clear();
    comparison.ignoredFormatChanges = 0;
    Comparer(comparison, limits).Run();
    if (comparison.cancelled) {
        comparison.hunks.clear();
        comparison.tables.clear();
        return;
    }
    DropLevelChanges(comparison);
    comparison.moveIds = FindMoves(comparison.older, comparison.newer, comparison.hunks);
    CleanUpSemantic(comparison.newer.Text(), comparison.hunks, &comparison.moveIds);
    MergeTableHunks(comparison);
    NumberMoves(comparison);
    if (comparison.moveCount > 0)
        comparison.moveEdits = MoveEdits(comparison.older, comparison.newer, comparison.hunks, comparison.moveIds);
    FindIgnored(comparison, limits);
    std::vector<std::pair<int32_t, int32_t>> equalTables;
    comparison.formatChanges = FindFormatChanges(comparison, &equalTables);
    std::vector<FormatChange> inCells;
    for (TableMatch& table : comparison.tables)
        CompareCells(comparison, table, inCells);
    AddFormattedTables(comparison, equalTables, inCells);
    if (!inCells.empty()) {
        comparison.formatChanges.insert(comparison.formatChanges.end(), inCells.begin(), inCells.end());
        std::stable_sort(comparison.formatChanges.begin(), comparison.formatChanges.end(),
                         [](const FormatChange& a, const FormatChange& b) { return a.newBegin < b.newBegin; });
    }
    if (comparison.options.ignoreFormat) {
        comparison.ignoredFormatChanges = comparison.formatChanges.size();
        comparison.formatChanges.clear();
    }
}

std::unique_ptr<Comparison> CompareDocuments(const TCustomRVData& older, const TCustomRVData& newer,
                                             const CompareLimits& limits)
{
    auto comparison = std::make_unique<Comparison>();
    ItemKeyTable keys;
    comparison->olderComplete = comparison->older.Build(older, keys);
    comparison->newerComplete = comparison->newer.Build(newer, keys);
    CompareSources(*comparison, limits);
    return comparison;
}

} // namespace vellum::compare
