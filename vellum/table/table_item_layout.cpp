// The table's layout hooks as the line formatter calls them, the cells' part in a pass, and the
// table's lines of the layout dump.
#include "vellum/layout/custom_rv_formatted_data.h"
#include "platform/checked_math.h"
#include "vellum/layout/font_info_cache.h"
#include "vellum/layout/layout_dump.h"
#include "vellum/table/table_item_info.h"
#include "vellum/table/table_layout.h"

namespace vellum {

using platform::Saturate;

namespace {

// The font cache a measurement uses: the one the root's pass keeps, else one made for the
// occasion on the reference canvas and freed afterwards.
class MeasuringCache {
public:
    explicit MeasuringCache(TCustomRVData* document) : m_document(dynamic_cast<TCustomRVFormattedData*>(document))
    {
        if (!m_document)
            return;
        m_cache = m_document->KeptFontInfoCache();
        platform::Canvas* canvas = m_document->GetReferenceCanvas();
        if (!m_cache && canvas)
            m_cache = m_made = m_document->GetFontInfoCache(*canvas);
    }
    ~MeasuringCache()
    {
        // The kept cache of the document's pass comes first; a cache is made here only when none
        // is kept and a reference canvas exists, and only a made one is released in the
        // destructor. A non-formatted or missing document leaves Get() null, which measures
        // without fonts.
        if (m_made)
            m_document->ReleaseFontInfoCache(m_made);
    }
    // Copying is deleted because each copy would release the same made cache in its destructor.
    MeasuringCache(const MeasuringCache&) = delete;
    MeasuringCache& operator=(const MeasuringCache&) = delete;

