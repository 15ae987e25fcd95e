#include "app/compare/comparison_session.h"

#include "app/rows/list_rows.h"
#include "app/main_window_texts.h"

#include <QTimer>

#include <algorithm>

namespace wenlocke {
namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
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

// "，已忽略 N 处" when the comparison's options let differences pass, else nothing.
QString IgnoredCount(const ComparisonSummary& summary)
{
    const uint64_t ignored = summary.ignoredChanges + summary.ignoredFormatChanges;
    if (ignored == 0)
        return {};
    return Text(window_text::kCompareIgnored) + QString::number(ignored) + Text(window_text::kCompareIgnoredEnd);
}

// The characters as wenlocke-cli diff --json counts them, then the non-text items it lists as
// changes of their own, when there are any, then formatting changes and moved paragraphs; BRIEF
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
    counts += IgnoredCount(summary);
    if (summary.Partial())
        counts += brief ? Text(window_text::kCompareShortPartial) : Text(window_text::kComparePartial);
    return counts;
}

// What the label says once the comparison of OLDER against NEWER found SUMMARY.
ComparisonLabel ShownLabel(const QString& older, const QString& newer, const ComparisonSummary& summary)
{
    ComparisonLabel label{older, newer, {}, {}};
    if (!summary.shown) {
        label.state = Text(window_text::kCompareFailed);
    } else if (summary.same || summary.formatOnly) {
        // Formatting alone changed: 内容相同 with the count of its places.
        label.state = Text(window_text::kCompareSame) + FormatCount(summary) + IgnoredCount(summary);
    } else {
        label.state = ChangeCounts(summary, false);
        label.shortState = ChangeCounts(summary, true);
    }
    return label;
}

} // namespace

ComparisonSession::ComparisonSession(ComparisonDisplay& display,
                                     std::function<std::string(const std::string& row)> pathOf, QObject* parent)
    : QObject(parent), m_display(display), m_pathOf(std::move(pathOf)), m_noticeTimer(new QTimer(this))
{
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, this, [this] { ShowNotice(QString()); });
}

void ComparisonSession::SetRowMarks(std::function<QString(const std::string& row)> markOf)
{
    m_markOf = std::move(markOf);
}

QString ComparisonSession::RowName(const std::string& row) const
{
    const QString mark = m_markOf ? m_markOf(row) : QString();
    return GbkToQString(row) + (mark.isEmpty() ? QString() : QStringLiteral(" ") + mark);
}

void ComparisonSession::Start(std::string olderRow, std::string newerRow)
{
    m_olderRow = std::move(olderRow);
    m_newerRow = std::move(newerRow);
    m_select = {};
    m_anchor.reset();
    m_label = ComparisonLabel{RowName(m_olderRow), RowName(m_newerRow), Text(window_text::kCompareRunning), {}};
    SetState(true, false);
    emit LabelChanged();
    m_display.ShowComparison(m_pathOf(m_olderRow), m_pathOf(m_newerRow),
                             [this](const ComparisonSummary& summary) { Finished(summary); });
}

// The rows are taken by value first: the new older row is the old newer one and the other way.
void ComparisonSession::SwapSides()
{
    if (!Active() || m_olderRow.empty())
        return;
    Start(m_newerRow, m_olderRow);
}

void ComparisonSession::Redo()
{
    // One still running was asked with what changed since: it is replaced too.
    if (Active() && !m_olderRow.empty())
        Start(m_olderRow, m_newerRow);
}

void ComparisonSession::SetSideBySide(bool on)
{
    m_display.SetSideBySide(on);
    if (!Active() || m_olderRow.empty())
        return;
    const int change = m_currentChange;
    std::optional<ComparisonDisplay::Anchor> anchor;
    if (change < 0)
        anchor = m_display.TopAnchor();
    Start(m_olderRow, m_newerRow);
    if (change >= 0)
        m_select = {ChangeToSelect::By::Number, change};
    else
        m_anchor = anchor;
}

void ComparisonSession::SetOnlyChanges(bool on)
{
    const bool rebuilt = m_display.SetFoldContext(on ? std::optional<uint32_t>(kFoldContext) : std::nullopt);
    if (rebuilt && m_shown && m_currentChange >= 0)
        m_display.SelectChange(m_currentChange);
}

void ComparisonSession::End()
{
    m_select = {};
    m_anchor.reset();
    m_label.reset();
    SetState(false, false);
    emit LabelChanged();
}

