/*
 * Builds the main window from fixed-position widgets in Song or Arial fonts, then attaches the
 * features that work on the whole window. Controls whose place depends on the screen start empty
 * or at zero size. They get their geometry from ApplyLayout, which ApplyWorkAreaLayout first runs
 * for the work area read at creation; the client-area follower runs it later for each new client
 * size. Notices go to the environment's message sink, or to one the window owns.
 */
#include "app/main_window.h"

#include "core/settings.h"

#include "app/main_window_accessibility.h"
#include "app/client_area_follower.h"
#include "app/focus_cycle.h"
#include "app/main_window_layout.h"
#include "app/compare/compare_options_menu.h"
#include "app/compare/comparison_session.h"
#include "app/find/find_bar.h"
#include "app/main_window_texts.h"
#include "app/rows/history_span_label.h"
#include "app/memory/open_folder.h"
#include "app/search/selection_history.h"
#include "app/rows/row_marks.h"
#include "app/rows/snapshot_figures.h"
#include "app/view/snapshot_printer.h"
#include "app/view/snapshot_saver.h"
#include "app/search/history_search.h"
#include "app/view/vellum_snapshot_view.h"
#include "app/view/view_zoom.h"
#include "app/shortcut_list.h"
#include "app/memory/recent_folders.h"
#include "app/view/color_scheme.h"
#include "app/explanation_fold.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyledItemDelegate>

