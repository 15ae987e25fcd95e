// What the window shows of a comparison, owned in one place: the two rows compared (the older
// one the old side until they are swapped), whether the comparison is still running or shown,
// the change selected (F7 and Shift+F7 come round at the ends), the change to select once it is
// shown, the paragraph review keeps at the top, the label above the view and the short notices
// beside the counter. The window keeps the actions and places the widgets; it hears of changes
// by the signals. The comparing itself is the display's (comparison_display.h).
#pragma once

#include "app/compare/comparison_display.h"
#include "app/compare/comparison_label.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QTimer;

namespace wenlocke {

// The change to select once a comparison is shown.
struct ChangeToSelect {
    enum class By {
        First,       // the first change
        NewerOffset, // the one holding a text offset of the newer snapshot (or the first after it)
        Hunk,        // the one that is hunk VALUE, as the comparison lists them
        Number,      // change VALUE itself (the one selected before the form changed)
    };
    By by = By::First;
    int64_t value = 0;
};

// Where review stood before a step: the paragraph at the top and the rows it was shown in.
struct ReviewPlace {
    ComparisonDisplay::Anchor top;
    std::string olderRow;
    std::string newerRow;
};

class ComparisonSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kNoticeMilliseconds = 2000;
    // Only the changes: the paragraphs kept on each side of a change.
    static constexpr uint32_t kFoldContext = 2;

    // PATHOF gives the snapshot file (UTF-8) of a row of the snapshot list.
    ComparisonSession(ComparisonDisplay& display, std::function<std::string(const std::string& row)> pathOf,
                      QObject* parent = nullptr);

    // The label names a side by its row and, where MARKOF gives one, its mark (★ and its note).
    void SetRowMarks(std::function<QString(const std::string& row)> markOf);
    // Compares the snapshot of OLDERROW (the old side) with that of NEWERROW; a comparison still
    // running is replaced, one shown is left.
    void Start(std::string olderRow, std::string newerRow);
    // The same two again, the newer as the old side.
    void SwapSides();
    // The comparison shown or running made again (formatting changes shown or not, other
    // options), from its first change.
    void Redo();
    // The comparisons from now on stand side by side or not; the one shown is made again in the
    // new form, keeping its selected change, or else the paragraph at the top of the view.
    void SetSideBySide(bool on);
    // Only the changes or every paragraph, in the comparisons from now on and at once in the one
    // shown inline (built again, not compared again), its selected change selected again.
    void SetOnlyChanges(bool on);
    // No comparison any more (a snapshot was opened): nothing running, shown or waiting.
    void End();

    // What the running comparison selects once it is shown (nothing when none is running).
    void SelectOnceShown(ChangeToSelect change);
    // Where review stands now, and keeping it at the top once the running comparison is shown:
    // the snapshot both comparisons share keeps its place.
    ReviewPlace Place() const;
    void KeepPlace(const ReviewPlace& place);
    // TOP, taken in the comparison of OLDER against NEWER, told which side of the running one
    // holds the snapshot both show.
    ComparisonDisplay::Anchor SharedAnchor(ComparisonDisplay::Anchor top, const std::string& older,
                                           const std::string& newer) const;

    // Selects change INDEX (from 0) of the comparison shown; false when there is none such.
    bool SelectChange(int index);
    // The next (STEP 1) or previous (-1) change, coming round at the ends with a notice.
    void GoToChange(int step);
    // A short notice beside the counter, gone after a while; empty takes it away.
    void ShowNotice(const QString& notice);

    // Up or Down in the snapshot list while comparing steps the comparison (set by the key,
    // taken by the list's selection that follows).
    void SetStepping(bool stepping) { m_stepping = stepping; }
    bool TakeStepping() { return std::exchange(m_stepping, false); }

    bool Shown() const { return m_shown; }
    bool Running() const { return m_running; }
    bool Active() const { return m_shown || m_running; }
    int ChangeCount() const { return m_changeCount; }
    int CurrentChange() const { return m_currentChange; }
    const std::string& OlderRow() const { return m_olderRow; }
    const std::string& NewerRow() const { return m_newerRow; }
    // The label above the view while a comparison runs or is shown.
    const std::optional<ComparisonLabel>& Label() const { return m_label; }
    // 第 2/7 处修改 and the notice after it; and the notice alone.
    QString CounterText() const;
    const QString& Notice() const { return m_notice; }

signals:
    // Running or shown began or ended.
    void StateChanged();
    // The label changed (it is empty when no comparison runs or is shown).
    void LabelChanged();
    // The counter's text changed.
    void CounterChanged();
    // The comparison that ran is shown now, its first change selected.
    void ComparisonShown(const ComparisonSummary& summary);
    // A sentence for screen readers: the change selected (第 3/7 处：删除“…”), led by the label
    // when the comparison was just shown or by the notice when review came round.
    void Spoken(const QString& sentence);

private:
    QString RowName(const std::string& row) const;
    void Finished(const ComparisonSummary& summary);
    int FirstChange(const ChangeToSelect& change) const;
    void SetState(bool running, bool shown);
    void SetNotice(const QString& notice);
    void Speak(const QString& sentence);

    ComparisonDisplay& m_display;
    std::function<std::string(const std::string& row)> m_pathOf;
    std::function<QString(const std::string& row)> m_markOf;
    bool m_running = false;
    bool m_shown = false;
    int m_changeCount = 0;
    int m_currentChange = -1;
    std::string m_olderRow;
    std::string m_newerRow;
    ChangeToSelect m_select;
    // In review, the paragraph at the top of the view before the step, kept there after it.
    std::optional<ComparisonDisplay::Anchor> m_anchor;
    std::optional<ComparisonLabel> m_label;
    QString m_notice;
    // Said before the next sentence (the label, a notice), then dropped.
    QString m_spokenLead;
    QTimer* m_noticeTimer = nullptr;
    bool m_stepping = false;
};

} // namespace wenlocke
