/*
 * Lists the notebook's paragraphs that were deleted whole and never came back, and lets a row be
 * compared or copied. Start clears the list and hands FindLostText to a background job. That job
 * posts its progress and finally Received, which fills the list on the window's thread. The index
 * of each list row matches m_rows, which OpenComparison and CopyParagraph read. Each of those
 * copies its row into its own job and posts the result back. Start cancels both jobs, since their
 * rows are about to be replaced, and closing or hiding the window cancels the computation.
 */
#include "app/history/lost_text_window.h"

#include "app/aside_placement.h"
#include "app/rows/list_rows.h"
#include "app/stamp_text.h"
#include "core/figure_cache.h"
#include "core/paragraph_clip.h"
#include "core/paragraph_history.h"
#include "core/snapshot_comparison.h"
#include "core/snapshot_search.h"
#include "platform/qt/qt_clipboard.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wenlocke {
namespace {

enum Column { kCharsColumn, kTextColumn, kLastSeenColumn, kGoneInColumn };

// A paragraph longer than this shows its start in the list; copying gives all of it.
constexpr qsizetype kShownChars = 200;

QString Utf16(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The notebook's lost paragraphs, its store brought up to date on the way (and kept in the
// cache for the next time); PROGRESS hears of each snapshot read, COMPARING once the saves that
// removed text are compared. Empty when STOP came first.
std::vector<LostTextRow> FindLostText(const std::string& folder, const std::vector<std::string>& rowTexts,
                                      const StoreProgress& progress, const std::function<void()>& comparing,
                                      std::stop_token stop)
{
    const std::vector<RowFile> files = SnapshotRowFiles(folder, rowTexts);
    const std::string cacheFolder = FigureCacheFolder();
    // With no cache folder, the store file name stays empty.
    const std::string file = cacheFolder.empty() ? std::string() : ParagraphStoreFile(cacheFolder, folder);
    std::string complaint;
    ParagraphStore store = LoadParagraphStore(file, complaint);
    // When the update does not finish, no rows are returned and nothing is saved.
    if (!store.Update(files, SearchThreads(), progress, stop))
        return {};
    comparing();
    // The store keeps a snapshot for each row that has a file of its own.
    std::vector<int> rowOf;
    // Maps store snapshots to list rows. If rows 0 to 3 exist and row 1 is skipped, rowOf is
    // {0,2,3}, so store snapshot 1 is list row 2.
    for (size_t row = 0; row < files.size(); ++row)
        if (files[row].skip == RowSkip::None)
            rowOf.push_back(int(row));
    const DeletionJudge compare = CompareFilesJudge(store, StoredPaths(files));
    const std::vector<LostParagraph> lost =
        LostParagraphs(store, [&](size_t older, size_t newer) -> std::optional<std::vector<uint32_t>> {
            if (stop.stop_requested())
                return std::nullopt;
            return compare(older, newer);
        });
    if (stop.stop_requested())
        return {};
    // The store is saved only after a run that was not stopped.
    SaveParagraphStore(file, store);
    std::vector<LostTextRow> rows;
    rows.reserve(lost.size());
    for (const LostParagraph& paragraph : lost) {
        const RowFile& older = files[size_t(rowOf[paragraph.lastSeen])];
        const RowFile& newer = files[size_t(rowOf[paragraph.goneIn])];
        rows.push_back({std::u16string(store.Text(paragraph.text)), paragraph.chars, rowOf[paragraph.lastSeen],
                        rowOf[paragraph.goneIn], older.stamp, newer.stamp, older.path, newer.path, paragraph.line});
    }
    return rows;
}

// The hunk of the comparison of the row's two saves that deletes its paragraph; the first when
// the comparison no longer shows it so.
int HunkOf(const LostTextRow& row)
{
    const SnapshotComparison comparison(row.lastSeenPath, row.goneInPath);
    const vellum::compare::Comparison* details = comparison.Details();
    // With no details, or no hunk deleting that line, the first hunk, 0, is used.
    const std::optional<size_t> hunk = details ? HunkDeletingLine(*details, row.line) : std::nullopt;
    return hunk ? int(*hunk) : 0;
}

} // namespace

// The Qt::Window flag gives the dialog a window of its own while keeping the main window as its
// parent.
LostTextWindow::LostTextWindow(LostTextParts parts) : QDialog(parts.window, Qt::Window), m_main(std::move(parts))
{
    setObjectName(QStringLiteral("lostText"));
    setWindowTitle(QStringLiteral("消失的段落"));
    resize(820, 440);
    m_status = new QLabel(this);
    m_status->setAccessibleName(QStringLiteral("状态"));
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("计算进度"));
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(QStringLiteral("消失的段落列表"));
    m_list->setHeaderLabels({QStringLiteral("字数"), QStringLiteral("段落"), QStringLiteral("最后出现于"),
                             QStringLiteral("删除于")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(kCharsColumn, 60);
    m_list->setColumnWidth(kTextColumn, 360);
    m_list->setColumnWidth(kLastSeenColumn, 170);
    m_list->header()->setStretchLastSection(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_open = new QPushButton(QStringLiteral("比较这两个版本"), this);
    m_open->setAccessibleName(QStringLiteral("比较这两个版本"));
    m_copy = new QPushButton(QStringLiteral("复制段落"), this);
    m_copy->setAccessibleName(QStringLiteral("复制段落"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAccessibleName(QStringLiteral("关闭"));
    auto* hint = new QLabel(QStringLiteral("这些段落在某次保存中被整段删除，之后的保存里再也没有出现。按 Enter 查看删除它的那次比较，"
                                           "按 Ctrl+C 复制原来的段落（带格式）。"),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    // Return reaches the list as its activation: the menu entry only names the key.
    m_openAction = new QAction(QStringLiteral("比较这两个版本\tEnter"), this);
    m_copyAction = new QAction(QStringLiteral("复制段落"), this);
    m_copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C fires only while focus is in this dialog or one of its children.
    m_copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_copyAction->setShortcutVisibleInContextMenu(true);
    addAction(m_copyAction);
    connect(m_openAction, &QAction::triggered, this, [this] { OpenComparison(CurrentRow()); });
    connect(m_copyAction, &QAction::triggered, this, [this] { CopyParagraph(CurrentRow()); });
    connect(m_open, &QPushButton::clicked, m_openAction, &QAction::trigger);
    connect(m_copy, &QPushButton::clicked, m_copyAction, &QAction::trigger);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenComparison(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::customContextMenuRequested, this, &LostTextWindow::ShowMenu);
    // Both buttons are enabled only while some row is current.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        const bool chosen = CurrentRow() >= 0;
        m_open->setEnabled(chosen);
        m_copy->setEnabled(chosen);
    });
    m_open->setEnabled(false);
    m_copy->setEnabled(false);
}

LostTextWindow::~LostTextWindow() = default;

void LostTextWindow::Open()
{
    show();
    raise();
    activateWindow();
    // The dialog moves aside from the area the main window shows, when that callback is set.
    if (m_main.shownArea)
        StandAside(*this, m_main.shownArea());
    m_list->setFocus();
    Start();
}

void LostTextWindow::RowsChanged()
{
    // Hidden, the window drops the work instead of recomputing. The next Open starts it anew.
    if (isVisible())
        Start();
    else
        m_worker.Cancel();
}

void LostTextWindow::closeEvent(QCloseEvent* event)
{
    // Work not finished is dropped; opening again starts it anew.
    m_worker.Cancel();
    m_busy = false;
    QDialog::closeEvent(event);
}

// Each time anew: saves made since the last time are read into the store and counted.
void LostTextWindow::Start()
{
    // A comparison or a copy asked for rows that are about to go is not wanted any more.
    m_opener.Cancel();
    m_copier.Cancel();
    m_rows.clear();
    m_list->clear();
    const std::string folder = m_main.snapshotFolder();
    std::vector<std::string> rowTexts = RowTexts(*m_main.snapshotList);
    // With no rows listed in the main window there is nothing to read, so any running job is
    // cancelled and only a hint is shown.
    if (rowTexts.empty()) {
        m_worker.Cancel();
        m_busy = false;
        m_progress->hide();
        m_status->setText(QStringLiteral("请先在主窗口左侧选择一个有快照的记事本。"));
        return;
    }
    m_busy = true;
    // The range 0..0 shows a busy bar until the first progress report sets a real range.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_status->setText(QStringLiteral("计算中…"));
    // The folder and the row texts are copied into the job, because it runs away from the window's
    // thread.
    m_worker.Start([this, folder, rowTexts = std::move(rowTexts)](std::stop_token stop, const BackgroundJob::Poster& post) {
        // The bar moves by whole hundredths, not once a snapshot.
        size_t shown = size_t(-1);
        const StoreProgress progress = [&](size_t done, size_t total) {
            // With total 250, done 3 gives step 1 and done 5 gives step 2. So at most 101 posts
            // are made, and a zero total counts as 100.
            const size_t step = total ? done * 100 / total : 100;
            if (step != shown)
                post([this, done, total] { ShowProgress(done, total); });
            shown = step;
        };
        const auto comparing = [&] {
            post([this] { m_status->setText(QStringLiteral("计算中…正在比较删除前后的版本")); });
        };
        std::vector<LostTextRow> rows = FindLostText(folder, rowTexts, progress, comparing, stop);
        // A stopped run posts nothing, so stale rows never replace newer ones.
        if (!stop.stop_requested())
            post([this, rows = std::move(rows)]() mutable { Received(std::move(rows)); });
    });
}

void LostTextWindow::ShowProgress(size_t done, size_t total)
{
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(done));
    m_status->setText(QStringLiteral("计算中…已读 %1/%2 个快照").arg(done).arg(total));
}

void LostTextWindow::Received(std::vector<LostTextRow> rows)
{
    m_busy = false;
    m_progress->hide();
    m_rows = std::move(rows);
    m_list->clear();
    for (const LostTextRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(m_list);
        const QString text = Utf16(row.text);
        item->setText(kCharsColumn, QString::number(row.chars));
        item->setTextAlignment(kCharsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // Texts over 200 characters are cut with an ellipsis. The tooltip keeps the full text.
        item->setText(kTextColumn, text.size() > kShownChars ? text.left(kShownChars) + QStringLiteral("…") : text);
        item->setToolTip(kTextColumn, text);
        item->setText(kLastSeenColumn, StampText(row.lastSeenStamp));
        item->setText(kGoneInColumn, StampText(row.goneInStamp));
    }
    m_status->setText(m_rows.empty() ? QStringLiteral("这个记事本没有整段删除后再也没有出现的文字。")
                                     : QStringLiteral("%1 段文字删除后再也没有出现，按字数从多到少排列。").arg(m_rows.size()));
    // Making the first row current enables both buttons through currentItemChanged.
    if (!m_rows.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

int LostTextWindow::CurrentRow() const
{
    return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

void LostTextWindow::ShowMenu(const QPoint& at)
{
    // A right-click on empty space shows no menu.
    if (!m_list->itemAt(at))
        return;
    // The clicked row becomes current, so the menu's actions, which read CurrentRow, act on it.
    m_list->setCurrentItem(m_list->itemAt(at));
    QMenu menu(this);
    menu.addAction(m_openAction);
    menu.addAction(m_copyAction);
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

// The comparison is made once here to find the deletion's hunk, away from the window's thread,
// then shown as any comparison is.
void LostTextWindow::OpenComparison(int row)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    // The row is copied into the job, so clearing m_rows later does not touch it.
    m_opener.Start([this, lost = m_rows[size_t(row)]](std::stop_token, const BackgroundJob::Poster& post) {
        const int hunk = HunkOf(lost);
        post([this, older = lost.lastSeenRow, newer = lost.goneInRow, hunk] {
            m_main.compareRows(older, newer, hunk);
            // The dialog moves aside again after the comparison is shown.
            if (m_main.shownArea)
                StandAside(*this, m_main.shownArea());
        });
    });
}

void LostTextWindow::CopyParagraph(int row)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    m_copier.Start([this, lost = m_rows[size_t(row)]](std::stop_token, const BackgroundJob::Poster& post) {
        // The clip is built on the job's thread. Only placing it on the clipboard is posted back
        // to the window's thread.
        platform::ClipboardContent content = ParagraphClip(lost.lastSeenPath, lost.line, lost.text);
        post([content = std::move(content)]() mutable {
            platform::QtClipboard().Place(platform::ClipboardSelection::Clipboard, std::move(content));
        });
    });
}

} // namespace wenlocke
