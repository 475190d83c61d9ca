#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/core/graph/MvThreadPool.h"

#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint64_t intact = 0x5C4A7C4A11D0C0DEull;

// Counts the scratch objects made and destroyed. The mark, written first, is where the heap
// keeps its links in a freed block: a destructor that runs on freed memory finds it changed,
// as the destructors of thread_local objects did at thread exit.
struct Probe {
    static std::atomic<int> made, destroyed, damaged;
    std::uint64_t mark = intact;
    std::vector<int> buffer = std::vector<int>(4096);
    Probe() { made.fetch_add(1, std::memory_order_relaxed); }
    ~Probe()
    {
        if (mark != intact)
            damaged.fetch_add(1, std::memory_order_relaxed);
        destroyed.fetch_add(1, std::memory_order_relaxed);
    }
};
std::atomic<int> Probe::made{0}, Probe::destroyed{0}, Probe::damaged{0};

// A scratch object whose destructor takes scratch of another kind, as a camera mesh hands its
// lists back to the thread's spare ones.
struct HandsBack {
    ~HandsBack() { mvThreadScratch<Probe>().buffer[0] = 1; }
};

class ScratchPoolSizes : public ::testing::TestWithParam<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Workers, ScratchPoolSizes, ::testing::Values(1u, 4u));

// Pools come and go within one fit: every worker's scratch is destroyed, intact, by the time its
// pool is gone.
TEST_P(ScratchPoolSizes, WorkersReleaseTheirScratchIntactBeforeTheyExit)
{
    const std::uint32_t workers = GetParam();
    const int made = Probe::made.load(), destroyed = Probe::destroyed.load();
    for (int cycle = 0; cycle < 25; ++cycle) {
        MvThreadPool pool(workers);
        for (std::uint32_t t = 0; t < 2 * workers; ++t)
            pool.schedule([] { ++mvThreadScratch<Probe>().buffer[7]; });
        pool.wait();
    }
    EXPECT_GT(Probe::made.load(), made);
    EXPECT_EQ(Probe::made.load() - made, Probe::destroyed.load() - destroyed);
    EXPECT_EQ(Probe::damaged.load(), 0);
}

// A thread that is not a worker keeps its scratch from call to call until its outermost scope
// ends; a nested scope leaves the outer call's scratch alone.
TEST(MvThreadScratch, OtherThreadsKeepTheirScratchUntilTheOutermostScopeEnds)
{
    const int made = Probe::made.load(), destroyed = Probe::destroyed.load();
    const Probe* otherThreads = nullptr;
    boost::thread([&] { otherThreads = &mvThreadScratch<Probe>(); }).join();
    boost::thread([&] {
        MvThreadScratchScope outer;
        Probe& first = mvThreadScratch<Probe>();
        EXPECT_NE(&first, otherThreads);
        {
            MvThreadScratchScope inner;
            EXPECT_EQ(&mvThreadScratch<Probe>(), &first);
            mvThreadScratch<HandsBack>();
        }
        EXPECT_EQ(Probe::destroyed.load(), destroyed);
    }).join();
    // The first thread had no scope: its scratch is left, never destroyed at its exit.
    EXPECT_EQ(Probe::made.load() - made, 3);
    EXPECT_EQ(Probe::destroyed.load() - destroyed, 2);
    EXPECT_EQ(Probe::damaged.load(), 0);
}

} // namespace
