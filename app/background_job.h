// Work the window runs off its own thread: one job at a time, on one or more threads of its own.
// Starting a job cancels the one before; a cancelled job's threads are asked to stop and left to
// end on their own (retired), so the window never waits for work it no longer wants while the
// user types. Only destruction waits, for every thread still running, before anything the
// threads use goes away.
//
// A job hands its results to the window through Post, the one door of queued_call.h: a call runs
// on the window's thread, and only while its job is still the current one, so nothing a
// cancelled job delivers late reaches the window.
#pragma once

#include "app/queued_call.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace wenlocke {

class BackgroundJob {
public:
    // What a job's thread gets besides its stop token: the door to the window's thread.
    class Poster {
    public:
        // Runs CALL on the window's thread, unless the job has been cancelled or replaced by then.
        template <class Call>
        void operator()(Call&& call) const
        {
            PostToThreadOf(m_receiver, [owner = m_owner, generation = m_generation,
                                        call = std::forward<Call>(call)]() mutable {
                if (owner->m_generation == generation)
                    call();
            });
        }

    private:
        friend class BackgroundJob;
        Poster(const BackgroundJob* owner, QObject* receiver, uint64_t generation)
            : m_owner(owner), m_receiver(receiver), m_generation(generation)
        {
        }
        const BackgroundJob* m_owner;
        QObject* m_receiver;
        uint64_t m_generation;
    };
    // The body each thread of a job runs; STOP is requested once the job is cancelled.
    using Work = std::function<void(std::stop_token stop, const Poster& post)>;

    // Made and used on the window's thread, whose event loop runs the posted calls.
    BackgroundJob();
    // Cancels the job and waits for every thread, the retired ones too; calls still queued are
    // dropped.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Cancels the running job and starts WORK on THREADS threads of its own.
    void Start(Work work, int threads = 1);
    // Asks the running job to stop and forgets it without waiting; what it posts from now on is
    // dropped.
    void Cancel();
    // The threads not yet returned, of the current job and the retired ones.
    int LiveThreads() const;

private:
    // The threads of one job and how many of them have not returned yet.
    struct Run {
        std::vector<std::jthread> threads;
        std::shared_ptr<std::atomic<int>> live;
    };
    // Joins the retired runs whose threads have all returned (at once, they are done).
    void JoinReturned();

    // The calls' receiver on the window's thread; destroyed last, after every thread has ended,
    // which drops the calls still queued.
    std::unique_ptr<QObject> m_receiver;
    // Counts jobs started and cancelled: a posted call runs only while it still matches.
    uint64_t m_generation = 0;
    Run m_current;
    std::vector<Run> m_retired;
};

} // namespace wenlocke
