/*
 * Groups the snapshot rows into writing sessions by their stamps, and folds each session of more
 * than one save into its newest row by hiding the older rows. Regroup clears every row's hidden
 * flag and session roles, works out the sessions, lets Show hide members and write the session
 * text, then lets SumFigures add up the members' figures. Fold state is kept in m_unfolded, keyed
 * by the newest row's text rather than its index. Every change to which rows are hidden emits
 * RowsShown so listeners such as RowMarks can reapply their own hiding.
 */
#include "app/rows/session_rows.h"

#include "app/rows/list_rows.h"
#include "app/rows/snapshot_figures.h"
#include "core/catalog.h"
#include "core/history_span.h"

#include <QAction>
#include <QListWidget>
#include <QTimer>

namespace wenlocke {
namespace {

QString TwoDigits(int value)
{
    // Pads to two digits, so 3 becomes "03".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString DayText(const StampTime& time)
{
    return TwoDigits(time.month) + QLatin1Char('-') + TwoDigits(time.day);
}

QString ClockText(const StampTime& time)
{
    return TwoDigits(time.hour) + QLatin1Char(':') + TwoDigits(time.minute);
}

// "03-15 11:15–11:29", the day written twice only when the session ran past midnight.
QString SpanText(const std::string& firstStamp, const std::string& lastStamp)
{
    const std::optional<StampTime> first = ParseStamp(firstStamp);
    const std::optional<StampTime> last = ParseStamp(lastStamp);
    // If either stamp cannot be parsed, the raw stamps are joined by a dash.
    if (!first || !last)
        return QString::fromStdString(firstStamp) + u'–' + QString::fromStdString(lastStamp);
    // When the session crosses midnight, both days are written, for example "03-15 23:50–03-16
    // 00:10".
    const bool oneDay = first->year == last->year && first->month == last->month && first->day == last->day;
    return DayText(*first) + u' ' + ClockText(*first) + u'–' + (oneDay ? QString() : DayText(*last) + u' ') + ClockText(*last);
}

// The session holding ROW among SESSIONS (oldest first), or nullptr.
const WritingSession* SessionHolding(const std::vector<WritingSession>& sessions, int row)
{
    if (row < 0)
        return nullptr;
    // This needs the sessions ordered by row and not overlapping. It finds the first session
    // ending at or after ROW. For example, with sessions at rows 0–2 and 5–7, row 4 finds 5–7, but
    // since 5 > 4 the row lies between sessions and nullptr comes back.
    const auto found = std::partition_point(sessions.begin(), sessions.end(),
                                            [row](const WritingSession& s) { return s.lastRow < size_t(row); });
    return found != sessions.end() && found->firstRow <= size_t(row) ? &*found : nullptr;
}

std::string StampOfRow(const QListWidget& list, int row)
{
    return StampFromRowText(RowText(list, row));
}

} // namespace

QString SessionRowText(const std::string& firstStamp, const std::string& lastStamp, size_t saves, bool folded)
{
    return QString(folded ? u'▸' : u'▾') + u' ' + SpanText(firstStamp, lastStamp) + QStringLiteral(" · %1 次保存").arg(saves);
}

SessionRows::SessionRows(QListWidget& list, QAction& action, QObject* parent)
    : QObject(parent), m_list(list), m_action(action)
{
    m_action.setCheckable(true);
    connect(&m_action, &QAction::toggled, this, [this](bool on) { SetGrouped(on); });
    // Figures come row by row; the sums are redone once for a burst of them.
    connect(m_list.model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Changes to other roles are ignored, including the session roles this class
                // writes itself, so writing a sum never queues another one.
                if (!m_grouped || m_sumQueued || !roles.contains(SnapshotFigures::kFiguresRole))
                    return;
                m_sumQueued = true;
                // A single pass 50 ms later covers every figure that arrives within that time.
                QTimer::singleShot(50, this, [this] {
                    m_sumQueued = false;
                    SumFigures();
                });
            });
    // A row chosen from elsewhere (the history search, the calendar, the memory) is never left
    // hidden inside a folded session.
    connect(&m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const WritingSession* session = SessionOf(row);
        // SessionOf gives nothing for one-save sessions, so only a row hidden by folding makes its
        // session unfold.
        if (session && m_list.isRowHidden(row))
            SetFolded(*session, false);
    });
}

void SessionRows::SetGrouped(bool grouped)
{
    // setChecked emits toggled, which re-enters here with the same value and does the work. When
    // that call returns, m_grouped already matches and the outer call returns, so Regroup runs
    // once.
    if (m_action.isChecked() != grouped)
        m_action.setChecked(grouped); // comes back here through toggled
    if (m_grouped == grouped)
        return;
    m_grouped = grouped;
    // Both turning grouping on and turning it off forget which sessions were unfolded.
    m_unfolded.clear();
    Regroup();
}

void SessionRows::Regroup()
{
    // The clear runs even when ungrouping, so every row comes back into view.
    Clear();
    m_sessions.clear();
    if (!m_grouped) {
        emit RowsShown();
        return;
    }
    std::vector<std::string> stamps;
    for (const std::string& row : RowTexts(m_list))
        stamps.push_back(StampFromRowText(row));
    m_sessions = GroupSessions(stamps, {}, kDefaultSessionGapMinutes);
    // The row the user is on stays in sight: its session starts unfolded.
    if (const WritingSession* current = SessionOf(m_list.currentRow()))
        m_unfolded.insert(RowText(m_list, int(current->lastRow)));
    Show();
    SumFigures();
    emit RowsShown();
}

