/*
 * Runs a text search over the saved snapshots of one notebook or of every notebook and shows its
 * results as a tree of notebooks with snapshot rows beneath them. Start plans the scope, sets up
 * one empty result slot per snapshot and hands a copy of the plan to the background worker.
 * Received takes each snapshot result, stores it, counts it, adds a row when the text or the
 * snapshot's note matches, and refreshes that notebook's summary line and the status. Choosing a
 * row or a summary link selects the snapshot through the main window's lists and then moves this
 * window aside. Cancel, Clear and Start all stop a running search before changing the shared plan
 * and counters.
 */
#include "app/search/history_search.h"

#include "app/aside_placement.h"
#include "app/find/find_bar.h"
#include "app/rows/row_marks.h"
#include "app/stamp_text.h"
#include "core/change_locate.h"
#include "platform/utf8.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace wenlocke {
namespace {

// Column indices of the results tree; kTimeColumn also carries the notebook and snapshot indices
// under the two roles below.
enum Column { kTimeColumn, kNotebookColumn, kCountColumn, kContextColumn };
constexpr int kNotebookRole = Qt::UserRole;
constexpr int kSnapshotRole = Qt::UserRole + 1;

// The length is taken from the string itself, so the conversion never stops at a terminator.
QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Utf16(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString NotebookTitle(const SearchNotebook& notebook)
{
    // For example name "日记" and notebook "a1" give "日记 (a1)".
    return Utf8(notebook.name) + QStringLiteral(" (") + Utf8(notebook.notebook) + ')';
}

} // namespace

// Qt::Window makes the dialog a separate top-level window, though it stays parented to the main
// window.
HistorySearch::HistorySearch(HistorySearchParts parts) : QDialog(parts.window, Qt::Window), m_main(std::move(parts))
{
    setObjectName(QStringLiteral("historySearch"));
    setWindowTitle(QStringLiteral("搜索历史"));
    resize(760, 480);
    auto* grid = new QGridLayout(this);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("要查找的文字"));
    m_scope = new QComboBox(this);
    m_scope->addItems({QStringLiteral("当前记事本"), QStringLiteral("全部记事本")});
    m_matchCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_start = new QPushButton(QStringLiteral("搜索"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_status = new QLabel(this);
    m_results = new QTreeWidget(this);
    m_results->setHeaderLabels({QStringLiteral("保存时间"), QStringLiteral("记事本"), QStringLiteral("匹配数"),
                                QStringLiteral("上下文")});
    m_results->header()->setStretchLastSection(true);
    m_results->setColumnWidth(kTimeColumn, 190);
    m_results->setColumnWidth(kNotebookColumn, 120);
    m_results->setColumnWidth(kCountColumn, 60);
    grid->addWidget(m_field, 0, 0);
    grid->addWidget(m_scope, 0, 1);
    grid->addWidget(m_matchCase, 0, 2);
    grid->addWidget(m_start, 0, 3);
    grid->addWidget(m_cancel, 0, 4);
    grid->addWidget(m_progress, 1, 0, 1, 5);
    grid->addWidget(m_status, 2, 0, 1, 5);
    grid->addWidget(m_results, 3, 0, 1, 5);
    grid->setColumnStretch(0, 1);
    m_field->setAccessibleName(QStringLiteral("搜索文字"));
    m_scope->setAccessibleName(QStringLiteral("搜索范围"));
    m_progress->setAccessibleName(QStringLiteral("搜索进度"));
    m_results->setAccessibleName(QStringLiteral("搜索结果"));
    connect(m_field, &QLineEdit::returnPressed, this, &HistorySearch::Start);
    connect(m_start, &QPushButton::clicked, this, &HistorySearch::Start);
    connect(m_cancel, &QPushButton::clicked, this, &HistorySearch::Cancel);
    // Both activation (Enter or double-click) and a single click open a result, so one click is
    // enough.
    connect(m_results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { OpenResult(item); });
    connect(m_results, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OpenResult(item); });
    // The shortcut belongs to the main window, so Ctrl+Shift+F opens the search while the main
    // window has focus.
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), m_main.window);
    connect(open, &QShortcut::activated, this, &HistorySearch::Open);
}