void ComparisonSession::SelectOnceShown(ChangeToSelect change)
{
    if (m_running)
        m_select = change;
}

ReviewPlace ComparisonSession::Place() const
{
    return {m_display.TopAnchor(), m_olderRow, m_newerRow};
}

void ComparisonSession::KeepPlace(const ReviewPlace& place)
{
    if (m_running)
        m_anchor = SharedAnchor(place.top, place.olderRow, place.newerRow);
}

// The snapshot the comparison before (OLDER against NEWER) and the one now running share keeps
// TOP's place: it was the newer side and is now the older one, or the other way round.
ComparisonDisplay::Anchor ComparisonSession::SharedAnchor(ComparisonDisplay::Anchor top, const std::string& older,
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

// Review keeps the paragraph that was at the top in place; F7 then starts at the first change.
void ComparisonSession::Finished(const ComparisonSummary& summary)
{
    m_changeCount = summary.shown ? summary.changes : 0;
    m_label = ShownLabel(RowName(m_olderRow), RowName(m_newerRow), summary);
    SetState(false, true);
    emit LabelChanged();
    const int first = FirstChange(std::exchange(m_select, {}));
    const bool anchored = m_anchor && m_display.ShowAnchor(*m_anchor);
    m_anchor.reset();
    m_spokenLead = ComparisonLabelText(*m_label);
    if (anchored || !SelectChange(first)) {
        emit CounterChanged();
        Speak(QString());
    }
    emit ComparisonShown(summary);
}

int ComparisonSession::FirstChange(const ChangeToSelect& change) const
{
    const int last = std::max(0, m_changeCount - 1);
    switch (change.by) {
    case ChangeToSelect::By::First:
        return 0;
    case ChangeToSelect::By::NewerOffset:
        return std::max(0, m_display.ChangeAtOffset(uint32_t(change.value)));
    case ChangeToSelect::By::Hunk:
        return std::clamp(m_display.ChangeOfHunk(int(change.value)), 0, last);
    case ChangeToSelect::By::Number:
        return std::clamp(int(change.value), 0, last);
    }
    return 0;
}

void ComparisonSession::SetState(bool running, bool shown)
{
    m_running = running;
    m_shown = shown;
    if (!shown) {
        m_changeCount = 0;
        m_currentChange = -1;
    }
    emit StateChanged();
}

bool ComparisonSession::SelectChange(int index)
{
    if (!m_shown || index < 0 || index >= m_changeCount)
        return false;
    m_currentChange = index;
    m_display.SelectChange(index);
    emit CounterChanged();
    Speak(QString::fromStdU16String(ChangeSentence(m_display.WordsOfChange(index), index + 1, m_changeCount)));
    return true;
}

void ComparisonSession::GoToChange(int step)
{
    if (!m_shown || m_changeCount == 0)
        return;
    const int next = m_currentChange < 0 ? (step > 0 ? 0 : m_changeCount - 1)
                                         : (m_currentChange + step + m_changeCount) % m_changeCount;
    const bool cameRound = m_currentChange >= 0 && (step > 0 ? next <= m_currentChange : next >= m_currentChange);
    const QString wrapped = Text(step > 0 ? window_text::kWrappedToFirst : window_text::kWrappedToLast);
    if (cameRound)
        m_spokenLead = wrapped;
    SelectChange(next);
    if (cameRound)
        SetNotice(wrapped);
}

void ComparisonSession::ShowNotice(const QString& notice)
{
    SetNotice(notice);
    Speak(notice);
}

// A lead alone, or a sentence alone, or both as two sentences.
void ComparisonSession::Speak(const QString& sentence)
{
    const QString lead = std::exchange(m_spokenLead, QString());
    const QString spoken = lead.isEmpty() ? sentence : sentence.isEmpty() ? lead : lead + QStringLiteral("。") + sentence;
    if (!spoken.isEmpty())
        emit Spoken(spoken);
}

void ComparisonSession::SetNotice(const QString& notice)
{
    m_notice = notice;
    if (!notice.isEmpty())
        m_noticeTimer->start(kNoticeMilliseconds);
    emit CounterChanged();
}

QString ComparisonSession::CounterText() const
{
    QString text;
    if (m_shown && m_changeCount > 0 && m_currentChange >= 0)
        text = Text(window_text::kChangeCounter).arg(m_currentChange + 1).arg(m_changeCount);
    if (!m_notice.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("  ")) + m_notice;
    return text;
}

} // namespace wenlocke
