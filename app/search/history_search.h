// The history search: a window of its own beside the main window (Ctrl+Shift+F, or the 搜索历史
// button at the main window's top right), so that none of the main window's controls move. It
// searches the chosen notebook (当前记事本) or every notebook (全部记事本) on worker threads and
// lists results as they arrive: under each notebook, with its first/last/gone-since line, the
// snapshots that hold the text, newest first, with their match count and context, and those whose
// note holds it; a starred or noted snapshot shows its mark after its time. Choosing one
// opens it in the main window with the find bar showing the same text.
#pragma once

#include "app/background_job.h"
#include "core/snapshot_marks.h"
#include "core/snapshot_search.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wenlocke {

class FindBar;

// What the history search reaches in the main window.
struct HistorySearchParts {
    // Its parent, where Ctrl+Shift+F opens it and which a chosen result activates.
    QWidget* window = nullptr;
    // The rows chosen to open a result.
    QListWidget* groupList = nullptr;
    QListWidget* notebookList = nullptr;
    QListWidget* snapshotList = nullptr;
    // Shows the text searched for in the snapshot opened.
    FindBar* findBar = nullptr;
    // The data folder searched (UTF-8, ending in '/').
    std::function<std::string()> dataFolder;
    // Compares the open snapshot with the one before it and selects its hunk CHANGE.
    std::function<void(int change)> compareWithPreviousShowing;
    // Where an opened result shows (screen coordinates): the window stands aside from it.
    std::function<QRect()> shownArea;
    // The star and note of a snapshot, by notebook id and stamp: shown on its result, and a note
    // holding the text found lists the snapshot too.
    std::function<SnapshotMark(const std::string& notebook, const std::string& stamp)> markOf;
};

class HistorySearch : public QDialog {
    Q_OBJECT
public:
    explicit HistorySearch(HistorySearchParts parts);
    ~HistorySearch() override;

    // Shows the window with the focus in its field.
    void Open();
    // Starts a search for the field's text in the chosen scope; a running one stops first.
    void Start();
    // Shows the window and searches the chosen notebook for TEXT.
    void SearchFor(const QString& text);
    // Stops the running search; the results found so far stay.
    void Cancel();
    // Stops the running search and drops its results and status (another data folder opened).
    void Clear();
    bool Running() const { return m_running; }
    // Opens the result of tree row ITEM (a snapshot row) in the main window.
    void OpenResult(QTreeWidgetItem* item);
    // The summary's links: opens the snapshot where NOTEBOOK's text first appeared (or, GONE,
    // the first one without it) compared with the one before it, the change that added (removed)
    // the text selected. The summary line of a notebook is its item's text; the links are a label
    // over it (SummaryLinks).
    void OpenSummaryLink(size_t notebook, bool gone);
    QLabel* SummaryLinks(size_t notebook) const;

    QLineEdit* Field() const { return m_field; }
    QComboBox* Scope() const { return m_scope; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    QTreeWidget* Results() const { return m_results; }
    QProgressBar* Progress() const { return m_progress; }
    QLabel* Status() const { return m_status; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Received(const SnapshotResult& result);
    // Lists RESULT's snapshot, which holds the text or whose note MARK does.
    void AddResultRow(const SnapshotResult& result, const SnapshotMark& mark);
    bool NoteMatches(const SnapshotMark& mark) const;
    void Finished();
    bool PlanScope(SearchPlan& plan);
    QTreeWidgetItem* NotebookItem(size_t notebook);
    void StandAside();
    void UpdateSummary(size_t notebook);
    std::optional<NotebookSummary> Summary(size_t notebook) const;
    void ShowSummaryLinks(size_t notebook, const NotebookSummary& summary);
    void UpdateStatus();

    HistorySearchParts m_main;
    QLineEdit* m_field = nullptr;
    QComboBox* m_scope = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QTreeWidget* m_results = nullptr;

    SearchPlan m_plan;
    std::u16string m_query;
    std::vector<std::vector<std::unique_ptr<SnapshotResult>>> m_found; // by notebook and snapshot
    std::vector<QTreeWidgetItem*> m_notebookItems;
    size_t m_done = 0;
    size_t m_skipped = 0;
    size_t m_unreadable = 0;
    bool m_running = false;
    // Last, so that it is destroyed first: the search ends before what it delivers to goes.
    BackgroundJob m_worker;
};

} // namespace wenlocke
