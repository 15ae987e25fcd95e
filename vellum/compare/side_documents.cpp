/*
 * Builds the two side-by-side documents of a comparison. Each side's items are copied into a
 * target; text items are cut at every change edge and given a marked copy of their style, and
 * tables compared cell by cell have each paired cell rebuilt by a nested SideBuilder.
 * BuildSideDocuments runs the older side and then the newer. On each side Run comes before
 * ListChanges, which reads the pieces Run recorded. The changed line ranges are then aligned into
 * blocks. After layout, LineTops, AlignedSpans and MapAcross turn those blocks into height bands
 * and map a vertical position from one side to the other.
 */
#include "vellum/compare/side_documents.h"

#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vellum::compare {
namespace {

// There is one slot list per RunMark, indexed by the mark's value, so every mark passed to Of must
// be below this count.
constexpr size_t kMarkCount = 5;

// The marked copies of one side's text styles, made once each and shared with its tables' cells.
class MarkedStyles {
public:
    // The style count is taken once, at construction, and style numbers at or past it use style
    // 0's marked copy.
    explicit MarkedStyles(TRVStyle& style) : m_style(style), m_count(style.TextStyles().Count()) {}

    int32_t Of(int32_t styleNo, RunMark mark)
    {
        // A style list with no text styles has nothing to copy, so the number is returned
        // unmarked.
        if (m_count == 0)
            return styleNo;
        if (styleNo < 0 || styleNo >= m_count)
            styleNo = 0;
        auto& slots = m_slots[static_cast<size_t>(mark)];
        // Slot lists are made on first use of a mark, with -1 meaning that no marked copy exists
        // yet.
        if (slots.empty())
            slots.assign(static_cast<size_t>(m_count), -1);
        int32_t& slot = slots[static_cast<size_t>(styleNo)];
        if (slot < 0)
            slot = AddMarkedStyle(m_style, styleNo, mark);
        return slot;
    }

private:
    TRVStyle& m_style;
    int32_t m_count;
    std::array<std::vector<int32_t>, kMarkCount> m_slots;
};

// A piece of the side's text and the item of the built document that shows it.
struct Piece {
    uint32_t from = 0;
    uint32_t to = 0;
    // This equals the target's item count just before Emit, since Emit always appends at the end.
    int32_t item = 0;       // in the built document
    int32_t sourceItem = 0; // in the side's document
    bool text = true;
};

// One change of the comparison, by its place in each text.
struct Entry {
    Hunk range;
    ChangeKind kind = ChangeKind::Text;
    uint32_t moveId = 0;
    const std::u16string* words = nullptr;
    // It stays -1 for formatting changes because addFormat does not set it.
    int32_t hunk = -1; // its index among the comparison's hunks, -1 for a formatting change
};

// Lists the hunks in order, with the formatting changes, when shown, placed before the first hunk
// that starts later in the newer text. Both side builders take this same list, so change i means
// the same entry on both sides.
std::vector<Entry> ListEntries(const Comparison& c, bool showFormat)
{
    std::vector<Entry> entries;
    entries.reserve(c.hunks.size() + (showFormat ? c.formatChanges.size() : 0));
    size_t f = 0;
    const auto addFormat = [&](const FormatChange& change) {
        entries.push_back({{change.oldBegin, change.oldEnd, change.newBegin, change.newEnd}, ChangeKind::Format, 0,
                           &change.words});
    };
    for (size_t h = 0; h < c.hunks.size(); ++h) {
        while (showFormat && f < c.formatChanges.size() && c.formatChanges[f].newBegin < c.hunks[h].newBegin)
            addFormat(c.formatChanges[f++]);
        const uint32_t moveId = c.MoveIdOf(h);
        entries.push_back({c.hunks[h], moveId ? ChangeKind::Moved : ChangeKind::Text, moveId, nullptr, static_cast<int32_t>(h)});
    }
    while (showFormat && f < c.formatChanges.size())
        addFormat(c.formatChanges[f++]);
    return entries;
}

class SideBuilder {
public:
    // Formatting marks are shown only on the newer side and only at top level, so nested cell
    // builds never get them.
    SideBuilder(const Comparison& c, bool older, MarkedStyles& marks, TCustomRVData& target, bool showFormat,
                SideDocument* out)
        : m_c(c), m_older(older), m_source(older ? c.older : c.newer), m_marks(marks), m_target(target),
          m_showFormat(showFormat && !older && out), m_out(out)
    {
        // Cuts go at both ends of every hunk, every move edit and every shown formatting change,
        // so each text piece lies wholly inside or wholly outside each of them and takes one mark.
        for (const Hunk& hunk : c.hunks)
            AddRange(hunk, m_cuts);
        for (const Hunk& edit : c.moveEdits)
            AddRange(edit, m_cuts);
        if (m_showFormat)
            for (const FormatChange& f : c.formatChanges)
                AddRange({f.oldBegin, f.oldEnd, f.newBegin, f.newEnd}, m_cuts);
        std::sort(m_cuts.begin(), m_cuts.end());
        m_cuts.erase(std::unique(m_cuts.begin(), m_cuts.end()), m_cuts.end());
    }

