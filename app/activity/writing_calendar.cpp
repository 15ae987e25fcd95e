/*
 * Builds the calendar window around an ActivityChart in a scroll area, works out the listed
 * notebook's figures on a background job, and hands the results to the chart. Open and RowsChanged
 * both lead to Start, which empties the chart, reads the snapshot list's rows and starts the
 * worker. The worker's results come back to Received on the window's thread, which fills in the
 * summary and the chart. A chosen day reaches OpenDay through the chart's OnOpenDay, and OpenDay
 * asks the main window, through the given parts, to compare rows.
 */
#include "app/activity/writing_calendar.h"

#include "app/activity/activity_chart.h"
#include "app/aside_placement.h"
#include "app/rows/list_rows.h"
#include "core/figure_cache.h"
#include "core/notebook_figures.h"
#include "core/writing_activity.h"
#include "core/figure_text.h"
#include "core/writing_sessions.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace wenlocke {
// Qt::Window gives the dialog a window of its own over PARTS.window.
WritingCalendar::WritingCalendar(WritingCalendarParts parts) : QDialog(parts.window, Qt::Window), m_main(std::move(parts))
{
    setObjectName(QStringLiteral("writingCalendar"));
    setWindowTitle(QStringLiteral("写作日历"));
    resize(720, 360);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setAccessibleName(QStringLiteral("写作概况"));
    m_chart = new ActivityChart(this);
    m_chart->OnOpenDay = [this](const WritingDay& day) { OpenDay(day); };
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_chart);
    // Resizable, so the chart grows to the view's width, while the minimum size set in SetHistory
    // makes the area scroll.
    m_scroll->setWidgetResizable(true);
    // Focus given to the scroll area passes to the chart, whose keys choose days.
    m_scroll->setFocusProxy(m_chart);
    m_scroll->setAccessibleName(QStringLiteral("写作日历"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_scroll, 1);
    auto* hint = new QLabel(QStringLiteral("点击某一天（或用 ← → 选择后按 Enter）比较那天写作前后的版本；颜色越深，那天增删的字越多。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
}

WritingCalendar::~WritingCalendar() = default;

void WritingCalendar::Open()
{
    show();
    raise();
    activateWindow();
    // Placed after the window is shown, since StandAside does nothing for a hidden window.
    StandAside(*this, m_main.shownArea());
    m_chart->setFocus();
    // The figures are worked out again on every opening.
    Start();
}

void WritingCalendar::RowsChanged()
{
    // A hidden window drops the work instead of gathering figures no one sees; the next Open
    // starts it again.
    if (isVisible())
        Start();
    else
        m_worker.Cancel();
}

void WritingCalendar::Start()
{
    const std::string folder = m_main.snapshotFolder();
    // The rows are read on the window's thread; the worker gets its own copies of the folder and
    // the rows.
    std::vector<std::string> rows = RowTexts(*m_main.snapshotList);
    // Emptied at once, so the previous notebook's days never show under the new summary.
    m_chart->SetHistory({}, {}, {});
    if (rows.empty()) {
        m_worker.Cancel();
        m_busy = false;
        m_summary->setText(QStringLiteral("请先选择一个有快照的记事本。"));
        return;
    }
    m_busy = true;
    m_summary->setText(QStringLiteral("正在统计 %1 个快照…").arg(rows.size()));
    // Start cancels any earlier job, so only the latest call's results reach Received.
    m_worker.Start([this, folder, rows = std::move(rows)](std::stop_token stop, const BackgroundJob::Poster& post) {
        const std::vector<RowFile> files = SnapshotRowFiles(folder, rows);
        const std::string cacheFolder = FigureCacheFolder();
        FigureCache cache(cacheFolder.empty() ? std::string() : FigureCacheFile(cacheFolder, folder));
        std::string complaint;
        cache.Load(complaint);
        FigureWalker walker(files, &cache);
        // Newest first, as the walker reads each file once that way.
        std::vector<ChangeFigures> figures(files.size());
        // row-- > 0 walks from the last row down to 0 without wrapping size_t; a stop request ends
        // the job without posting anything.
        for (size_t row = files.size(); row-- > 0;) {
            if (stop.stop_requested())
                return;
            figures[row] = walker.Row(row);
        }
        // Reached only after a full walk, since a stopped job returns earlier.
        cache.Save();
        std::vector<std::string> stamps;
        stamps.reserve(files.size());
        for (const RowFile& file : files)
            stamps.push_back(file.stamp);
        // Runs Received on the window's thread, and only while this job is still the current one.
        post([this, stamps = std::move(stamps), figures = std::move(figures)] { Received(stamps, figures); });
    });
}

void WritingCalendar::Received(const std::vector<std::string>& stamps, const std::vector<ChangeFigures>& figures)
{
    m_busy = false;
    std::vector<WritingDay> days = WritingDays(stamps, figures);
    // Sessions are counted with the default gap, the same value the summary names.
    const size_t sessions = GroupSessions(stamps, figures, kDefaultSessionGapMinutes).size();
    uint64_t inserted = 0;
    uint64_t deleted = 0;
    for (const WritingDay& day : days) {
        inserted += day.inserted;
        deleted += day.deleted;
    }
    m_summary->setText(QStringLiteral("%1 个快照，%2 天有保存，%3 段写作（相隔 %4 分钟以上算新的一段），共插入 %5 字，删除 %6 字。")
                           .arg(stamps.size())
                           .arg(days.size())
                           .arg(sessions)
                           .arg(kDefaultSessionGapMinutes)
                           .arg(QString::fromStdString(GroupedNumber(inserted)), QString::fromStdString(GroupedNumber(deleted))));
    // The days are moved into the chart; the stamps, held by const reference, are copied.
    m_chart->SetHistory(std::move(days), SizesOverTime(figures), stamps);
    // The latest weeks are what the user came for.
    m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}

// The note before the day's first save against its last save of the day: the day's writing.
void WritingCalendar::OpenDay(const WritingDay& day)
{
    const int first = int(day.firstRow);
    const int last = int(day.lastRow);
    // The older side is the row before the day's first save: first 5 and last 8 compare row 4 with
    // row 8. On row 0 nothing is earlier, so a day of several saves compares its first save with
    // its last, and a single save there (−1) is only opened.
    const int older = first > 0 ? first - 1 : last > first ? first : -1;
    m_main.compareRows(older, last);
    // Placed again, because the main window now shows the compared rows.
    StandAside(*this, m_main.shownArea());
}

} // namespace wenlocke
