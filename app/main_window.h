// The program's one window: group, notebook and snapshot lists on the left, the snapshot view
// on the right, the open snapshot's name above it, and the explanations and the two history
// settings at the bottom. Its parts are named by what they hold and are public, so that the
// program's entry and the tests can reach them as the window's own code does.
#pragma once

#include "app/edit_actions.h"
#include "app/message_sink.h"
#include "app/snapshot_view.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace vellum {
struct OverviewTick;
}

namespace wenlocke {

class ChangeOverview;
class ClientAreaFollower;
class ComparisonSession;
class DataFolderOpener;
class FocusCycle;
class HistorySpanLabel;
class SnapshotFigures;
class SnapshotSaver;
class ViewZoom;
class ShortcutList;
class RecentFolders;
class DarkPageOption;
class FindBar;
class HistorySearch;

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

    // The data folder (UTF-8, ending in '/'; empty without an argument) and the snapshot
    // folder of the notebook chosen last (no trailing '/').
    std::string DataDir;
    std::string SnapshotDir;

    SnapshotView* snapshotView = nullptr;
    QListWidget* groupList = nullptr;
    QListWidget* notebookList = nullptr;
    QListWidget* snapshotList = nullptr;
    QGroupBox* settingsBox = nullptr;
    QGroupBox* otherSystemsBox = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* hintLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* otherSystemsText = nullptr;
    QLabel* intervalLabel = nullptr;
    QLabel* intervalUnitLabel = nullptr;
    QLabel* countUnitLabel = nullptr;
    QLabel* historyExplanation = nullptr;
    QLabel* capacityNote = nullptr;
    QLineEdit* intervalEdit = nullptr;
    QLineEdit* countEdit = nullptr;
    QPushButton* confirmButton = nullptr;

    // The edit actions, window-wide shortcuts, and the view's context menu, whose entries take
    // shortcut, state and execution from them.
    ActionList* actionList = nullptr;
    TrvActionCopy* copyAction = nullptr;
    TrvActionSelectAll* selectAllAction = nullptr;
    QMenu* viewMenu = nullptr;
    // Find in the open snapshot (Ctrl+F) and the history search (Ctrl+Shift+F, searchButton).
    FindBar* findBar = nullptr;
    HistorySearch* historySearch = nullptr;
    QPushButton* searchButton = nullptr;
    QAction* selectAllEntry = nullptr;
    QAction* copyEntry = nullptr;
    // 打开数据文件夹… (Ctrl+O), dropped folders and the empty group list's hint.
    DataFolderOpener* folderOpener = nullptr;
    // How much history the two settings keep, beside them.
    HistorySpanLabel* spanLabel = nullptr;
    // 另存为… (Ctrl+S) of the open snapshot or its selection.
    SnapshotSaver* saver = nullptr;
    // 查找这段文字的历史 (Ctrl+Shift+H): the history search for the view's selection.
    QAction* selectionHistoryAction = nullptr;
    // How much each snapshot changed, on its row.
    SnapshotFigures* figures = nullptr;
    // Ctrl+Tab/F6 focus moves, Escape in the view and the focus ring.
    FocusCycle* focusCycle = nullptr;
    // Lays the window out for its real client area, with or without a resize event.
    ClientAreaFollower* clientArea = nullptr;
    // Zoom of the view (Ctrl+wheel, Ctrl+=, Ctrl+-, Ctrl+0).
    ViewZoom* viewZoom = nullptr;
    // 快捷键 (F1, Ctrl+?): the table of every key and menu entry.
    ShortcutList* shortcutList = nullptr;
    // 打开最近 and 打开示例 (the group list's context menu, the link under its hint).
    RecentFolders* recentFolders = nullptr;
    // 深色页面 in the view's context menu.
    DarkPageOption* darkPage = nullptr;
    // Where notices and error boxes go.
    MessageSink& Messages() { return *m_messages; }
    // Opens viewMenu at AT (global coordinates) for the view, which gets the focus first.
    void ShowViewMenu(const QPoint& at);

    // Comparing snapshots: 与上一个版本比较 (Ctrl+D, also in the view's menu) compares the open
    // snapshot with the one saved before it; 与当前打开的版本比较 in the snapshot list's menu
    // compares the row under the pointer with the open one. The older snapshot is always the old
    // side until 交换新旧. Entering a comparison selects its first change; F7 and Shift+F7 go to
    // the next and previous one, coming round at the ends; Escape (退出比较) shows the open
    // snapshot again. While a comparison is shown, Up and Down in the snapshot list show each
    // snapshot compared with the one before it.
    QAction* compareWithPreviousAction = nullptr;
    QAction* compareWithOpenAction = nullptr;
    QAction* nextChangeAction = nullptr;
    QAction* previousChangeAction = nullptr;
    QAction* swapSidesAction = nullptr;
    QAction* leaveComparisonAction = nullptr;
    // 显示格式修改 in the view's menu: marks text whose formatting alone changed (on by default).
    QAction* showFormatChangesAction = nullptr;
    // 并排比较 (Ctrl+Shift+D) in the view's menu: comparisons show the older snapshot on the left
    // and the newer on the right, scrolled together, instead of one marked document (off by default).
    QAction* sideBySideAction = nullptr;
    QMenu* snapshotMenu = nullptr;
    // 第 2/7 处修改 beside statusLabel, and the short notices after it.
    QLabel* changeCounter = nullptr;
    // The ticks of the changes (and of find's matches) beside the view's scroll bar.
    ChangeOverview* changeOverview = nullptr;
    void CompareWithPrevious();
    void CompareWithRow(int row);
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
    bool ComparisonRunning() const;
    int ChangeCount() const;
    int CurrentChange() const;
    // The whole text of statusLabel, which shows it shortened when it does not fit.
    QString StatusText() const { return m_statusText; }

    // The work area read at creation; the first layout comes from it, later ones from the
    // client area (WorkAreaForClient).
    QRect WorkArea() const { return m_workArea; }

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
    void ShowSnapshotMenu(const QPoint& at);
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