    void Run()
    {
        // m_sourceFirst keeps, for each source item, the index of the first built item that came
        // from it; Finish reads it to place lines.
        m_target.Clear();
        const TCustomRVData& data = m_source.Data();
        const auto& items = m_source.Items();
        m_sourceFirst.assign(static_cast<size_t>(data.CountItems()), 0);
        m_target.Items.ReserveMore(data.CountItems());
        for (int32_t itemNo = 0; itemNo < data.CountItems(); ++itemNo) {
            m_sourceFirst[static_cast<size_t>(itemNo)] = m_target.CountItems();
            const TCustomRVItemInfo& source = *data.ItemAt(itemNo);
            // Items beyond those the source describes are copied unmarked.
            if (static_cast<size_t>(itemNo) >= items.size())
                Emit(source.MakeCopy(&m_target), source.Text, false); // past where the writer stopped
            else if (items[static_cast<size_t>(itemNo)].IsText())
                CopyText(itemNo, items[static_cast<size_t>(itemNo)], source);
            else if (const TableMatch* match = MatchOf(itemNo))
                CopyTable(itemNo, source, *match);
            else
                CopyOther(itemNo, items[static_cast<size_t>(itemNo)], source);
        }
        // Nested cell builds have no output, so they skip line bookkeeping.
        if (m_out)
            Finish();
    }

private:
    void AddRange(const Hunk& hunk, std::vector<uint32_t>& cuts) const
    {
        cuts.push_back(m_older ? hunk.oldBegin : hunk.newBegin);
        cuts.push_back(m_older ? hunk.oldEnd : hunk.newEnd);
    }
    uint32_t Begin(const Hunk& hunk) const { return m_older ? hunk.oldBegin : hunk.newBegin; }
    uint32_t End(const Hunk& hunk) const { return m_older ? hunk.oldEnd : hunk.newEnd; }

    // The hunk holding POS of this side's text, or -1. Hunks stand in order on both sides.
    int32_t HunkAt(uint32_t pos) const
    {
        const auto& hunks = m_c.hunks;
        // Finds the last hunk starting at or before POS, then checks that POS is before its end.
        // Parts that are empty on this side never hold a position, and a hunk [4,7) holds 4, 5 and
        // 6.
        const auto it = std::upper_bound(hunks.begin(), hunks.end(), pos,
                                         [this](uint32_t p, const Hunk& h) { return p < Begin(h); });
        if (it == hunks.begin())
            return -1;
        const Hunk& hunk = *(it - 1);
        return pos < End(hunk) ? static_cast<int32_t>(it - 1 - hunks.begin()) : -1;
    }

    bool InMoveEdit(uint32_t pos) const
    {
        return std::any_of(m_c.moveEdits.begin(), m_c.moveEdits.end(),
                           [&](const Hunk& e) { return Begin(e) <= pos && pos < End(e); });
    }

    bool FormatChangedAt(uint32_t pos) const
    {
        if (!m_showFormat)
            return false;
        const auto& changes = m_c.formatChanges;
        const auto it = std::upper_bound(changes.begin(), changes.end(), pos,
                                         [](uint32_t p, const FormatChange& f) { return p < f.newBegin; });
        return it != changes.begin() && pos < (it - 1)->newEnd;
    }

