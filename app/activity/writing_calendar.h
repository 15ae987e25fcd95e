// The calendar of writing in a window of its own: the notebook listed in the snapshot list, its
// saves counted by day and its size over time (ActivityChart), with a summary above. The rows'
// figures are worked out on a worker through the per-user cache, so a large notebook never
// holds up the window; choosing a day compares the note before the day's first save with its
// last save of the day.
#pragma once

#include "app/background_job.h"
#include "core/change_figures.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QScrollArea;

namespace wenlocke {

class ActivityChart;
struct WritingDay;

struct WritingCalendarParts {
    // Its parent, which a chosen day activates.
    QWidget* window = nullptr;
    // The rows whose history it shows.
    QListWidget* snapshotList = nullptr;
    // The folder of the listed notebook's snapshots.
    std::function<std::string()> snapshotFolder;
    // Opens row NEWER of the snapshot list and compares row OLDER with it (-1: opens it only).
    std::function<void(int older, int newer)> compareRows;
    // Where the main window shows snapshots (screen coordinates): the window stands aside from it.
    std::function<QRect()> shownArea;
};

class WritingCalendar : public QDialog {
    Q_OBJECT
public:
    explicit WritingCalendar(WritingCalendarParts parts);
    ~WritingCalendar() override;

    // Shows the window and works out the notebook listed now.
    void Open();
    // The snapshot list holds other rows: worked out again when shown.
    void RowsChanged();

    ActivityChart* Chart() const { return m_chart; }
    QLabel* Summary() const { return m_summary; }
    bool Busy() const { return m_busy; }

private:
    void Start();
    void Received(const std::vector<std::string>& stamps, const std::vector<ChangeFigures>& figures);
    void OpenDay(const WritingDay& day);

    WritingCalendarParts m_main;
    QLabel* m_summary = nullptr;
    QScrollArea* m_scroll = nullptr;
    ActivityChart* m_chart = nullptr;
    bool m_busy = false;
    // Last, so that it is destroyed first: its thread ends before what it delivers to goes.
    BackgroundJob m_worker;
};

} // namespace wenlocke
