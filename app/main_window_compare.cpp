// Comparing two snapshots of the chosen notebook in the view: the menu entries and keys, the
// order of the two (older against newer, whichever was chosen first), the label naming the two
// sides, the change counter and the review that follows Up and Down in the snapshot list.
#include "app/main_window.h"

#include "core/catalog.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "app/activity/writing_calendar.h"
#include "app/announcer.h"
#include "app/compare/change_list.h"
#include "app/compare/change_overview.h"
#include "app/compare/comparison_session.h"
#include "app/find/find_bar.h"
#include "app/history/lost_text_window.h"
#include "app/main_window_texts.h"
#include "app/rows/figure_row_delegate.h"
#include "app/rows/list_rows.h"
#include "app/rows/row_marks.h"
#include "app/rows/session_rows.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>

namespace wenlocke {
namespace {

constexpr int kCounterGap = 12;
constexpr int kStatusLeft = 512;
constexpr int kStatusTop = 35;

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QAction* WindowAction(QWidget* window, const QString& caption, QKeySequence key)
{
    auto* action = new QAction(caption, window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

int RowOf(const QListWidget& list, const std::string& text)
{
    for (int row = 0; row < list.count(); ++row)
        if (RowText(list, row) == text)
            return row;
    return -1;
}

} // namespace

void MainWindow::CreateCompareActions()
{
    m_session = new ComparisonSession(m_parts.snapshotView->Comparisons(),
                                      [this](const std::string& row) { return SnapshotPath(m_snapshotDir, row); }, this);
    connect(m_session, &ComparisonSession::StateChanged, this, [this] { ComparingChanged(); });
    connect(m_session, &ComparisonSession::LabelChanged, this, [this] {
        if (m_session->Label())
            SetStatusText(ComparisonLabelText(*m_session->Label()));
    });
    connect(m_session, &ComparisonSession::CounterChanged, this, [this] { ShowChangeCounter(); });
    connect(m_session, &ComparisonSession::ComparisonShown, this, [this] { ComparisonShown(); });
    m_parts.announcer = new Announcer(this);
    connect(m_session, &ComparisonSession::Spoken, m_parts.announcer, &Announcer::Say);
    m_parts.compareWithPreviousAction = WindowAction(this, Text(window_text::kMenuCompareWithPrevious), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_parts.nextChangeAction = WindowAction(this, Text(window_text::kMenuNextChange), QKeySequence(Qt::Key_F7));
    m_parts.previousChangeAction = WindowAction(this, Text(window_text::kMenuPreviousChange), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    m_parts.swapSidesAction = WindowAction(this, Text(window_text::kMenuSwapSides), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    m_parts.leaveComparisonAction = WindowAction(this, Text(window_text::kMenuLeaveComparison), QKeySequence(Qt::Key_Escape));
    connect(m_parts.compareWithPreviousAction, &QAction::triggered, this, [this] { CompareWithPrevious(); });
    connect(m_parts.nextChangeAction, &QAction::triggered, this, [this] { GoToChange(1); });
    connect(m_parts.previousChangeAction, &QAction::triggered, this, [this] { GoToChange(-1); });
    connect(m_parts.swapSidesAction, &QAction::triggered, this, [this] { SwapSides(); });
    connect(m_parts.leaveComparisonAction, &QAction::triggered, this, [this] { LeaveComparison(); });
    m_parts.viewMenu->addSeparator();
    for (QAction* action : {m_parts.compareWithPreviousAction, m_parts.nextChangeAction, m_parts.previousChangeAction, m_parts.swapSidesAction,
                            m_parts.leaveComparisonAction})
        m_parts.viewMenu->addAction(action);
    m_parts.showFormatChangesAction = m_parts.viewMenu->addAction(Text(window_text::kMenuShowFormatChanges));
    m_parts.showFormatChangesAction->setCheckable(true);
    m_parts.showFormatChangesAction->setChecked(true);
    connect(m_parts.showFormatChangesAction, &QAction::toggled, this, [this](bool on) {
        m_parts.snapshotView->Comparisons().SetShowFormatChanges(on);
        m_session->Redo();
    });

    m_parts.sideBySideAction = WindowAction(this, Text(window_text::kMenuSideBySide), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_parts.sideBySideAction->setCheckable(true);
    m_parts.viewMenu->addAction(m_parts.sideBySideAction);
    connect(m_parts.sideBySideAction, &QAction::toggled, this, [this](bool on) { m_session->SetSideBySide(on); });

    m_parts.snapshotMenu = new QMenu(this);
    m_parts.compareWithOpenAction = m_parts.snapshotMenu->addAction(Text(window_text::kMenuCompareWithOpen));
    m_parts.snapshotList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_parts.snapshotList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowSnapshotMenu(at); });
    // The right button only opens the menu: a row it chose would be opened, and the row under
    // the pointer could then never be compared with the one open before.
    m_parts.snapshotList->viewport()->installEventFilter(this);
    m_parts.snapshotList->installEventFilter(this);

    m_parts.changeCounter = new QLabel(this);
    m_parts.changeCounter->setObjectName(QStringLiteral("changeCounter"));
    m_parts.changeCounter->setFont(m_parts.statusLabel->font());
    m_parts.changeOverview = new ChangeOverview(this);
    m_parts.changeOverview->OnChoose = [this](const vellum::OverviewTick& tick) { OverviewChosen(tick); };
    // Ticks stand where the whole layout puts them: they come once a layout going on ends.
    m_parts.snapshotView->SetLayoutListener([this] { RefreshOverview(); });
    ComparingChanged();
}

// Only the changes and the old text copied back, at the end of the view's menu after the
// comparison's options; 复制全部旧内容 in the snapshot rows' menu.
void MainWindow::CreateRestoreActions()
{
    m_parts.onlyChangesAction = WindowAction(this, Text(window_text::kMenuOnlyChanges), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_parts.onlyChangesAction->setCheckable(true);
    m_parts.viewMenu->addAction(m_parts.onlyChangesAction);
    connect(m_parts.onlyChangesAction, &QAction::toggled, this, [this](bool on) {
        m_session->SetOnlyChanges(on);
        RefreshOverview();
    });
    m_parts.copyOlderAction = WindowAction(this, Text(window_text::kMenuCopyOlder), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_parts.viewMenu->addAction(m_parts.copyOlderAction);
    connect(m_parts.copyOlderAction, &QAction::triggered, this, [this] { CopyOlderSide(); });
    m_parts.copyWholeSnapshotAction = m_parts.snapshotMenu->addAction(Text(window_text::kMenuCopyWholeSnapshot));
    ComparingChanged();
}

// The change the caret stands in, or else the one review selected.
void MainWindow::CopyOlderSide()
{
    if (!m_session->Shown())
        return;
    ComparisonDisplay& display = m_parts.snapshotView->Comparisons();
    const int atCaret = display.ChangeAtCaret();
    const int change = atCaret >= 0 ? atCaret : m_session->CurrentChange();
    bool copied = false;
    RunHandler([&] { copied = display.CopyOlderSide(change); });
    if (!copied)
        QApplication::beep();
    m_session->ShowNotice(Text(copied ? window_text::kOlderCopied : window_text::kNoOlderText));
}

void MainWindow::CopyWholeSnapshot(int row)
{
    const std::string text = RowText(*m_parts.snapshotList, row);
    if (text.empty())
        return;
    bool copied = false;
    RunHandler([&] { copied = m_parts.snapshotView->CopySnapshotFile(SnapshotPath(m_snapshotDir, text)); });
    if (!copied)
        QApplication::beep();
    m_session->ShowNotice(Text(copied ? window_text::kOlderCopied : window_text::kSnapshotUnreadable));
}

bool MainWindow::Comparing() const
{
    return m_session->Shown();
}

std::optional<std::pair<std::string, std::string>> MainWindow::ComparedRows() const
{
    if (!m_session->Shown())
        return std::nullopt;
    return std::pair{m_session->OlderRow(), m_session->NewerRow()};
}

bool MainWindow::ComparisonRunning() const
{
    return m_session->Running();
}

int MainWindow::ChangeCount() const
{
    return m_session->ChangeCount();
}

int MainWindow::CurrentChange() const
{
    return m_session->CurrentChange();
}

void MainWindow::ShowSnapshotMenu(const QPoint& at)
{
    const QListWidgetItem* item = m_parts.snapshotList->itemAt(at);
    if (!item)
        return;
    const int row = m_parts.snapshotList->row(item);
    m_parts.compareWithOpenAction->setEnabled(!m_openRow.empty() && RowText(*m_parts.snapshotList, row) != m_openRow);
    m_parts.rowMarks->SetMenuRow(row);
    disconnect(m_parts.compareWithOpenAction, &QAction::triggered, this, nullptr);
    connect(m_parts.compareWithOpenAction, &QAction::triggered, this, [this, row] { CompareWithRow(row); });
    disconnect(m_parts.copyWholeSnapshotAction, &QAction::triggered, this, nullptr);
    connect(m_parts.copyWholeSnapshotAction, &QAction::triggered, this, [this, row] { CopyWholeSnapshot(row); });
    // The row stays marked while its menu is open, so the menu says which row it acts on.
    const QPersistentModelIndex shown(m_parts.snapshotList->model()->index(row, 0));
    m_parts.snapshotList->model()->setData(shown, true, FigureRowDelegate::kMenuRowRole);
    connect(
        m_parts.snapshotMenu, &QMenu::aboutToHide, this,
        [this, shown] {
            if (shown.isValid())
                m_parts.snapshotList->model()->setData(shown, QVariant(), FigureRowDelegate::kMenuRowRole);
        },
        Qt::SingleShotConnection);
    m_parts.snapshotMenu->popup(m_parts.snapshotList->viewport()->mapToGlobal(at));
}

bool MainWindow::FilterSnapshotListEvent(QObject* watched, QEvent* event)
{
    if (!m_parts.snapshotList)
        return false;
    if (watched == m_parts.snapshotList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && m_parts.sessionRows->HandleKey(key))
            return true;
        m_session->SetStepping((key == Qt::Key_Up || key == Qt::Key_Down) && m_session->Active());
        return false;
    }
    if (watched != m_parts.snapshotList->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
            ToggleSessionAt(mouse->position().toPoint());
        if (mouse->button() != Qt::RightButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            ShowSnapshotMenu(mouse->position().toPoint());
        return true;
    }
    case QEvent::ContextMenu:
        // The press showed the menu already.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    default:
        return false;
    }
}

// A press on a session row's arrow folds or unfolds the session; the press still chooses the row.
void MainWindow::ToggleSessionAt(const QPoint& at)
{
    const QModelIndex index = m_parts.snapshotList->indexAt(at);
    if (!index.isValid() || !index.data(SessionRows::kSessionTextRole).isValid())
        return;
    const int arrowEnd = m_parts.snapshotList->visualRect(index).left() + m_parts.snapshotList->fontMetrics().height();
    if (at.x() < arrowEnd)
        m_parts.sessionRows->ToggleSession(index.row());
}

// The actions that need a comparison follow it; the overview shows its changes.
void MainWindow::ComparingChanged()
{
    const bool comparing = m_session->Shown();
    const bool on = m_session->Active();
    m_parts.nextChangeAction->setEnabled(comparing);
    m_parts.previousChangeAction->setEnabled(comparing);
    m_parts.swapSidesAction->setEnabled(on);
    m_parts.leaveComparisonAction->setEnabled(on);
    for (QAction* action : {m_parts.nextChangeAction, m_parts.previousChangeAction, m_parts.swapSidesAction, m_parts.leaveComparisonAction})
        action->setVisible(on);
    if (m_parts.copyOlderAction) {
        m_parts.copyOlderAction->setEnabled(comparing);
        m_parts.copyOlderAction->setVisible(on);
    }
    ShowChangeCounter();
    PlaceViewParts();
}

// The rows are listed oldest first: the one before the open row was saved before it.
void MainWindow::CompareWithPrevious()
{
    if (m_openRow.empty())
        return;
    const int row = RowOf(*m_parts.snapshotList, m_openRow);
    if (row < 0)
        return;
    const int previous = m_parts.sessionRows->PreviousRow(row);
    if (previous < 0 || previous == row) {
        QApplication::beep();
        m_session->ShowNotice(Text(window_text::kOldestSnapshot));
        return;
    }
    m_session->Start(RowText(*m_parts.snapshotList, previous), m_openRow);
}

void MainWindow::CompareWithRow(int row)
{
    const std::string other = RowText(*m_parts.snapshotList, row);
    if (m_openRow.empty() || other.empty() || other == m_openRow)
        return;
    // Snapshot files are named by their save time, so the smaller path is the older snapshot.
    const bool otherIsOlder = SnapshotPath(m_snapshotDir, other) < SnapshotPath(m_snapshotDir, m_openRow);
    m_session->Start(otherIsOlder ? other : m_openRow, otherIsOlder ? m_openRow : other);
}

void MainWindow::CompareRows(int older, int newer)
{
    if (newer < 0 || newer >= m_parts.snapshotList->count())
        return;
    activateWindow();
    // Choosing the row opens it, as a click does.
    m_parts.snapshotList->setCurrentRow(newer);
    if (older >= 0 && older < m_parts.snapshotList->count() && older != newer)
        m_session->Start(RowText(*m_parts.snapshotList, older), RowText(*m_parts.snapshotList, newer));
}

// The calendar of writing and the sessions grouping, in the view's menu: the calendar's days
// open comparisons here.
void MainWindow::CreateWritingViews()
{
    m_parts.writingCalendar = new WritingCalendar({this, m_parts.snapshotList, [this] { return m_snapshotDir; },
                                                   [this](int older, int newer) { CompareRows(older, newer); },
                                                   [this] { return ViewArea(); }});
    connect(this, &MainWindow::RowsChanged, m_parts.writingCalendar, &WritingCalendar::RowsChanged);
    m_parts.writingCalendarAction = WindowAction(this, Text(window_text::kMenuWritingCalendar), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    connect(m_parts.writingCalendarAction, &QAction::triggered, m_parts.writingCalendar, &WritingCalendar::Open);
    m_parts.viewMenu->addAction(m_parts.writingCalendarAction);

    m_parts.sessionRowsAction = WindowAction(this, Text(window_text::kMenuSessionRows), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    m_parts.sessionRows = new SessionRows(*m_parts.snapshotList, *m_parts.sessionRowsAction, this);
    connect(this, &MainWindow::RowsChanged, m_parts.sessionRows, &SessionRows::Regroup);
    m_parts.viewMenu->addAction(m_parts.sessionRowsAction);
}

void MainWindow::CompareRowsShowing(int older, int newer, int hunk)
{
    CompareRows(older, newer);
    m_session->SelectOnceShown({ChangeToSelect::By::Hunk, hunk});
}

void MainWindow::CreateHistoryViews()
{
    m_parts.lostText = new LostTextWindow({this, m_parts.snapshotList, [this] { return m_snapshotDir; },
                                           [this](int older, int newer, int hunk) { CompareRowsShowing(older, newer, hunk); },
                                           [this] { return ViewArea(); }});
    connect(this, &MainWindow::RowsChanged, m_parts.lostText, &LostTextWindow::RowsChanged);
    m_parts.lostTextAction = WindowAction(this, Text(window_text::kMenuLostText), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(m_parts.lostTextAction, &QAction::triggered, m_parts.lostText, &LostTextWindow::Open);
    m_parts.viewMenu->addSeparator();
    m_parts.viewMenu->addAction(m_parts.lostTextAction);
}

void MainWindow::CompareRowWithPrevious(int row, uint32_t newerTextOffset)
{
    if (row < 0 || row >= m_parts.snapshotList->count())
        return;
    if (m_parts.snapshotList->currentRow() != row) {
        // Selecting the row opens it, as a click does.
        const QSignalBlocker block(m_parts.snapshotList);
        m_parts.snapshotList->setCurrentRow(row);
    }
    // A folded session compares the note before its first save with its last.
    const int previous = m_parts.sessionRows->PreviousRow(row);
    if (previous < 0 || previous == row) {
        RunHandler([&] { OpenSnapshot(RowText(*m_parts.snapshotList, row)); });
        m_session->ShowNotice(Text(window_text::kOldestSnapshot));
        return;
    }
    // The row is not read and laid out on its own first: the comparison shows it soon enough.
    m_openRow = RowText(*m_parts.snapshotList, row);
    m_session->Start(RowText(*m_parts.snapshotList, previous), m_openRow);
    m_session->SelectOnceShown({ChangeToSelect::By::NewerOffset, newerTextOffset});
}

// A row of the list is chosen as F7 chooses the next change.
void MainWindow::CreateChangeList()
{
    m_parts.changeList = new ChangeList({this, m_session, &m_parts.snapshotView->Comparisons(),
                                         [this](int index) {
                                             SelectChange(index);
                                             m_parts.actionList->UpdateForFocus();
                                         },
                                         [this] { return ViewArea(); }});
    m_parts.changeListAction = WindowAction(this, Text(window_text::kMenuChangeList), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    connect(m_parts.changeListAction, &QAction::triggered, m_parts.changeList, &ChangeList::Open);
    m_parts.viewMenu->addSeparator();
    m_parts.viewMenu->addAction(m_parts.changeListAction);
}

void MainWindow::CompareWithPreviousShowing(int change)
{
    CompareWithPrevious();
    m_session->SelectOnceShown({ChangeToSelect::By::Hunk, change});
}

void MainWindow::SwapSides()
{
    m_session->SwapSides();
}

// The left side is named for the screen reader; the actions follow the selection made.
void MainWindow::ComparisonShown()
{
    if (QWidget* older = m_parts.snapshotView->Comparisons().OlderSideWidget())
        older->setAccessibleName(Text(window_text::kOlderSideName) + QStringLiteral(" ") +
                                 GbkToQString(m_session->OlderRow()));
    m_parts.actionList->UpdateForFocus();
}

bool MainWindow::SelectChange(int index)
{
    return m_session->SelectChange(index);
}

void MainWindow::GoToChange(int step)
{
    m_session->GoToChange(step);
    m_parts.actionList->UpdateForFocus();
}

void MainWindow::LeaveComparison()
{
    // Escape closes the find bar first; the next one leaves the comparison.
    if (m_parts.findBar && m_parts.findBar->isVisible()) {
        m_parts.findBar->Close();
        return;
    }
    if (!m_session->Active() || m_openRow.empty())
        return;
    // The paragraph at the top of the view stays there in the snapshot shown again.
    ComparisonDisplay::Anchor top = m_parts.snapshotView->Comparisons().TopAnchor();
    top.inComparison = false;
    top.showSide.reset();
    const std::string row = m_openRow;
    RunHandler([&] { OpenSnapshot(row); });
    m_parts.snapshotView->Comparisons().ShowAnchor(top);
}

void MainWindow::ShowChangeCounter()
{
    if (!m_parts.changeCounter)
        return;
    m_parts.changeCounter->setText(m_session->CounterText());
    m_parts.changeCounter->setToolTip(m_session->Notice());
    PlaceStatus();
}

// The counter keeps its whole text; statusLabel has the rest of the width above the view. A
// comparison's label that would lose its counts there takes the hint's place as well, while the
// comparison is shown (the hint is about choosing a snapshot, which is done).
void MainWindow::PlaceStatus()
{
    if (!m_parts.changeCounter)
        return;
    const int right = m_parts.snapshotView->Widget()->geometry().right();
    const QFontMetrics metrics(m_parts.statusLabel->font());
    const int counterWidth = m_parts.changeCounter->text().isEmpty() ? 0 : metrics.horizontalAdvance(m_parts.changeCounter->text());
    const int reserved = counterWidth > 0 ? counterWidth + kCounterGap : 0;
    int left = kStatusLeft;
    const std::optional<ComparisonLabel>& label = m_session->Label();
    QString shown = label ? FitComparisonLabel(*label, metrics, std::max(0, right - left - reserved))
                          : FitPlainLabel(m_statusText, metrics, std::max(0, right - left - reserved));
    if (label && LabelCut(shown)) {
        left = m_parts.hintLabel->x();
        shown = FitComparisonLabel(*label, metrics, std::max(0, right - left - reserved));
    }
    m_parts.hintLabel->setVisible(left == kStatusLeft);
    m_parts.statusLabel->setText(shown);
    m_parts.statusLabel->adjustSize();
    m_parts.statusLabel->move(left, kStatusTop);
    m_parts.changeCounter->adjustSize();
    m_parts.changeCounter->move(m_parts.statusLabel->geometry().right() + 1 + kCounterGap, kStatusTop);
    m_parts.changeCounter->setVisible(counterWidth > 0);
}

// The overview takes the right edge of the view's place while it has something to show; the open
// find bar takes the bottom of the rest.
void MainWindow::PlaceViewParts()
{
    if (!m_parts.findBar || !m_parts.changeOverview || m_viewArea.isNull())
        return;
    const bool shown = m_session->Shown() || m_parts.findBar->isVisible();
    QRect area = m_viewArea;
    if (shown) {
        area.setRight(area.right() - ChangeOverview::kWidth);
        m_parts.changeOverview->setGeometry(area.right() + 1, m_viewArea.top(), ChangeOverview::kWidth, m_viewArea.height());
    }
    m_parts.changeOverview->setVisible(shown);
    m_parts.findBar->SetArea(area);
    m_parts.snapshotView->Comparisons().PlaceSides();
    RefreshOverview();
}

void MainWindow::RefreshOverview()
{
    if (!m_parts.changeOverview->isVisible())
        return;
    std::vector<vellum::OverviewTick> ticks;
    if (m_session->Shown())
        ticks = m_parts.snapshotView->Comparisons().ChangeTicks();
    const vellum::TCustomRVFormattedData* document = m_parts.snapshotView->FindDocument();
    if (m_parts.findBar->isVisible() && document) {
        const auto& matches = document->Highlights();
        for (size_t i = 0; i < matches.size(); ++i) {
            const double at = vellum::OverviewPosition(*document, matches[i].start);
            if (at >= 0)
                ticks.push_back({at, matches[i].current ? vellum::OverviewTick::Kind::CurrentMatch
                                                        : vellum::OverviewTick::Kind::Match,
                                 static_cast<int>(i)});
        }
    }
    m_parts.changeOverview->SetTicks(std::move(ticks));
}

// A change is selected as F7 would; a match is scrolled to the middle of the view.
void MainWindow::OverviewChosen(const vellum::OverviewTick& tick)
{
    using Kind = vellum::OverviewTick::Kind;
    if (tick.kind != Kind::Match && tick.kind != Kind::CurrentMatch) {
        SelectChange(tick.index);
        return;
    }
    vellum::TCustomRVFormattedData* document = m_parts.snapshotView->FindDocument();
    if (!document)
        return;
    document->ScrollToY(std::max(0, static_cast<int>(tick.at * document->DocumentHeight()) - document->GetClientHeight() / 2));
    m_parts.snapshotView->RefreshEditors();
}

} // namespace wenlocke