    // How the text at POS is marked on this side; false when it is not.
    bool MarkAt(uint32_t pos, RunMark& mark) const
    {
        const int32_t hunk = HunkAt(pos);
        if (hunk >= 0) {
            // Inside a move, the text covered by a move edit is marked as a plain deletion or
            // insertion, so the changed words stand out from the moved paragraph.
            const bool moved = m_c.MoveIdOf(static_cast<size_t>(hunk)) != 0 && !InMoveEdit(pos);
            mark = m_older ? (moved ? RunMark::MovedAway : RunMark::Deleted) : (moved ? RunMark::Moved : RunMark::Inserted);
            return true;
        }
        // A hunk takes precedence over a formatting change at the same place.
        if (FormatChangedAt(pos)) {
            mark = RunMark::Format;
            return true;
        }
        return false;
    }

    uint32_t NextCut(uint32_t pos, uint32_t end) const
    {
        // Returns the first cut strictly after POS, so a cut at POS itself does not make an empty
        // piece.
        const auto it = std::upper_bound(m_cuts.begin(), m_cuts.end(), pos);
        return it == m_cuts.end() ? end : std::min(end, *it);
    }

    // Puts ITEM after the last one; a piece after the first of a source item continues its line.
    void Emit(std::unique_ptr<TCustomRVItemInfo> item, std::string_view text, bool continues)
    {
        if (continues) {
            // A piece after the first of a source item must not open a new line or page, or else
            // one source line would be split across several.
            item->Options &= ~(rvioBreakPageBefore | rvioStartsNewLine);
            item->Options |= rvioContinuesParagraph;
        }
        m_target.InsertItemAt(m_target.CountItems(), text, std::move(item));
    }

    void CopyText(int32_t itemNo, const SourceItem& item, const TCustomRVItemInfo& source)
    {
        uint32_t pos = item.start;
        // The do-while gives an empty text item one piece; its mark is not looked up because it
        // holds no characters.
        do {
            const uint32_t cut = NextCut(pos, item.end);
            // The text is given to the copy once, by Emit.
            auto copy = source.NewSameClass(&m_target);
            copy->AssignFrom(source);
            copy->Tag = source.Tag;
            RunMark mark{};
            // Cuts fall on every mark edge, so the mark at the piece's first character holds for
            // the whole piece.
            if (pos < item.end && MarkAt(pos, mark))
                copy->StyleNo = m_marks.Of(source.StyleNo, mark);
            m_pieces.push_back({pos, cut, m_target.CountItems(), itemNo, true});
            Emit(std::move(copy), m_source.TextBytes(itemNo, item, pos, cut), pos > item.start);
            pos = cut;
        } while (pos < item.end);
    }

    // A picture, table or other item: framed green where the newer side added it; faded, framed
    // red and struck through where the older side lost it (a list marker keeps no mark there).
    void CopyOther(int32_t itemNo, const SourceItem& item, const TCustomRVItemInfo& source)
    {
        const int32_t index = m_target.CountItems();
        // Only a top-level build records these lists, and an item is listed only when it lies in a
        // hunk.
        if (m_out && HunkAt(item.start) >= 0) {
            if (!m_older)
                m_out->styles.addedItems.push_back(index);
            else if (source.StyleNo != rvsListMarker)
                m_out->styles.deletedPictures.push_back(index);
        }
        m_pieces.push_back({item.start, item.end, index, itemNo, false});
        Emit(source.MakeCopy(&m_target), source.Text, false);
    }

    const TableMatch* MatchOf(int32_t itemNo) const
    {
        for (const TableMatch& match : m_c.tables)
            if ((m_older ? match.oldItem : match.newItem) == itemNo)
                return &match;
        return nullptr;
    }

