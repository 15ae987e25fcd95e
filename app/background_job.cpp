/*
 * Runs each job's work on jthreads of its own and keeps cancelled runs aside until their threads
 * return. A shared counter for each run tells when all of its threads are done. The generation,
 * raised on every Cancel, is what Poster checks before it runs a delivered call.
 */
#include "app/background_job.h"

#include <algorithm>

namespace wenlocke {

BackgroundJob::BackgroundJob() : m_receiver(std::make_unique<QObject>()) {}

// The threads end before the receiver goes: none can post to it while it is being destroyed.
BackgroundJob::~BackgroundJob()
{
    Cancel();
    // Destroying the retired runs joins their jthreads, which waits for each one to return.
    m_retired.clear();
    m_receiver.reset();
}

void BackgroundJob::Start(Work work, int threads)
{
    Cancel();
    // Set before any thread starts, so the counter already holds THREADS when the first one counts
    // down.
    m_current.live = std::make_shared<std::atomic<int>>(threads);
    const Poster post(this, m_receiver.get(), m_generation);
    for (int i = 0; i < threads; ++i)
        m_current.threads.emplace_back([work, post, live = m_current.live](std::stop_token stop) {
            work(stop, post);
            // Counted down after the work returns; once the count reaches 0, JoinReturned drops
            // the run and the join returns at once.
            --*live;
        });
}

void BackgroundJob::Cancel()
{
    // Raised even when no job is running, so calls posted earlier never run.
    ++m_generation;
    if (!m_current.threads.empty()) {
        for (std::jthread& thread : m_current.threads)
            thread.request_stop();
        m_retired.push_back(std::move(m_current));
        m_current = {};
    }
    JoinReturned();
}

int BackgroundJob::LiveThreads() const
{
    int live = m_current.live ? m_current.live->load() : 0;
    for (const Run& run : m_retired)
        live += run.live->load();
    return live;
}

void BackgroundJob::JoinReturned()
{
    std::erase_if(m_retired, [](const Run& run) { return *run.live == 0; });
}

} // namespace wenlocke
