// 按会话分组: the snapshot list seen as writing sessions. Each session of more than one save
// folds into its newest row, which then reads as the session (its first and last time, its
// number of saves, its figures summed); the older rows of a folded session are hidden, never
// removed, so a row's number stays the snapshot it always was for everything else in the window.
// Right unfolds a session and Left folds it again, as tree views do.
#pragma once

#include "core/writing_sessions.h"

#include <QObject>
#include <QString>

#include <set>
#include <string>
#include <vector>

class QAction;
class QListWidget;

namespace wenlocke {

// The text a folded session's row shows: "▸ 03-15 11:15–11:29 · 2 次保存".
QString SessionRowText(const std::string& firstStamp, const std::string& lastStamp, size_t saves, bool folded);

class SessionRows : public QObject {
    Q_OBJECT
public:
    // On a session's newest row: the text it shows instead of its stamp (a QString).
    static constexpr int kSessionTextRole = Qt::UserRole + 22;
    // On a folded session's newest row: the session's summed figures (a ChangeFigures).
    static constexpr int kSessionFiguresRole = Qt::UserRole + 23;
    // On the rows of an unfolded session: true, so they are drawn set in under it.
    static constexpr int kSessionMemberRole = Qt::UserRole + 24;

    // ACTION is the checkable menu entry that turns grouping on and off.
    SessionRows(QListWidget& list, QAction& action, QObject* parent);

    bool Grouped() const { return m_grouped; }
    void SetGrouped(bool grouped);
    // The rows changed (another notebook): sessions are worked out again, all folded.
    void Regroup();
    // Right unfolds the current row's session, Left folds it; true when the key was used.
    bool HandleKey(int key);
    // Folds or unfolds the session whose newest row is ROW.
    void ToggleSession(int row);
    // The row a comparison of ROW starts from: for a folded session the save before its first
    // (its first save when it opens the notebook), else the row before ROW.
    int PreviousRow(int row) const;
    // Sessions, oldest first, as last worked out (empty while not grouped).
    const std::vector<WritingSession>& Sessions() const { return m_sessions; }

signals:
    // Rows were hidden or shown again (grouped, folded, unfolded, or another notebook's rows).
    void RowsShown();

private:
    // The session holding ROW, or nullptr.
    const WritingSession* SessionOf(int row) const;
    bool Folded(const WritingSession& session) const;
    void SetFolded(const WritingSession& session, bool folded);
    // Hides or shows the rows and writes the session rows' texts.
    void Show();
    void ShowSession(const WritingSession& session);
    // The figures of a session's saves, summed into its row.
    void SumFigures();
    void Clear();

    QListWidget& m_list;
    QAction& m_action;
    bool m_grouped = false;
    std::vector<WritingSession> m_sessions;
    // Unfolded sessions, by their newest row's stamp: they stay open while figures come in.
    std::set<std::string> m_unfolded;
    bool m_sumQueued = false;
};

} // namespace wenlocke
