#include "vellum/compare/comparison_document.h"

#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/document/item_registry.h"
#include "vellum/document/rv_text_conversion.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "platform/canvas.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <memory>
#include <string>

namespace vellum::compare {
namespace {

constexpr MarkPalette kPalette{};
constexpr platform::Color kDeletedColor = kPalette.deletedText;
constexpr platform::Color kInsertedBack = kPalette.insertedBack;
constexpr platform::Color kAddedFrame = kPalette.addedFrame;
constexpr int kAddedFrameWidth = 2;
// Violet for moves: the struck text of the old place, the background of the new one, and the
// margin badge.
constexpr platform::Color kMovedAwayColor = 0x00A03C78;
constexpr platform::Color kMovedBack = 0x00F8E2EC;
constexpr platform::Color kMoveBadge = 0x00A04080;
constexpr int kMoveBadgeSize = 14;

using Mark = RunMark;
// Which side of a comparison has a line or paragraph break.
enum class BreakSide : uint8_t { Both, Older, Newer };
// A dotted underline in amber marks text whose formatting alone changed.
constexpr platform::Color kFormatUnderline = 0x000090E0;
// The line standing for a fold: grey, readable on white (about 5:1).
constexpr platform::Color kFoldedColor = 0x00707070;

// A deleted non-text item comes back as a word in brackets, since it cannot be struck out.
struct DeletedItemWord {
    int32_t styleNo;
    const char16_t* word;
};

constexpr DeletedItemWord kDeletedItemWords[] = {
    {rvsPicture, u"〔图片〕"}, {rvsHotPicture, u"〔图片〕"}, {rvsTable, u"〔表格〕"}, {rvsBreak, u"〔分隔线〕"},
    {rvsBullet, u"〔图标〕"},   {rvsHotspot, u"〔图标〕"},    {rvsComponent, u"〔控件〕"},
};

} // namespace

const char16_t* DeletedWordOf(int32_t styleNo)
{
    for (const DeletedItemWord& w : kDeletedItemWords)
        if (w.styleNo == styleNo)
            return w.word;
    return nullptr;
}

namespace {

class ComparisonBuilder {
public:
    // A NESTED builder fills a table cell of the comparison: it shares the marked styles made
    // so far and records no added items, whose numbers would be the cell's.
    ComparisonBuilder(const Comparison& c, TRVStyle& style, TCustomRVData& target, ComparisonStyles& styles,
                      bool nested = false)
        : m_c(c), m_style(style), m_target(target), m_styles(styles), m_nested(nested)
    {
        if (nested)
            return;
        m_styles.deletedCellPictures.clear();
        const int32_t count = style.TextStyles().Count();
        m_styles.deleted.assign(static_cast<size_t>(count), -1);
        m_styles.inserted.assign(static_cast<size_t>(count), -1);
        m_styles.moved.assign(static_cast<size_t>(count), -1);
        m_styles.formatChanged.assign(static_cast<size_t>(count), -1);
        m_styles.movedAway.assign(static_cast<size_t>(count), -1);
        m_styles.addedItems.clear();
        m_styles.deletedPictures.clear();
        m_styles.moveStarts.clear();
        m_styles.deletedBreaks.clear();
        m_styles.insertedBreaks.clear();
        m_styles.folds.clear();
    }

    void ShowFormatChanges(bool show) { m_showFormat = show; }
    // Only the changes: FOLDS are shown as one line each.
    void Fold(std::vector<UnchangedFold> folds) { m_folds = std::move(folds); }
    // A nested builder fills cell ROW, COL of the table at item TABLE of the comparison.
    void InCell(int32_t table, int32_t row, int32_t col) { m_cell = {table, row, col, 0}; }

    std::vector<MarkedChange> Run()
    {
        m_target.Clear();
        const auto& items = m_c.newer.Items();
        // Most of the document is the newer one's items, one copy each.
        m_target.Items.ReserveMore(static_cast<int32_t>(items.size()));
        for (size_t itemNo = 0; itemNo < items.size(); ++itemNo) {
            const SourceItem& item = items[itemNo];
            const TCustomRVItemInfo& source = *m_c.newer.Data().ItemAt(static_cast<int32_t>(itemNo));
            const Folded folded = FoldedAt(static_cast<uint32_t>(itemNo));
            if (folded == Folded::Inside)
                continue;
            if (itemNo > 0 && !source.ContinuesParagraph()) {
                DeletionsAt(item.start - 1); // before the line feed: at the end of the line above
                PendBreak(InsertedText(item.start - 1) ? BreakSide::Newer : BreakSide::Both);
            }
            m_lineOptions = source.Options & (rvioBreakPageBefore | rvioStartsNewLine);
            m_lineParaNo = source.ParaNo;
            if (!m_pendingLine && m_target.CountItems() == 0)
                m_pendingLine = true;
            if (folded == Folded::Start)
                EmitFoldLine();
            else if (item.IsText())
                CopyTextItem(static_cast<int32_t>(itemNo), item, source);
            else if (m_nextTable < m_c.tables.size() && m_c.tables[m_nextTable].newItem == static_cast<int32_t>(itemNo))
                CopyMatchedTable(item, source, m_c.tables[m_nextTable++]);
            else
                CopyOther(item, source);
        }
        DeletionsAt(static_cast<uint32_t>(m_c.newer.Text().size()));
        LinkMoves();
        MergeFormatChanges();
        return std::move(m_changes);
    }

private:
    enum class Folded : uint8_t { No, Start, Inside };

