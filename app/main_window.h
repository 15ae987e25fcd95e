// The program's one window: group, notebook and snapshot lists on the left, the snapshot view
// on the right, the open snapshot's name above it, and the explanations and the two history
// settings at the bottom. Its parts (main_window_parts.h) are its own; the program's entry and
// the tests reach them through Parts(), and its features hear of its changes by its signals.
#pragma once

#include "app/edit_actions.h"
#include "app/main_window_parts.h"
#include "app/message_sink.h"
#include "app/view/snapshot_view.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vellum {
struct OverviewTick;
}

namespace wenlocke {

class ComparisonSession;

// What the window takes from its surroundings; every member has a working default.
struct MainWindowEnvironment {
    // The first command-line argument (UTF-8); empty when none was given.
    std::string dataArgument;
    // The program's folder ending in '/'; empty means the running program's folder.
    std::string programFolder;
    // The folder a relative argument is first looked for in, ending in '/'; empty means the
    // process's current folder.
    std::string currentFolder;
    // The work area to lay out for; unset means the primary screen's available geometry.
    std::optional<QRect> workArea;
    // Where notices and errors go (not owned); null means modal Qt message boxes.
    MessageSink* messages = nullptr;
    // Makes the widget in snapshotView's place; null means the viewer control (VellumSnapshotView).
    SnapshotViewFactory makeView;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The handlers. The list handlers do nothing while their list has no selected row. An error
    // that escapes one ends it and is shown in an error box; what it did before stays done.
    void FormCreate();
    void GroupListClick();
    void NotebookListClick();
    void SnapshotListClick();
    void ConfirmButtonClick();
    // Opens FOLDER as the data folder, as start-up does with an argument, after emptying the
    // lists, the view and statusLabel. A folder without a group list shows start-up's error and is
    // not kept as DataDir, so confirming the settings cannot write into it.
    void OpenDataFolder(const std::string& folder);
    // A folder the user chose (Ctrl+O, a drop, 打开最近): one without a group list is refused
    // before anything is emptied, with an explanation of what a data folder holds; else opened.
    void OpenChosenFolder(const std::string& folder);

    // The data folder (UTF-8, ending in '/'; empty without an argument) and the snapshot
    // folder of the notebook chosen last (no trailing '/').
    const std::string& DataFolder() const { return m_dataDir; }
    const std::string& SnapshotFolder() const { return m_snapshotDir; }
    // The id of the notebook whose rows the snapshot list holds (UTF-8; empty when none).
    const std::string& NotebookId() const { return m_notebookId; }
    // The window's controls, actions and features.
    const MainWindowParts& Parts() const { return m_parts; }

    // Where notices and error boxes go.
    MessageSink& Messages() { return *m_messages; }
    // Opens viewMenu at AT (global coordinates) for the view, which gets the focus first.
    void ShowViewMenu(const QPoint& at);

    // Comparing snapshots (the actions are described in main_window_parts.h).
    void CompareWithPrevious();
    void CompareWithRow(int row);
    // Opens row NEWER compared with row OLDER and, once shown, selects its hunk HUNK (counted from
    // 0 as the comparison lists them).
    void CompareRowsShowing(int older, int newer, int hunk);
    // Opens snapshot row ROW compared with the row before it and, once shown, selects the change
    // holding NEWERTEXTOFFSET (UTF-16 units of the newer snapshot's plain text, one line feed
    // per paragraph), or the first change after it, or the first change.
    void CompareRowWithPrevious(int row, uint32_t newerTextOffset = 0);
    void GoToChange(int step);
    // Compares the open snapshot with the one before it, then selects the change of its hunk
    // CHANGE (counted from 0 as the comparison lists them; the last when there are fewer).
    void CompareWithPreviousShowing(int change);
    // Selects change INDEX (from 0) of the comparison shown; false when there is none such.
    bool SelectChange(int index);
    void SwapSides();
    void LeaveComparison();
    // A comparison is shown (Comparing), or still being read and compared (ComparisonRunning).
    bool Comparing() const;
    // The rows of the comparison shown, the older side first; nothing while none is shown.
    std::optional<std::pair<std::string, std::string>> ComparedRows() const;
    bool ComparisonRunning() const;
    int ChangeCount() const;
    int CurrentChange() const;
    // The whole text of statusLabel, which shows it shortened when it does not fit.
    QString StatusText() const { return m_statusText; }

    // The work area read at creation; the first layout comes from it, later ones from the
    // client area (WorkAreaForClient).
    QRect WorkArea() const { return m_workArea; }

signals:
    // Another data folder was opened (or none could be).
    void DataFolderChanged();
    // The snapshot list holds the rows of another notebook (or none).
    void RowsChanged();
    // The view shows a snapshot just opened.
    void DocumentChanged();

protected:
    // The copy keys the lists ignore.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new client size (maximizing, a user's resize, a tiling window manager) lays the
    // controls out again for it.
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateActions();
    void CreatePopupMenu();
    void CreateFindControls();
    void CreateWritingViews();
    // 修改列表… at the end of the view's menu.
    void CreateChangeList();
    // The views of the notebook's whole history, last in the view's menu.
    void CreateHistoryViews();
    // Where the view shows on screen, which tool windows stand aside from.
    QRect ViewArea() const;
    // Opens row NEWER and compares row OLDER with it (only opens it when OLDER is -1).
    void CompareRows(int older, int newer);
    void PlaceFindControls();
    void CreateControls();
    void CreateTopControls();
    void CreateSettingsBox();
    void CreateOtherSystemsBox();
    void SetTabOrder();
    void ConnectHandlers();
    void ApplyWorkAreaLayout();
    // Places the controls that follow the work area, and chooses the label texts, for AREA.
    void ApplyLayout(QSize area);
    void ReadDataFolder();
    void FillGroupList();
    void ShowSettings();
    void OpenSnapshot(const std::string& rowText);
    void SetStatusText(const QString& text);
    void CreateCompareActions();
    void CreateRestoreActions();
    void CopyOlderSide();
    void CopyWholeSnapshot(int row);
    void ShowSnapshotMenu(const QPoint& at);
    void ToggleSessionAt(const QPoint& at);
    // The session's signals: the actions follow whether a comparison runs or is shown.
    void ComparingChanged();
    void ComparisonShown();
    void ShowChangeCounter();
    // Fits statusLabel and the counter beside it into the width above the view.
    void PlaceStatus();
    // Shares the view's place (m_viewArea) among the view, the overview and the find bar.
    void PlaceViewParts();
    void RefreshOverview();
    void OverviewChosen(const vellum::OverviewTick& tick);
    // The right button in the snapshot list, and Up and Down there while comparing.
    bool FilterSnapshotListEvent(QObject* watched, QEvent* event);
    // Runs a handler body; an escaping error is shown in an error box.
    void RunHandler(const std::function<void()>& body);

    MainWindowEnvironment m_environment;
    MainWindowParts m_parts;
    std::string m_dataDir;
    std::string m_snapshotDir;
    std::string m_notebookId;
    std::unique_ptr<MessageSink> m_ownMessages;
    MessageSink* m_messages = nullptr;
    std::unique_ptr<SnapshotView> m_view;
    QRect m_workArea;
    // The row text of the snapshot open in the view (empty when none).
    std::string m_openRow;
    // What the window shows of a comparison.
    ComparisonSession* m_session = nullptr;
    // The view whose context menu is open: the snapshot view, or the left side of a comparison.
    QWidget* m_menuView = nullptr;
    QString m_statusText;
    QRect m_viewArea;
};

} // namespace wenlocke