namespace wenlocke {
namespace {

constexpr int kListRowHeight = 12;

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QFont SongFont(int pixels, bool bold = false)
{
    // The font is requested by family name, and setting a pixel size keeps its height in pixels
    // whatever the screen's DPI.
    QFont font(Text(u"宋体"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont ArialFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// List rows are exactly 12 pixels high, whatever the font's own line height.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the style computes and replaces only the height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kListRowHeight);
    }
};

QListWidget* MakeList(QWidget* parent, const QRect& rect)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(rect);
    list->setFont(SongFont(12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes let the view take one row's size for all rows, and the fixed-height delegate
    // makes that size exact.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new FixedRowDelegate(list));
    return list;
}

QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->move(left, top);
    // The label is sized to its text once, here; a label whose text changes later needs adjustSize
    // again, as ApplyLayout does.
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QRect& rect, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setFont(SongFont(12));
    edit->setGeometry(rect);
    return edit;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& caption)
{
    auto* box = new QGroupBox(caption, parent);
    box->setFont(SongFont(12));
    return box;
}

QRect PrimaryWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the layout falls back to a 1024 by 768 area at the origin.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

MainWindow::MainWindow(MainWindowEnvironment environment, QWidget* parent)
    : QWidget(parent), m_environment(std::move(environment))
{
    // A sink from the environment is used but not owned. Without one, the window makes a
    // QtMessageSink, keeps it in m_ownMessages and points m_messages at it, so later code reads
    // m_messages either way.
    m_messages = m_environment.messages;
    if (!m_messages) {
        m_ownMessages = std::make_unique<QtMessageSink>(this);
        m_messages = m_ownMessages.get();
    }
    InstallFormAccessibleFactory();
    setWindowTitle(Text(window_text::kCaption));
    PaintWindowGround(*this, palette());
    setAutoFillBackground(true);
    CreateControls();
    FormCreate();
}

// The view goes before the base class deletes the remaining children. The folder opener and the
// span label filter events of the window and its controls and read the window's members then:
// they stop while the window is still whole, since the base class's destructor closes the window
// and sends events.
MainWindow::~MainWindow()
{
    m_parts.folderOpener->StopWatching();
    m_parts.spanLabel->StopWatching();
    m_parts.recentFolders->StopWatching();
}

void MainWindow::CreateControls()
{
    // m_view owns the view made here; m_parts.snapshotView is only a non-owning pointer to it.
    const SnapshotViewFactory makeView =
        m_environment.makeView ? m_environment.makeView : SnapshotViewFactory(MakeVellumSnapshotView);
    m_view = makeView(this);
    m_parts.snapshotView = m_view.get();
    AttachSnapshotView(*m_parts.snapshotView);
    // The view has zero size until ApplyLayout places it; the snapshot list, the settings box and
    // the other-systems box also wait for the layout.
    m_parts.snapshotView->Widget()->setGeometry(256, 56, 0, 0);
    CreateTopControls();
    CreateSettingsBox();
    CreateOtherSystemsBox();
    SetTabOrder();
    ConnectHandlers();
    CreateActions();
    CreatePopupMenu();
    CreateCompareActions();
    NameWindowControls(m_parts);
    m_parts.folderOpener = new DataFolderOpener(*this);
    m_parts.recentFolders = new RecentFolders(*this);
    m_parts.spanLabel = new HistorySpanLabel(*this);
    CreateWritingViews();
    m_parts.saver = new SnapshotSaver(*this);
    m_parts.printer = new SnapshotPrinter(*this);
    m_parts.figures = new SnapshotFigures(*m_parts.snapshotList);
    CreateFindControls();
    m_parts.selectionHistoryAction = AddSelectionHistoryAction(
        *this, *m_parts.viewMenu, m_parts.compareWithPreviousAction, *m_parts.snapshotView, *m_parts.historySearch);
    m_parts.focusCycle = new FocusCycle(*this);
    m_parts.viewZoom = new ViewZoom(*this, *m_parts.snapshotView);
    m_parts.shortcutList = new ShortcutList(*this);
    m_parts.darkPage = new DarkPageOption(*this);
    m_parts.explanationFold = new ExplanationFold(m_parts, *m_messages, this);
    // The comparison's options at the end of the view's menu, after the page's look.
    m_parts.compareOptions =
        new CompareOptionsMenu(*m_parts.viewMenu, [this](const vellum::compare::CompareOptions& options) {
            m_parts.snapshotView->Comparisons().SetCompareOptions(options);
            m_session->Redo();
        }, this);
    CreateRestoreActions();
    CreateChangeList();
    CreateHistoryViews();
    // 只看有星标 after 消失的段落…, at the very end.
    m_parts.rowMarks = new RowMarks({*this, *m_parts.snapshotList, *m_parts.snapshotMenu, *m_parts.viewMenu, *m_parts.sessionRows,
                                     *m_messages, [this] { return m_notebookId; },
                                     [this] { return ParseInteger32(ReadHistorySettings(m_dataDir).Count); }},
                                    this);
    // RowMarks reads the notebook id and the history count through callbacks at each use, so they
    // follow later folder and notebook changes; the count is parsed again from the data folder's
    // history settings each time. RowMarks hears of each new set of rows through the window's
    // RowsChanged signal.
    connect(this, &MainWindow::RowsChanged, m_parts.rowMarks, &RowMarks::RowsChanged);
    m_session->SetRowMarks([this](const std::string& row) { return MarkText(m_parts.rowMarks->MarkOfRowText(row)); });
    AdaptWindowColours(*this);
    // The follower is created last. Its callback turns a client size into the matching work area
    // and lays the controls out for that area.
    m_parts.clientArea = new ClientAreaFollower(*this, [this](QSize client) { ApplyLayout(WorkAreaForClient(client)); });
}

void MainWindow::CreateTopControls()
{
    // The lists have fixed places at the left; the snapshot list starts with zero height and gets
    // its real size in ApplyLayout.
    m_parts.groupList = MakeList(this, QRect(8, 56, 241, 89));
    m_parts.notebookList = MakeList(this, QRect(8, 152, 241, 129));
    m_parts.snapshotList = MakeList(this, QRect(8, 288, 241, 0));
    m_parts.settingsBox = MakeGroupBox(this, Text(window_text::kSettingsBox));
    m_parts.otherSystemsBox = MakeGroupBox(this, Text(window_text::kOtherSystemsBox));
    m_parts.titleLabel = MakeLabel(this, 265, 9, Text(window_text::kTitle), SongFont(16, true));
    m_parts.hintLabel = MakeLabel(this, 8, 35, Text(window_text::kHint), SongFont(12));
    m_parts.statusLabel = MakeLabel(this, 512, 35, QString(), SongFont(12));
    // The colour is set through the palette's WindowText role, which QLabel uses to draw its text.
    SetTextColour(m_parts.statusLabel, Qt::blue);
}

void MainWindow::CreateSettingsBox()
{
    // The box starts with the long texts; ApplyLayout swaps in the texts chosen for the actual
    // width.
    const ExplanatoryTexts texts = LongExplanatoryTexts();
    m_parts.historyExplanation = MakeLabel(m_parts.settingsBox, 7, 23, texts.historyExplanation, SongFont(12));
    m_parts.intervalLabel = MakeLabel(m_parts.settingsBox, 7, 46, Text(window_text::kIntervalLabel), SongFont(12));
    m_parts.intervalEdit = MakeEdit(m_parts.settingsBox, QRect(145, 42, 40, 20), Text(window_text::kIntervalDefault));
    m_parts.intervalUnitLabel = MakeLabel(m_parts.settingsBox, 192, 46, Text(window_text::kIntervalUnit), SongFont(12));
    m_parts.countEdit = MakeEdit(m_parts.settingsBox, QRect(390, 42, 40, 20), Text(window_text::kCountDefault));
    m_parts.countUnitLabel = MakeLabel(m_parts.settingsBox, 437, 46, Text(window_text::kCountUnit), SongFont(12));
    m_parts.confirmButton = new QPushButton(Text(window_text::kConfirm), m_parts.settingsBox);
    m_parts.confirmButton->setFont(SongFont(12));
    m_parts.confirmButton->setGeometry(504, 41, 42, 22);
    m_parts.capacityNote = MakeLabel(m_parts.settingsBox, 568, 46, texts.capacityNote, SongFont(12));
}

void MainWindow::CreateOtherSystemsBox()
{
    m_parts.otherSystemsText = MakeLabel(m_parts.otherSystemsBox, 7, 19, LongExplanatoryTexts().otherSystems, ArialFont(12));
    SetTextColour(m_parts.otherSystemsText, Qt::black);
}

void MainWindow::SetTabOrder()
{
    QWidget* order[] = {m_parts.snapshotView->Widget(), m_parts.groupList, m_parts.notebookList, m_parts.snapshotList, m_parts.intervalEdit, m_parts.countEdit, m_parts.confirmButton};
    // Links each widget to the next one: the seven entries give six links, from the view through
    // the three lists and the two edits to the confirm button.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::ConnectHandlers()
{
    // Any selection change runs the handler, including a change made by code.
    connect(m_parts.groupList, &QListWidget::itemSelectionChanged, this, [this] { GroupListClick(); });
    connect(m_parts.notebookList, &QListWidget::itemSelectionChanged, this, [this] { NotebookListClick(); });
    connect(m_parts.snapshotList, &QListWidget::itemSelectionChanged, this, [this] { SnapshotListClick(); });
    connect(m_parts.confirmButton, &QPushButton::clicked, this, [this] { ConfirmButtonClick(); });
}

// The work area is read once, for the first layout and the window's first size: the client
// area a maximized window has where the formulas were written, so that showing the window
// before the desktop maximizes it keeps that layout.
void MainWindow::ApplyWorkAreaLayout()
{
    m_workArea = m_environment.workArea ? *m_environment.workArea : PrimaryWorkArea();
    ApplyLayout(m_workArea.size());
    resize(ClientForWorkArea(m_workArea.size()));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // After a resize, layout goes through the follower's Check rather than calling ApplyLayout
    // directly.
    m_parts.clientArea->Check();
}

void MainWindow::ApplyLayout(QSize area)
{
    // Only the view, the snapshot list and the two boxes follow the area; the group and notebook
    // lists keep their fixed places.
    const MainWindowLayout layout = ComputeMainWindowLayout(area);
    m_parts.snapshotView->Widget()->setGeometry(layout.snapshotView);
    m_parts.snapshotList->setGeometry(layout.snapshotList);
    m_parts.settingsBox->setGeometry(layout.settingsBox);
    m_parts.otherSystemsBox->setGeometry(layout.otherSystemsBox);
    // Texts are chosen for the area's width, and each label is resized to its new text before the
    // fold and the find and status controls are placed.
    const ExplanatoryTexts texts = ExplanatoryTextsForWidth(area.width());
    m_parts.historyExplanation->setText(texts.historyExplanation);
    m_parts.capacityNote->setText(texts.capacityNote);
    m_parts.otherSystemsText->setText(texts.otherSystems);
    for (QLabel* label : {m_parts.historyExplanation, m_parts.capacityNote, m_parts.otherSystemsText})
        label->adjustSize();
    m_parts.explanationFold->Apply(layout.folded, texts);
    PlaceFindControls();
    PlaceStatus();
    // The null check lets a layout run before the focus cycle has been created.
    if (m_parts.focusCycle)
        m_parts.focusCycle->Ring().Follow();
}

// The label shows as much of TEXT as fits; its tooltip and the view's name hold all of it.
void MainWindow::SetStatusText(const QString& text)
{
    m_statusText = text;
    m_parts.statusLabel->setToolTip(text);
    PlaceStatus();
    // The view's accessible name is made from the whole text, not from the shortened text the
    // label may show.
    m_parts.snapshotView->Widget()->setAccessibleName(ViewAccessibleName(text));
}

} // namespace wenlocke