    TRVFontInfoCache* Get() const { return m_cache; }

private:
    TCustomRVFormattedData* m_document;
    TRVFontInfoCache* m_cache = nullptr;
    TRVFontInfoCache* m_made = nullptr;
};

// Joins start+size pairs up to the shorter vector, e.g. starts {3,50} and sizes {47,40} give
// "3+47,50+40"; empty vectors give an empty string.
std::string Pairs(const std::vector<int32_t>& starts, const std::vector<int32_t>& sizes)
{
    std::string out;
    for (size_t i = 0; i < starts.size() && i < sizes.size(); ++i)
        out += (i ? "," : "") + std::to_string(starts[i]) + "+" + std::to_string(sizes[i]);
    return out;
}

} // namespace

int32_t TRVTableItemInfo::NarrowestWidth(const ResolutionPair& resolution) const
{
    // TableLayout takes a non-const table, hence the const_cast; FlooredMinimalWidth returns the
    // width kept in MinimalWidthOfPass when the same pass, resolution and measuring state asked
    // before, and Saturate narrows the 64-bit result.
    MeasuringCache cache(FRVData);
    auto& table = const_cast<TRVTableItemInfo&>(*this);
    return Saturate(TableLayout(table, resolution, cache.Get()).FlooredMinimalWidth());
}

ItemLayoutSize TRVTableItemInfo::MeasureForLayout(const ItemLayoutContext& context)
{
    ItemLayoutSize size;
    size.sizedByItem = true;
    size.belowBaseline = 0;
    // Without a resolution or a format canvas nothing is laid out and the size keeps its other
    // defaults.
    if (!context.resolution || !context.formatCanvas)
        return size;
    MeasuringCache cache(FRVData);
    // Measure writes FormattingInfo, so width and height are read back from it afterwards.
    TableLayout(*this, *context.resolution, cache.Get())
        .Measure(context.availableWidth, context.reformatting, context.formatCanvas);
    size.width = FormattingInfo.Width;
    size.height = FormattingInfo.Height;
    return size;
}

void TRVTableItemInfo::LayOutIfNever() const
{
    constexpr int32_t kWriterWidth = 600;
    // A width of 0 is taken as never laid out; any earlier layout is kept as it is.
    if (FormattingInfo.Width != 0)
        return;
    auto* document = dynamic_cast<TCustomRVFormattedData*>(FRVData);
    platform::Canvas* canvas = document ? document->GetReferenceCanvas() : nullptr;
    MeasuringCache cache(FRVData);
    auto& table = const_cast<TRVTableItemInfo&>(*this);
    // With a null canvas FormatCells formats no cell, so the columns come only from the minimal
    // and preferred widths.
    TableLayout(table, ResolutionPair(), cache.Get()).Measure(kWriterWidth, false, canvas);
}

void TRVTableItemInfo::AppendLayoutDump(std::string& out, const std::string& indent) const
{
    const TRVTableItemFormattingInfo& info = FormattingInfo;
    out += indent + "table cols=" + Pairs(info.ColumnLefts, info.ColumnWidths) +
           " rows=" + Pairs(info.RowTops, info.RowSizes) + "\n";
    // When the kept vectors do not match the grid's shape the layout is of another grid, so only
    // the table line is written.
    if (info.ColumnWidths.size() != size_t(ColCount()) || info.RowSizes.size() != size_t(RowCount()))
        return;
    for (int32_t r = 0; r < RowCount(); ++r) {
        for (int32_t c = 0; c < ColCount(); ++c) {
            const TRVTableCellData* cell = Cells(r, c);
            // Slots covered by a spanning cell hold no cell of their own.
            if (!cell)
                continue;
            out += indent + "cell " + std::to_string(r) + "," + std::to_string(c) + " span=" +
                   std::to_string(cell->ColSpan) + "x" + std::to_string(cell->RowSpan) + " box=" +
                   std::to_string(cell->CellLeft) + "," + std::to_string(cell->CellTop) + "," +
                   std::to_string(cell->CellWidth) + "," + std::to_string(cell->CellHeight) + " origin=" +
                   std::to_string(cell->ContentLeft) + "," + std::to_string(cell->ContentTop) + "\n";
            out += LayoutDrawItems(*cell, indent + "  ");
        }
    }
}

// ---- The cell's part ---------------------------------------------------------------------------------

void TRVTableCellData::PrepareLayout(int32_t textWidth)
{
    m_textWidth = textWidth;
    const auto* root = dynamic_cast<const TCustomRVFormattedData*>(OutermostDocument());
    // A cell takes the outermost document's settings, or defaults when it is itself outermost;
    // margins and text-width limits are cleared so that the width set by the table alone decides
    // the text width.
    LayoutSettings settings = root && root != this ? root->GetLayoutSettings() : LayoutSettings();
    settings.LeftMargin = settings.RightMargin = settings.TopMargin = settings.BottomMargin = 0;
    settings.MinTextWidth = settings.MaxTextWidth = 0;
    FLayoutSettings = settings;
}

void TRVTableCellData::Format(bool onlyResized, bool forceFormat, bool noCaching, bool reformatting,
                              bool onlyTail, platform::Canvas* canvas, int depth, bool keepScroll)
{
    // Counts each pass over this cell before the base formatting runs.
    ++m_formatPasses;
    TCustomRVFormattedData::Format(onlyResized, forceFormat, noCaching, reformatting, onlyTail, canvas, depth,
                                   keepScroll);
}

platform::Canvas* TRVTableCellData::GetReferenceCanvas() const
{
    const auto* root = dynamic_cast<const TCustomRVFormattedData*>(OutermostDocument());
    // A cell that is its own outermost document has no reference canvas.
    return root && root != this ? root->GetReferenceCanvas() : nullptr;
}

bool TRVTableCellData::UseStylePixelsPerInch() const
{
    const auto* root = dynamic_cast<const TCustomRVFormattedData*>(OutermostDocument());
    // Style pixels per inch are used by default when there is no enclosing root.
    return root && root != this ? root->UseStylePixelsPerInch() : true;
}

} // namespace vellum
