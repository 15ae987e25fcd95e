// Comparing two snapshots of the chosen notebook in the view: the menu entries and keys, the
// order of the two (older against newer, whichever was chosen first), the label naming the two
// sides, the change counter and the review that follows Up and Down in the snapshot list.
#include "app/main_window.h"

#include "core/catalog.h"
#include "vellum/layout/custom_rv_formatted_data.h"
#include "app/change_overview.h"
#include "app/find_bar.h"
#include "app/main_window_texts.h"
#include "app/list_rows.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace wenlocke {
namespace {

constexpr int kNoticeMilliseconds = 2000;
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

std::string RowText(const QListWidget& list, int row)
{
    const QListWidgetItem* item = list.item(row);
    return item ? QStringToGbk(item->text()) : std::string();
}

int RowOf(const QListWidget& list, const std::string& text)
{
    for (int row = 0; row < list.count(); ++row)
        if (RowText(list, row) == text)
            return row;
    return -1;
}

QString Counts(uint64_t inserted, uint64_t deleted)
{
    return QString("+%1 \u2212%2").arg(inserted).arg(deleted);
}

// "，格式 N 处" when formatting alone changed somewhere, else nothing.
QString FormatCount(const ComparisonSummary& summary)
{
    if (summary.formatChanges == 0)
        return {};
    return Text(window_text::kCompareFormat) + QString::number(summary.formatChanges) +
           Text(window_text::kCompareFormatEnd);
}

// The characters as wenlocke-cli diff --json counts them, then the non-text items it lists as
// changes of their own, when there are any, then formatting changes and moved paragraphs; SHORT
// leaves the words out but the counts in.
QString ChangeCounts(const ComparisonSummary& summary, bool brief)
{
    QString counts = Counts(summary.inserted, summary.deleted);
    if (!brief)
        counts += Text(window_text::kCompareChars);
    if (summary.insertedItems + summary.deletedItems > 0)
        counts += (brief ? Text(window_text::kCompareShortItems) : Text(window_text::kCompareItems)) +
                  Counts(summary.insertedItems, summary.deletedItems) +
                  (brief ? QString() : Text(window_text::kCompareItemsEnd));
    counts += FormatCount(summary);
    if (summary.movedParagraphs > 0)
        counts += Text(window_text::kCompareMoved) + QString::number(summary.movedParagraphs) +
                  Text(window_text::kCompareMovedEnd);
    if (summary.Partial())
        counts += brief ? Text(window_text::kCompareShortPartial) : Text(window_text::kComparePartial);
    return counts;
}

} // namespace

void MainWindow::CreateCompareActions()
{
    compareWithPreviousAction = WindowAction(this, Text(window_text::kMenuCompareWithPrevious), QKeySequence(Qt::CTRL | Qt::Key_D));
    nextChangeAction = WindowAction(this, Text(window_text::kMenuNextChange), QKeySequence(Qt::Key_F7));
    previousChangeAction = WindowAction(this, Text(window_text::kMenuPreviousChange), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    swapSidesAction = WindowAction(this, Text(window_text::kMenuSwapSides), QKeySequence());
    leaveComparisonAction = WindowAction(this, Text(window_text::kMenuLeaveComparison), QKeySequence(Qt::Key_Escape));
    connect(compareWithPreviousAction, &QAction::triggered, this, [this] { CompareWithPrevious(); });
    connect(nextChangeAction, &QAction::triggered, this, [this] { GoToChange(1); });
    connect(previousChangeAction, &QAction::triggered, this, [this] { GoToChange(-1); });
    connect(swapSidesAction, &QAction::triggered, this, [this] { SwapSides(); });
    connect(leaveComparisonAction, &QAction::triggered, this, [this] { LeaveComparison(); });
    viewMenu->addSeparator();
    for (QAction* action : {compareWithPreviousAction, nextChangeAction, previousChangeAction, swapSidesAction,
                            leaveComparisonAction})
        viewMenu->addAction(action);
    showFormatChangesAction = viewMenu->addAction(Text(window_text::kMenuShowFormatChanges));
    showFormatChangesAction->setCheckable(true);
    showFormatChangesAction->setChecked(true);
    connect(showFormatChangesAction, &QAction::toggled, this, [this](bool on) {
        snapshotView->SetShowFormatChanges(on);
        if (m_comparing && !m_olderRow.empty()) {
            const std::string older = m_olderRow;
            const std::string newer = m_newerRow;
            ShowComparison(older, newer);
        }
    });

    sideBySideAction = WindowAction(this, Text(window_text::kMenuSideBySide), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    sideBySideAction->setCheckable(true);
    viewMenu->addAction(sideBySideAction);
    connect(sideBySideAction, &QAction::toggled, this, [this](bool on) { SetSideBySide(on); });

    snapshotMenu = new QMenu(this);
    compareWithOpenAction = snapshotMenu->addAction(Text(window_text::kMenuCompareWithOpen));
    snapshotList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(snapshotList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowSnapshotMenu(at); });
    // The right button only opens the menu: a row it chose would be opened, and the row under
    // the pointer could then never be compared with the one open before.
    snapshotList->viewport()->installEventFilter(this);
    snapshotList->installEventFilter(this);

    changeCounter = new QLabel(this);
    changeCounter->setObjectName(QStringLiteral("changeCounter"));
    changeCounter->setFont(statusLabel->font());
    changeOverview = new ChangeOverview(this);
    changeOverview->OnChoose = [this](const vellum::OverviewTick& tick) { OverviewChosen(tick); };
    // Ticks stand where the whole layout puts them: they come once a layout going on ends.
    snapshotView->SetLayoutListener([this] { RefreshOverview(); });
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, this, [this] { ShowCompareNotice(QString()); });
    SetComparing(false);
}

