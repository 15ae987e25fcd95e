#include "app/view/vellum_snapshot_view.h"

#include "core/snapshot_document.h"
#include "core/snapshot_comparison.h"
#include "core/snapshot_style.h"
#include "vellum/compare/comparison_sides.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/table/table_item_info.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stop_token>

namespace wenlocke {

using namespace vellum;

namespace {

// The size of a new control, before the window lays it out.
constexpr int kInitialWidth = 100;
constexpr int kInitialHeight = 40;

// What the window sets on snapshotView; everything else keeps the control's defaults.
void ConfigureView(TVellumEdit& edit, TRVStyle& style)
{
    edit.Name = "snapshotView";
    edit.SetReadOnly(true);
    edit.SetStyle(&style);
    edit.SetDoInPaletteMode(rvpaCreateCopies);
    edit.RTFReadProperties().TextStyleMode = rvrsAddIfNeeded;
    edit.RTFReadProperties().ParaStyleMode = rvrsAddIfNeeded;
    edit.SetRVFOptions(kSnapshotRvfOptions);
    // A big snapshot shows its first screen at once and is laid out further between events.
    edit.LayoutInSlices = true;
}

} // namespace

VellumSnapshotView::VellumSnapshotView(QWidget* parent)
    : m_style(std::make_unique<TRVStyle>()), m_edit(std::make_unique<TVellumEdit>()),
      m_comparison(std::make_unique<ComparisonView>(*m_edit))
{
    SetupSnapshotStyle(*m_style);
    ConfigureView(*m_edit, *m_style);
    m_widget = new VellumWidget(*m_edit, parent);
    m_widget->resize(kInitialWidth, kInitialHeight);
    m_edit->Loaded();
    m_sides = std::make_unique<SideBySideView>(*m_edit, *m_widget);
}

VellumSnapshotView::~VellumSnapshotView()
{
    m_sides.reset();
    // The window's listeners may be gone already; the document's end must not reach them.
    m_edit->OnSelect = nullptr;
    m_edit->OnLayoutDone = nullptr;
    // Destroying the widget moves the focus, and a listener asking Widget() about that event
    // while the widget is only a QWidget any more must get null, not a downcast.
    VellumWidget* widget = m_widget.data();
    m_widget.clear();
    if (widget)
        widget->OnPopupMenu = nullptr;
    delete widget;
}

QWidget* VellumSnapshotView::Widget()
{
    return m_widget.data();
}

void VellumSnapshotView::ClearDocument()
{
    m_edit->ClearDocument();
    EndComparison();
}

void VellumSnapshotView::RefreshEditors()
{
    m_edit->RefreshEditors();
}

bool VellumSnapshotView::LoadRvfFile(const std::string& path)
{
    return m_edit->LoadRvfFile(path);
}

void VellumSnapshotView::FormatDocument()
{
    m_edit->FormatDocument();
}

void VellumSnapshotView::SelectAll()
{
    m_edit->SelectAll();
}

bool VellumSnapshotView::SelectionExists()
{
    return m_edit->RVData().SelectionExists(false, true);
}

void VellumSnapshotView::CopySelection()
{
    m_edit->CopySelection();
}

// The window's actions follow the selection through the view's selection event.
void VellumSnapshotView::SetListeners(std::function<void()> selectionChanged,
                                      std::function<void(const std::string& message)> error)
{
    if (selectionChanged)
        m_edit->OnSelect = [selectionChanged](TCustomVellum&) { selectionChanged(); };
    else
        m_edit->OnSelect = nullptr;
    m_widget->OnError = error;
    m_sides->SetListeners(std::move(selectionChanged), std::move(error));
}

void VellumSnapshotView::SetPopupListener(std::function<void(const QPoint& at)> popup)
{
    m_widget->OnPopupMenu = popup;
    m_sides->SetPopupListener(std::move(popup));
}

void VellumSnapshotView::SetLayoutListener(std::function<void()> done)
{
    if (done)
        m_edit->OnLayoutDone = [done](TCustomVellum&) { done(); };
    else
        m_edit->OnLayoutDone = nullptr;
}

// What the worker thread reads, compares and builds; the user-interface thread takes the built
// document over once the worker is done, unless the job was cancelled.
struct VellumSnapshotView::ComparisonJob {
    std::string olderPath;
    std::string newerPath;
    std::function<void(const ComparisonSummary&)> done;
    bool showFormatChanges = true;
    bool sideBySide = false;
    compare::CompareOptions compareOptions;
    std::atomic<bool> cancel{false};
    // The comparison document (side by side, the newer side; the older one beside it), its style
    // sheet (the window's, with the snapshot's styles and the marked copies added) and where its
    // changes stand.
    ShownComparison shown;
    ComparisonSummary summary;