    // A table compared cell by cell keeps its own rows: those paired with a row of the other side
    // are marked inside their cells, the others whole.
    void CopyTable(int32_t itemNo, const TCustomRVItemInfo& source, const TableMatch& match)
    {
        const SourceItem& item = m_source.Items()[static_cast<size_t>(itemNo)];
        const int32_t index = m_target.CountItems();
        m_pieces.push_back({item.start, item.end, index, itemNo, false});
        Emit(source.MakeCopy(&m_target), source.Text, false);
        // The cells' comparisons need the original tables of both sides, not the copy placed in
        // the target.
        const auto& older = dynamic_cast<const TRVTableItemInfo&>(*m_c.older.Data().ItemAt(match.oldItem));
        const auto& newer = dynamic_cast<const TRVTableItemInfo&>(*m_c.newer.Data().ItemAt(match.newItem));
        auto& placed = dynamic_cast<TRVTableItemInfo&>(*m_target.ItemAt(index));
        const auto cols = static_cast<size_t>(placed.ColCount());
        // Rows are visited in the match's shown order, and a row pair lacking a row on this side
        // or out of this table's range is skipped.
        for (size_t shown = 0; shown < match.rows.size(); ++shown) {
            const RowPair& pair = match.rows[shown];
            const int32_t row = m_older ? pair.oldRow : pair.newRow;
            if (row < 0 || row >= placed.RowCount())
                continue;
            for (int32_t col = 0; col < placed.ColCount(); ++col) {
                TRVTableCellData* cell = placed.Cells(row, col);
                if (!cell)
                    continue;
                if (pair.oldRow >= 0 && pair.newRow >= 0) {
                    // The comparison made the cells' comparisons already.
                    const size_t k = shown * cols + static_cast<size_t>(col);
                    std::shared_ptr<const Comparison> nested =
                        k < match.cellComparisons.size() ? match.cellComparisons[k] : nullptr;
                    if (!nested)
                        nested = CompareDocuments(*older.Cells(pair.oldRow, col), *newer.Cells(pair.newRow, col), OptionsOnly(m_c.options));
                    // The nested build shares this side's MarkedStyles, so marked styles stay
                    // shared with the cells. It rebuilds the cell from scratch, because Run clears
                    // its target.
                    SideBuilder(*nested, m_older, m_marks, *cell, false, nullptr).Run();
                    // The rebuilt cell may end up with no items, so an empty one is added.
                    cell->AddEmptyItemIfNone();
                } else {
                    // A row with no partner is marked whole, as deleted on the older side and
                    // inserted on the newer.
                    MarkWhole(*cell);
                }
            }
        }
    }

    void MarkWhole(TCustomRVData& cell)
    {
        for (int32_t i = 0; i < cell.CountItems(); ++i) {
            TCustomRVItemInfo& item = *cell.ItemAt(i);
            // Only text items have a style to mark.
            if (item.StyleNo >= 0)
                item.StyleNo = m_marks.Of(item.StyleNo, m_older ? RunMark::Deleted : RunMark::Inserted);
        }
    }

    // The place in the built document of POS of this side's text: at the character there, or,
    // on a line feed or past the text, at the end of the piece before it.
    ItemPosition PositionAt(uint32_t pos) const
    {
        // Finds the last piece starting at or before POS.
        const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), pos,
                                         [](uint32_t p, const Piece& piece) { return p < piece.from; });
        if (it == m_pieces.begin())
            return {0, m_pieces.empty() || m_pieces.front().text ? 1 : 0};
        const Piece& piece = *(it - 1);
        if (!piece.text)
            return {piece.item, pos > piece.from && pos >= piece.to ? 1 : 0};
        return {piece.item, OffsetIn(piece, std::min(pos, piece.to))};
    }

    // The place after the character before END.
    ItemPosition PositionAfter(uint32_t end) const
    {
        // Takes the last piece starting before END rather than at it. So a change ending where a
        // piece begins stays at the end of the piece before. With pieces [0,5) and [5,9), END 5
        // gives offset 6 in the first piece, while PositionAt(5) gives offset 1 in the second.
        const auto it = std::lower_bound(m_pieces.begin(), m_pieces.end(), end,
                                         [](const Piece& piece, uint32_t p) { return piece.from < p; });
        if (it == m_pieces.begin())
            return PositionAt(end);
        const Piece& piece = *(it - 1);
        if (!piece.text)
            return {piece.item, 1};
        return {piece.item, OffsetIn(piece, std::min(end, piece.to))};
    }

    int32_t OffsetIn(const Piece& piece, uint32_t pos) const
    {
        const SourceItem& item = m_source.Items()[static_cast<size_t>(piece.sourceItem)];
        // TextOffset is read for both ends relative to the source item's start, and their
        // difference plus one gives the 1-based offset within the piece's own built item.
        return m_source.TextOffset(piece.sourceItem, pos - item.start) -
               m_source.TextOffset(piece.sourceItem, piece.from - item.start) + 1;
    }

    void Finish()
    {
        // Lines whose first source item was not built point past the last built item.
        for (const SourceLine& line : m_source.Lines())
            m_out->lineItems.push_back(line.firstItem < m_sourceFirst.size() ? m_sourceFirst[line.firstItem]
                                                                             : m_target.CountItems());
    }