HistorySearch::~HistorySearch() = default;

void HistorySearch::Open()
{
    show();
    raise();
    activateWindow();
    m_field->setFocus();
    m_field->selectAll();
}

void HistorySearch::SearchFor(const QString& text)
{
    m_field->setText(text);
    // Index 0 is 当前记事本, so a search started from outside always covers only the chosen notebook.
    m_scope->setCurrentIndex(0);
    Open();
    Start();
}

void HistorySearch::closeEvent(QCloseEvent* event)
{
    // Closing the window stops the search, so no results arrive while it is hidden.
    Cancel();
    QDialog::closeEvent(event);
}

bool HistorySearch::PlanScope(SearchPlan& plan)
{
    // The plan is made for every notebook and then narrowed, so the data folder is read the same
    // way for both scopes.
    if (PlanSearch(m_main.dataFolder(), std::nullopt, plan) != PlanStatus::Ok) {
        m_status->setText(QStringLiteral("无法读取数据文件夹"));
        return false;
    }
    // Index 1 is 全部记事本: the whole plan is kept as it is.
    if (m_scope->currentIndex() == 1)
        return true;
    const int groupRow = m_main.groupList->currentRow();
    const int notebookRow = m_main.notebookList->currentRow();
    // Only the notebook at the main window's current group and notebook rows stays; with no row
    // chosen (-1) none does and the message below is shown.
    std::erase_if(plan.notebooks, [&](const SearchNotebook& notebook) {
        return notebook.groupRow != groupRow || notebook.notebookRow != notebookRow;
    });
    // The snapshot total is recounted for the notebooks left, since the progress bar and the
    // status line use it.
    plan.snapshots = 0;
    for (const SearchNotebook& notebook : plan.notebooks)
        plan.snapshots += notebook.stamps.size();
    if (plan.notebooks.empty()) {
        m_status->setText(QStringLiteral("请先在主窗口左侧选择记事本，或改为全部记事本"));
        return false;
    }
    return true;
}

// A search still running is cancelled and left to end on its own: the window never waits for it.
void HistorySearch::Start()
{
    // Stops a previous search first, then resets every result and counter before the field is
    // read.
    Cancel();
    m_results->clear();
    m_notebookItems.clear();
    m_found.clear();
    m_done = m_skipped = m_unreadable = 0;
    // The field's text is taken as UTF-8 and converted to UTF-16, the form the search and the
    // notes compare with.
    m_query = platform::Utf8ToUtf16(m_field->text().toStdString());
    SearchPlan plan;
    if (m_query.empty() || !PlanScope(plan))
        return;
    m_plan = std::move(plan);
    for (const SearchNotebook& notebook : m_plan.notebooks) {
        // One empty slot per stamp of each notebook; Received fills the slot of each snapshot as
        // it arrives.
        m_found.emplace_back(notebook.stamps.size());
        // Notebooks whose folder cannot be read count as unreadable before any result comes in.
        m_unreadable += notebook.folderUnreadable ? 1 : 0;
    }
    m_notebookItems.assign(m_plan.notebooks.size(), nullptr);
    // With zero snapshots a 0..0 range would make QProgressBar show its busy animation; a maximum
    // of 1 keeps it a plain empty bar.
    m_progress->setRange(0, int(std::max<size_t>(m_plan.snapshots, 1)));
    m_progress->setValue(0);
    m_running = true;
    m_cancel->setEnabled(true);
    UpdateStatus();
    const vellum::MatchOptions options{m_matchCase->isChecked()};
    // The job captures its own copies of the plan and query, so a later Start that replaces m_plan
    // and m_query does not change what this job searches.
    m_worker.Start([this, plan = m_plan, query = m_query, options](std::stop_token stop,
                                                                    const BackgroundJob::Poster& post) {
        RunSnapshotSearch(plan, query, options, SearchThreads(), [this, &post](const SnapshotResult& result) {
            // Each result is copied and passed to Received through post, and Finished follows the
            // same way once the whole search returns.
            post([this, result] { Received(result); });
        }, stop);
        post([this] { Finished(); });
    });
}

