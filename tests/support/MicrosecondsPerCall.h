#pragma once
// Time per call for the benchmarks, which print figures and assert nothing.

#include <chrono>
#include <functional>

namespace benchsupport {

// How a figure is measured: `batches` batches, each of at least `minCalls` calls and at least
// `batchMicroseconds` long. More batches make the figure less sensitive to other processes.
struct BatchPlan {
    int batches;
    unsigned minCalls;
    double batchMicroseconds;
};

// Microseconds per call: the best batch, after one warm-up call (first-touch page faults,
// lazily sized outputs, workers started).
inline double microsecondsPerCall(const std::function<void()>& call, BatchPlan plan)
{
    using Clock = std::chrono::steady_clock;
    call();
    double best = 0.0;
    for (int batch = 0; batch < plan.batches; ++batch) {
        const auto start = Clock::now();
        unsigned calls = 0;
        std::chrono::duration<double, std::micro> elapsed{};
        do {
            call();
            ++calls;
            elapsed = Clock::now() - start;
        } while (calls < plan.minCalls || elapsed.count() < plan.batchMicroseconds);
        const double perCall = elapsed.count() / calls;
        if (batch == 0 || perCall < best)
            best = perCall;
    }
    return best;
}

} // namespace benchsupport