public:
    // The changes of ENTRIES as they stand in this side.
    void ListChanges(const std::vector<Entry>& entries)
    {
        // Indexed by move id, this holds the entry index of the first end of each move seen so
        // far.
        std::vector<int32_t> firstEnd(m_c.moveCount + 1, -1);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            const uint32_t begin = Begin(entry.range);
            const uint32_t end = End(entry.range);
            MarkedChange change;
            // A part that starts with the line feed before its lines starts on its first line.
            change.start = PositionAt(end > begin + 1 && IsLineFeed(begin) ? begin + 1 : begin);
            change.end = end > begin ? PositionAfter(end) : change.start;
            // A change that starts and ends in one non-text built item is treated as lying inside
            // a table.
            if (change.start.itemNo == change.end.itemNo && !IsText(change.start.itemNo))
                change = TableChange(change, entry.hunk);
            change.deletedChars = entry.range.oldEnd - entry.range.oldBegin;
            change.insertedChars = entry.range.newEnd - entry.range.newBegin;
            change.newerOffset = entry.range.newBegin;
            change.kind = entry.kind;
            if (entry.words)
                change.words = *entry.words;
            // The second end of a move links both ways. This relies on m_out->changes starting
            // empty, so that entry i is change i and the first end is already stored.
            if (entry.moveId > 0 && entry.moveId <= m_c.moveCount) {
                int32_t& first = firstEnd[entry.moveId];
                if (first < 0) {
                    first = static_cast<int32_t>(i);
                } else {
                    change.otherEnd = first;
                    m_out->changes[static_cast<size_t>(first)].otherEnd = static_cast<int32_t>(i);
                }
                // A move end that is empty on this side has no text to mark, so it records no
                // start.
                if (end > begin)
                    m_out->styles.moveStarts.push_back(change.start.itemNo);
            }
            m_out->changes.push_back(std::move(change));
        }
        // Sorted so that move starts can be searched by item number.
        std::sort(m_out->styles.moveStarts.begin(), m_out->styles.moveStarts.end());
    }

private:
    // A line feed between lines, not one inside a table's text.
    bool IsLineFeed(uint32_t pos) const
    {
        if (pos >= m_source.Text().size() || m_source.Text()[pos] != u'\n')
            return false;
        const int32_t itemNo = m_source.ItemAtPos(pos);
        // A line feed inside a table item's text range is not a line break of this side.
        return itemNo < 0 || m_source.Items()[static_cast<size_t>(itemNo)].end <= pos;
    }

    bool IsText(int32_t itemNo) const
    {
        return itemNo >= 0 && itemNo < m_target.CountItems() && m_target.ItemAt(itemNo)->StyleNo >= 0;
    }

    // A change inside a table stands at the table and names this side's cell, or its rows added or
    // removed whole; a side without any row of it selects the whole table.
    MarkedChange TableChange(MarkedChange change, int32_t hunk) const
    {
        // By default the whole table is selected, from before it to after it; only the cell rows
        // narrow this down.
        change.start.offset = 0;
        change.end = {change.start.itemNo, 1};
        for (const TableMatch& match : m_c.tables) {
            const auto k = static_cast<size_t>(hunk) - match.firstHunk;
            // Formatting changes (hunk -1) and hunks outside this match's cell hunks are skipped.
            // The first match covering the hunk decides, and hunk - firstHunk indexes its cells.
            if (hunk < 0 || static_cast<size_t>(hunk) < match.firstHunk || k >= match.cells.size())
                continue;
            const HunkCell& cell = match.cells[k];
            for (int32_t shown = cell.shownRow; shown <= cell.lastShownRow && shown < static_cast<int32_t>(match.rows.size()); ++shown) {
                const RowPair& pair = match.rows[static_cast<size_t>(shown)];
                const int32_t row = m_older ? pair.oldRow : pair.newRow;
                if (row < 0)
                    continue;
                // Rows missing on this side are left out; the change spans the least to the
                // greatest of this side's rows.
                change.cellRow = change.cellRow < 0 ? row : std::min(change.cellRow, row);
                change.cellLastRow = std::max(change.cellLastRow, row);
            }
            // The column is named only when at least one of the rows exists on this side.
            change.cellCol = change.cellRow >= 0 ? cell.col : -1;
            break;
        }
        return change;
    }

    const Comparison& m_c;
    bool m_older;
    const CompareSource& m_source;
    MarkedStyles& m_marks;
    TCustomRVData& m_target;
    bool m_showFormat;
    SideDocument* m_out;
    std::vector<uint32_t> m_cuts;
    std::vector<Piece> m_pieces;
    std::vector<int32_t> m_sourceFirst;
};