    void Run()
    {
        try {
            Build();
        } catch (const std::exception&) {
            // Memory ran out: nothing is shown, and the label says so.
            shown = {};
            summary.shown = false;
        }
    }

private:
    // The two snapshots and the comparison pointing into them live only while the comparison
    // document is built.
    void Build()
    {
        ComparisonRequest request;
        request.limits.cancel = &cancel;
        request.limits.options = compareOptions;
        SnapshotComparison comparison(olderPath, newerPath, request);
        if (comparison.Summary().Compared() && !cancel) {
            compare::ComparisonOptions options;
            options.showFormatChanges = showFormatChanges;
            shown = sideBySide ? comparison.BuildSideBySide(options) : comparison.BuildShown(options);
        }
        summary = comparison.Summary();
    }
};

void VellumSnapshotView::ShowComparison(const std::string& olderPath, const std::string& newerPath,
                                        std::function<void(const ComparisonSummary&)> done)
{
    m_edit->ClearDocument();
    EndComparison();
    auto job = std::make_shared<ComparisonJob>();
    job->olderPath = olderPath;
    job->newerPath = newerPath;
    job->showFormatChanges = m_showFormatChanges;
    job->sideBySide = m_sideBySide;
    job->compareOptions = m_compareOptions;
    job->done = std::move(done);
    // A newer comparison, or the view's end, stops the worker: the comparison sees the flag.
    m_worker.Start([this, job](std::stop_token stop, const BackgroundJob::Poster& post) {
        const std::stop_callback cancel(stop, [&job] { job->cancel = true; });
        job->Run();
        if (!job->cancel)
            post([this, job] { ShowComparisonResult(*job); });
    });
}

// The built document is shown as an opened snapshot is: taken over whole, then laid out.
void VellumSnapshotView::ShowComparisonResult(ComparisonJob& job)
{
    const ComparisonSummary summary = job.summary;
    auto done = std::move(job.done);
    ShownComparison& shown = job.shown;
    if (shown.document) {
        m_compareDoc = std::move(shown.document);
        // Side by side, the right view takes its half before it lays the newer side out.
        if (shown.olderSide) {
            m_olderSideDoc = std::move(shown.olderSide);
            m_sides->Attach(m_olderSideDoc->Data, m_olderSideDoc->Style, std::move(shown.sides.older),
                            std::move(shown.sides.newer.lineItems), std::move(shown.sides.blocks));
        }
        m_comparison->Attach(m_compareDoc->Data, m_compareDoc->Style, std::move(shown.styles), std::move(shown.changes));
        m_changeWords = std::move(shown.words);
    }
    if (done)
        done(summary);
}

void VellumSnapshotView::SelectChange(int index)
{
    m_comparison->SelectChange(index);
    m_sides->SelectChange(index);
}

bool VellumSnapshotView::SideBySideShown() const
{
    return m_sides->Shown();
}

QWidget* VellumSnapshotView::OlderSideWidget() const
{
    return m_sides->Shown() ? &m_sides->OlderWidget() : nullptr;
}

void VellumSnapshotView::PlaceSides()
{
    m_sides->Place();
}

int VellumSnapshotView::ChangeAtOffset(uint32_t newerOffset) const
{
    for (int index = 0; index < m_comparison->ChangeCount(); ++index) {
        const compare::MarkedChange& change = m_comparison->Change(index);
        if (change.newerOffset + change.insertedChars >= newerOffset)
            return index;
    }
    return -1;
}

int VellumSnapshotView::ChangeOfHunk(int hunk) const
{
    int index = 0;
    for (; index < m_comparison->ChangeCount(); ++index) {
        if (m_comparison->Change(index).kind == compare::ChangeKind::Format)
            continue;
        if (hunk-- == 0)
            break;
    }
    return index;
}

ChangeWords VellumSnapshotView::WordsOfChange(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_changeWords.size())
        return {};
    return m_changeWords[static_cast<size_t>(index)];
}

std::vector<OverviewTick> VellumSnapshotView::ChangeTicks() const
{
    return m_comparison->ChangeTicks();
}

