// How long the window's thread could not answer input: the longest gap between the ticks of a
// short timer on it, while a benchmark runs the event loop.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace wenlocke::bench {

struct LoopWatch {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 gap = 0;
    QTimer tick;

    explicit LoopWatch(int intervalMs = 5)
    {
        clock.start();
        tick.setInterval(intervalMs);
        QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
        tick.start();
    }
    // Runs the event loop until DONE.
    void RunUntil(const std::function<bool()>& done)
    {
        while (!done())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        Tick();
    }
    // The longest gap so far, the one still open included.
    qint64 Longest()
    {
        return std::max(gap, clock.elapsed() - lastTick);
    }

private:
    void Tick()
    {
        gap = Longest();
        lastTick = clock.elapsed();
    }
};

} // namespace wenlocke::bench
