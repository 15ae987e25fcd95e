/*
 * Turns a comparison document's marks into the revision callbacks the RTF writer asks for. Text
 * styles map to the original style to write plus a revision kind. Items and the breaks before them
 * are looked up as Place tuples in sorted vectors by binary search. Items inside cells of the
 * document's own tables are located through a map from each cell's data to its table item, row and
 * column. WriteComparisonRtf builds the lookups once, hands lambdas over them to WriteRtf, and
 * returns the writer's result with whatever bytes it produced.
 */
#include "vellum/compare/comparison_rtf.h"

#include "vellum/document/custom_rv_data.h"
#include "vellum/document/document_types.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/style/rv_style.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace vellum::compare {
namespace {

// An item of a cell of one of the document's tables: table, row, column, item; or of the
// document itself: -1, -1, -1, item.
using Place = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// A table number of -1 sorts document places before every cell place.
Place DocumentPlace(int32_t itemNo)
{
    return {-1, -1, -1, itemNo};
}

// A negative table means the item belongs to the document itself; its row and column are then
// ignored.
Place PlaceOf(const ComparisonStyles::CellItem& at)
{
    return at.table < 0 ? DocumentPlace(at.itemNo) : Place{at.table, at.row, at.col, at.itemNo};
}

// Sorted because Holds relies on binary search.
std::vector<Place> SortedPlaces(const std::vector<ComparisonStyles::CellItem>& items)
{
    std::vector<Place> places;
    places.reserve(items.size());
    for (const ComparisonStyles::CellItem& at : items)
        places.push_back(PlaceOf(at));
    std::sort(places.begin(), places.end());
    return places;
}

// For lists that hold only the document's own item numbers.
std::vector<Place> DocumentPlaces(const std::vector<int32_t>& items)
{
    std::vector<Place> places;
    places.reserve(items.size());
    for (const int32_t itemNo : items)
        places.push_back(DocumentPlace(itemNo));
    std::sort(places.begin(), places.end());
    return places;
}

bool Holds(const std::vector<Place>& places, const Place& place)
{
    return std::binary_search(places.begin(), places.end(), place);
}

// What the marks of a comparison document mean as revisions.
class ComparisonRevisions {
public:
    // Deleted items merge the document's lost pictures with those lost in cells, so the vector is
    // sorted again after the append. Inserted items come only from the document's own added items.
    // FindCells must run before any Item or BreakBefore call, because Where depends on its map.
    ComparisonRevisions(const TCustomRVData& document, const ComparisonStyles& styles)
        : m_document(document), m_deletedBreaks(SortedPlaces(styles.deletedBreaks)),
          m_insertedBreaks(SortedPlaces(styles.insertedBreaks)), m_insertedItems(DocumentPlaces(styles.addedItems)),
          m_deletedItems(DocumentPlaces(styles.deletedPictures))
    {
        for (const ComparisonStyles::CellItem& at : styles.deletedCellPictures)
            m_deletedItems.push_back(PlaceOf(at));
        std::sort(m_deletedItems.begin(), m_deletedItems.end());
        MapStyles(styles);
        FindCells();
    }

    // An unknown style returns None and leaves `written` untouched. For example, deleted[3] = 17
    // makes style 17 return Deleted with written = 3.
    RtfRevision TextStyle(int32_t styleNo, int32_t& written) const
    {
        if (styleNo < 0 || size_t(styleNo) >= m_styles.size())
            return RtfRevision::None;
        written = m_styles[size_t(styleNo)].first;
        return m_styles[size_t(styleNo)].second;
    }

    // List markers are left unmarked: their paragraph's break carries the change.
    RtfRevision Item(const TCustomRVData& data, int32_t itemNo) const
    {
        // When an item is both deleted and inserted, Deleted wins.
        if (data.ItemAt(itemNo)->StyleNo == rvsListMarker)
            return RtfRevision::None;
        const Place place = Where(data, itemNo);
        if (Holds(m_deletedItems, place))
            return RtfRevision::Deleted;
        return Holds(m_insertedItems, place) ? RtfRevision::Inserted : RtfRevision::None;
    }

