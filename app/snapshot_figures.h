// The change figures on the snapshot list's rows: computed on two worker threads, the rows in
// view first (newest first), then the rows near them, and never rows far from anything shown, so
// a notebook of ten thousand snapshots costs what its visible rows cost. Results reach the rows
// as item data (figures for the delegate, words as the accessible description); the row's text
// never changes. Figures go through the per-user cache.
#pragma once

#include "core/change_figures.h"
#include "core/figure_cache.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

public:
    // What the window shares with the workers (defined in the source).
    struct Work;

private:
    void Received(uint64_t generation, size_t row, const ChangeFigures& figures);

    QListWidget& m_list;
    std::shared_ptr<Work> m_work;
    std::vector<std::jthread> m_workers;
    // Workers of earlier notebooks that were asked to stop, with what they use, until they return.
    struct Retired {
        std::shared_ptr<Work> work;
        std::vector<std::jthread> threads;
    };
    std::vector<Retired> m_retired;
    uint64_t m_generation = 0;
    size_t m_doneCount = 0;
    size_t m_undelivered = 0; // rows asked for whose figures have not reached them
};

} // namespace wenlocke

Q_DECLARE_METATYPE(wenlocke::ChangeFigures)
