// Where the Likento wizard goes on Next, Back and when its page is made again.

#include "plastiq/pages/LikentoSteps.h"

#include <gtest/gtest.h>

namespace {

// Three loaded flags and three point counts, read in the order frontal, left, right, which fits
// the 11 frontal and 9 profile points.
constexpr LikentoProgress frontalOnly{true, false, false, 11, 0, 0};
constexpr LikentoProgress rightOnly{true, false, true, 11, 0, 9};
constexpr LikentoProgress allThree{true, true, true, 11, 9, 9};

TEST(LikentoSteps, NextAndBackSkipProfilesThatAreNotLoaded)
{
    struct Case {
        LikentoProgress progress;
        int from, next, back;
    };
    // With only the frontal photograph, Next from 2 jumps to 5 over both profile steps, and Back
    // from 2 goes to 1. With a right profile only, Next from 2 goes to 4, skipping the left step
    // 3. Next from 5 stays at 5, and Back from 0 stays at 0.
    for (const Case c : {Case{frontalOnly, 2, 5, 1}, Case{frontalOnly, 5, 5, 2}, Case{rightOnly, 2, 4, 1},
                         Case{rightOnly, 4, 5, 2}, Case{allThree, 3, 4, 2}, Case{allThree, 0, 1, 0}}) {
        EXPECT_EQ(likentoNextStep(c.from, c.progress), c.next) << c.from;
        EXPECT_EQ(likentoPreviousStep(c.from, c.progress), c.back) << c.from;
    }
}

TEST(LikentoSteps, ResumeFallsBackToWhatIsMissing)
{
    struct Case {
        LikentoProgress progress;
        int step, resumed;
    };
    const LikentoProgress none{false, false, false, 0, 0, 0};
    const LikentoProgress leftUnplaced{true, true, false, 11, 0, 0};
    const LikentoProgress frontalUnplaced{true, true, true, 0, 9, 9};
    // Resuming keeps the step unless something before it is missing. With the left profile loaded
    // but unplaced, step 5 falls back to 3. With nothing loaded, step 4 falls back to 1.
    for (const Case c :
         {Case{none, 4, 1}, Case{none, 0, 0}, Case{frontalOnly, 3, 1}, Case{frontalOnly, 5, 5},
          Case{leftUnplaced, 5, 3}, Case{frontalUnplaced, 5, 1}, Case{allThree, 4, 4}, Case{rightOnly, 2, 2}})
        EXPECT_EQ(likentoResumeStep(c.step, c.progress), c.resumed) << c.step;
}

} // namespace