// The workers see the stop between two snapshots; what they find after it is dropped, so the
// window shows what was found until the button was pressed.
void HistorySearch::Cancel()
{
    // Nothing happens when no search runs, so the status line keeps its 搜索完成 text.
    if (!m_running)
        return;
    m_worker.Cancel();
    m_running = false;
    m_cancel->setEnabled(false);
    UpdateStatus();
}

void HistorySearch::Clear()
{
    Cancel();
    m_results->clear();
    m_notebookItems.clear();
    m_found.clear();
    // The plan is emptied too, so UpdateStatus and the open methods see no notebooks from the old
    // data folder.
    m_plan = {};
    m_done = m_skipped = m_unreadable = 0;
    m_progress->setValue(0);
    m_status->clear();
}

void HistorySearch::Finished()
{
    m_running = false;
    m_cancel->setEnabled(false);
    UpdateStatus();
}

void HistorySearch::Received(const SnapshotResult& result)
{
    // A result whose notebook index lies outside the current plan is ignored, so the lookups below
    // stay in range.
    if (result.notebook >= m_found.size())
        return;
    // Every result counts toward progress, including those skipped as the same as the previous
    // snapshot and those that cannot be read.
    ++m_done;
    m_skipped += result.skippedSame ? 1 : 0;
    m_unreadable += result.unreadable ? 1 : 0;
    m_progress->setValue(int(m_done));
    m_found[result.notebook][result.snapshot] = std::make_unique<SnapshotResult>(result);
    const SearchNotebook& notebook = m_plan.notebooks[result.notebook];
    // Without a markOf callback each snapshot has an empty mark, so only text matches are listed.
    const SnapshotMark mark = m_main.markOf ? m_main.markOf(notebook.notebook, notebook.stamps[result.snapshot]) : SnapshotMark();
    if (result.count > 0 || NoteMatches(mark))
        AddResultRow(result, mark);
    // The summary is refreshed even when no row was added; UpdateSummary does nothing until the
    // notebook has an item.
    UpdateSummary(result.notebook);
    UpdateStatus();
}