    // Whether newer item ITEMNO is folded away, and whether it is the first of its fold. Items
    // come in order, so the fold is found by stepping on from the last one.
    Folded FoldedAt(uint32_t itemNo)
    {
        const auto& lines = m_c.newer.Lines();
        while (m_nextFold < m_folds.size() &&
               lines[m_folds[m_nextFold].firstLine + m_folds[m_nextFold].lines - 1].endItem <= itemNo)
            ++m_nextFold;
        if (m_nextFold == m_folds.size() || itemNo < lines[m_folds[m_nextFold].firstLine].firstItem)
            return Folded::No;
        // A table compared cell by cell inside the fold is passed by.
        if (m_nextTable < m_c.tables.size() && m_c.tables[m_nextTable].newItem == static_cast<int32_t>(itemNo))
            ++m_nextTable;
        return itemNo == lines[m_folds[m_nextFold].firstLine].firstItem ? Folded::Start : Folded::Inside;
    }

    // The one line a fold is shown as, in the grey of the text style 0's folded copy.
    void EmitFoldLine()
    {
        const UnchangedFold& fold = m_folds[m_nextFold];
        if (m_foldStyle < 0)
            m_foldStyle = AddMarkedStyle(m_style, 0, RunMark::Folded);
        m_styles.folds.push_back({m_target.CountItems(), fold});
        auto line = CreateItemByStyleNo(&m_target, 0);
        line->StyleNo = m_foldStyle;
        line->SetUnicodeText(true);
        Emit(std::move(line), Utf16ToBytes(FoldLineText(fold.lines)));
    }

    // Emits ITEM with the flags its place needs: the first of a line takes the line's flags,
    // the others continue it.
    void Emit(std::unique_ptr<TCustomRVItemInfo> item, std::string_view text)
    {
        item->Options &= ~(rvioContinuesParagraph | rvioBreakPageBefore | rvioStartsNewLine);
        if (m_pendingLine) {
            item->Options |= m_lineOptions;
            m_pendingLine = false;
            NoteBreak(m_pendingBreak, m_target.CountItems());
        } else {
            item->Options |= rvioContinuesParagraph;
        }
        item->ParaNo = m_lineParaNo;
        const int32_t index = m_target.CountItems();
        const bool isText = item->StyleNo >= 0;
        m_target.InsertItemAt(index, text, std::move(item));
        // A change recorded before its first item existed starts at that item's first offset.
        for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->start.itemNo == index; ++it)
            it->start.offset = isText ? 1 : 0;
    }

    ItemPosition EndPosition() const { return EndOf(m_target.CountItems() - 1); }

    // The end of a change that started at START: after the last item, but before list markers
    // that start the lines after its text. Such a marker stands where the diff aligned the next
    // paragraph's marker with the inserted one's; it belongs to the unchanged item below, and
    // selecting the change must not reach into that item.
    ItemPosition ChangeEnd(ItemPosition start) const
    {
        int32_t last = m_target.CountItems() - 1;
        while (last > start.itemNo && last > 0) {
            const TCustomRVItemInfo& item = *m_target.ItemAt(last);
            if (item.StyleNo != rvsListMarker || item.ContinuesParagraph())
                break;
            --last;
        }
        return EndOf(last);
    }

