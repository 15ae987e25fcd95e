#include "app/view/vellum_snapshot_view.h"

#include "core/snapshot_document.h"
#include "core/snapshot_comparison.h"
#include "core/snapshot_copy.h"
#include "core/snapshot_style.h"
#include "vellum/compare/comparison_sides.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/table/table_item_info.h"
#include "platform/qt/qt_clipboard.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stop_token>
#include <tuple>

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

// Return on a fold's line opens it; any other key goes on to the view.
class FoldKeys : public QObject {
public:
    FoldKeys(QObject* parent, std::function<bool()> open) : QObject(parent), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        return enter && key->modifiers() == Qt::NoModifier && m_open();
    }

private:
    std::function<bool()> m_open;
};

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
    m_widget->installEventFilter(new FoldKeys(m_widget, [this] { return OpenFoldAtCaret(); }));
    // A click on a fold's line opens it once the click is over: the document is built again.
    m_edit->OnRVMouseUp = [this](TCustomVellum&, bool right, platform::Point) {
        if (!right && !m_comparison->Marks().folds.empty())
            QTimer::singleShot(0, m_widget.data(), [this] { OpenFoldAtCaret(); });
    };
}

VellumSnapshotView::~VellumSnapshotView()
{
    m_sides.reset();
    // The window's listeners may be gone already; the document's end must not reach them.
    m_edit->OnSelect = nullptr;
    m_edit->OnLayoutDone = nullptr;
    m_edit->OnRVMouseUp = nullptr;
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
    std::optional<uint32_t> foldContext;
    std::atomic<bool> cancel{false};
    // The comparison document (side by side, the newer side; the older one beside it), its style
    // sheet (the window's, with the snapshot's styles and the marked copies added) and where its
    // changes stand.
    ShownComparison shown;
    ComparisonSummary summary;
    // The comparison and the two snapshots it points into, kept for the view once shown.
    std::unique_ptr<SnapshotComparison> comparison;

    void Run()
    {
        try {
            Build();
        } catch (const std::exception&) {
            // Memory ran out: nothing is shown, and the label says so.
            shown = {};
            comparison.reset();
            summary.shown = false;
        }
    }

private:
    void Build()
    {
        ComparisonRequest request;
        request.limits.cancel = &cancel;
        request.limits.options = compareOptions;
        comparison = std::make_unique<SnapshotComparison>(olderPath, newerPath, request);
        if (comparison->Summary().Compared() && !cancel) {
            compare::ComparisonOptions options;
            options.showFormatChanges = showFormatChanges;
            options.foldContext = foldContext;
            shown = sideBySide ? comparison->BuildSideBySide(options) : comparison->BuildShown(options);
        }
        summary = comparison->Summary();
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
    job->foldContext = m_foldContext;
    job->done = std::move(done);
    // A newer comparison, or the view's end, stops the worker: the comparison sees the flag.
    m_worker.Start([this, job](std::stop_token stop, const BackgroundJob::Poster& post) {
        const std::stop_callback cancel(stop, [&job] { job->cancel = true; });
        job->Run();
        if (!job->cancel)
            post([this, job] { ShowComparisonResult(*job); });
    });
}

// The built document is shown as an opened snapshot is: taken over whole, then laid out. Folding
// switched while the comparison ran builds it again, folded as the switch says now.
void VellumSnapshotView::ShowComparisonResult(ComparisonJob& job)
{
    const ComparisonSummary summary = job.summary;
    auto done = std::move(job.done);
    ShownComparison& shown = job.shown;
    if (shown.document) {
        m_kept = std::move(job.comparison);
        m_keptOlderPath = job.olderPath;
        // Side by side, the right view takes its half before it lays the newer side out.
        if (shown.olderSide) {
            m_olderSideDoc = std::move(shown.olderSide);
            m_sides->Attach(m_olderSideDoc->Data, m_olderSideDoc->Style, std::move(shown.sides.older),
                            std::move(shown.sides.newer.lineItems), std::move(shown.sides.blocks));
        }
        Attach(shown);
        m_shownWhole = !job.foldContext;
        if (!job.sideBySide && job.foldContext != m_foldContext)
            BuildAgain();
    }
    if (done)
        done(summary);
}

void VellumSnapshotView::Attach(ShownComparison& shown)
{
    // The view leaves the sheet of the document before only once it has the new one.
    std::unique_ptr<SnapshotDocument> before = std::exchange(m_compareDoc, std::move(shown.document));
    m_comparison->Attach(m_compareDoc->Data, m_compareDoc->Style, std::move(shown.styles), std::move(shown.changes));
    m_changeWords = std::move(shown.words);
}

compare::ComparisonOptions VellumSnapshotView::ShownOptions() const
{
    compare::ComparisonOptions options;
    options.showFormatChanges = m_showFormatChanges;
    options.foldContext = m_foldContext;
    options.openedFolds = m_openedFolds;
    return options;
}

void VellumSnapshotView::BuildAgain()
{
    const bool whole = !m_foldContext;
    ShownComparison shown = whole && m_whole.document ? std::exchange(m_whole, {}) : m_kept->BuildShown(ShownOptions());
    if (!shown.document)
        return;
    if (m_shownWhole && !whole)
        KeepWhole();
    else
        m_edit->ClearDocument();
    Attach(shown);
    m_shownWhole = whole;
}

// The view keeps using the whole document's sheet until the folded one is attached; the sheet
// lives on in m_whole.
void VellumSnapshotView::KeepWhole()
{
    m_whole.document = std::move(m_compareDoc);
    m_edit->ReleaseDocument(m_whole.document->Data);
    m_whole.styles = m_comparison->Marks();
    m_whole.changes.clear();
    for (int index = 0; index < m_comparison->ChangeCount(); ++index)
        m_whole.changes.push_back(m_comparison->Change(index));
    m_whole.words = m_changeWords;
}

bool VellumSnapshotView::SetFoldContext(std::optional<uint32_t> context)
{
    const bool changed = context != m_foldContext;
    m_foldContext = context;
    m_openedFolds.clear();
    if (!changed || !m_kept || !m_comparison->Attached() || m_sides->Shown())
        return false;
    BuildAgain();
    return true;
}

bool VellumSnapshotView::OpenFoldAtCaret()
{
    if (!m_kept || !m_comparison->Attached() || m_comparison->Marks().folds.empty())
        return false;
    TVellumRVData& data = m_edit->RVData();
    if (data.SelectionExists(false, true))
        return false;
    const int32_t caretItem = data.GetSelectionInItems(true).start.itemNo;
    const auto& folds = m_comparison->Marks().folds;
    const auto fold = std::find_if(folds.begin(), folds.end(),
                                   [caretItem](const compare::ComparisonStyles::FoldLine& line) { return line.itemNo == caretItem; });
    if (fold == folds.end())
        return false;
    // The items before the fold stay as they were: its first paragraph takes the line's item and
    // the view stays where it stood.
    const int top = data.GetVScrollPos();
    m_openedFolds.push_back(fold->fold.firstLine);
    BuildAgain();
    TVellumRVData& shown = m_edit->RVData();
    shown.LayOutDownTo(int64_t(top) + 2 * int64_t(shown.GetClientHeight()));
    shown.ScrollToY(top);
    m_edit->RefreshEditors();
    return true;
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
    } else if (anchor.itemNo >= 0 && m_comparison->Attached() && m_comparison->Marks().folds.empty()) {
        // A fold's line stands for paragraphs whose text it does not hold: with folds, the
        // paragraph is found again by its text alone.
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
    if (anchor.showSide && m_comparison->Attached() && m_comparison->Marks().folds.empty())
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

namespace {

bool Before(ItemPosition a, ItemPosition b)
{
    return a.itemNo < b.itemNo || (a.itemNo == b.itemNo && a.offset < b.offset);
}

// The older text change INDEX of CHANGES took out, as [begin, end) of the comparison's older
// text: its hunk's, or its formatting change's (changes of each kind stand in their list's order).
std::pair<uint32_t, uint32_t> OlderRange(const compare::Comparison& comparison,
                                         const ComparisonView& changes, int index)
{
    const bool format = changes.Change(index).kind == compare::ChangeKind::Format;
    size_t nth = 0;
    for (int k = 0; k < index; ++k)
        nth += (changes.Change(k).kind == compare::ChangeKind::Format) == format ? 1 : 0;
    if (format)
        return nth < comparison.formatChanges.size()
                   ? std::pair{comparison.formatChanges[nth].oldBegin, comparison.formatChanges[nth].oldEnd}
                   : std::pair{0u, 0u};
    return nth < comparison.hunks.size() ? std::pair{comparison.hunks[nth].oldBegin, comparison.hunks[nth].oldEnd}
                                         : std::pair{0u, 0u};
}

} // namespace

int VellumSnapshotView::ChangeAtCaret() const
{
    if (!m_comparison->Attached())
        return -1;
    const ItemPosition caret = m_edit->RVData().GetSelectionInItems(true).start;
    if (caret.itemNo < 0)
        return -1;
    for (int index = 0; index < m_comparison->ChangeCount(); ++index) {
        const compare::MarkedChange& change = m_comparison->Change(index);
        if (!Before(caret, change.start) && !Before(change.end, caret))
            return index;
    }
    return -1;
}

// A moved paragraph's new place took nothing out: its old side is what its other end took out.
bool VellumSnapshotView::CopyOlderSide(int index)
{
    const compare::Comparison* details = m_kept ? m_kept->Details() : nullptr;
    if (!details || index < 0 || index >= m_comparison->ChangeCount())
        return false;
    auto [begin, end] = OlderRange(*details, *m_comparison, index);
    const int otherEnd = m_comparison->Change(index).otherEnd;
    if (begin == end && otherEnd >= 0 && otherEnd < m_comparison->ChangeCount())
        std::tie(begin, end) = OlderRange(*details, *m_comparison, otherEnd);
    if (begin == end)
        return false;
    const compare::ItemPlace first = details->older.PlaceOf(begin);
    const compare::ItemPlace last = details->older.PlaceOf(end);
    if (!m_edit->Canvas())
        return false;
    platform::ClipboardContent content;
    const bool made = CopySnapshotPart(m_keptOlderPath, {first.item, first.offset}, {last.item, last.offset},
                                       {*m_edit->Canvas(), m_edit->Options()}, content);
    return Place(made, std::move(content));
}

bool VellumSnapshotView::CopySnapshotFile(const std::string& path)
{
    if (!m_edit->Canvas())
        return false;
    platform::ClipboardContent content;
    const bool made = CopySnapshot(path, {*m_edit->Canvas(), m_edit->Options()}, content);
    return Place(made, std::move(content));
}

bool VellumSnapshotView::Place(bool made, platform::ClipboardContent content)
{
    if (made)
        platform::QtClipboard().Place(platform::ClipboardSelection::Clipboard, std::move(content));
    return made;
}

void VellumSnapshotView::EndComparison()
{
    m_worker.Cancel();
    m_changeWords.clear();
    m_openedFolds.clear();
    m_kept.reset();
    m_shownWhole = false;
    m_keptOlderPath.clear();
    if (!m_compareDoc)
        return;
    m_sides->Detach();
    m_olderSideDoc.reset();
    m_comparison->Detach();
    m_compareDoc.reset();
    m_whole = {};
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
