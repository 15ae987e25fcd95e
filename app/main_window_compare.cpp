// Comparing two snapshots of the chosen notebook in the view: the menu entries and keys, the
// order of the two (older against newer, whichever was chosen first), and Label3's summary.
#include "app/main_window.h"

#include "app/catalog.h"
#include "app/form_texts.h"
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
    QString counts = Text(form_text::kCompareCounts) + Counts(summary.inserted, summary.deleted) +
                     Text(form_text::kCompareChars);
    if (summary.insertedItems + summary.deletedItems > 0)
        counts += Text(form_text::kCompareItems) + Counts(summary.insertedItems, summary.deletedItems) +
                  Text(form_text::kCompareItemsEnd);
    return counts;
}

} // namespace

void TForm1::CreateCompareActions()
{
    CompareWithPrevious1 = WindowAction(this, Text(form_text::kMenuCompareWithPrevious), QKeySequence(Qt::CTRL | Qt::Key_D));
    NextChange1 = WindowAction(this, QString(), QKeySequence(Qt::Key_F7));
    PreviousChange1 = WindowAction(this, QString(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    LeaveComparison1 = WindowAction(this, QString(), QKeySequence(Qt::Key_Escape));
    connect(CompareWithPrevious1, &QAction::triggered, this, [this] { CompareWithPrevious(); });
    connect(NextChange1, &QAction::triggered, this, [this] { GoToChange(1); });
    connect(PreviousChange1, &QAction::triggered, this, [this] { GoToChange(-1); });
    connect(LeaveComparison1, &QAction::triggered, this, [this] { LeaveComparison(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(CompareWithPrevious1);

    SnapshotMenu1 = new QMenu(this);
    CompareWithOpen1 = SnapshotMenu1->addAction(Text(form_text::kMenuCompareWithOpen));
    ListBox3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox3, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowSnapshotMenu(at); });
    SetComparing(false);
}

void TForm1::ShowSnapshotMenu(const QPoint& at)
{
    const QListWidgetItem* item = ListBox3->itemAt(at);
    if (!item)
        return;
    const int row = ListBox3->row(item);
    CompareWithOpen1->setEnabled(!m_openRow.empty() && RowText(*ListBox3, row) != m_openRow);
    disconnect(CompareWithOpen1, &QAction::triggered, this, nullptr);
    connect(CompareWithOpen1, &QAction::triggered, this, [this, row] { CompareWithRow(row); });
    SnapshotMenu1->popup(ListBox3->viewport()->mapToGlobal(at));
}

void TForm1::SetComparing(bool comparing)
{
    m_comparing = comparing;
    if (!comparing) {
        m_changeCount = 0;
        m_currentChange = -1;
    }
    NextChange1->setEnabled(comparing);
    PreviousChange1->setEnabled(comparing);
    LeaveComparison1->setEnabled(comparing || m_comparisonRunning);
}

// The rows are listed oldest first: the one before the open row was saved before it.
void TForm1::CompareWithPrevious()
{
    if (m_openRow.empty())
        return;
    for (int row = 1; row < ListBox3->count(); ++row) {
        if (RowText(*ListBox3, row) == m_openRow) {
            ShowComparison(RowText(*ListBox3, row - 1));
            return;
        }
    }
    QApplication::beep();
}

void TForm1::CompareWithRow(int row)
{
    const std::string other = RowText(*ListBox3, row);
    if (m_openRow.empty() || other.empty() || other == m_openRow)
        return;
    ShowComparison(other);
}

// Snapshot files are named by their save time, so the smaller path is the older snapshot.
void TForm1::ShowComparison(const std::string& otherRow)
{
    const std::string open = SnapshotPath(SnapshotDir, m_openRow);
    const std::string other = SnapshotPath(SnapshotDir, otherRow);
    const bool otherIsOlder = other < open;
    const QString name = Text(form_text::kOpenSnapshotPrefix) + GbkToQString(m_openRow);
    SetComparing(false);
    SetLabel3(name + Text(form_text::kCompareWith) + GbkToQString(otherRow) + Text(form_text::kCompareRunning));
    m_comparisonRunning = true;
    VellumEdit1->ShowComparison(otherIsOlder ? other : open, otherIsOlder ? open : other,
                                [this, name, otherRow](const ComparisonSummary& summary) {
                                    ComparisonShown(name, otherRow, summary);
                                });
}

void TForm1::ComparisonShown(const QString& name, const std::string& otherRow, const ComparisonSummary& summary)
{
    m_comparisonRunning = false;
    SetComparing(true);
    if (!summary.shown) {
        SetLabel3(name + Text(form_text::kCompareFailed));
        return;
    }
    QString label = name + Text(form_text::kCompareWith) + GbkToQString(otherRow);
    label += summary.same ? Text(form_text::kCompareSame) : ChangeCounts(summary);
    if (summary.partial)
        label += Text(form_text::kComparePartial);
    SetLabel3(label + Text(form_text::kCompareEnd));
    m_changeCount = summary.changes;
    ActionList1->UpdateForFocus();
}

void TForm1::GoToChange(int step)
{
    if (!m_comparing || m_changeCount == 0)
        return;
    m_currentChange = m_currentChange < 0 ? (step > 0 ? 0 : m_changeCount - 1)
                                          : (m_currentChange + step + m_changeCount) % m_changeCount;
    VellumEdit1->SelectChange(m_currentChange);
    ActionList1->UpdateForFocus();
}

void TForm1::LeaveComparison()
{
    if (!(m_comparing || m_comparisonRunning) || m_openRow.empty())
        return;
    const std::string row = m_openRow;
    RunHandler([&] { OpenSnapshot(row); });
}

} // namespace wenlocke