// ---- Lines

// The line holding POS (the last one starting at or before it).
uint32_t LineOf(const std::vector<SourceLine>& lines, uint32_t pos)
{
    const auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                                     [](uint32_t p, const SourceLine& line) { return p < line.start; });
    return it == lines.begin() ? 0 : static_cast<uint32_t>(it - lines.begin() - 1);
}

bool AtLineStart(const std::vector<SourceLine>& lines, uint32_t pos)
{
    return !lines.empty() && lines[LineOf(lines, pos)].start == pos;
}

// POS is where a line ends: on its line feed, or at the end of the text.
bool AtLineEnd(const std::vector<SourceLine>& lines, uint32_t pos)
{
    return !lines.empty() && lines[LineOf(lines, pos)].end == pos;
}

struct LineRange {
    uint32_t first = 0;
    uint32_t end = 0;
};

// The shape of a side's part of a hunk: whole lines after a line feed it starts with, or whole
// lines ending with their line feed.
struct RangeShape {
    bool leadingFeed = false;
    bool trailingFeed = false;
};

RangeShape ShapeOf(const CompareSource& source, uint32_t begin, uint32_t end)
{
    const auto& lines = source.Lines();
    if (begin >= end || lines.empty())
        return {};
    // For text "ab\ncd\nef" with lines starting at 0, 3 and 6, the part [2,5) "\ncd" has a leading
    // feed and [3,6) "cd\n" a trailing one. The leading case needs begin inside the text so that a
    // part at the very end does not count.
    return {AtLineEnd(lines, begin) && begin < source.Text().size() && AtLineEnd(lines, end),
            AtLineStart(lines, begin) && AtLineStart(lines, end) && end > begin};
}

// The lines the part [BEGIN, END) of SOURCE touches. A part that is empty stands between two
// lines when the other side's part is whole lines, else inside the line it is in.
LineRange TouchedLines(const CompareSource& source, uint32_t begin, uint32_t end, RangeShape other)
{
    const auto& lines = source.Lines();
    if (lines.empty())
        return {};
    if (begin < end) {
        const RangeShape shape = ShapeOf(source, begin, end);
        const uint32_t from = shape.leadingFeed && end > begin + 1 ? begin + 1 : begin;
        return {LineOf(lines, from), LineOf(lines, end - 1) + 1};
    }
    const uint32_t line = LineOf(lines, begin);
    // An empty part facing whole lines is a zero-height gap: before the line when the other side's
    // lines end with their feed, and after the line when they start with one.
    if (other.trailingFeed && AtLineStart(lines, begin))
        return {line, line};
    if (other.leadingFeed && AtLineEnd(lines, begin))
        return {line + 1, line + 1};
    // At or past the end of the text, facing lines that end with feeds, the gap goes after the
    // last line.
    if (begin >= source.Text().size() && other.trailingFeed)
        return {line + 1, line + 1};
    // Otherwise the change falls inside a line, and that one line is touched.
    return {line, line + 1};
}

