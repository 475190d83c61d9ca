/*
 * Tests `MorvaneUndoRingC` against a face model whose coefficients the fixture sets to one value
 * at a time, so each state is read back as a single number. States go in through `push` before
 * each change. `undo` and `redo` then move the model's coefficients between stored states. The
 * tests cover how many states a full ring keeps, how pushes with the same control tag merge into
 * one step, and how a state that cannot be applied is refused.
 */
#include "plastiq/shell/MorvaneUndoRing.h"

#include "../face/TestModelSet.h"
#include "plastiq/face/CompSam.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A face model with coefficient blocks but no parts: undo only moves coefficients.
class UndoRingTest : public testing::Test {
protected:
    // The control file is written once for the suite, and each test loads a fresh model from it.
    static void SetUpTestSuite() { testmodel::writeControlFile("undo.ctl", testmodel::Sizes{}); }
    void SetUp() override { ASSERT_TRUE(model_.loadControls("undo.ctl")); }

    // A face whose every coefficient is `value`.
    QanCoeffSet face(float value) const
    {
        // Starts from the model's own set so the block shapes match, then fills column 0 of all
        // four blocks.
        QanCoeffSet coeffs = model_.coeffs();
        for (int b = 0; b < 4; ++b)
            for (unsigned r = 0; r < coeffs.block(b).rows(); ++r)
                coeffs.block(b)(r, 0) = value;
        return coeffs;
    }
    // The value of the model's face (every coefficient is the same in these tests).
    float present() const { return model_.coeffs().block(0)(0, 0); }
    // The user changes the face from its present state to `value` with control `tag`.
    void change(float value, int tag = -1)
    {
        // The state before the change is what gets pushed, as Undo must return to it.
        QanCoeffSet before = model_.coeffs();
        ring_.push(&before, tag);
        ASSERT_TRUE(model_.setCoeffs(face(value)));
    }

    QanCompSamC model_;
    MorvaneUndoRingC ring_;
};

} // namespace

TEST_F(UndoRingTest, AnEmptyRingHasNothingToUndoOrRedo)
{
    EXPECT_TRUE(ring_.cannotUndo());
    EXPECT_TRUE(ring_.nothingToRedo());
    EXPECT_FALSE(ring_.undo(model_));
    EXPECT_FALSE(ring_.redo(model_));
}

TEST_F(UndoRingTest, AFullRingKeepsTwentyNineStatesOneOfThemThePresentFace)
{
    model_.setCoeffs(face(0));
    // These 30 changes push the faces 0 to 29, and the model ends at 30.
    for (int i = 1; i <= 30; ++i)
        change(static_cast<float>(i));
    std::vector<float> undone;
    while (ring_.undo(model_))
        undone.push_back(present());
    // The first Undo stores the present face for Redo, which drops one more of the oldest states.
    ASSERT_EQ(undone.size(), 28u);
    EXPECT_EQ(undone.front(), 29.0f);
    EXPECT_EQ(undone.back(), 2.0f);
    EXPECT_TRUE(ring_.cannotUndo());
    for (int i = 0; i < 28; ++i)
        ASSERT_TRUE(ring_.redo(model_));
    EXPECT_EQ(present(), 30.0f);
    EXPECT_TRUE(ring_.nothingToRedo());
}

TEST_F(UndoRingTest, UndoUndoRedoRedoComesBackToThePresentFace)
{
    model_.setCoeffs(face(0));
    change(1);
    change(2);
    const struct {
        bool undo;
        float expected;
    } steps[] = {{true, 1}, {true, 0}, {false, 1}, {false, 2}};
    for (const auto& step : steps) {
        EXPECT_TRUE(step.undo ? ring_.undo(model_) : ring_.redo(model_));
        EXPECT_EQ(present(), step.expected);
    }
    EXPECT_TRUE(ring_.nothingToRedo());
    EXPECT_FALSE(ring_.redo(model_));
    EXPECT_EQ(model_.coeffs(), face(2));
}

