/*
 * Tests the completion state of a graph calculation. It keeps only the first exception, prefixed
 * with a fixed context and the failing node's label in both plain and translated text, and records
 * cancellation apart from failure. Waiters on other threads return once another thread marks it
 * complete.
 */
#include "ravelfit/core/graph/MvCalculationCompleteState.h"

#include <gtest/gtest.h>

#include <boost/thread/latch.hpp>
#include <boost/thread/thread.hpp>

namespace {

// The fixed prefix placed before the node label of the kept failure.
const std::string context = "A computation within an MvDepGraph has generated an exception updating node : ";

TEST(MvCalculationCompleteState, KeepsTheFirstFailureWithItsContext)
{
    MvCalculationCompleteState state;
    EXPECT_EQ("No error", state.error().text());

    state.setException(MvException("Bad value", "7"), "3: shape_0");
    // Ignored: only the first exception is kept.
    state.setException(MvException("Later failure"), "4");
    state.setCancelled();
    EXPECT_TRUE(state.failed());
    EXPECT_TRUE(state.cancelled());
    // Setting an exception or cancelling also counts as complete, without any setComplete call.
    EXPECT_TRUE(state.isComplete());
    EXPECT_EQ(context + "3: shape_0\nBad value : 7", state.error().text());
    // In the translated text the context line and the original message are each translated on
    // their own, both joined by the same newline.
    EXPECT_EQ("mvtr: " + context + "3: shape_0\nmvtr: Bad value : 7", state.error().trText());

    // The plain assignment takes both texts as they are and touches no flag.
    MvCalculationCompleteState other;
    other.assignError(state.error());
    EXPECT_EQ(state.error().text(), other.error().text());
    EXPECT_EQ(state.error().trText(), other.error().trText());
    EXPECT_FALSE(other.failed());
    EXPECT_FALSE(other.isComplete());
}

TEST(MvCalculationCompleteState, WaitEndsWhenAnotherThreadCompletes)
{
    for (int rep = 0; rep < 50; ++rep) {
        MvCalculationCompleteState state;
        // The latch only ensures the waiter thread is running, not that it is already inside the
        // wait; 50 repetitions vary that timing.
        boost::latch waiting(1);
        boost::thread waiter([&] {
            waiting.count_down();
            state.waitForCompletion();
        });
        waiting.wait();
        state.setComplete();
        waiter.join();
        EXPECT_TRUE(state.isComplete());
        // Complete already: returns at once, and a waiter may come again.
        state.waitForCompletion();
    }
}

} // namespace