void MainWindow::ShowSnapshotMenu(const QPoint& at)
{
    const QListWidgetItem* item = snapshotList->itemAt(at);
    if (!item)
        return;
    const int row = snapshotList->row(item);
    compareWithOpenAction->setEnabled(!m_openRow.empty() && RowText(*snapshotList, row) != m_openRow);
    disconnect(compareWithOpenAction, &QAction::triggered, this, nullptr);
    connect(compareWithOpenAction, &QAction::triggered, this, [this, row] { CompareWithRow(row); });
    snapshotMenu->popup(snapshotList->viewport()->mapToGlobal(at));
}

bool MainWindow::FilterSnapshotListEvent(QObject* watched, QEvent* event)
{
    if (!snapshotList)
        return false;
    if (watched == snapshotList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_stepping = (key == Qt::Key_Up || key == Qt::Key_Down) && (m_comparing || m_comparisonRunning);
        return false;
    }
    if (watched != snapshotList->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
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

// The comparison shown is made again in the other form, keeping its selected change, or else the
// paragraph at the top of the view.
void MainWindow::SetSideBySide(bool on)
{
    snapshotView->SetSideBySide(on);
    if (!(m_comparing || m_comparisonRunning) || m_olderRow.empty())
        return;
    const int change = m_currentChange;
    std::optional<SnapshotView::Anchor> anchor;
    if (change < 0)
        anchor = snapshotView->TopAnchor();
    const std::string older = m_olderRow;
    const std::string newer = m_newerRow;
    ShowComparison(older, newer);
    if (change >= 0)
        m_selectChange = change;
    else
        m_anchor = anchor;
}

void MainWindow::SetComparing(bool comparing)
{
    m_comparing = comparing;
    if (!comparing) {
        m_changeCount = 0;
        m_currentChange = -1;
        if (!m_comparisonRunning)
            m_label.reset();
    }
    const bool on = comparing || m_comparisonRunning;
    nextChangeAction->setEnabled(comparing);
    previousChangeAction->setEnabled(comparing);
    swapSidesAction->setEnabled(on);
    leaveComparisonAction->setEnabled(on);
    for (QAction* action : {nextChangeAction, previousChangeAction, swapSidesAction, leaveComparisonAction})
        action->setVisible(on);
    ShowChangeCounter();
    PlaceViewParts();
}

// The rows are listed oldest first: the one before the open row was saved before it.
void MainWindow::CompareWithPrevious()
{
    if (m_openRow.empty())
        return;
    const int row = RowOf(*snapshotList, m_openRow);
    if (row == 0) {
        QApplication::beep();
        ShowCompareNotice(Text(window_text::kOldestSnapshot));
        return;
    }
    if (row > 0)
        ShowComparison(RowText(*snapshotList, row - 1), m_openRow);
}

void MainWindow::CompareWithRow(int row)
{
    const std::string other = RowText(*snapshotList, row);
    if (m_openRow.empty() || other.empty() || other == m_openRow)
        return;
    // Snapshot files are named by their save time, so the smaller path is the older snapshot.
    const bool otherIsOlder = SnapshotPath(SnapshotDir, other) < SnapshotPath(SnapshotDir, m_openRow);
    ShowComparison(otherIsOlder ? other : m_openRow, otherIsOlder ? m_openRow : other);
}

void MainWindow::CompareRowWithPrevious(int row, uint32_t newerTextOffset)
{
    if (row < 0 || row >= snapshotList->count())
        return;
    if (snapshotList->currentRow() != row) {
        // Selecting the row opens it, as a click does.
        const QSignalBlocker block(snapshotList);
        snapshotList->setCurrentRow(row);
    }
    if (row == 0) {
        RunHandler([&] { OpenSnapshot(RowText(*snapshotList, row)); });
        ShowCompareNotice(Text(window_text::kOldestSnapshot));
        return;
    }
    // The row is not read and laid out on its own first: the comparison shows it soon enough.
    m_openRow = RowText(*snapshotList, row);
    ShowComparison(RowText(*snapshotList, row - 1), m_openRow);
    m_selectOffset = newerTextOffset;
}

// The snapshot the comparison before (OLDER against NEWER) and the one now running share keeps
// TOP's place: it was the newer side and is now the older one, or the other way round.
SnapshotView::Anchor MainWindow::SharedAnchor(SnapshotView::Anchor top, const std::string& older,
                                              const std::string& newer) const
{
    if (!top.inComparison)
        return top;
    if (newer == m_olderRow) {
        top.showSide = vellum::compare::Side::Older;
        top.offset = top.newerOffset;
    } else if (older == m_newerRow) {
        top.showSide = vellum::compare::Side::Newer;
        top.offset = top.olderOffset;
    }
    return top;
}

void MainWindow::CompareWithPreviousShowing(int change)
{
    CompareWithPrevious();
    if (m_comparisonRunning)
        m_selectIndex = change;
}

void MainWindow::SwapSides()
{
    if (!(m_comparing || m_comparisonRunning) || m_olderRow.empty())
        return;
    const std::string older = m_olderRow;
    ShowComparison(m_newerRow, older);
}

void MainWindow::ShowComparison(const std::string& olderRow, const std::string& newerRow)
{
    m_comparisonRunning = true;
    SetComparing(false);
    m_olderRow = olderRow;
    m_newerRow = newerRow;
    m_selectOffset.reset();
    m_selectIndex.reset();
    m_selectChange.reset();
    m_anchor.reset();
    m_label = ComparisonLabel{GbkToQString(olderRow), GbkToQString(newerRow), Text(window_text::kCompareRunning), {}};
    SetStatusText(ComparisonLabelText(*m_label));
    snapshotView->ShowComparison(SnapshotPath(SnapshotDir, olderRow), SnapshotPath(SnapshotDir, newerRow),
                                [this](const ComparisonSummary& summary) { ComparisonShown(summary); });
}

void MainWindow::ComparisonShown(const ComparisonSummary& summary)
{
    m_comparisonRunning = false;
    ComparisonLabel label{GbkToQString(m_olderRow), GbkToQString(m_newerRow), {}, {}};
    SetComparing(true);
    if (!summary.shown)
        label.state = Text(window_text::kCompareFailed);
    // Formatting alone changed: 无变化 with the count of its places.
    else if (summary.same || summary.formatOnly)
        label.state = Text(window_text::kCompareSame) + FormatCount(summary);
    else {
        label.state = ChangeCounts(summary, false);
        label.shortState = ChangeCounts(summary, true);
    }
    m_label = label;
    SetStatusText(ComparisonLabelText(label));
    m_changeCount = summary.shown ? summary.changes : 0;
    int first = 0;
    if (m_selectOffset)
        first = std::max(0, snapshotView->ChangeAtOffset(*m_selectOffset));
    else if (m_selectIndex)
        first = std::clamp(snapshotView->ChangeOfHunk(*m_selectIndex), 0, std::max(0, m_changeCount - 1));
    else if (m_selectChange)
        first = std::clamp(*m_selectChange, 0, std::max(0, m_changeCount - 1));
    m_selectOffset.reset();
    m_selectIndex.reset();
    m_selectChange.reset();
    if (QWidget* older = snapshotView->OlderSideWidget())
        older->setAccessibleName(Text(window_text::kOlderSideName) + QStringLiteral(" ") + GbkToQString(m_olderRow));
    // Review keeps the paragraph that was at the top in place; F7 then starts at the first change.
    const bool anchored = m_anchor && snapshotView->ShowAnchor(*m_anchor);
    m_anchor.reset();
    if (anchored || !SelectChange(first))
        ShowChangeCounter();
    actionList->UpdateForFocus();
}

bool MainWindow::SelectChange(int index)
{
    if (!m_comparing || index < 0 || index >= m_changeCount)
        return false;
    m_currentChange = index;
    snapshotView->SelectChange(index);
    ShowChangeCounter();
    return true;
}

void MainWindow::GoToChange(int step)
{
    if (!m_comparing || m_changeCount == 0)
        return;
    const int next = m_currentChange < 0 ? (step > 0 ? 0 : m_changeCount - 1)
                                         : (m_currentChange + step + m_changeCount) % m_changeCount;
    const bool cameRound = m_currentChange >= 0 && (step > 0 ? next <= m_currentChange : next >= m_currentChange);
    SelectChange(next);
    if (cameRound)
        ShowCompareNotice(Text(step > 0 ? window_text::kWrappedToFirst : window_text::kWrappedToLast));
    actionList->UpdateForFocus();
}

void MainWindow::LeaveComparison()
{
    if (!(m_comparing || m_comparisonRunning) || m_openRow.empty())
        return;
    const std::string row = m_openRow;
    RunHandler([&] { OpenSnapshot(row); });
}

void MainWindow::ShowChangeCounter()
{
    if (!changeCounter)
        return;
    QString text;
    if (m_comparing && m_changeCount > 0 && m_currentChange >= 0)
        text = Text(window_text::kChangeCounter).arg(m_currentChange + 1).arg(m_changeCount);
    if (!m_notice.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("  ")) + m_notice;
    changeCounter->setText(text);
    changeCounter->setToolTip(m_notice);
    PlaceStatus();
}

void MainWindow::ShowCompareNotice(const QString& notice)
{
    m_notice = notice;
    if (!notice.isEmpty())
        m_noticeTimer->start(kNoticeMilliseconds);
    ShowChangeCounter();
}

// The counter keeps its whole text; statusLabel has the rest of the width above the view. A
// comparison's label that would lose its counts there takes the hint's place as well, while the
// comparison is shown (the hint is about choosing a snapshot, which is done).
void MainWindow::PlaceStatus()
{
    if (!changeCounter)
        return;
    const int right = snapshotView->Widget()->geometry().right();
    const QFontMetrics metrics(statusLabel->font());
    const int counterWidth = changeCounter->text().isEmpty() ? 0 : metrics.horizontalAdvance(changeCounter->text());
    const int reserved = counterWidth > 0 ? counterWidth + kCounterGap : 0;
    int left = kStatusLeft;
    QString shown = m_label ? FitComparisonLabel(*m_label, metrics, std::max(0, right - left - reserved))
                            : FitPlainLabel(m_statusText, metrics, std::max(0, right - left - reserved));
    if (m_label && LabelCut(shown)) {
        left = hintLabel->x();
        shown = FitComparisonLabel(*m_label, metrics, std::max(0, right - left - reserved));
    }
    hintLabel->setVisible(left == kStatusLeft);
    statusLabel->setText(shown);
    statusLabel->adjustSize();
    statusLabel->move(left, kStatusTop);
    changeCounter->adjustSize();
    changeCounter->move(statusLabel->geometry().right() + 1 + kCounterGap, kStatusTop);
    changeCounter->setVisible(counterWidth > 0);
}

// The overview takes the right edge of the view's place while it has something to show; the open
// find bar takes the bottom of the rest.
void MainWindow::PlaceViewParts()
{
    if (!findBar || !changeOverview || m_viewArea.isNull())
        return;
    const bool shown = m_comparing || findBar->isVisible();
    QRect area = m_viewArea;
    if (shown) {
        area.setRight(area.right() - ChangeOverview::kWidth);
        changeOverview->setGeometry(area.right() + 1, m_viewArea.top(), ChangeOverview::kWidth, m_viewArea.height());
    }
    changeOverview->setVisible(shown);
    findBar->SetArea(area);
    snapshotView->PlaceSides();
    RefreshOverview();
}

void MainWindow::RefreshOverview()
{
    if (!changeOverview->isVisible())
        return;
    std::vector<vellum::OverviewTick> ticks;
    if (m_comparing)
        ticks = snapshotView->ChangeTicks();
    const vellum::TCustomRVFormattedData* document = snapshotView->FindDocument();
    if (findBar->isVisible() && document) {
        const auto& matches = document->Highlights();
        for (size_t i = 0; i < matches.size(); ++i) {
            const double at = vellum::OverviewPosition(*document, matches[i].start);
            if (at >= 0)
                ticks.push_back({at, matches[i].current ? vellum::OverviewTick::Kind::CurrentMatch
                                                        : vellum::OverviewTick::Kind::Match,
                                 static_cast<int>(i)});
        }
    }
    changeOverview->SetTicks(std::move(ticks));
}

// A change is selected as F7 would; a match is scrolled to the middle of the view.
void MainWindow::OverviewChosen(const vellum::OverviewTick& tick)
{
    using Kind = vellum::OverviewTick::Kind;
    if (tick.kind != Kind::Match && tick.kind != Kind::CurrentMatch) {
        SelectChange(tick.index);
        return;
    }
    vellum::TCustomRVFormattedData* document = snapshotView->FindDocument();
    if (!document)
        return;
    document->ScrollToY(std::max(0, static_cast<int>(tick.at * document->DocumentHeight()) - document->GetClientHeight() / 2));
    snapshotView->RefreshEditors();
}

} // namespace wenlocke