    // A break found in both lists is likewise reported as Deleted.
    RtfRevision BreakBefore(const TCustomRVData& data, int32_t itemNo) const
    {
        const Place place = Where(data, itemNo);
        if (Holds(m_deletedBreaks, place))
            return RtfRevision::Deleted;
        return Holds(m_insertedBreaks, place) ? RtfRevision::Inserted : RtfRevision::None;
    }

private:
    // Every marked copy stands for its original style, as a revision of the mark's kind; a
    // formatting change is written in the newer formatting, which is what it shows.
    void MapStyles(const ComparisonStyles& styles)
    {
        // Styles start as themselves with no revision. Moved-away copies count as deletions and
        // moved copies as insertions. Format-changed copies are written as their original style
        // with no revision. Copies outside the sheet are skipped, and a copy named in two lists
        // keeps the later list's entry.
        const TRVStyle* sheet = m_document.GetRVStyle();
        const int32_t count = sheet ? sheet->TextStyles().Count() : 0;
        m_styles.resize(size_t(std::max(count, 0)));
        for (int32_t i = 0; i < count; ++i)
            m_styles[size_t(i)] = {i, RtfRevision::None};
        const std::pair<const std::vector<int32_t>*, RtfRevision> marks[] = {
            {&styles.deleted, RtfRevision::Deleted},   {&styles.movedAway, RtfRevision::Deleted},
            {&styles.inserted, RtfRevision::Inserted}, {&styles.moved, RtfRevision::Inserted},
            {&styles.formatChanged, RtfRevision::None},
        };
        for (const auto& [copies, revision] : marks) {
            for (size_t original = 0; original < copies->size(); ++original) {
                const int32_t copy = (*copies)[original];
                if (copy >= 0 && copy < count)
                    m_styles[size_t(copy)] = {int32_t(original), revision};
            }
        }
    }

    // Only cells of tables that are items of the document itself are recorded. Cells of tables
    // nested in cells are not recorded, and Where handles them separately.
    void FindCells()
    {
        for (int32_t itemNo = 0; itemNo < m_document.CountItems(); ++itemNo) {
            const auto* table = dynamic_cast<const TRVTableItemInfo*>(m_document.ItemAt(itemNo));
            if (!table)
                continue;
            for (int32_t r = 0; r < table->RowCount(); ++r)
                for (int32_t c = 0; c < table->ColCount(); ++c)
                    if (const TCustomRVData* cell = table->Cells(r, c))
                        m_cells[cell] = {itemNo, r, c};
        }
    }

    // Cells not found in the map get table -2. PlaceOf never produces that value, so these cells
    // match no recorded place and are never marked.
    Place Where(const TCustomRVData& data, int32_t itemNo) const
    {
        if (&data == &m_document)
            return DocumentPlace(itemNo);
        const auto found = m_cells.find(&data);
        if (found == m_cells.end())
            return {-2, 0, 0, itemNo}; // deeper than the document's own tables: nothing is marked
        const auto [table, row, col] = found->second;
        return {table, row, col, itemNo};
    }

    const TCustomRVData& m_document;
    std::vector<std::pair<int32_t, RtfRevision>> m_styles; // by style: written style, revision
    // Keyed by the cell's data address; the value is the table's item number, row and column.
    std::map<const TCustomRVData*, std::tuple<int32_t, int32_t, int32_t>> m_cells;
    std::vector<Place> m_deletedBreaks;
    std::vector<Place> m_insertedBreaks;
    std::vector<Place> m_insertedItems;
    std::vector<Place> m_deletedItems;
};

} // namespace

// Deletions are credited to the older author and insertions to the newer. The lambdas capture
// `marks` by reference, which holds because WriteRtf returns before `marks` goes out of scope.
bool WriteComparisonRtf(const TCustomRVData& document, const ComparisonStyles& styles, const RtfRevisionAuthor& older,
                        const RtfRevisionAuthor& newer, std::string& out)
{
    const ComparisonRevisions marks(document, styles);
    RtfRevisions revisions;
    revisions.deletedBy = older;
    revisions.insertedBy = newer;
    revisions.textStyle = [&marks](int32_t styleNo, int32_t& written) { return marks.TextStyle(styleNo, written); };
    revisions.item = [&marks](const TCustomRVData& data, int32_t itemNo) { return marks.Item(data, itemNo); };
    revisions.breakBefore = [&marks](const TCustomRVData& data, int32_t itemNo) {
        return marks.BreakBefore(data, itemNo);
    };
    RtfWriteOptions options;
    options.revisions = &revisions;
    TRVMemoryStream stream;
    const bool ok = WriteRtf(document, stream, options);
    // OUT is replaced with the stream's bytes even when the writer failed.
    out = stream.TakeBytes();
    return ok;
}

} // namespace vellum::compare