TEST_F(UndoRingTest, AChangeInsideTheHistoryLosesTheStatesToRedo)
{
    model_.setCoeffs(face(0));
    change(1);
    change(2);
    ASSERT_TRUE(ring_.undo(model_));
    ASSERT_FALSE(ring_.nothingToRedo());
    change(7);
    EXPECT_TRUE(ring_.nothingToRedo());
    EXPECT_FALSE(ring_.redo(model_));
    ASSERT_TRUE(ring_.undo(model_));
    EXPECT_EQ(present(), 1.0f);
    ASSERT_TRUE(ring_.undo(model_));
    EXPECT_EQ(present(), 0.0f);
}

TEST_F(UndoRingTest, RunsOfOneControlAreOneStepUnlessEnded)
{
    struct Case {
        const char* name;
        // A change with the same tag as the previous push joins its step. Tag -1 always starts a
        // new step.
        std::vector<int> tags; // one change per tag; 0 stands for a null push with tag -1
        int expectedSteps;
    };
    const Case cases[] = {
        {"one slider dragged", {1450, 1450, 1450}, 1},           {"two sliders", {1450, 1451}, 2},
        {"same slider after a page change", {1450, 0, 1450}, 2}, {"steps of their own never merge", {-1, -1, -1}, 3},
        {"slider, own step, slider", {1450, -1, 1450}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring_.clear();
        model_.setCoeffs(face(0));
        float value = 0;
        for (int tag : c.tags) {
            // A null push stores nothing but sets the last tag to -1, so the next push with 1450
            // starts a new step.
            if (tag == 0)
                ring_.push(nullptr, -1);
            else
                change(++value, tag);
        }
        int steps = 0;
        while (ring_.undo(model_))
            ++steps;
        EXPECT_EQ(steps, c.expectedSteps);
        // A merged run keeps its first state, so undoing every step always returns to face 0.
        EXPECT_EQ(present(), 0.0f);
    }
}

TEST_F(UndoRingTest, ASnapshotEqualToTheNewestIsNotStored)
{
    model_.setCoeffs(face(0));
    change(1, 1202);
    QanCoeffSet same = face(0);
    // The newest stored state is face 0 (pushed by `change(1)`), so an equal snapshot is rejected
    // even under a new tag.
    EXPECT_FALSE(ring_.push(&same, 1203));
    QanCoeffSet other = face(5);
    EXPECT_TRUE(ring_.push(&other, 1203));
}

TEST_F(UndoRingTest, ANullPushStoresNothingAndSetsTheTag)
{
    EXPECT_FALSE(ring_.push(nullptr, 1402));
    EXPECT_EQ(ring_.lastTag(), 1402);
    EXPECT_TRUE(ring_.cannotUndo());
}

TEST_F(UndoRingTest, AStateOfAnotherModelSetIsRefusedWithoutMovingTheRing)
{
    model_.setCoeffs(face(0));
    QanCoeffSet otherSet = face(0);
    // Block 0 gets 50 rows, a shape the test treats as belonging to another model set.
    otherSet.block(0) = qanZeroColumn(50);
    ring_.push(&otherSet, -1);
    change(1);
    change(2);
    ASSERT_TRUE(ring_.undo(model_));
    ASSERT_TRUE(ring_.undo(model_));
    EXPECT_EQ(present(), 0.0f);
    // The next state back cannot be applied: the face and the ring stay where they are.
    EXPECT_FALSE(ring_.undo(model_));
    EXPECT_EQ(present(), 0.0f);
    EXPECT_FALSE(ring_.cannotUndo());
    ASSERT_TRUE(ring_.redo(model_));
    EXPECT_EQ(present(), 1.0f);
    ASSERT_TRUE(ring_.redo(model_));
    EXPECT_EQ(present(), 2.0f);
    EXPECT_TRUE(ring_.nothingToRedo());
}

TEST_F(UndoRingTest, ClearForgetsEveryState)
{
    change(1);
    change(2);
    ring_.undo(model_);
    ring_.clear();
    EXPECT_TRUE(ring_.cannotUndo());
    EXPECT_TRUE(ring_.nothingToRedo());
    // Clearing also resets the tag, so the next push cannot merge with a run from before.
    EXPECT_EQ(ring_.lastTag(), -1);
}
