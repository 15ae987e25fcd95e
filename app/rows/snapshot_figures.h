// The change figures on the snapshot list's rows: computed on two worker threads, the rows in
// view first (newest first), then the rows near them, and never rows far from anything shown, so
// a notebook of ten thousand snapshots costs what its visible rows cost. Results reach the rows
// as item data (figures for the delegate, words as the accessible description); the row's text
// never changes. Figures go through the per-user cache.
#pragma once

#include "app/background_job.h"
#include "core/change_figures.h"
#include "core/figure_cache.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

class QListWidget;

namespace wenlocke {

class SnapshotFigures : public QObject {
    Q_OBJECT
public:
    // The role holding a row's figures (a ChangeFigures in a QVariant), unset until computed.
    static constexpr int kFiguresRole = Qt::UserRole + 20;
    static constexpr int kWorkers = 2;

    // Draws on LIST's rows through its own delegate.
    explicit SnapshotFigures(QListWidget& list);
    ~SnapshotFigures() override;

    // Begins figuring the rows of SNAPSHOTDIR, which LIST shows now (ROWS, oldest first).
    void Start(const std::string& snapshotDir, const std::vector<std::string>& rows);
    // Stops the work; rows keep what they got.
    void Stop();
    // Queues the rows in view, then those within a screenful of them, that are not done yet.
    void QueueVisibleRows();
    // True while rows asked for have not got their figures yet.
    bool Busy() const;
    // The rows that got figures since Start.
    size_t DoneCount() const { return m_doneCount; }

signals:
    // Every queued row has its figures.
    void Idle();

private:
    // Where a row stands: not asked for, waiting in the queue, or taken by a worker (or done).
    enum class RowState : uint8_t { NotAsked, Queued, Taken };
    // What the window shares with the workers (defined in the source).
    struct Work;

    // One worker: takes rows from WORK until stopped and posts each row's figures.
    void RunWorker(std::stop_token stop, Work& work, const BackgroundJob::Poster& post);
    void Received(size_t row, const ChangeFigures& figures);

    QListWidget& m_list;
    // The current notebook's work; the workers keep their own share until they return.
    std::shared_ptr<Work> m_work;
    size_t m_doneCount = 0;
    size_t m_undelivered = 0; // rows asked for whose figures have not reached them
    // Last, so that it is destroyed first: the workers end before what they deliver to goes.
    BackgroundJob m_workers;
};

} // namespace wenlocke

Q_DECLARE_METATYPE(wenlocke::ChangeFigures)
