#include "vellum/control/comparison_view.h"

#include "vellum/control/custom_vellum.h"
#include "platform/codepage.h"
#include "vellum/paint/document_painter.h"
#include "vellum/paint/paint_document.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>

namespace vellum {
namespace {

constexpr int kSelectedPictureFrame = 2;

bool IsPicture(const TCustomRVItemInfo& item)
{
    return item.StyleNo == rvsPicture || item.StyleNo == rvsHotPicture;
}

// A picture a change step selected must show it: a picture shows its selection only by corner
// marks, which the comparison's own frames around it hide. Selected pictures are striped and
// framed in the selection colour over everything else.
void PaintSelectedPictures(const TVellumRVData& data, platform::Canvas& canvas)
{
    const PaintSelection selection = SelectionToPaint(data);
    if (!selection.Exists())
        return;
    const int32_t dx = data.GetHScrollPos();
    const int32_t dy = data.GetVScrollPos();
    const VisibleRange range = VisibleDrawItems(data, dy, dy + data.GetClientHeight());
    if (range.Empty())
        return;
    const TRVStyle& style = *data.GetRVStyle();
    const platform::Color color = data.ControlFocused() ? style.SelColor : style.InactiveSelColor;
    const TRVDrawLines& draw = data.DrawItems();
    for (int32_t d = range.first; d <= range.last && d < draw.Count(); ++d) {
        if (!IsPicture(*data.ItemAt(draw[d].ItemNo)) || !NonTextSelected(selection, d))
            continue;
        const platform::Rect rect{draw[d].Left - dx, draw[d].Top - dy, draw[d].Right() - dx, draw[d].Bottom() - dy};
        for (int32_t y = rect.top + 1; y < rect.bottom; y += 3)
            canvas.FillRect({rect.left, y, rect.right, y + 1}, color);
        for (int i = 0; i < kSelectedPictureFrame; ++i)
            canvas.FrameRect({rect.left + i, rect.top + i, rect.right - i, rect.bottom - i}, color);
    }
}

} // namespace

ComparisonView::ComparisonView(TCustomVellum& view) : m_view(view) {}

ComparisonView::~ComparisonView()
{
    if (m_attached)
        RemoveHooks();
}

void ComparisonView::Attach(TCustomRVData& document, TRVStyle& style, compare::ComparisonStyles marks,
                            std::vector<compare::MarkedChange> changes)
{
    Detach();
    m_marks = std::move(marks);
    m_changes = std::move(changes);
    m_viewStyle = m_view.Style();
    m_attached = true;
    m_view.SetStyle(&style);
    m_view.AdoptDocument(document);
    // Plain text copied from a comparison leaves the deleted runs out; RTF and RVF carry them
    // as shown.
    m_view.RVData().Settings().OnSaveItemToFile =
        [marks = m_marks](const std::string&, const TCustomRVData& data, int32_t itemNo, TRVSaveFormat format, bool,
                          TRVRawByteString& out, bool& doDefault) {
            if (format == rvsfText && compare::IsDeletedStyle(marks, data.ItemAt(itemNo)->StyleNo)) {
                out.clear();
                doDefault = false;
            }
        };
    // A run whose formatting alone changed names the change when the mouse rests on it.
    m_view.OnItemHint = [this](TCustomVellum&, TCustomRVData* document, int32_t itemNo, std::string& hint) {
        if (document == &m_view.RVData())
            hint = platform::ToUtf8(compare::FormatChangeWordsAt(m_changes, itemNo));
    };
    m_view.OnPaint = [this](TCustomVellum&, platform::Canvas& canvas, bool prepaint) {
        if (prepaint)
            return;
        compare::PaintAddedItems(m_view.RVData(), m_marks, canvas);
        PaintSelectedPictures(m_view.RVData(), canvas);
    };
    m_view.FormatDocument();
}

void ComparisonView::Detach()
{
    if (!m_attached)
        return;
    RemoveHooks();
    m_view.SetStyle(m_viewStyle);
    m_viewStyle = nullptr;
    m_marks = {};
    m_changes.clear();
    m_attached = false;
}

void ComparisonView::RemoveHooks()
{
    m_view.RVData().Settings().OnSaveItemToFile = nullptr;
    m_view.OnPaint = nullptr;
    m_view.OnItemHint = nullptr;
}

namespace {

// The place after the last character of ITEMNO (after the item when it is not text).
ItemPosition AfterItem(const TCustomRVData& data, int32_t itemNo)
{
    const TCustomRVItemInfo& item = *data.ItemAt(itemNo);
    if (item.StyleNo < 0)
        return {itemNo, 1};
    const auto length = static_cast<int32_t>(item.UnicodeText() ? item.Text.size() / 2 : item.Text.size());
    return {itemNo, length + 1};
}

// A change inside a table selects the text of its cell, or the rows it added or removed whole,
// rather than the whole table. False when the table is not there to select in.
bool SelectInTable(TCustomRVFormattedData& data, const compare::MarkedChange& change)
{
    auto* table = dynamic_cast<TRVTableItemInfo*>(data.ItemAt(change.start.itemNo));
    if (!table || change.cellRow < 0 || change.cellLastRow >= table->RowCount() || change.cellCol >= table->ColCount())
        return false;
    TRVTableCellData* cell = change.cellCol >= 0 ? table->Cells(change.cellRow, change.cellCol) : nullptr;
    if (change.cellCol >= 0 && (!cell || cell->CountItems() == 0))
        return false;
    data.Deselect(table, false);
    table->DeselectInside();
    if (cell) {
        table->FocusedCellRow = change.cellRow;
        table->FocusedCellCol = change.cellCol;
        const bool text = cell->ItemAt(0)->StyleNo >= 0;
        cell->SetSelectionFromItems({0, text ? 1 : 0}, AfterItem(*cell, cell->CountItems() - 1));
    } else {
        table->SelectCells(change.cellRow, 0, change.cellLastRow - change.cellRow, table->ColCount() - 1);
    }
    data.SetPartialSelectionItemNo(change.start.itemNo);
    return true;
}

} // namespace

bool ComparisonView::SelectChange(int index)
{
    if (index < 0 || index >= ChangeCount())
        return false;
    TVellumRVData& data = m_view.RVData();
    const compare::MarkedChange& change = Change(index);
    if (change.start.itemNo >= data.CountItems() || change.end.itemNo >= data.CountItems())
        return false;
    // A layout still going on reaches the change and the half screen below its centre first.
    data.LayOutItem(change.start.itemNo, data.GetClientHeight());
    if (const int32_t inside = data.PartialSelectionItemNo(); inside >= 0 && inside < data.CountItems())
        data.ItemAt(inside)->DeselectInside(); // the cell a change before selected in
    data.SetPartialSelectionItemNo(-1);
    if (change.cellRow < 0 || !SelectInTable(data, change))
        data.SetSelectionFromItems(change.start, change.end);
    const DrawPosition at = data.ItemToDrawPosition(change.start);
    if (at.Valid()) {
        const auto& item = data.DrawItems()[static_cast<size_t>(at.drawItemNo)];
        data.ScrollToY(std::max(0, item.Top + item.Height / 2 - data.GetClientHeight() / 2));
    }
    m_view.RefreshEditors();
    return true;
}

double OverviewPosition(const TCustomRVFormattedData& data, ItemPosition pos)
{
    // Heights are final only once the whole document is laid out.
    if (pos.itemNo < 0 || pos.itemNo >= data.CountItems() || data.DocumentHeight() <= 0 || data.LayoutPending())
        return -1;
    const DrawPosition at = data.ItemToDrawPosition(pos);
    if (!at.Valid())
        return -1;
    // A document shorter than the view keeps its ticks beside its lines.
    const int32_t top = data.DrawItems()[static_cast<size_t>(at.drawItemNo)].Top;
    const int32_t height = std::max(data.DocumentHeight(), data.GetClientHeight());
    return std::clamp(static_cast<double>(top) / height, 0.0, 1.0);
}

std::vector<OverviewTick> ComparisonView::ChangeTicks() const
{
    std::vector<OverviewTick> ticks;
    for (int index = 0; index < ChangeCount(); ++index) {
        const compare::MarkedChange& change = Change(index);
        const double at = OverviewPosition(m_view.RVData(), change.start);
        if (at < 0)
            continue;
        using Kind = OverviewTick::Kind;
        // A formatting change takes the neutral tick: nothing was inserted or deleted.
        const Kind kind = change.kind == compare::ChangeKind::Format ? Kind::Other
                          : change.insertedChars > 0 ? (change.deletedChars > 0 ? Kind::Replaced : Kind::Inserted)
                                                   : (change.deletedChars > 0 ? Kind::Deleted : Kind::Other);
        ticks.push_back({at, kind, index});
    }
    return ticks;
}

} // namespace vellum
