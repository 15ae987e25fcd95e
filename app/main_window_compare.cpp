// Comparing two snapshots of the chosen notebook in the view: the menu entries and keys, the
// order of the two (older against newer, whichever was chosen first), and statusLabel's summary.
#include "app/main_window.h"

#include "core/catalog.h"
#include "app/main_window_texts.h"
#include "app/list_rows.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace wenlocke {
namespace {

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

QString Counts(uint64_t inserted, uint64_t deleted)
{
    return QString("+%1 \u2212%2").arg(inserted).arg(deleted);
}

// The characters as wenlocke-cli diff --json counts them, then the non-text items it lists as
// changes of their own, when there are any.
QString ChangeCounts(const ComparisonSummary& summary)
{
    QString counts = Text(window_text::kCompareCounts) + Counts(summary.inserted, summary.deleted) +
                     Text(window_text::kCompareChars);
    if (summary.insertedItems + summary.deletedItems > 0)
        counts += Text(window_text::kCompareItems) + Counts(summary.insertedItems, summary.deletedItems) +
                  Text(window_text::kCompareItemsEnd);
    if (summary.formatChanges > 0)
        counts += Text(window_text::kCompareFormat) + QString::number(summary.formatChanges) +
                  Text(window_text::kCompareFormatEnd);
    if (summary.movedParagraphs > 0)
        counts += Text(window_text::kCompareMoved) + QString::number(summary.movedParagraphs) +
                  Text(window_text::kCompareMovedEnd);
    return counts;
}

} // namespace

void MainWindow::CreateCompareActions()
{
    compareWithPreviousAction = WindowAction(this, Text(window_text::kMenuCompareWithPrevious), QKeySequence(Qt::CTRL | Qt::Key_D));
    nextChangeAction = WindowAction(this, QString(), QKeySequence(Qt::Key_F7));
    previousChangeAction = WindowAction(this, QString(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    leaveComparisonAction = WindowAction(this, QString(), QKeySequence(Qt::Key_Escape));
    connect(compareWithPreviousAction, &QAction::triggered, this, [this] { CompareWithPrevious(); });
    connect(nextChangeAction, &QAction::triggered, this, [this] { GoToChange(1); });
    connect(previousChangeAction, &QAction::triggered, this, [this] { GoToChange(-1); });
    connect(leaveComparisonAction, &QAction::triggered, this, [this] { LeaveComparison(); });
    viewMenu->addSeparator();
    viewMenu->addAction(compareWithPreviousAction);
    showFormatChangesAction = viewMenu->addAction(Text(window_text::kMenuShowFormatChanges));
    showFormatChangesAction->setCheckable(true);
    showFormatChangesAction->setChecked(true);
    connect(showFormatChangesAction, &QAction::toggled, this, [this](bool on) {
        snapshotView->SetShowFormatChanges(on);
        if (m_comparing && !m_comparedRow.empty())
            ShowComparison(m_comparedRow);
    });

    snapshotMenu = new QMenu(this);
    compareWithOpenAction = snapshotMenu->addAction(Text(window_text::kMenuCompareWithOpen));
    snapshotList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(snapshotList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowSnapshotMenu(at); });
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

void MainWindow::SetComparing(bool comparing)
{
    m_comparing = comparing;
    if (!comparing) {
        m_changeCount = 0;
        m_currentChange = -1;
    }
    nextChangeAction->setEnabled(comparing);
    previousChangeAction->setEnabled(comparing);
    leaveComparisonAction->setEnabled(comparing || m_comparisonRunning);
}

// The rows are listed oldest first: the one before the open row was saved before it.
void MainWindow::CompareWithPrevious()
{
    if (m_openRow.empty())
        return;
    for (int row = 1; row < snapshotList->count(); ++row) {
        if (RowText(*snapshotList, row) == m_openRow) {
            ShowComparison(RowText(*snapshotList, row - 1));
            return;
        }
    }
    QApplication::beep();
}

void MainWindow::CompareWithRow(int row)
{
    const std::string other = RowText(*snapshotList, row);
    if (m_openRow.empty() || other.empty() || other == m_openRow)
        return;
    ShowComparison(other);
}

// Snapshot files are named by their save time, so the smaller path is the older snapshot.
void MainWindow::ShowComparison(const std::string& otherRow)
{
    const std::string open = SnapshotPath(SnapshotDir, m_openRow);
    const std::string other = SnapshotPath(SnapshotDir, otherRow);
    const bool otherIsOlder = other < open;
    m_comparedRow = otherRow;
    const QString name = Text(window_text::kOpenSnapshotPrefix) + GbkToQString(m_openRow);
    SetComparing(false);
    SetStatusText(name + Text(window_text::kCompareWith) + GbkToQString(otherRow) + Text(window_text::kCompareRunning));
    m_comparisonRunning = true;
    snapshotView->ShowComparison(otherIsOlder ? other : open, otherIsOlder ? open : other,
                                [this, name, otherRow](const ComparisonSummary& summary) {
                                    ComparisonShown(name, otherRow, summary);
                                });
}

void MainWindow::ComparisonShown(const QString& name, const std::string& otherRow, const ComparisonSummary& summary)
{
    m_comparisonRunning = false;
    SetComparing(true);
    if (!summary.shown) {
        SetStatusText(name + Text(window_text::kCompareFailed));
        return;
    }
    QString label = name + Text(window_text::kCompareWith) + GbkToQString(otherRow);
    label += summary.same ? Text(window_text::kCompareSame) : ChangeCounts(summary);
    if (summary.same && summary.formatChanges > 0)
        label += Text(window_text::kCompareFormat) + QString::number(summary.formatChanges) +
                 Text(window_text::kCompareFormatEnd);
    if (summary.partial)
        label += Text(window_text::kComparePartial);
    SetStatusText(label + Text(window_text::kCompareEnd));
    m_changeCount = summary.changes;
    actionList->UpdateForFocus();
}

void MainWindow::GoToChange(int step)
{
    if (!m_comparing || m_changeCount == 0)
        return;
    m_currentChange = m_currentChange < 0 ? (step > 0 ? 0 : m_changeCount - 1)
                                          : (m_currentChange + step + m_changeCount) % m_changeCount;
    snapshotView->SelectChange(m_currentChange);
    actionList->UpdateForFocus();
}

void MainWindow::LeaveComparison()
{
    if (!(m_comparing || m_comparisonRunning) || m_openRow.empty())
        return;
    const std::string row = m_openRow;
    RunHandler([&] { OpenSnapshot(row); });
}

} // namespace wenlocke
