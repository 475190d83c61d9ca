#include "ravelfit/fit/QmoCancelPoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> calls;
std::int32_t answer = 0;

std::int32_t recordingCallback(std::int32_t step)
{
    calls.push_back(step);
    return answer;
}

} // namespace

TEST(QmoCancelPoll, PollsReachOnlyTheActiveCallback)
{
    calls.clear();
    // Nothing stored and nothing active: both polls answer 0 without a call.
    qmoSetStoredCancelCallback(nullptr);
    qmoActivateCancelCallback();
    EXPECT_EQ(qmoPollCancelStep(), 0);
    EXPECT_EQ(qmoPollCancel(), 0);

    // Stored during a fit: not seen until the next fit activates it.
    qmoSetStoredCancelCallback(&recordingCallback);
    EXPECT_EQ(qmoStoredCancelCallback(), &recordingCallback);
    EXPECT_EQ(qmoPollCancel(), 0);
    EXPECT_TRUE(calls.empty());

    qmoActivateCancelCallback();
    answer = 5;
    EXPECT_EQ(qmoPollCancelStep(), 5);
    answer = 0;
    EXPECT_EQ(qmoPollCancel(), 0);
    EXPECT_EQ(calls, (std::vector<std::int32_t>{1, 0}));

    // Clearing the stored callback leaves the active one until the next activation.
    qmoSetStoredCancelCallback(nullptr);
    EXPECT_EQ(qmoPollCancel(), 0);
    EXPECT_EQ(calls.size(), 3u);
    qmoActivateCancelCallback();
    EXPECT_EQ(qmoPollCancelStep(), 0);
    EXPECT_EQ(calls.size(), 3u);
}
