// The one helper behind the window's workers: results arrive on the window's thread in the order
// posted, only from the current job; cancelling and starting anew never wait for the job before,
// whose threads still end; destruction waits for every thread and drops what is still queued.
#include "app/background_job.h"

#include "window_test_util.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wenlocke {
namespace {

using Poster = BackgroundJob::Poster;

// A gate a job waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Open()
    {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

// Runs the window thread's events until PREDICATE holds; false when it still fails after a
// generous while (a hang, not a slow machine).
bool RunEventsUntil(const std::function<bool()>& predicate)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Posts TAG to RECEIVED once the gate opens.
BackgroundJob::Work PostAfter(Gate& gate, std::vector<std::string>& received, std::string tag)
{
    return [&gate, &received, tag](std::stop_token, const Poster& post) {
        gate.Wait();
        post([&received, tag] { received.push_back(tag); });
    };
}

class BackgroundJobTest : public ::testing::Test {
protected:
    void SetUp() override { testing::EnsureApplication(); }
};

TEST_F(BackgroundJobTest, DeliversOnTheWindowThreadInPostedOrder)
{
    std::vector<int> received;
    bool allOnWindowThread = true;
    QThread* const windowThread = QThread::currentThread();
    BackgroundJob job;
    job.Start([&](std::stop_token, const Poster& post) {
        for (int i = 1; i <= 5; ++i)
            post([&, i] {
                allOnWindowThread = allOnWindowThread && QThread::currentThread() == windowThread;
                received.push_back(i);
            });
    });
    ASSERT_TRUE(RunEventsUntil([&] { return received.size() == 5 && job.LiveThreads() == 0; }));
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(allOnWindowThread);
}

TEST_F(BackgroundJobTest, EveryThreadOfAJobRunsTheWork)
{
    std::vector<std::string> received;
    BackgroundJob job;
    job.Start([&](std::stop_token, const Poster& post) { post([&] { received.push_back("done"); }); }, 3);
    ASSERT_TRUE(RunEventsUntil([&] { return received.size() == 3 && job.LiveThreads() == 0; }));
    EXPECT_EQ(received, (std::vector<std::string>{"done", "done", "done"}));
}

// What a job replaced or cancelled posts once it gets going again never arrives; the call that
// replaced or cancelled it returned while it was still held at its gate.
struct ReplaceCase {
    const char* name;
    std::function<void(BackgroundJob&, Gate& second, std::vector<std::string>& received)> meanwhile;
    std::vector<std::string> expected;
};

const ReplaceCase kReplaceCases[] = {
    {"cancelled", [](BackgroundJob& job, Gate&, std::vector<std::string>&) { job.Cancel(); }, {}},
    {"replaced", [](BackgroundJob& job, Gate& second, std::vector<std::string>& received) {
         job.Start(PostAfter(second, received, "second"));
     }, {"second"}},
    {"replaced, then the replacement cancelled", [](BackgroundJob& job, Gate& second, std::vector<std::string>& received) {
         job.Start(PostAfter(second, received, "second"));
         job.Cancel();
     }, {}},
    {"cancelled, then a new one started", [](BackgroundJob& job, Gate& second, std::vector<std::string>& received) {
         job.Cancel();
         job.Start(PostAfter(second, received, "second"));
     }, {"second"}},
};

TEST_F(BackgroundJobTest, OnlyTheCurrentJobDelivers)
{
    for (const ReplaceCase& test : kReplaceCases) {
        SCOPED_TRACE(test.name);
        Gate first;
        Gate second;
        std::vector<std::string> received;
        BackgroundJob job;
        job.Start(PostAfter(first, received, "first"));
        test.meanwhile(job, second, received);
        // Nothing waited for the first job, which still holds its thread.
        EXPECT_GE(job.LiveThreads(), 1);
        first.Open();
        second.Open();
        ASSERT_TRUE(RunEventsUntil([&] { return job.LiveThreads() == 0; }));
        // Calls posted before the threads returned are in the queue by now.
        QCoreApplication::processEvents();
        EXPECT_EQ(received, test.expected);
    }
}

// A cancelled job sees its stop token; its ended thread is joined at the next start.
TEST_F(BackgroundJobTest, CancelRequestsStopAndRetiredThreadsAreJoined)
{
    BackgroundJob job;
    std::atomic<bool> sawStop{false};
    job.Start([&](std::stop_token stop, const Poster&) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait(lock, stop, [] { return false; });
        sawStop = stop.stop_requested();
    });
    EXPECT_EQ(job.LiveThreads(), 1);
    job.Cancel();
    ASSERT_TRUE(RunEventsUntil([&] { return job.LiveThreads() == 0; }));
    EXPECT_TRUE(sawStop);
}

// Destruction waits for every thread, the retired ones too (the running ones see the stop), and
// drops the calls still queued.
TEST_F(BackgroundJobTest, DestructionStopsAndWaitsForEveryThread)
{
    auto received = std::make_shared<int>(0);
    std::atomic<int> ended{0};
    std::atomic<int> posted{0};
    Gate gate;
    {
        BackgroundJob job;
        job.Start([&, received](std::stop_token, const Poster& post) {
            gate.Wait();
            post([received] { ++*received; });
            ++ended;
        });
        job.Start([&, received](std::stop_token stop, const Poster& post) {
            while (!stop.stop_requested()) {
                post([received] { ++*received; });
                ++posted;
                std::this_thread::yield();
            }
            ++ended;
        }, 2);
        ASSERT_TRUE(RunEventsUntil([&] { return posted > 10; }));
        EXPECT_EQ(job.LiveThreads(), 3);
        gate.Open();
    }
    EXPECT_EQ(ended, 3);
    const int before = *received;
    QCoreApplication::processEvents();
    EXPECT_EQ(*received, before);
}

} // namespace
} // namespace wenlocke