    ItemPosition EndOf(int32_t last) const
    {
        if (last < 0)
            return {0, 0};
        const TCustomRVItemInfo& item = *m_target.ItemAt(last);
        if (item.StyleNo < 0)
            return {last, 1};
        const int32_t length = static_cast<int32_t>(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
        return {last, length + 1};
    }

    ItemPosition NextStart() const
    {
        return {m_target.CountItems(), 0};
    }

    int32_t MarkedStyle(int32_t styleNo, bool deleted)
    {
        return MarkedStyle(styleNo, deleted ? Mark::Deleted : Mark::Inserted);
    }

    std::vector<int32_t>& SlotsOf(Mark mark)
    {
        switch (mark) {
        case Mark::Deleted: return m_styles.deleted;
        case Mark::Inserted: return m_styles.inserted;
        case Mark::MovedAway: return m_styles.movedAway;
        case Mark::Format: return m_styles.formatChanged;
        case Mark::Moved:
        case Mark::Folded: break;
        }
        return m_styles.moved;
    }

    int32_t MarkedStyle(int32_t styleNo, Mark mark)
    {
        const int32_t count = static_cast<int32_t>(m_styles.deleted.size());
        if (styleNo < 0 || styleNo >= count)
            styleNo = 0;
        if (count == 0)
            return 0;
        int32_t& slot = SlotsOf(mark)[static_cast<size_t>(styleNo)];
        if (slot >= 0)
            return slot;
        slot = AddMarkedStyle(m_style, styleNo, mark);
        return slot;
    }

    bool IsMove(const Hunk* hunk) const
    {
        return hunk && m_c.MoveIdOf(static_cast<size_t>(hunk - m_c.hunks.data())) != 0;
    }

    // Gives each end of a move the index of the other, and notes where the ends start.
    void LinkMoves()
    {
        if (m_nested)
            return;
        std::vector<int32_t> firstEnd(m_c.moveCount + 1, -1);
        for (size_t i = 0; i < m_changes.size() && i < m_c.hunks.size(); ++i) {
            const uint32_t id = m_c.MoveIdOf(i);
            if (id == 0 || id > m_c.moveCount)
                continue;
            MarkedChange& change = m_changes[i];
            change.kind = ChangeKind::Moved;
            m_styles.moveStarts.push_back(change.start.itemNo);
            int32_t& first = firstEnd[id];
            if (first < 0) {
                first = static_cast<int32_t>(i);
            } else {
                change.otherEnd = first;
                m_changes[static_cast<size_t>(first)].otherEnd = static_cast<int32_t>(i);
            }
        }
    }

    // Notes that the run just emitted (the last item) shows formatting change F: the first run of
    // a change opens its record, the others widen it.
    void NoteFormatRun(size_t f)
    {
        const int32_t itemNo = m_target.CountItems() - 1;
        if (f != m_lastFormat || m_formatMarks.empty()) {
            const FormatChange& change = m_c.formatChanges[f];
            const int32_t first = m_target.ItemAt(itemNo)->StyleNo >= 0 ? 1 : 0; // before a marker
            MarkedChange mark{{itemNo, first}, {}, 0, 0, change.newBegin};
            mark.kind = ChangeKind::Format;
            mark.words = change.words;
            m_formatMarks.push_back(std::move(mark));
            m_lastFormat = f;
        }
        m_formatMarks.back().end = EndPosition();
    }

    // Puts the formatting changes among the hunks' changes in document order (a hunk first
    // where both start at one place), keeping each move's link to its other end.
    void MergeFormatChanges()
    {
        if (m_formatMarks.empty())
            return;
        const auto before = [](const MarkedChange& a, const MarkedChange& b) {
            return a.start.itemNo != b.start.itemNo ? a.start.itemNo < b.start.itemNo : a.start.offset < b.start.offset;
        };
        std::vector<MarkedChange> merged;
        merged.reserve(m_changes.size() + m_formatMarks.size());
        std::vector<int32_t> newIndex(m_changes.size());
        size_t f = 0;
        for (size_t h = 0; h < m_changes.size(); ++h) {
            while (f < m_formatMarks.size() && before(m_formatMarks[f], m_changes[h]))
                merged.push_back(std::move(m_formatMarks[f++]));
            newIndex[h] = static_cast<int32_t>(merged.size());
            merged.push_back(std::move(m_changes[h]));
        }
        while (f < m_formatMarks.size())
            merged.push_back(std::move(m_formatMarks[f++]));
        for (MarkedChange& change : merged)
            if (change.kind == ChangeKind::Moved && change.otherEnd >= 0)
                change.otherEnd = newIndex[static_cast<size_t>(change.otherEnd)];
        m_changes = std::move(merged);
        m_formatMarks.clear();
    }

    // Puts back what the hunks starting at POS of the newer text deleted, and opens the record
    // of each such hunk.
    void DeletionsAt(uint32_t pos)
    {
        while (m_nextHunk < m_c.hunks.size() && m_c.hunks[m_nextHunk].newBegin <= pos) {
            const Hunk& hunk = m_c.hunks[m_nextHunk++];
            m_changes.push_back({NextStart(), {}, hunk.oldEnd - hunk.oldBegin, hunk.newEnd - hunk.newBegin, hunk.newBegin});
            m_openHunks.push_back(&hunk);
            m_putBackMark = IsMove(&hunk) ? Mark::MovedAway : Mark::Deleted;
            PutBack(hunk.oldBegin, hunk.oldEnd);
            CloseHunksAt(pos);
        }
    }

    void CloseHunksAt(uint32_t pos)
    {
        while (!m_openHunks.empty() && m_openHunks.front()->newEnd <= pos) {
            // Hunks close in the order they open.
            const size_t index = m_changes.size() - m_openHunks.size();
            m_changes[index].end = ChangeEnd(m_changes[index].start);
            m_openHunks.erase(m_openHunks.begin());
        }
    }

    void PutBack(uint32_t begin, uint32_t end)
    {
        const CompareSource& older = m_c.older;
        const std::u16string& text = older.Text();
        uint32_t pos = begin;
        while (pos < end) {
            if (text[pos] == u'\n' && IsLineFeed(older, pos)) {
                PendBreak(BreakSide::Older);
                m_lineOptions = 0;
                ++pos;
                continue;
            }
            const int32_t itemNo = older.ItemAtPos(pos);
            const SourceItem& item = older.Items()[static_cast<size_t>(itemNo)];
            uint32_t pieceEnd = std::min(item.end, end);
            if (item.IsText() && m_putBackMark == Mark::MovedAway)
                pieceEnd = MoveEditCut(pos, pieceEnd, false);
            if (item.IsText())
                PutBackText(itemNo, item, pos, pieceEnd);
            else
                PutBackOther(item);
            pos = std::max(pieceEnd, pos + 1);
        }
    }

    // A line feed between lines (not one inside a table's text).
    static bool IsLineFeed(const CompareSource& source, uint32_t pos)
    {
        const int32_t itemNo = source.ItemAtPos(pos);
        return itemNo < 0 || source.Items()[static_cast<size_t>(itemNo)].end <= pos;
    }

    void PutBackText(int32_t itemNo, const SourceItem& item, uint32_t from, uint32_t to)
    {
        const TCustomRVItemInfo& source = *m_c.older.Data().ItemAt(itemNo);
        auto copy = CreateItemByStyleNo(&m_target, 0);
        copy->AssignFrom(source);
        const bool edited = m_putBackMark == Mark::MovedAway && InMoveEdit(from, false);
        copy->StyleNo = MarkedStyle(source.StyleNo, edited ? Mark::Deleted : m_putBackMark);
        const std::string_view bytes = m_c.older.TextBytes(itemNo, item, from, to);
        if (!bytes.empty())
            Emit(std::move(copy), bytes);
    }

    // A copy of text item SOURCE without its text, which Emit stores once in the target's arena.
    std::unique_ptr<TCustomRVItemInfo> TextCopy(const TCustomRVItemInfo& source)
    {
        auto copy = source.NewSameClass(&m_target);
        copy->AssignFrom(source);
        copy->Tag = source.Tag;
        return copy;
    }

    // A deleted item that cannot be drawn struck out comes back as its word, or as the text
    // it gives (a tab, a label); one that gives none (a list marker) is left out.
    void PutBackOther(const SourceItem& item)
    {
        if ((!m_nested || m_cell.table >= 0) && (item.styleNo == rvsPicture || item.styleNo == rvsHotPicture)) {
            PutBackPicture(item);
            return;
        }
        const char16_t* word = DeletedWordOf(item.styleNo);
        const std::u16string_view text =
            word ? std::u16string_view(word)
                 : std::u16string_view(m_c.older.Text()).substr(item.start + 1, item.end - item.start - 1);
        if (text.empty())
            return;
        auto copy = CreateItemByStyleNo(&m_target, 0);
        copy->StyleNo = MarkedStyle(0, m_putBackMark);
        copy->SetUnicodeText(true);
        Emit(std::move(copy), Utf16ToBytes(text));
    }

    // A lost picture is shown as it was, so that the reader sees what it showed.
    void PutBackPicture(const SourceItem& item)
    {
        const TCustomRVData& older = m_c.older.Data();
        const auto itemNo = static_cast<int32_t>(&item - m_c.older.Items().data());
        const TCustomRVItemInfo& source = *older.ItemAt(itemNo);
        if (m_nested)
            m_styles.deletedCellPictures.push_back({m_cell.table, m_cell.row, m_cell.col, m_target.CountItems()});
        else
            m_styles.deletedPictures.push_back(m_target.CountItems());
        Emit(source.MakeCopy(&m_target), std::string_view(source.Text));
    }

    // The newer item's text cut where hunks begin and end, inserted parts in the marked style.
    void CopyTextItem(int32_t itemNo, const SourceItem& item, const TCustomRVItemInfo& source)
    {
        uint32_t pos = item.start;
        do {
            // A change that ended before this piece (an inserted paragraph with its line feed)
            // ends at the item before it, not in this unchanged text.
            CloseHunksAt(pos);
            DeletionsAt(pos);
            const uint32_t cut = NextCut(pos, item.end);
            const Hunk* inserted = InsertedHunkAt(pos);
            if (cut > pos || item.start == item.end) {
                auto copy = TextCopy(source);
                const bool format = !inserted && FormatChangedAt(pos);
                if (inserted)
                    copy->StyleNo = MarkedStyle(source.StyleNo, IsMove(inserted) && !InMoveEdit(pos, true)
                                                                    ? Mark::Moved
                                                                    : Mark::Inserted);
                else if (format)
                    copy->StyleNo = MarkedStyle(source.StyleNo, Mark::Format);
                Emit(std::move(copy), m_c.newer.TextBytes(itemNo, item, pos, cut));
                if (format)
                    NoteFormatRun(m_nextFormat);
            }
            CloseHunksAt(cut);
            pos = cut;
        } while (pos < item.end);
    }

    void CopyOther(const SourceItem& item, const TCustomRVItemInfo& source)
    {
        CloseHunksAt(item.start);
        DeletionsAt(item.start);
        if (InsertedAt(item.start) && !m_nested)
            m_styles.addedItems.push_back(m_target.CountItems());
        const bool format = !InsertedAt(item.start) && source.StyleNo == rvsListMarker && FormatChangedAt(item.start);
        auto copy = source.MakeCopy(&m_target);
        Emit(std::move(copy), source.Text);
        if (format)
            NoteFormatRun(m_nextFormat);
        CloseHunksAt(item.end);
    }

    // A table compared cell by cell: one table in the newer table's properties, its rows in the
    // order shown (removed rows of the older table at their places), each cell marked as text
    // is. Its changes, all inside it, are found at the table.
    void CopyMatchedTable(const SourceItem& item, const TCustomRVItemInfo& source, const TableMatch& match)
    {
        DeletionsAt(item.start);
        const auto& newer = dynamic_cast<const TRVTableItemInfo&>(source);
        const auto& older = dynamic_cast<const TRVTableItemInfo&>(*m_c.older.Data().ItemAt(match.oldItem));
        auto copy = newer.NewSameClass(&m_target);
        copy->AssignFrom(newer);
        auto& table = static_cast<TRVTableItemInfo&>(*copy);
        table.Rows.Clear();
        for (const RowPair& pair : match.rows) {
            const TRVTableItemInfo& from = pair.newRow >= 0 ? newer : older;
            const int32_t r = pair.newRow >= 0 ? pair.newRow : pair.oldRow;
            TRVTableRow& row = table.Rows.Add();
            row.VAlign = from.Rows[r].VAlign;
            row.PageBreakBefore = from.Rows[r].PageBreakBefore;
            row.Resize(newer.ColCount());
            for (int32_t c = 0; c < newer.ColCount(); ++c) {
                auto cell = std::make_unique<TRVTableCellData>(&row);
                cell->AssignProperties(*from.Cells(r, c));
                row.SetCell(c, std::move(cell));
            }
        }
        const int32_t index = m_target.CountItems();
        Emit(std::move(copy), source.Text);
        const size_t end = match.firstHunk + match.hunks.size();
        while (m_nextHunk < end && m_nextHunk < m_c.hunks.size()) {
            const size_t k = m_nextHunk - match.firstHunk;
            const Hunk& hunk = m_c.hunks[m_nextHunk++];
            MarkedChange& change = m_changes.emplace_back(MarkedChange{
                {index, 0}, {index, 1}, hunk.oldEnd - hunk.oldBegin, hunk.newEnd - hunk.newBegin, hunk.newBegin});
            if (k < match.cells.size()) {
                change.cellRow = match.cells[k].shownRow;
                change.cellLastRow = match.cells[k].lastShownRow;
                change.cellCol = match.cells[k].col;
            }
        }
        auto& placed = static_cast<TRVTableItemInfo&>(*m_target.ItemAt(index));
        for (int32_t r = 0; r < placed.RowCount(); ++r)
            FillRow(placed, index, r, match.rows[static_cast<size_t>(r)], older, newer, match);
    }

    // A formatting change inside a cell stands at the table, as the cells' text changes do, and
    // names its cell.
    void AddCellFormatChange(MarkedChange change, int32_t tableNo, int32_t r, int32_t c, const TableMatch& match)
    {
        if (m_nested)
            return;
        change.start = {tableNo, 0};
        change.end = {tableNo, 1};
        change.newerOffset = m_c.newer.Items()[static_cast<size_t>(match.newItem)].start;
        change.cellRow = change.cellLastRow = r;
        change.cellCol = c;
        m_formatMarks.push_back(std::move(change));
        m_lastFormat = SIZE_MAX; // the next run of text opens a change of its own
    }

    void FillRow(TRVTableItemInfo& table, int32_t tableNo, int32_t r, const RowPair& pair,
                 const TRVTableItemInfo& older, const TRVTableItemInfo& newer, const TableMatch& match)
    {
        const ComparisonStyles::CellItem outer = m_cell; // a nested builder's own cell
        for (int32_t c = 0; c < table.ColCount(); ++c) {
            TRVTableCellData& cell = *table.Cells(r, c);
            // Lost pictures are marked in the cells of the document's own tables; deeper ones come
            // back as their word.
            m_cell = {m_nested ? -1 : tableNo, r, c, 0};
            if (pair.oldRow >= 0 && pair.newRow >= 0) {
                const size_t k = static_cast<size_t>(r) * static_cast<size_t>(table.ColCount()) + static_cast<size_t>(c);
                std::shared_ptr<const Comparison> nested =
                    k < match.cellComparisons.size() ? match.cellComparisons[k] : nullptr;
                if (!nested)
                    nested = CompareDocuments(*older.Cells(pair.oldRow, c), *newer.Cells(pair.newRow, c), OptionsOnly(m_c.options));
                ComparisonBuilder builder(*nested, m_style, cell, m_styles, true);
                builder.InCell(m_cell.table, r, c);
                builder.ShowFormatChanges(m_showFormat);
                for (MarkedChange& change : builder.Run())
                    if (change.kind == ChangeKind::Format)
                        AddCellFormatChange(std::move(change), tableNo, r, c, match);
            } else if (pair.newRow >= 0) {
                CopyMarked(*newer.Cells(pair.newRow, c), cell, false);
            } else {
                CopyMarked(*older.Cells(pair.oldRow, c), cell, true);
            }
            cell.AddEmptyItemIfNone();
        }
        m_cell = outer;
    }

    // The items of a cell added or removed with its row, text in the marked copies of its style;
    // a removed picture comes back as itself, to be marked as lost, and another removed item that
    // cannot be struck out as its word.
    void CopyMarked(const TCustomRVData& from, TCustomRVData& to, bool deleted)
    {
        to.Clear(); // a new cell holds its one empty item
        for (int32_t i = 0; i < from.CountItems(); ++i) {
            const TCustomRVItemInfo& source = *from.ItemAt(i);
            const bool picture = m_cell.table >= 0 && (source.StyleNo == rvsPicture || source.StyleNo == rvsHotPicture);
            if (deleted && picture)
                m_styles.deletedCellPictures.push_back({m_cell.table, m_cell.row, m_cell.col, to.CountItems()});
            const char16_t* word = deleted && !picture ? DeletedWordOf(source.StyleNo) : nullptr;
            std::unique_ptr<TCustomRVItemInfo> copy;
            std::string text(std::string_view(source.Text));
            if (word) {
                copy = CreateItemByStyleNo(&to, 0);
                copy->Options = source.Options;
                copy->ParaNo = source.ParaNo;
                copy->SetUnicodeText(true);
                text = Utf16ToBytes(word);
            } else {
                copy = source.MakeCopy(&to);
            }
            if (copy->StyleNo >= 0)
                copy->StyleNo = MarkedStyle(word ? 0 : source.StyleNo, deleted);
            if (i > 0 && !copy->ContinuesParagraph() && m_cell.table >= 0)
                (deleted ? m_styles.deletedBreaks : m_styles.insertedBreaks)
                    .push_back({m_cell.table, m_cell.row, m_cell.col, to.CountItems()});
            to.InsertItemAt(to.CountItems(), text, std::move(copy));
        }
    }

    // Formatting changes are shown in the document and in the cells of its own tables.
    bool FormatShown() const { return m_showFormat && (!m_nested || m_cell.table >= 0); }

    // True when the text at POS of the newer side only changed its formatting (and such changes
    // are shown). Asked in text order, so the search goes on from the last answer.
    bool FormatChangedAt(uint32_t pos)
    {
        if (!FormatShown())
            return false;
        const auto& changes = m_c.formatChanges;
        while (m_nextFormat < changes.size() && changes[m_nextFormat].newEnd <= pos)
            ++m_nextFormat;
        return m_nextFormat < changes.size() && changes[m_nextFormat].newBegin <= pos;
    }

    // True when POS (of the newer text, or the older one) lies in an edit inside a move.
    bool InMoveEdit(uint32_t pos, bool newer) const
    {
        for (const Hunk& edit : m_c.moveEdits)
            if ((newer ? edit.newBegin : edit.oldBegin) <= pos && pos < (newer ? edit.newEnd : edit.oldEnd))
                return true;
        return false;
    }

    // END, or the first edge of an edit inside a move after POS and before END.
    uint32_t MoveEditCut(uint32_t pos, uint32_t end, bool newer) const
    {
        for (const Hunk& edit : m_c.moveEdits) {
            const uint32_t begin = newer ? edit.newBegin : edit.oldBegin;
            const uint32_t stop = newer ? edit.newEnd : edit.oldEnd;
            if (begin > pos)
                end = std::min(end, begin);
            if (stop > pos)
                end = std::min(end, stop);
        }
        return end;
    }

    // The next place after POS (and at most END) where an inserted run, an edit inside a move or
    // a formatting change begins or ends.
    uint32_t NextCut(uint32_t pos, uint32_t end) const
    {
        uint32_t cut = MoveEditCut(pos, end, true);
        if (FormatShown()) {
            const auto& changes = m_c.formatChanges;
            for (size_t f = m_nextFormat; f < changes.size() && changes[f].newBegin < cut; ++f) {
                if (changes[f].newBegin > pos)
                    cut = std::min(cut, changes[f].newBegin);
                if (changes[f].newEnd > pos)
                    cut = std::min(cut, changes[f].newEnd);
            }
        }
        for (size_t h = m_nextHunk > 0 ? m_nextHunk - 1 : 0; h < m_c.hunks.size(); ++h) {
            const Hunk& hunk = m_c.hunks[h];
            if (hunk.newBegin >= cut)
                break;
            if (hunk.newBegin > pos)
                cut = std::min(cut, hunk.newBegin);
            if (hunk.newEnd > pos)
                cut = std::min(cut, hunk.newEnd);
        }
        return cut;
    }

    bool InsertedAt(uint32_t pos) const { return InsertedHunkAt(pos) != nullptr; }

    // True when POS of the newer text lies in an inserted run.
    bool InsertedText(uint32_t pos) const
    {
        const auto after = std::partition_point(m_c.hunks.begin(), m_c.hunks.end(),
                                                [pos](const Hunk& hunk) { return hunk.newBegin <= pos; });
        return after != m_c.hunks.begin() && pos < std::prev(after)->newEnd;
    }

    // The next item emitted starts a line after a break of SIDE. Two breaks met before any item
    // become one; when they come from different sides, that one stands in both.
    void PendBreak(BreakSide side)
    {
        m_pendingBreak = m_pendingLine && m_pendingBreak != side ? BreakSide::Both : side;
        m_pendingLine = true;
    }

    // Records the break before item ITEMNO of the target when only one side has it.
    void NoteBreak(BreakSide side, int32_t itemNo)
    {
        if (side == BreakSide::Both || itemNo == 0)
            return;
        const int32_t table = m_nested ? m_cell.table : -1;
        if (m_nested && table < 0)
            return;
        auto& breaks = side == BreakSide::Older ? m_styles.deletedBreaks : m_styles.insertedBreaks;
        breaks.push_back({table, m_cell.row, m_cell.col, itemNo});
    }

    const Hunk* InsertedHunkAt(uint32_t pos) const
    {
        for (const Hunk* hunk : m_openHunks)
            if (hunk->newBegin <= pos && pos < hunk->newEnd)
                return hunk;
        return nullptr;
    }

    const Comparison& m_c;
    TRVStyle& m_style;
    TCustomRVData& m_target;
    ComparisonStyles& m_styles;
    std::vector<MarkedChange> m_changes;
    std::vector<MarkedChange> m_formatMarks; // the formatting changes shown, in document order
    size_t m_lastFormat = 0;
    std::vector<const Hunk*> m_openHunks;
    size_t m_nextHunk = 0;
    size_t m_nextTable = 0;
    size_t m_nextFormat = 0;
    bool m_showFormat = true;
    std::vector<UnchangedFold> m_folds;
    size_t m_nextFold = 0;
    int32_t m_foldStyle = -1;
    Mark m_putBackMark = Mark::Deleted;
    bool m_nested = false;
    ComparisonStyles::CellItem m_cell{-1, -1, -1, 0}; // the cell being filled, table -1 outside tables
    bool m_pendingLine = true;
    BreakSide m_pendingBreak = BreakSide::Both;
    uint8_t m_lineOptions = 0;
    int32_t m_lineParaNo = 0;
};

} // namespace

std::vector<MarkedChange> BuildComparisonDocument(const Comparison& comparison, TRVStyle& style,
                                                  TCustomRVData& target, ComparisonStyles* styles,
                                                  const ComparisonOptions& options)
{
    ComparisonStyles own;
    ComparisonBuilder builder(comparison, style, target, styles ? *styles : own);
    builder.ShowFormatChanges(options.showFormatChanges);
    if (options.foldContext) {
        std::vector<UnchangedFold> folds = UnchangedFolds(comparison, *options.foldContext);
        std::erase_if(folds, [&](const UnchangedFold& fold) {
            return std::find(options.openedFolds.begin(), options.openedFolds.end(), fold.firstLine) !=
                   options.openedFolds.end();
        });
        builder.Fold(std::move(folds));
    }
    return builder.Run();
}

std::u16string FoldLineText(uint32_t lines)
{
    std::u16string count;
    for (const char c : std::to_string(lines))
        count += static_cast<char16_t>(c);
    return u"\u2026 未修改的 " + count + u" 段 \u2026";
}

namespace {

// The first draw item of ITEMNO and the one after its last; empty when it is not laid out.
std::pair<int32_t, int32_t> DrawRange(const TCustomRVFormattedData& data, int32_t itemNo)
{
    if (itemNo < 0 || itemNo >= data.CountItems())
        return {0, 0};
    const TRVDrawLines& draw = data.DrawItems();
    const int32_t first = data.ItemAt(itemNo)->FirstDrawItemNo;
    if (first < 0 || first >= draw.Count() || draw[first].ItemNo != itemNo)
        return {0, 0};
    int32_t end = first + 1;
    while (end < draw.Count() && draw[end].ItemNo == itemNo)
        ++end;
    return {first, end};
}

void MarkAdded(const TRVDrawLineInfo& item, bool marker, int32_t dx, int32_t dy, platform::Canvas& canvas)
{
    const platform::Rect rect{item.Left - dx, item.Top - dy, item.Right() - dx, item.Bottom() - dy};
    if (marker) {
        canvas.FillRect({rect.left, rect.bottom - kAddedFrameWidth, rect.right, rect.bottom}, kAddedFrame);
        return;
    }
    // Outside the item, so that the frame hides nothing of it.
    for (int i = 1; i <= kAddedFrameWidth; ++i)
        canvas.FrameRect({rect.left - i, rect.top - i, rect.right + i, rect.bottom + i}, kAddedFrame);
}

// Two opposite arrows, white on a violet square, at X, TOP.
void PaintMoveBadge(int32_t x, int32_t top, platform::Canvas& canvas)
{
    const int32_t s = kMoveBadgeSize;
    canvas.FillRect({x, top, x + s, top + s}, kMoveBadge);
    constexpr platform::Color white = 0x00FFFFFF;
    // The upper arrow points right, the lower one left.
    canvas.FillRect({x + 3, top + 4, x + s - 3, top + 5}, white);
    canvas.FillRect({x + s - 5, top + 2, x + s - 4, top + 7}, white);
    canvas.FillRect({x + s - 6, top + 3, x + s - 5, top + 6}, white);
    canvas.FillRect({x + 3, top + 9, x + s - 3, top + 10}, white);
    canvas.FillRect({x + 4, top + 7, x + 5, top + 12}, white);
    canvas.FillRect({x + 5, top + 8, x + 6, top + 11}, white);
}

// A lost picture: faded by white lines over every other row, framed in red outside and struck
// through from corner to corner.
void MarkDeletedPicture(const TRVDrawLineInfo& item, int32_t dx, int32_t dy, platform::Canvas& canvas)
{
    const platform::Rect rect{item.Left - dx, item.Top - dy, item.Right() - dx, item.Bottom() - dy};
    for (int32_t y = rect.top; y < rect.bottom; y += 2)
        canvas.FillRect({rect.left, y, rect.right, y + 1}, 0x00FFFFFF);
    for (int i = 1; i <= kAddedFrameWidth; ++i)
        canvas.FrameRect({rect.left - i, rect.top - i, rect.right + i, rect.bottom + i}, kDeletedColor);
    platform::Pen pen;
    pen.color = kDeletedColor;
    pen.width = 2;
    canvas.SetPen(pen);
    canvas.Line({rect.left, rect.bottom - 1}, {rect.right - 1, rect.top});
}

void PaintDeletedPictures(const TCustomRVFormattedData& data, const ComparisonStyles& styles,
                          platform::Canvas& canvas)
{
    const int32_t dx = data.GetHScrollPos();
    const int32_t dy = data.GetVScrollPos();
    const int64_t bottom = int64_t(dy) + data.GetClientHeight();
    const TRVDrawLines& draw = data.DrawItems();
    for (const int32_t itemNo : styles.deletedPictures) {
        const auto [first, end] = DrawRange(data, itemNo);
        if (first >= end || draw[end - 1].Bottom() + kAddedFrameWidth < dy)
            continue;
        if (draw[first].Top - kAddedFrameWidth > bottom)
            break;
        for (int32_t d = first; d < end; ++d)
            MarkDeletedPicture(draw[d], dx, dy, canvas);
    }
}

// Lost pictures inside cells: each at its cell's content origin within its table.
void PaintDeletedCellPictures(const TCustomRVFormattedData& data, const ComparisonStyles& styles,
                              platform::Canvas& canvas)
{
    const int32_t dx = data.GetHScrollPos();
    const int32_t dy = data.GetVScrollPos();
    const int64_t bottom = int64_t(dy) + data.GetClientHeight();
    const TRVDrawLines& draw = data.DrawItems();
    for (const ComparisonStyles::CellItem& picture : styles.deletedCellPictures) {
        const auto [first, end] = DrawRange(data, picture.table);
        if (first >= end || draw[first].Bottom() < dy || draw[first].Top > bottom)
            continue;
        const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.ItemAt(picture.table));
        if (!table || picture.row >= table->RowCount() || picture.col >= table->ColCount())
            continue;
        const TRVTableCellData* cell = table->Cells(picture.row, picture.col);
        if (!cell)
            continue;
        const auto [cellFirst, cellEnd] = DrawRange(*cell, picture.itemNo);
        const int32_t cellDx = dx - draw[first].Left - cell->ContentLeft;
        const int32_t cellDy = dy - draw[first].Top - cell->ContentTop;
        for (int32_t d = cellFirst; d < cellEnd; ++d)
            MarkDeletedPicture(cell->DrawItems()[d], cellDx, cellDy, canvas);
    }
}

void PaintMoveStarts(const TCustomRVFormattedData& data, const ComparisonStyles& styles, platform::Canvas& canvas)
{
    const int32_t dx = data.GetHScrollPos();
    const int32_t dy = data.GetVScrollPos();
    const int64_t bottom = int64_t(dy) + data.GetClientHeight();
    const TRVDrawLines& draw = data.DrawItems();
    for (const int32_t itemNo : styles.moveStarts) {
        const auto [first, end] = DrawRange(data, itemNo);
        if (first >= end || draw[first].Bottom() < dy)
            continue;
        if (draw[first].Top > bottom)
            break;
        // After the end of the line the move starts on, where it hides no text; at the right
        // edge when the line is full.
        int32_t last = first;
        while (last + 1 < draw.Count() && draw[last + 1].Top == draw[first].Top)
            ++last;
        const int32_t x = std::min(draw[last].Right() + 6, data.GetClientWidth() - kMoveBadgeSize - 2);
        PaintMoveBadge(x - dx, draw[first].Top - dy, canvas);
    }
}

} // namespace