bool HistorySearch::NoteMatches(const SnapshotMark& mark) const
{
    // An empty note never matches; case sensitivity follows the check box as it is when the result
    // arrives.
    return !mark.note.empty() &&
           Utf8(mark.note).contains(Utf16(m_query), m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void HistorySearch::AddResultRow(const SnapshotResult& result, const SnapshotMark& mark)
{
    const SearchNotebook& notebook = m_plan.notebooks[result.notebook];
    // Creates the notebook's top-level item on its first listed result.
    QTreeWidgetItem* parent = NotebookItem(result.notebook);
    auto* row = new QTreeWidgetItem;
    const QString stamp = StampText(notebook.stamps[result.snapshot]);
    const QString shownMark = MarkText(mark);
    row->setText(kTimeColumn, (result.partial ? stamp + QStringLiteral(" 部分可读") : stamp) +
                                  (shownMark.isEmpty() ? QString() : QStringLiteral(" ") + shownMark));
    // The column grows to show the mark of a snapshot read in part or marked, never to cut it off.
    const int wanted = 2 * m_results->indentation() + m_results->fontMetrics().horizontalAdvance(row->text(kTimeColumn)) + 16;
    if ((result.partial || !shownMark.isEmpty()) && m_results->columnWidth(kTimeColumn) < wanted)
        m_results->setColumnWidth(kTimeColumn, wanted);
    row->setText(kNotebookColumn, Utf8(notebook.name));
    row->setText(kCountColumn, QString::number(result.count));
    if (result.count > 0)
        row->setText(kContextColumn, Utf16(result.before) + QStringLiteral("【") + Utf16(result.text) +
                                         QStringLiteral("】") + Utf16(result.after));
    else
        row->setText(kContextColumn, QStringLiteral("备注：") + Utf8(mark.note));
    // The indices are stored on the row so OpenResult can find the snapshot without parsing texts.
    row->setData(kTimeColumn, kNotebookRole, qulonglong(result.notebook));
    row->setData(kTimeColumn, kSnapshotRole, qulonglong(result.snapshot));
    // Newest first within the notebook.
    int at = 0;
    // Children stay ordered by descending snapshot index: with children 5 and 2, inserting 4 stops
    // at position 1, between them.
    while (at < parent->childCount() && parent->child(at)->data(kTimeColumn, kSnapshotRole).toULongLong() > result.snapshot)
        ++at;
    parent->insertChild(at, row);
}

QTreeWidgetItem* HistorySearch::NotebookItem(size_t notebook)
{
    if (!m_notebookItems[notebook]) {
        auto* item = new QTreeWidgetItem;
        item->setText(kTimeColumn, NotebookTitle(m_plan.notebooks[notebook]));
        // Notebooks keep the catalog's order.
        int at = 0;
        // Top-level items stay ordered by ascending notebook index: with items 0 and 3, notebook 2
        // goes in at position 1.
        while (at < m_results->topLevelItemCount() &&
               m_results->topLevelItem(at)->data(kTimeColumn, kNotebookRole).toULongLong() < notebook)
            ++at;
        item->setData(kTimeColumn, kNotebookRole, qulonglong(notebook));
        m_results->insertTopLevelItem(at, item);
        // The notebook's line holds its name and summary across every column.
        item->setFirstColumnSpanned(true);
        item->setExpanded(true);
        m_notebookItems[notebook] = item;
    }
    return m_notebookItems[notebook];
}

std::optional<NotebookSummary> HistorySearch::Summary(size_t notebook) const
{
    // Snapshots not yet received leave null pointers in the list passed to SummarizeNotebook.
    std::vector<const SnapshotResult*> results;
    for (const auto& result : m_found[notebook])
        results.push_back(result.get());
    return SummarizeNotebook(m_plan.notebooks[notebook], results);
}

void HistorySearch::UpdateSummary(size_t notebook)
{
    // Notebooks with no listed result have no item and no summary line.
    if (!m_notebookItems[notebook])
        return;
    const SearchNotebook& entry = m_plan.notebooks[notebook];
    if (const auto summary = Summary(notebook)) {
        m_notebookItems[notebook]->setText(kTimeColumn,
                                           NotebookTitle(entry) + QStringLiteral("：") + Utf8(SummaryText(*summary)));
        ShowSummaryLinks(notebook, *summary);
    }
}

void HistorySearch::UpdateStatus()
{
    // Counts are shown as done out of the planned total, for example 已搜索 12/40 个快照.
    QString text = QStringLiteral("已搜索 %1/%2 个快照").arg(m_done).arg(m_plan.snapshots);
    if (m_skipped > 0)
        text += QStringLiteral("，%1 个与前一个相同").arg(m_skipped);
    if (m_unreadable > 0)
        text += QStringLiteral("，%1 个无法读取").arg(m_unreadable);
    // Once stopped, 搜索完成 is shown only if every planned snapshot arrived; otherwise the search was
    // cancelled.
    if (!m_running)
        text += m_done >= m_plan.snapshots ? QStringLiteral("，搜索完成") : QStringLiteral("，已取消");
    m_status->setText(text);
}

// The label holds the same line as the item's text, with 最早出现于 … and … 起已不存在 as links;
// its own background hides the text under it.
void HistorySearch::ShowSummaryLinks(size_t notebook, const NotebookSummary& summary)
{
    // One label is made per notebook item and reused on later updates.
    QLabel* label = SummaryLinks(notebook);
    if (!label) {
        label = new QLabel(m_results);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(label, &QLabel::linkActivated, this,
                [this, notebook](const QString& link) { OpenSummaryLink(notebook, link == QStringLiteral("gone")); });
        m_results->setItemWidget(m_notebookItems[notebook], kTimeColumn, label);
    }
    const SummaryParts parts = SummaryTextParts(summary);
    // Names and summary texts are escaped so that characters such as < are shown rather than read
    // as markup.
    const auto escaped = [](const std::string& text) { return Utf8(text).toHtmlEscaped(); };
    QString html = NotebookTitle(m_plan.notebooks[notebook]).toHtmlEscaped() + QStringLiteral("：<a href=\"first\">") +
                   escaped(parts.first) + QStringLiteral("</a>") + escaped(parts.last);
    if (!parts.goneSince.empty())
        html += QStringLiteral("，<a href=\"gone\">") + escaped(parts.goneSince) + QStringLiteral("</a>");
    label->setText(html);
}

QLabel* HistorySearch::SummaryLinks(size_t notebook) const
{
    if (notebook >= m_notebookItems.size() || !m_notebookItems[notebook])
        return nullptr;
    return qobject_cast<QLabel*>(m_results->itemWidget(m_notebookItems[notebook], kTimeColumn));
}

void HistorySearch::OpenSummaryLink(size_t notebook, bool gone)
{
    // The summary is recomputed from the stored results instead of taken from the label, so a link
    // opens what was found so far.
    if (notebook >= m_plan.notebooks.size())
        return;
    const std::optional<NotebookSummary> summary = Summary(notebook);
    if (!summary || (gone && !summary->goneSince))
        return;
    const SearchNotebook& entry = m_plan.notebooks[notebook];
    const std::string& stamp = gone ? *summary->goneSince : summary->first;
    // A stamp not found among the notebook's stamps gives an index equal to the count, and nothing
    // opens.
    const size_t snapshot = size_t(std::find(entry.stamps.begin(), entry.stamps.end(), stamp) - entry.stamps.begin());
    if (snapshot >= entry.stamps.size())
        return;
    // Selecting group, then notebook, then snapshot follows the order a user's clicks would use,
    // since each list's contents follow the one before.
    m_main.groupList->setCurrentRow(entry.groupRow);
    m_main.notebookList->setCurrentRow(entry.notebookRow);
    m_main.snapshotList->setCurrentRow(int(snapshot));
    m_main.window->activateWindow();
    StandAside();
    // The oldest snapshot has nothing before it: it is shown as it is.
    if (snapshot == 0)
        return;
    // The last argument is true for the first-appearance link and false for the gone link; with no
    // change found, hunk 0 is selected.
    const std::optional<size_t> change = ChangeHoldingText(entry.files[snapshot - 1].path, entry.files[snapshot].path,
                                                           m_query, m_matchCase->isChecked(), !gone);
    m_main.compareWithPreviousShowing(change ? int(*change) : 0);
}

void HistorySearch::OpenResult(QTreeWidgetItem* item)
{
    // Top-level notebook lines have no parent and open nothing.
    if (!item || !item->parent())
        return;
    const size_t notebookIndex = item->data(kTimeColumn, kNotebookRole).toULongLong();
    const size_t snapshot = item->data(kTimeColumn, kSnapshotRole).toULongLong();
    if (notebookIndex >= m_plan.notebooks.size())
        return;
    const SearchNotebook& notebook = m_plan.notebooks[notebookIndex];
    m_main.groupList->setCurrentRow(notebook.groupRow);
    m_main.notebookList->setCurrentRow(notebook.notebookRow);
    m_main.snapshotList->setCurrentRow(int(snapshot));
    m_main.window->activateWindow();
    StandAside();
    // The find bar gets the same case setting and text, so it shows the matches this search
    // counted.
    m_main.findBar->MatchCase()->setChecked(m_matchCase->isChecked());
    m_main.findBar->OpenCentred(m_field->text());
}

// The window stays above the main one, so it moves off what a result opened there.
void HistorySearch::StandAside()
{
    // Without a shownArea callback the window stays where it is; the qualified name calls the free
    // function, not this member.
    if (m_main.shownArea)
        wenlocke::StandAside(*this, m_main.shownArea());
}

} // namespace wenlocke