// The first text item with text that starts a line at or below the view's top.
ComparisonDisplay::Anchor VellumSnapshotView::TopAnchor() const
{
    const TVellumRVData& data = m_edit->RVData();
    if (data.DrawItems().Count() == 0)
        return {};
    const int32_t first = data.DrawItemAtY(data.GetVScrollPos(), DrawItemSearch::AtOrBelow);
    Anchor anchor;
    for (int32_t itemNo = data.DrawItems()[first].ItemNo; itemNo < data.CountItems(); ++itemNo) {
        const auto& item = *data.ItemAt(itemNo);
        if (item.StyleNo >= 0 && !item.Text.empty()) {
            anchor = {std::string(item.Text.View()), itemNo};
            break;
        }
    }
    if (anchor.itemNo >= 0 && m_sides->Ready()) {
        // Side by side, each side is its snapshot whole: the left one says where the older stands.
        anchor.inComparison = true;
        anchor.olderOffset = m_sides->OlderTopOffset();
        anchor.newerOffset = compare::ComparisonSides(data, {}).OffsetOfItem(compare::Side::Newer, anchor.itemNo);
    } else if (anchor.itemNo >= 0 && m_comparison->Attached()) {
        const compare::ComparisonSides sides(data, m_comparison->Marks());
        anchor.inComparison = true;
        anchor.olderOffset = sides.OffsetOfItem(compare::Side::Older, anchor.itemNo);
        anchor.newerOffset = sides.OffsetOfItem(compare::Side::Newer, anchor.itemNo);
    }
    return anchor;
}

// The item that holds the anchor's place in the snapshot both comparisons show, or else the item
// with its text nearest to its number.
int32_t VellumSnapshotView::AnchorItem(const Anchor& anchor) const
{
    const TVellumRVData& data = m_edit->RVData();
    if (anchor.showSide && m_sides->Shown())
        return compare::ComparisonSides(data, {}).ItemAtOffset(compare::Side::Newer, anchor.offset);
    if (anchor.showSide && m_comparison->Attached())
        return compare::ComparisonSides(data, m_comparison->Marks()).ItemAtOffset(*anchor.showSide, anchor.offset);
    int32_t best = -1;
    for (int32_t itemNo = 0; itemNo < data.CountItems(); ++itemNo) {
        const auto& item = *data.ItemAt(itemNo);
        if (item.StyleNo < 0 || item.Text.View() != anchor.text)
            continue;
        if (best < 0 || std::abs(itemNo - anchor.itemNo) < std::abs(best - anchor.itemNo))
            best = itemNo;
        if (itemNo > anchor.itemNo)
            break;
    }
    return best;
}

bool VellumSnapshotView::ShowAnchor(const Anchor& anchor)
{
    TVellumRVData& data = m_edit->RVData();
    if (anchor.itemNo < 0)
        return false;
    // Side by side, the older snapshot is the left side, which the right one follows.
    if (m_sides->Shown() && anchor.showSide == compare::Side::Older) {
        m_sides->ShowOlderOffset(anchor.offset);
        return true;
    }
    const int32_t itemNo = AnchorItem(anchor);
    if (itemNo < 0)
        return false;
    data.LayOutItem(itemNo, data.GetClientHeight());
    const DrawPosition at = data.ItemToDrawPosition({itemNo, data.ItemAt(itemNo)->StyleNo >= 0 ? 1 : 0});
    if (!at.Valid())
        return false;
    data.ScrollToY(data.DrawItems()[at.drawItemNo].Top);
    m_edit->RefreshEditors();
    return true;
}

void VellumSnapshotView::EndComparison()
{
    m_worker.Cancel();
    m_changeWords.clear();
    if (!m_compareDoc)
        return;
    m_sides->Detach();
    m_olderSideDoc.reset();
    m_comparison->Detach();
    m_compareDoc.reset();
}

TCustomRVFormattedData* VellumSnapshotView::FindDocument()
{
    // Matches are selected and scrolled to anywhere in the document.
    m_edit->CompleteLayout();
    return &m_edit->RVData();
}

uint64_t VellumSnapshotView::DocumentGeneration() const
{
    return m_edit->DocumentGeneration();
}

std::unique_ptr<SnapshotView> MakeVellumSnapshotView(QWidget* parent)
{
    return std::make_unique<VellumSnapshotView>(parent);
}

} // namespace wenlocke

namespace wenlocke {

void VellumSnapshotView::SetZoom(double zoom)
{
    m_widget->SetZoom(zoom);
    m_sides->SetZoom(zoom);
}

void VellumSnapshotView::SetDarkPage(bool dark)
{
    m_widget->SetDarkPage(dark);
    m_sides->SetDarkPage(dark);
}

int VellumSnapshotView::ScrollTop() const
{
    // In the unit of the whole document's height, as it will be restored.
    m_edit->CompleteLayout();
    return m_edit->VertPos() * m_edit->VerticalUnit();
}

void VellumSnapshotView::ScrollToTop(int top)
{
    // Through the document, which makes the scroll again once a layout going on has ended.
    m_edit->RVData().ScrollToY(std::max(top, 0));
}

} // namespace wenlocke