void PaintAddedItems(const TCustomRVFormattedData& data, const ComparisonStyles& styles, platform::Canvas& canvas)
{
    PaintMoveStarts(data, styles, canvas);
    PaintDeletedPictures(data, styles, canvas);
    PaintDeletedCellPictures(data, styles, canvas);
    const int32_t dx = data.GetHScrollPos();
    const int32_t dy = data.GetVScrollPos();
    const int64_t bottom = int64_t(dy) + data.GetClientHeight();
    const TRVDrawLines& draw = data.DrawItems();
    // Items lie in document order: skip those above the view, stop at the first below it.
    const auto above = [&](int32_t itemNo) {
        const auto [first, end] = DrawRange(data, itemNo);
        return first < end && draw[end - 1].Bottom() + kAddedFrameWidth < dy;
    };
    auto it = std::partition_point(styles.addedItems.begin(), styles.addedItems.end(), above);
    for (; it != styles.addedItems.end(); ++it) {
        const auto [first, end] = DrawRange(data, *it);
        if (first < end && draw[first].Top - kAddedFrameWidth > bottom)
            break;
        const bool marker = data.ItemAt(*it)->StyleNo == rvsListMarker;
        for (int32_t d = first; d < end; ++d)
            MarkAdded(draw[d], marker, dx, dy, canvas);
    }
}

