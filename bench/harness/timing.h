#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

/// Processor time of this program, which stands still while a busy machine gives the core to another.
class CpuStopwatch {
public:
    double seconds() const { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }
    double microsecondsEach(const benchmark::State& state) const {
        return 1e6 * seconds() / static_cast<double>(state.iterations());
    }

private:
    std::clock_t start = std::clock();
};

double WallSeconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs the two in turns, and gives the time of `first` as a multiple of that of `second`. It takes the best turn of
/// each, which is the one that other programs disturbed least.
double TimeRatio(benchmark::State& state, auto first, auto second) {
    double firstBest = std::numeric_limits<double>::max();
    double secondBest = firstBest;
    for ([[maybe_unused]] auto turn : state) {
        firstBest = std::min(firstBest, WallSeconds(first));
        secondBest = std::min(secondBest, WallSeconds(second));
    }
    return firstBest / secondBest;
}
