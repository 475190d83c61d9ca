// Time per graph update and per pool round trip on pools of 1, 2 and 8 workers. The links do
// almost nothing, so the figures are the cost of posting, waking and waiting. Prints figures only.

#include "ravelfit/core/graph/MvDepGraph.h"

#include "SumPlusOne.h"
#include "support/MicrosecondsPerCall.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The best of five batches of at least 60 ms and 5 calls each, so that other processes
// competing for the processors disturb the figure less.
double microsecondsPerCall(const std::function<void()>& call)
{
    return benchsupport::microsecondsPerCall(call, {5, 5, 60000.0});
}

using graphtest::sumPlusOne;

// input -> `width` parallel links -> one joining link -> target. Width 1 is a chain of two.
double microsecondsPerFanUpdate(std::uint32_t workers, std::uint32_t width)
{
    MvDepGraph graph(workers);
    const std::uint32_t input = graph.addNode(0.0);
    std::vector<std::uint32_t> middle;
    for (std::uint32_t i = 0; i < width; ++i) {
        middle.push_back(graph.addNode(0.0));
        graph.addLink(&sumPlusOne, mvIndexList(input), mvIndexList(middle.back()));
    }
    const std::uint32_t target = graph.addNode(0.0);
    graph.addLink(&sumPlusOne, middle, mvIndexList(target));
    double in = 0.0;
    return microsecondsPerCall([&] {
        mvRef<double>(graph.inputValue(input)) = ++in;
        graph.update(target);
    });
}

double microsecondsPerPoolRoundTrip(std::uint32_t workers, int tasks)
{
    MvThreadPool pool(workers);
    return microsecondsPerCall([&] {
        for (int i = 0; i < tasks; ++i)
            pool.schedule([] {});
        pool.wait();
    });
}

} // namespace

int main()
{
    std::printf("%-36s %10s %10s %10s\n", "microseconds per call", "1 worker", "2 workers", "8 workers");
    const std::uint32_t pools[] = {1, 2, 8};
    const struct {
        const char* name;
        std::function<double(std::uint32_t)> measure;
    } rows[] = {
        {"pool: 1 task, wait", [](std::uint32_t w) { return microsecondsPerPoolRoundTrip(w, 1); }},
        {"pool: 8 tasks, wait", [](std::uint32_t w) { return microsecondsPerPoolRoundTrip(w, 8); }},
        {"update: chain of 2 links", [](std::uint32_t w) { return microsecondsPerFanUpdate(w, 1); }},
        {"update: diamond (2 + join)", [](std::uint32_t w) { return microsecondsPerFanUpdate(w, 2); }},
        {"update: fan of 8 + join", [](std::uint32_t w) { return microsecondsPerFanUpdate(w, 8); }},
    };
    for (const auto& row : rows) {
        std::printf("%-36s", row.name);
        for (std::uint32_t workers : pools)
            std::printf(" %10.1f", row.measure(workers));
        std::printf("\n");
    }
    return 0;
}