void PushBlock(std::vector<AlignedBlock>& blocks, AlignedBlock block)
{
    // Empty blocks are dropped so that bands always cover some line on at least one side.
    if (block.oldFirst == block.oldEnd && block.newFirst == block.newEnd)
        return;
    blocks.push_back(block);
}

} // namespace

// Returns blocks covering every line of both sides in order, as changed or moved blocks with Equal
// or Changed blocks in the gaps.
std::vector<AlignedBlock> AlignLines(const Comparison& c)
{
    const auto oldCount = static_cast<uint32_t>(c.older.Lines().size());
    const auto newCount = static_cast<uint32_t>(c.newer.Lines().size());
    std::vector<AlignedBlock> changed;
    for (size_t h = 0; h < c.hunks.size(); ++h) {
        const Hunk& hunk = c.hunks[h];
        const LineRange o = TouchedLines(c.older, hunk.oldBegin, hunk.oldEnd, ShapeOf(c.newer, hunk.newBegin, hunk.newEnd));
        const LineRange n = TouchedLines(c.newer, hunk.newBegin, hunk.newEnd, ShapeOf(c.older, hunk.oldBegin, hunk.oldEnd));
        AlignedBlock block{o.first, o.end, n.first, n.end, c.MoveIdOf(h) ? BlockKind::Moved : BlockKind::Changed};
        if (!changed.empty()) {
            AlignedBlock& last = changed.back();
            // Blocks sharing a line, or with unequal line counts between them, are one; blocks that
            // only touch keep their own bands.
            const bool overlap = block.oldFirst < last.oldEnd || block.newFirst < last.newEnd ||
                                 block.oldFirst - last.oldEnd != block.newFirst - last.newEnd;
            if (overlap) {
                last.oldFirst = std::min(last.oldFirst, block.oldFirst);
                last.newFirst = std::min(last.newFirst, block.newFirst);
                last.oldEnd = std::max(last.oldEnd, block.oldEnd);
                last.newEnd = std::max(last.newEnd, block.newEnd);
                // A block mixing a move with other changes shows as changed.
                if (block.kind != last.kind)
                    last.kind = BlockKind::Changed;
                continue;
            }
        }
        changed.push_back(block);
    }
    std::vector<AlignedBlock> blocks;
    uint32_t oldAt = 0;
    uint32_t newAt = 0;
    for (const AlignedBlock& block : changed) {
        PushBlock(blocks, {oldAt, block.oldFirst, newAt, block.newFirst,
                           block.oldFirst - oldAt == block.newFirst - newAt ? BlockKind::Equal : BlockKind::Changed});
        PushBlock(blocks, block);
        oldAt = block.oldEnd;
        newAt = block.newEnd;
    }
    PushBlock(blocks, {oldAt, oldCount, newAt, newCount,
                       oldCount - oldAt == newCount - newAt ? BlockKind::Equal : BlockKind::Changed});
    return blocks;
}

SideBySide BuildSideDocuments(const Comparison& comparison, TRVStyle& olderStyle, TCustomRVData& olderTarget,
                              TRVStyle& newerStyle, TCustomRVData& newerTarget, const ComparisonOptions& options)
{
    SideBySide out;
    const std::vector<Entry> entries = ListEntries(comparison, options.showFormatChanges);
    MarkedStyles olderMarks(olderStyle);
    MarkedStyles newerMarks(newerStyle);
    SideBuilder older(comparison, true, olderMarks, olderTarget, options.showFormatChanges, &out.older);
    // Run must come before ListChanges, since positions are read from the pieces that Run
    // recorded.
    older.Run();
    older.ListChanges(entries);
    SideBuilder newer(comparison, false, newerMarks, newerTarget, options.showFormatChanges, &out.newer);
    newer.Run();
    newer.ListChanges(entries);
    out.blocks = AlignLines(comparison);
    return out;
}

// ---- Heights

