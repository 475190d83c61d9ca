/*
 * Checks the integer base-2 logarithms, rounded down and up, and the power-of-two test at small
 * values, around 2^10 and at the top of the 32-bit range, and checks that the logarithm of zero
 * gives 0 together with exactly one internal-error report.
 */
#include "common/PowerOfTwo.h"

#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerOfTwo, LogarithmsAndTest)
{
    struct Case {
        unsigned n;
        int floor;
        int ceil;
        bool power;
    };
    // The last case, 0xFFFFFFFF, lies past the largest 32-bit power of two, so the rounded-up
    // logarithm is 32, one more than any exact power here.
    for (const Case& c : {Case{1, 0, 0, true}, Case{2, 1, 1, true}, Case{3, 1, 2, false}, Case{512, 9, 9, true},
                          Case{768, 9, 10, false}, Case{1023, 9, 10, false}, Case{1024, 10, 10, true},
                          Case{0x80000000u, 31, 31, true}, Case{0xFFFFFFFFu, 31, 32, false}}) {
        EXPECT_EQ(qutLog2Floor(c.n), c.floor) << c.n;
        EXPECT_EQ(qutLog2Ceil(c.n), c.ceil) << c.n;
        EXPECT_EQ(qutIsPowerOf2(c.n), c.power) << c.n;
    }
}

TEST(PowerOfTwo, ZeroIsAnInternalErrorAndGivesZero)
{
    InternalErrorRecorder captured;
    EXPECT_EQ(qutLog2Floor(0), 0);
    EXPECT_TRUE(captured.sawExactly({internal_error_ids::log2OfZero}));
}

} // namespace
