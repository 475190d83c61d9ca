// The fitter's callback: progress steps reach the registered display, bare polls do not, and a
// Cancel pressed on the user-interface thread is seen by callbacks on other threads.

#include "plastiq/pages/MorvaneFitCancel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

void countStep(void* target)
{
    static_cast<std::atomic<int>*>(target)->fetch_add(1);
}

TEST(MorvaneFitCancel, StepsAdvanceTheRegisteredDisplayAndCancelReachesEveryThread)
{
    std::atomic<int> steps{0};
    const MorvaneFitProgressSink sink{countStep, &steps};
    morvaneClearFitCancel();
    EXPECT_EQ(morvaneFitCancelCallback(1), 0); // before registration: not shown
    morvaneRegisterFitProgress(&sink);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([] {
            for (int i = 0; i < 100; ++i)
                morvaneFitCancelCallback(i % 2); // half progress steps, half bare polls
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(steps.load(), 200);
    morvaneRequestFitCancel(nullptr);
    int seen = 0;
    std::thread([&seen] { seen = morvaneFitCancelCallback(0); }).join();
    EXPECT_EQ(seen, 1);
    morvaneRegisterFitProgress(nullptr);
    EXPECT_EQ(morvaneFitCancelCallback(1), 1);
    EXPECT_EQ(steps.load(), 200);
    morvaneClearFitCancel();
    EXPECT_EQ(morvaneFitCancelCallback(0), 0);
}

TEST(MorvaneFitCancel, EveryReturnCodeHasItsMessage)
{
    struct Case {
        int code;
        const char* text;
    };
    for (const Case c : {Case{0, ""}, Case{-7, ""}, Case{-4, "Incorrect placement of markers"},
                         Case{-8, "Not enough memory. Try either:\n* Using a smaller image.\n"
                                  "* Increasing the RAM in your computer."},
                         Case{-1, "Likento Calculation Failed"}, Case{-2, "Likento Calculation Failed"},
                         Case{-3, "Likento Calculation Failed"}, Case{-5, "Likento Calculation Failed"}})
        EXPECT_EQ(morvaneFitFailureText(c.code), c.text) << c.code;
}

} // namespace