int32_t AddMarkedStyle(TRVStyle& style, int32_t styleNo, RunMark mark)
{
    TFontInfo& copy = style.TextStyles().Add();
    copy.Assign(style.TextStyles()[styleNo]);
    if (mark == Mark::Folded) {
        copy.Color = kFoldedColor;
        copy.Style.Include(fsItalic);
    } else if (mark == Mark::Format) {
        copy.Style.Include(fsUnderline);
        copy.UnderlineType = rvutDotted;
        copy.UnderlineColor = kFormatUnderline;
    } else if (mark == Mark::Deleted || mark == Mark::MovedAway) {
        copy.Style.Include(fsStrikeOut);
        copy.Color = mark == Mark::Deleted ? kDeletedColor : kMovedAwayColor;
    } else {
        // The line under inserted text carries the mark where the background's tint is lost
        // (greyscale, colour-blind readers, a selection over it); moved text has its own tint.
        copy.BackColor = mark == Mark::Inserted ? kInsertedBack : kMovedBack;
        if (mark == Mark::Inserted) {
            copy.Style.Include(fsUnderline);
            copy.UnderlineType = rvutThick;
            copy.UnderlineColor = kPalette.insertedLine;
        }
    }
    copy.NextStyleNo = -1;
    return style.TextStyles().Count() - 1;
}

bool IsDeletedStyle(const ComparisonStyles& styles, int32_t styleNo)
{
    return styleNo >= 0 && (std::find(styles.deleted.begin(), styles.deleted.end(), styleNo) != styles.deleted.end() ||
                            std::find(styles.movedAway.begin(), styles.movedAway.end(), styleNo) != styles.movedAway.end());
}

std::u16string FormatChangeWordsAt(const std::vector<MarkedChange>& changes, int32_t itemNo)
{
    for (const MarkedChange& change : changes) {
        if (change.kind != ChangeKind::Format || change.start.itemNo > itemNo)
            continue;
        if (itemNo <= change.end.itemNo)
            return change.words;
    }
    return {};
}

} // namespace vellum::compare
