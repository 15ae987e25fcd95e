// The main window's controls, actions and features, named by what they hold: the window makes
// them and owns them (through Qt parents); the program's entry and the tests reach them through
// MainWindow::Parts(). A feature is given the parts it needs when it is made, never the window.
#pragma once

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace wenlocke {

class ActionList;
class Announcer;
class ChangeList;
class ChangeOverview;
class ClientAreaFollower;
class CompareOptionsMenu;
class DarkPageOption;
class DataFolderOpener;
class ExplanationFold;
class FindBar;
class FocusCycle;
class HistorySearch;
class HistorySpanLabel;
class LostTextWindow;
class RecentFolders;
class RowMarks;
class ShortcutList;
class SnapshotFigures;
class SnapshotPrinter;
class SnapshotSaver;
class SnapshotView;
class TrvActionCopy;
class TrvActionSelectAll;
class ViewZoom;
class SessionRows;
class WritingCalendar;

struct MainWindowParts {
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
    // 打印… (Ctrl+P) of the open snapshot or the comparison.
    SnapshotPrinter* printer = nullptr;
    // 查找这段文字的历史 (Ctrl+Shift+H): the history search for the view's selection.
    QAction* selectionHistoryAction = nullptr;
    // How much each snapshot changed, on its row.
    SnapshotFigures* figures = nullptr;
    // 写作日历… (Ctrl+Shift+A, in the view's menu): the notebook's writing by day and its size.
    WritingCalendar* writingCalendar = nullptr;
    QAction* writingCalendarAction = nullptr;
    SessionRows* sessionRows = nullptr;
    QAction* sessionRowsAction = nullptr;
    // Stars and notes on the snapshot rows: 加星标 (Ctrl+B), 添加备注… (F2), 只看有星标 (Ctrl+Shift+B).
    RowMarks* rowMarks = nullptr;
    // 消失的段落… (Ctrl+Shift+K, in the view's menu before 只看有星标): the paragraphs the notebook's saves
    // deleted whole and never held again.
    LostTextWindow* lostText = nullptr;
    QAction* lostTextAction = nullptr;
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
    // The two explanatory boxes folded to one line each on a low work area, with their 说明 button.
    ExplanationFold* explanationFold = nullptr;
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
    // 忽略空白, 忽略全角半角, 忽略格式 and 比较单位 in the view's menu: what comparisons ignore
    // and the unit they mark changes in (remembered).
    CompareOptionsMenu* compareOptions = nullptr;
    // 并排比较 (Ctrl+Shift+D) in the view's menu: comparisons show the older snapshot on the left
    // and the newer on the right, scrolled together, instead of one marked document (off by default).
    QAction* sideBySideAction = nullptr;
    // 只看修改 (Ctrl+Shift+O) after them: unchanged stretches of a comparison shown folded, each
    // one line that Return or a click opens (remembered); and 复制旧内容 (Ctrl+Shift+C) while
    // comparing: the older side of the change at the caret, or else of the selected one, copied.
    QAction* onlyChangesAction = nullptr;
    QAction* copyOlderAction = nullptr;
    QMenu* snapshotMenu = nullptr;
    // 复制全部旧内容 in a snapshot row's menu: the whole snapshot of that row copied.
    QAction* copyWholeSnapshotAction = nullptr;
    // 第 2/7 处修改 beside statusLabel, and the short notices after it.
    QLabel* changeCounter = nullptr;
    // The ticks of the changes (and of find's matches) beside the view's scroll bar.
    ChangeOverview* changeOverview = nullptr;
    // 修改列表… (Ctrl+Shift+L, in the view's menu before 消失的段落…): every change of the comparison in one
    // list, each chosen as F7 would.
    ChangeList* changeList = nullptr;
    QAction* changeListAction = nullptr;
    // 退出 (Ctrl+Q): closes the window, ending the program.
    QAction* quitAction = nullptr;
    // Speaks each step of review (第 3/7 处：删除“…”) to screen readers.
    Announcer* announcer = nullptr;
};

} // namespace wenlocke
