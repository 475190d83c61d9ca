#include "plastiq/face/HelperThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

struct FailureCase {
    const char* name;
    bool besideThrows;
    bool ownThrows;
    // The message that reaches the caller; empty when nothing is thrown.
    std::string rethrown;
};

class HelperThreadFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HelperThreadFailures, BothSharesRunAndTheCallerSeesTheFailure)
{
    const FailureCase& c = GetParam();
    QanHelperThread helper;
    // Run twice: a failure leaves the thread ready for the next task.
    for (int round = 0; round < 2; ++round) {
        std::atomic<bool> besideRan{false};
        bool ownRan = false;
        std::string caught;
        try {
            helper.runBeside(
                [&] {
                    besideRan.store(true, std::memory_order_relaxed);
                    if (c.besideThrows)
                        throw std::runtime_error("beside");
                },
                [&] {
                    ownRan = true;
                    if (c.ownThrows)
                        throw std::runtime_error("own");
                });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // runBeside returned or threw only after the helper's share had ended.
        EXPECT_TRUE(besideRan.load(std::memory_order_relaxed)) << round;
        EXPECT_TRUE(ownRan) << round;
        EXPECT_EQ(caught, c.rethrown) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelperThreadFailures,
                         ::testing::Values(FailureCase{"none", false, false, ""},
                                           FailureCase{"beside", true, false, "beside"},
                                           FailureCase{"own", false, true, "own"},
                                           FailureCase{"both", true, true, "own"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(HelperThread, TheSharesRunAtTheSameTime)
{
    // Each share waits until the other has started: run one after the other, they would never end.
    QanHelperThread helper;
    std::atomic<int> started{0};
    const auto meetTheOther = [&started] {
        // Release/acquire: each side's start is seen by the other's spin.
        started.fetch_add(1, std::memory_order_acq_rel);
        while (started.load(std::memory_order_acquire) < 2)
            std::this_thread::yield();
    };
    helper.runBeside(meetTheOther, meetTheOther);
    EXPECT_EQ(started.load(std::memory_order_acquire), 2);
}

} // namespace
