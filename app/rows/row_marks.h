// Stars and notes on the snapshot list's rows: 加星标 (Ctrl+B) stars or unstars the chosen row,
// 添加备注… (F2) gives it a short note, both also in the row's context menu; 只看有星标
// (Ctrl+Shift+B, at the end of the view's menu) lists only starred rows. A row shows its mark
// (★ and the note) after its text, and its accessible description says it; a starred row the
// history settings' count drops within a few saves is flagged 将被清理. The marks live in the
// user's own data (core/snapshot_marks.h), by notebook and stamp, never in the data folder.
#pragma once

#include "core/snapshot_marks.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QWidget;

namespace wenlocke {

class MessageSink;
class SessionRows;

// What a row's mark shows after its text: "★ 定稿", "★", "定稿", or empty; with DROPSOON (a
// starred snapshot the count drops soon) "★ 定稿 · 将被清理".
QString MarkText(const SnapshotMark& mark, bool dropSoon = false);
// The mark in words for a screen reader: "已加星标，将被清理，备注：定稿".
QString MarkWords(const SnapshotMark& mark, bool dropSoon);
// What a screen reader hears of ITEM: its figures' words, then its mark's.
QString RowDescription(const QListWidgetItem& item);
// ITEM's tooltip: its figures, then their words, then its mark, a line each.
QString RowToolTip(const QListWidgetItem& item);

struct RowMarksParts {
    QWidget& window;        // owns the actions (window-wide keys)
    QListWidget& list;      // the snapshot list
    QMenu& rowMenu;         // the snapshot list's context menu
    QMenu& viewMenu;        // 只看有星标 goes at its end
    SessionRows& sessions;  // hides rows too: the filter is laid over its folding
    MessageSink& messages;  // a damaged marks file, a marks file that cannot be written
    std::function<std::string()> notebook; // the id of the notebook the rows belong to (UTF-8)
    std::function<std::optional<int32_t>()> keptCount; // the settings' count of kept snapshots
};

class RowMarks : public QObject {
    Q_OBJECT
public:
    // The role holding a row's mark (a QString as MarkText gives it), unset for an unmarked row.
    static constexpr int kMarkRole = Qt::UserRole + 25;
    // The role holding the mark in words (a QString as MarkWords gives it).
    static constexpr int kMarkWordsRole = Qt::UserRole + 26;

    RowMarks(RowMarksParts parts, QObject* parent);

    QAction* StarAction = nullptr;
    QAction* NoteAction = nullptr;
    QAction* OnlyStarredAction = nullptr;
    // Asks for a note, given the current one; nothing when the user cancelled. A dialog unless
    // replaced (tests answer it themselves).
    std::function<std::optional<QString>(const QString& current)> AskNote;

    // ROW's mark; an empty one for a row that is no snapshot.
    SnapshotMark MarkOf(int row) const;
    // The same for the row whose stored text is ROWTEXT.
    SnapshotMark MarkOfRowText(const std::string& rowText) const;
    // The mark of NOTEBOOK's snapshot STAMP, whether or not the list shows it.
    SnapshotMark Find(const std::string& notebook, const std::string& stamp) const { return m_marks.Find(notebook, stamp); }
    void ToggleStar(int row);
    void SetNote(int row, const QString& note);
    bool OnlyStarred() const;
    void SetOnlyStarred(bool on);
    // The row the next menu entry acts on: the one a menu is open for (ROW < 0: none).
    void SetMenuRow(int row);
    // The rows changed (another notebook, or the count kept): their marks are shown again.
    void RowsChanged();

private:
    // The three actions, in the row menu and at the end of the view's menu.
    void CreateActions();
    // The row an action acts on: the menu's row while its menu is open, else the chosen row.
    int ActedRow() const;
    std::string StampOf(int row) const;
    static std::string StampOf(const std::string& rowText);
    void Set(int row, const SnapshotMark& mark);
    void ShowMark(int row);
    // Hides the unstarred rows while only starred ones are listed.
    void Filter();

    RowMarksParts m_parts;
    SnapshotMarks m_marks;
    QPersistentModelIndex m_menuRow;
    std::optional<int32_t> m_keptCount; // read with the rows
};

} // namespace wenlocke
