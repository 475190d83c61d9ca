#include "ravelfit/core/diagnostics/MvTimer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Waits until the runtime's clock has moved on by at least ticks.
void waitClockTicks(std::clock_t ticks)
{
    const std::clock_t begin = std::clock();
    while (std::clock() - begin < ticks) {
    }
}

} // namespace

TEST(MvTimer, CountsClockMillisecondsFromStart)
{
    MvTimer timer;
    timer.start();
    EXPECT_EQ(timer.seconds(), 0.0f);

    // The clock counts milliseconds, so 30 ticks are at least 0.03 s, never 30 s or 0.0003 s.
    waitClockTicks(30);
    timer.stop();
    const float first = timer.seconds();
    EXPECT_GE(first, 0.03f);
    EXPECT_LT(first, 3.0f);

    // Each stop adds the time since start again: the total grows by at least the first span.
    timer.stop();
    EXPECT_GE(timer.seconds(), 2 * first);

    timer.start();
    EXPECT_EQ(timer.seconds(), 0.0f);
}
