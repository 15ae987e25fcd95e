/*
 * Keeps a star and a note for each snapshot row, loaded from the marks file when the object is
 * built and written back after every change. The three window actions act on ActedRow (the context
 * menu's row while one is set, else the current row) and funnel into Set, which stores the mark by
 * notebook and stamp, saves the file, rewrites the row's item data and reapplies the filter.
 * ShowMark writes the mark into item roles, and RowDescription and RowToolTip combine those roles
 * with the figures that SnapshotFigures stores. Filter only ever hides rows, and it runs again
 * whenever SessionRows has laid out its own hiding.
 */
#include "app/rows/row_marks.h"

#include "app/message_sink.h"
#include "app/rows/list_rows.h"
#include "app/rows/session_rows.h"
#include "app/rows/snapshot_figures.h"
#include "core/catalog.h"
#include "core/figure_text.h"

#include <QAction>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace wenlocke {
namespace {

// The window is the parent, so it owns the action, and WindowShortcut together with addAction
// makes the key work anywhere in the window, even while no menu is open.
QAction* WindowAction(QWidget& window, const QString& caption, const QKeySequence& key)
{
    auto* action = new QAction(caption, &window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

std::optional<QString> AskNoteInDialog(QWidget& window, const QString& current)
{
    bool ok = false;
    const QString note = QInputDialog::getText(&window, QStringLiteral("备注"), QStringLiteral("这个版本的备注："),
                                               QLineEdit::Normal, current, &ok);
    // The ok flag tells a cancel from an accepted empty text, so accepting an empty note clears it
    // instead of being ignored.
    return ok ? std::optional<QString>(note) : std::nullopt;
}

} // namespace

QString MarkText(const SnapshotMark& mark, bool dropSoon)
{
    const QString note = QString::fromStdString(mark.note);
    // An unstarred mark shows only its note, so the drop flag never appears without a star. A star
    // with no note and dropSoon gives "★ · 将被清理".
    if (!mark.star)
        return note;
    const QString flag = dropSoon ? QStringLiteral(" · 将被清理") : QString();
    return note.isEmpty() ? QStringLiteral("★") + flag : QStringLiteral("★ ") + note + flag;
}

QString MarkWords(const SnapshotMark& mark, bool dropSoon)
{
    QStringList words;
    if (mark.star)
        words << QStringLiteral("已加星标");
    if (mark.star && dropSoon)
        words << QStringLiteral("将被清理");
    if (!mark.note.empty())
        words << QStringLiteral("备注：") + QString::fromStdString(mark.note);
    // Empty when there is neither a star nor a note.
    return words.join(QStringLiteral("，"));
}

QString RowDescription(const QListWidgetItem& item)
{
    QStringList parts;
    const QVariant figures = item.data(SnapshotFigures::kFiguresRole);
    // The figures role stays unset until SnapshotFigures has computed the row. Both ShowMark and
    // SnapshotFigures::Received rebuild the description, so it comes out whole whichever of them
    // writes last.
    if (figures.canConvert<ChangeFigures>())
        parts << QString::fromStdString(FigureWords(figures.value<ChangeFigures>()));
    const QString words = item.data(RowMarks::kMarkWordsRole).toString();
    if (!words.isEmpty())
        parts << words;
    return parts.join(QStringLiteral("，"));
}

QString RowToolTip(const QListWidgetItem& item)
{
    QStringList lines;
    const QVariant figures = item.data(SnapshotFigures::kFiguresRole);
    if (figures.canConvert<ChangeFigures>())
        lines << QString::fromStdString(FigureText(figures.value<ChangeFigures>()))
              << QString::fromStdString(FigureWords(figures.value<ChangeFigures>()));
    const QString mark = item.data(RowMarks::kMarkRole).toString();
    if (!mark.isEmpty())
        lines << mark;
    return lines.join(u'\n');
}

RowMarks::RowMarks(RowMarksParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_marks(MarksFile(MarksFolder()))
{
    std::string complaint;
    // A damaged file is reported through a zero-delay timer, so the message appears after
    // construction has finished.
    if (!m_marks.Load(complaint)) {
        // Told once the window is up, not from inside its making.
        QTimer::singleShot(0, this, [this, complaint] { m_parts.messages.ShowMessage(QString::fromStdString(complaint)); });
    }
    // The default asks in a dialog over the window. Callers may replace it.
    AskNote = [this](const QString& current) { return AskNoteInDialog(m_parts.window, current); };
    CreateActions();
    // Regrouping or folding sessions unhides rows, so the only-starred filter has to be laid again
    // each time.
    connect(&m_parts.sessions, &SessionRows::RowsShown, this, [this] { Filter(); });
    // The menu's row is forgotten once its entry (triggered after the menu hid) has run.
    connect(&m_parts.rowMenu, &QMenu::aboutToHide, this, [this] {
        // A persistent index keeps following its row if rows are inserted or removed while the
        // menu is open.
        QTimer::singleShot(0, this, [this] { m_menuRow = QPersistentModelIndex(); });
    });
}

void RowMarks::CreateActions()
{
    StarAction = WindowAction(m_parts.window, QStringLiteral("加星标"), QKeySequence(Qt::CTRL | Qt::Key_B));
    NoteAction = WindowAction(m_parts.window, QStringLiteral("添加备注…"), QKeySequence(Qt::Key_F2));
    OnlyStarredAction = WindowAction(m_parts.window, QStringLiteral("只看有星标"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    OnlyStarredAction->setCheckable(true);
    m_parts.rowMenu.addSeparator();
    m_parts.rowMenu.addAction(StarAction);
    m_parts.rowMenu.addAction(NoteAction);
    m_parts.viewMenu.addSeparator();
    m_parts.viewMenu.addAction(OnlyStarredAction);
    // On a row that is no snapshot, Set finds no stamp and nothing changes.
    connect(StarAction, &QAction::triggered, this, [this] { ToggleStar(ActedRow()); });
    connect(NoteAction, &QAction::triggered, this, [this] {
        const int row = ActedRow();
        if (StampOf(row).empty())
            return;
        // A cancelled dialog leaves the note as it was.
        if (const std::optional<QString> note = AskNote(QString::fromStdString(MarkOf(row).note)))
            SetNote(row, *note);
    });
    // Filter never unhides rows, so turning the filter off relies on Regroup showing every row
    // again.
    connect(OnlyStarredAction, &QAction::toggled, this, [this] {
        // The sessions' folding is laid again first; the filter then hides what it must.
        m_parts.sessions.Regroup();
        Filter();
    });
}

std::string RowMarks::StampOf(const std::string& rowText)
{
    const std::string stamp = StampFromRowText(rowText);
    // An empty stamp is the single sign, used throughout, that a row is no snapshot.
    return IsMarkStamp(stamp) ? stamp : std::string();
}

std::string RowMarks::StampOf(int row) const
{
    // currentRow() is -1 when no row is chosen, and that gives an empty stamp as well.
    if (row < 0 || row >= m_parts.list.count())
        return {};
    return StampOf(RowText(m_parts.list, row));
}

SnapshotMark RowMarks::MarkOf(int row) const
{
    return row < 0 || row >= m_parts.list.count() ? SnapshotMark() : MarkOfRowText(RowText(m_parts.list, row));
}

SnapshotMark RowMarks::MarkOfRowText(const std::string& rowText) const
{
    const std::string stamp = StampOf(rowText);
    return stamp.empty() ? SnapshotMark() : m_marks.Find(m_parts.notebook(), stamp);
}

void RowMarks::ToggleStar(int row)
{
    SnapshotMark mark = MarkOf(row);
    mark.star = !mark.star;
    Set(row, mark);
}

void RowMarks::SetNote(int row, const QString& note)
{
    SnapshotMark mark = MarkOf(row);
    mark.note = note.toStdString();
    Set(row, mark);
}

void RowMarks::Set(int row, const SnapshotMark& mark)
{
    const std::string stamp = StampOf(row);
    // If the store's Set reports false, nothing is saved, redrawn or filtered.
    if (stamp.empty() || !m_marks.Set(m_parts.notebook(), stamp, mark))
        return;
    std::string reason;
    // If the save fails, the error is shown, but the mark stays in memory and the row is still
    // redrawn.
    if (!m_marks.Save(reason))
        m_parts.messages.ShowError(QStringLiteral("无法保存星标和备注：") + QString::fromStdString(reason));
    ShowMark(row);
    Filter();
}

bool RowMarks::OnlyStarred() const
{
    return OnlyStarredAction->isChecked();
}

void RowMarks::SetOnlyStarred(bool on)
{
    OnlyStarredAction->setChecked(on);
}

void RowMarks::SetMenuRow(int row)
{
    // A negative row clears the menu row, so ActedRow falls back to the current row.
    m_menuRow = row < 0 ? QPersistentModelIndex() : QPersistentModelIndex(m_parts.list.model()->index(row, 0));
}

int RowMarks::ActedRow() const
{
    return m_menuRow.isValid() ? m_menuRow.row() : m_parts.list.currentRow();
}

void RowMarks::RowsChanged()
{
    // The kept count is read once here and cached, so later ShowMark calls from Set reuse it.
    m_keptCount = m_parts.keptCount();
    for (int row = 0; row < m_parts.list.count(); ++row)
        ShowMark(row);
    Filter();
}

void RowMarks::ShowMark(int row)
{
    QListWidgetItem* item = m_parts.list.item(row);
    if (!item)
        return;
    const SnapshotMark mark = MarkOf(row);
    // The list is oldest first, so the argument is the row's distance from the newest row. For
    // example, with 10 rows, row 7 passes 2 and the last row passes 0.
    const bool dropSoon = mark.star && DroppedSoon(size_t(m_parts.list.count() - 1 - row), m_keptCount);
    const QString text = MarkText(mark, dropSoon);
    // An invalid QVariant leaves the roles unset on an unmarked row.
    item->setData(kMarkRole, text.isEmpty() ? QVariant() : QVariant(text));
    item->setData(kMarkWordsRole, text.isEmpty() ? QVariant() : QVariant(MarkWords(mark, dropSoon)));
    // This comes after the mark roles are written, because RowDescription and RowToolTip read
    // them.
    item->setData(Qt::AccessibleDescriptionRole, RowDescription(*item));
    item->setData(Qt::ToolTipRole, RowToolTip(*item));
}

void RowMarks::Filter()
{
    // When the filter is off, nothing is done here and rows are shown again only by SessionRows.
    if (!OnlyStarred())
        return;
    for (int row = 0; row < m_parts.list.count(); ++row)
        if (!MarkOf(row).star)
            m_parts.list.setRowHidden(row, true);
}

} // namespace wenlocke
