#include "app/vellum_snapshot_view.h"

#include "app/snapshot_style.h"
#include "vellum/table/table_item_info.h"

namespace wenlocke {

using namespace vellum;

namespace {

// The size of a new control, before the window lays it out.
constexpr int kInitialWidth = 100;
constexpr int kInitialHeight = 40;

// What the window sets on VellumEdit1; everything else keeps the control's defaults.
void ConfigureView(TVellumEdit& edit, TRVStyle& style)
{
    edit.Name = "VellumEdit1";
    edit.SetReadOnly(true);
    edit.SetStyle(&style);
    edit.SetDoInPaletteMode(rvpaCreateCopies);
    edit.RTFReadProperties().TextStyleMode = rvrsAddIfNeeded;
    edit.RTFReadProperties().ParaStyleMode = rvrsAddIfNeeded;
    edit.SetRVFOptions(kSnapshotRvfOptions);
}

} // namespace

VellumSnapshotView::VellumSnapshotView(QWidget* parent)
    : m_style(std::make_unique<TRVStyle>()), m_edit(std::make_unique<TVellumEdit>())
{
    // Snapshots hold tables: their records are read only once the class is registered.
    RegisterTableItems();
    SetupSnapshotStyle(*m_style);
    ConfigureView(*m_edit, *m_style);
    m_widget = new VellumWidget(*m_edit, parent);
    m_widget->resize(kInitialWidth, kInitialHeight);
    m_edit->Loaded();
}

VellumSnapshotView::~VellumSnapshotView()
{
    // The window's listeners may be gone already; the document's end must not reach them.
    m_edit->OnSelect = nullptr;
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
    m_widget->OnError = std::move(error);
}

void VellumSnapshotView::SetPopupListener(std::function<void(const QPoint& at)> popup)
{
    m_widget->OnPopupMenu = std::move(popup);
}

TCustomRVFormattedData* VellumSnapshotView::FindDocument()
{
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