std::vector<int32_t> LineTops(const TCustomRVFormattedData& data, const std::vector<int32_t>& lineItems)
{
    // Returns the top of each line's first draw item, followed by one last entry for the bottom,
    // so line i spans tops[i] to tops[i+1].
    std::vector<int32_t> tops;
    tops.reserve(lineItems.size() + 1);
    const TRVDrawLines& draw = data.DrawItems();
    for (const int32_t itemNo : lineItems) {
        // At the first line whose item is not laid out the list stops short; later lines get no
        // tops.
        if (itemNo < 0 || itemNo >= data.CountItems())
            return tops;
        const int32_t first = data.ItemAt(itemNo)->FirstDrawItemNo;
        if (first < 0 || first >= draw.Count() || draw[first].ItemNo != itemNo)
            return tops;
        tops.push_back(draw[first].Top);
    }
    // The bottom is never above the last line's top.
    tops.push_back(std::max(data.DocumentHeight(), tops.empty() ? 0 : tops.back()));
    return tops;
}

std::vector<BandSpan> AlignedSpans(const std::vector<AlignedBlock>& blocks, const std::vector<int32_t>& oldTops,
                                   const std::vector<int32_t>& newTops)
{
    std::vector<BandSpan> spans;
    // The top of line LINE, or of the document's end after the last; false when not laid out.
    const auto top = [](const std::vector<int32_t>& tops, uint32_t line, int32_t& y) {
        if (line >= tops.size())
            return false;
        y = tops[line];
        return true;
    };
    // Equal blocks become one span per line, so positions map line by line; a changed or moved
    // block becomes one span over all its lines. At the first line without a top the list stops.
    for (const AlignedBlock& block : blocks) {
        if (block.kind == BlockKind::Equal) {
            for (uint32_t i = 0; i < block.oldEnd - block.oldFirst; ++i) {
                BandSpan span{0, 0, 0, 0, BlockKind::Equal};
                if (!top(oldTops, block.oldFirst + i, span.oldTop) || !top(oldTops, block.oldFirst + i + 1, span.oldBottom) ||
                    !top(newTops, block.newFirst + i, span.newTop) || !top(newTops, block.newFirst + i + 1, span.newBottom))
                    return spans;
                spans.push_back(span);
            }
            continue;
        }
        BandSpan span{0, 0, 0, 0, block.kind};
        if (!top(oldTops, block.oldFirst, span.oldTop) || !top(oldTops, block.oldEnd, span.oldBottom) ||
            !top(newTops, block.newFirst, span.newTop) || !top(newTops, block.newEnd, span.newBottom))
            return spans;
        spans.push_back(span);
    }
    return spans;
}

int32_t MapAcross(const std::vector<BandSpan>& spans, int32_t y, bool fromOld)
{
    if (spans.empty())
        return y;
    const auto fromTop = [fromOld](const BandSpan& s) { return fromOld ? s.oldTop : s.newTop; };
    const auto fromBottom = [fromOld](const BandSpan& s) { return fromOld ? s.oldBottom : s.newBottom; };
    const auto toTop = [fromOld](const BandSpan& s) { return fromOld ? s.newTop : s.oldTop; };
    const auto toBottom = [fromOld](const BandSpan& s) { return fromOld ? s.newBottom : s.oldBottom; };
    // Above the first span, Y is shifted by the difference between the first span's tops.
    if (y < fromTop(spans.front()))
        return y - fromTop(spans.front()) + toTop(spans.front());
    // The last span starting at or above Y that is not empty on this side.
    auto it = std::upper_bound(spans.begin(), spans.end(), y,
                               [&](int32_t v, const BandSpan& s) { return v < fromTop(s); });
    // Y is at or below the first span's top, so it - 1 is a real span. This relies on spans
    // ascending by their top on this side.
    const BandSpan& span = *(it - 1);
    const int32_t height = fromBottom(span) - fromTop(span);
    // Below a span, or within one of zero height on this side, Y is shifted by the difference
    // between its bottoms.
    if (y >= fromBottom(span) || height <= 0)
        return y - fromBottom(span) + toBottom(span);
    // Inside a span Y is scaled linearly and rounded. With an old span 100–200, a new span 100–400
    // and y = 150, t is 0.5 and the result is 250.
    const double t = static_cast<double>(y - fromTop(span)) / height;
    return toTop(span) + static_cast<int32_t>(t * (toBottom(span) - toTop(span)) + 0.5);
}

} // namespace vellum::compare
