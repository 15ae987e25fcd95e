// Per-step timing for the interactive benchmarks: each step's wall and processor time, and the
// percentiles a benchmark reports of them.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace wenlocke::bench {

inline double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One step's wall and processor time, in milliseconds. The first pass is not kept: it loads
// the glyphs of text never drawn before, and the steps are measured warm.
struct StepTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
    bool warm = false;
    template <typename Step>
    void Measure(Step step)
    {
        if (!warm) {
            step();
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        step();
        cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
};

inline double Percentile(std::vector<double> values, size_t percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// On a machine shared with other work the processor time is the steadier of the two.
inline void ReportSteps(benchmark::State& state, const StepTimes& steps)
{
    if (steps.wall.empty())
        return;
    state.counters["p50ms"] = Percentile(steps.wall, 50);
    state.counters["p99ms"] = Percentile(steps.wall, 99);
    state.counters["cpuP50ms"] = Percentile(steps.cpu, 50);
    state.counters["cpuP99ms"] = Percentile(steps.cpu, 99);
}

} // namespace wenlocke::bench
