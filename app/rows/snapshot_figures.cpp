#include "app/rows/snapshot_figures.h"

#include "app/rows/figure_row_delegate.h"
#include "app/rows/row_marks.h"
#include "core/catalog.h"
#include "core/figure_text.h"
#include "core/notebook_figures.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace wenlocke {

// What the window and the workers share for one notebook: its files, the queue of rows to do
// (front first) and which rows are queued or done.
struct SnapshotFigures::Work {
    std::string snapshotDir;
    std::vector<std::string> rows;
    std::vector<RowFile> files;
    std::unique_ptr<FigureCache> cache;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<size_t> queue;
    std::vector<RowState> state;
    size_t pending = 0; // queued or being computed
    std::once_flag prepared;

    // The next row to do; false when stopped.
    bool Take(std::stop_token stop, size_t& row)
    {
        std::unique_lock lock(mutex);
        if (!wake.wait(lock, stop, [&] { return !queue.empty(); }))
            return false;
        row = queue.front();
        queue.pop_front();
        state[row] = RowState::Taken;
        return true;
    }

    // One worker looks the rows' files up and loads the cache while the other waits for it, away
    // from the window's lock: a folder of ten thousand snapshots takes a while.
    void Prepare()
    {
        std::call_once(prepared, [this] {
            files = SnapshotRowFiles(snapshotDir, rows);
            std::string complaint;
            if (!cache->Load(complaint))
                std::fprintf(stderr, "wenlocke: %s\n", complaint.c_str());
        });
    }

    // The row is done: the last one asked for saves the cache.
    void Finished()
    {
        bool idle = false;
        {
            std::lock_guard lock(mutex);
            idle = --pending == 0;
        }
        if (idle)
            cache->Save();
    }
};

void SnapshotFigures::RunWorker(std::stop_token stop, Work& work, const BackgroundJob::Poster& post)
{
    work.Prepare();
    FigureWalker walker(work.files, work.cache.get());
    size_t row = 0;
    while (work.Take(stop, row)) {
        const ChangeFigures figures = walker.Row(row);
        post([this, row, figures] { Received(row, figures); });
        work.Finished();
    }
}

SnapshotFigures::SnapshotFigures(QListWidget& list) : QObject(&list), m_list(list)
{
    qRegisterMetaType<ChangeFigures>();
    m_list.setItemDelegate(new FigureRowDelegate(m_list.itemDelegate(), &m_list));
    connect(m_list.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { QueueVisibleRows(); });
    connect(m_list.verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { QueueVisibleRows(); });
    connect(m_list.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { Stop(); });
}

// The workers still finishing a row are joined with m_workers, before what they use goes.
SnapshotFigures::~SnapshotFigures()
{
    Stop();
}

// Workers finish the row in hand and then see the stop. The window does not wait for that (a pair
// of large snapshots takes a while): what they still deliver is dropped.
void SnapshotFigures::Stop()
{
    m_workers.Cancel();
    // Figures computed for rows still waiting would otherwise be computed again next time.
    if (m_work)
        m_work->cache->Save();
    m_work.reset();
    m_undelivered = 0;
}

void SnapshotFigures::Start(const std::string& snapshotDir, const std::vector<std::string>& rows)
{
    Stop();
    m_doneCount = 0;
    auto work = std::make_shared<Work>();
    work->snapshotDir = snapshotDir;
    work->rows = rows;
    const std::string folder = FigureCacheFolder();
    work->cache = std::make_unique<FigureCache>(folder.empty() ? std::string() : FigureCacheFile(folder, snapshotDir));
    work->state.assign(rows.size(), RowState::NotAsked);
    m_work = work;
    m_workers.Start([this, work](std::stop_token stop, const BackgroundJob::Poster& post) {
        RunWorker(stop, *work, post);
    }, kWorkers);
    QueueVisibleRows();
    // The view places its rows only when it is next laid out.
    QTimer::singleShot(0, this, [this] { QueueVisibleRows(); });
}

void SnapshotFigures::QueueVisibleRows()
{
    if (!m_work || m_list.count() != int(m_work->state.size()) || m_list.count() == 0)
        return;
    const int top = std::max(m_list.indexAt(QPoint(0, 0)).row(), 0);
    const int bottomAt = m_list.indexAt(QPoint(0, m_list.viewport()->height() - 1)).row();
    const int bottom = bottomAt < 0 ? m_list.count() - 1 : bottomAt;
    const int page = bottom - top + 1;

    std::lock_guard lock(m_work->mutex);
    // Rows queued for an earlier view and far from this one are not asked for any more.
    for (size_t row : m_work->queue) {
        m_work->state[row] = RowState::NotAsked;
        --m_work->pending;
        --m_undelivered;
    }
    std::deque<size_t> fresh;
    const auto ask = [&](int row) {
        if (row < 0 || row >= m_list.count() || m_work->state[size_t(row)] == RowState::Taken)
            return;
        if (m_work->state[size_t(row)] == RowState::NotAsked) {
            ++m_work->pending;
            ++m_undelivered;
        }
        m_work->state[size_t(row)] = RowState::Queued;
        fresh.push_back(size_t(row));
    };
    // Newest first: the list is oldest first, so from the bottom up, then the page below and above.
    for (int row = bottom; row >= top; --row)
        ask(row);
    for (int row = bottom + page; row > bottom; --row)
        ask(row);
    for (int row = top - 1; row >= top - page; --row)
        ask(row);
    m_work->queue = std::move(fresh);
    m_work->wake.notify_all();
}

bool SnapshotFigures::Busy() const
{
    return m_undelivered > 0;
}

void SnapshotFigures::Received(size_t row, const ChangeFigures& figures)
{
    --m_undelivered;
    QListWidgetItem* item = m_list.item(int(row));
    if (!item)
        return;
    item->setData(kFiguresRole, QVariant::fromValue(figures));
    item->setData(Qt::AccessibleDescriptionRole, RowDescription(*item));
    item->setData(Qt::ToolTipRole, RowToolTip(*item));
    ++m_doneCount;
    if (!Busy())
        emit Idle();
}

} // namespace wenlocke