void SessionRows::Clear()
{
    for (int row = 0; row < m_list.count(); ++row) {
        QListWidgetItem& item = *m_list.item(row);
        m_list.setRowHidden(row, false);
        for (int role : {kSessionTextRole, kSessionFiguresRole, kSessionMemberRole})
            item.setData(role, QVariant());
    }
}

void SessionRows::Show()
{
    for (const WritingSession& session : m_sessions)
        ShowSession(session);
}

void SessionRows::ShowSession(const WritingSession& session)
{
    // A single save keeps its plain row. It is never hidden and has no session text.
    if (session.Saves() < 2)
        return;
    const bool folded = Folded(session);
    for (size_t row = session.firstRow; row <= session.lastRow; ++row) {
        // The newest row stays visible as the session's row. Older rows are hidden while folded,
        // and are marked as members while unfolded so they can be drawn set in.
        const bool member = row != session.lastRow;
        m_list.setRowHidden(int(row), folded && member);
        m_list.item(int(row))->setData(kSessionMemberRole, member && !folded ? QVariant(true) : QVariant());
    }
    const QString text = SessionRowText(StampOfRow(m_list, int(session.firstRow)), StampOfRow(m_list, int(session.lastRow)),
                                        session.Saves(), folded);
    m_list.item(int(session.lastRow))->setData(kSessionTextRole, text);
    // mid(2) drops the arrow and its space. The fold state is then spoken in words.
    m_list.item(int(session.lastRow))->setData(Qt::AccessibleTextRole, QStringLiteral("会话 ") + text.mid(2) +
                                                   (folded ? QStringLiteral("，已折叠") : QStringLiteral("，已展开")));
}

void SessionRows::SumFigures()
{
    for (const WritingSession& session : m_sessions) {
        if (session.Saves() < 2)
            continue;
        ChangeFigures sum;
        bool complete = true;
        // This stops at the first save without figures, and the role is then cleared, so a partial
        // sum is never shown. For example, if one save of three has no figures, the row has no sum
        // until a later pass.
        for (size_t row = session.firstRow; row <= session.lastRow && complete; ++row) {
            const QVariant figures = m_list.item(int(row))->data(SnapshotFigures::kFiguresRole);
            complete = figures.canConvert<ChangeFigures>();
            if (!complete)
                break;
            const ChangeFigures& one = figures.value<ChangeFigures>();
            sum.inserted += one.inserted;
            sum.deleted += one.deleted;
            sum.insertedItems += one.insertedItems;
            sum.deletedItems += one.deletedItems;
            // A save that cannot be read makes the whole sum's size unknown.
            sum.unknownSize |= one.unreadable || one.unknownSize;
        }
        sum.same = sum.inserted + sum.deleted + sum.insertedItems + sum.deletedItems == 0 && !sum.unknownSize;
        QListWidgetItem& item = *m_list.item(int(session.lastRow));
        // The sum is written on the newest row whether or not the session is folded.
        item.setData(kSessionFiguresRole, complete ? QVariant::fromValue(sum) : QVariant());
    }
}

const WritingSession* SessionRows::SessionOf(int row) const
{
    const WritingSession* session = SessionHolding(m_sessions, row);
    return session && session->Saves() > 1 ? session : nullptr;
}

bool SessionRows::Folded(const WritingSession& session) const
{
    // Keying by row text keeps the fold state after sessions are worked out again.
    return !m_unfolded.contains(RowText(m_list, int(session.lastRow)));
}

void SessionRows::SetFolded(const WritingSession& session, bool folded)
{
    const std::string key = RowText(m_list, int(session.lastRow));
    if (folded)
        m_unfolded.erase(key);
    else
        m_unfolded.insert(key);
    // Only this session is redrawn before listeners are told.
    ShowSession(session);
    emit RowsShown();
}

void SessionRows::ToggleSession(int row)
{
    if (const WritingSession* session = SessionOf(row))
        SetFolded(*session, !Folded(*session));
}

// As in a tree: Right unfolds; Left goes from a save to its session's row, then folds.
bool SessionRows::HandleKey(int key)
{
    // Outside grouping, or on a row without a multi-save session, the key is left for default
    // handling.
    const WritingSession* session = m_grouped ? SessionOf(m_list.currentRow()) : nullptr;
    if (!session || (key != Qt::Key_Right && key != Qt::Key_Left))
        return false;
    if (key == Qt::Key_Right)
        SetFolded(*session, false);
    else if (m_list.currentRow() != int(session->lastRow))
        m_list.setCurrentRow(int(session->lastRow));
    else
        SetFolded(*session, true);
    return true;
}

int SessionRows::PreviousRow(int row) const
{
    const WritingSession* session = m_grouped ? SessionOf(row) : nullptr;
    if (!session || !Folded(*session) || row != int(session->lastRow))
        return row - 1;
    // For a folded session at rows 4–7, row 7 gives 3. For a session starting at row 0, it gives
    // 0, its own first save. In other cases the result is row − 1, which is −1 for row 0.
    return session->firstRow > 0 ? int(session->firstRow) - 1 : 0;
}

} // namespace wenlocke
