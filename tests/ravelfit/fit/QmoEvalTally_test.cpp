/*
 * Tests the shared evaluation tally. A trial step is classed by the kinds of parameters it
 * changes. Evaluation counts and seconds add up per kind, phase and product seconds add up
 * separately, and a reset clears all of them. The tally is shared between tests, so each tally
 * test resets it first.
 */
#include "ravelfit/fit/QmoEvalTally.h"

#include <gtest/gtest.h>

TEST(QmoEvalTally, AStepIsOfTheOneKindItChangesOrMixed)
{
    using P = QmoParamKind;
    using E = QmoEvalKind;
    // Parameters 0 and 1 are camera, 2 is light, 3 is texture, and 4 and 5 are shape.
    const std::vector<P> kinds = {P::camera, P::camera, P::light, P::texture, P::shape, P::shape};
    // Changing nothing gives state, and changes within one kind give that kind. Camera plus light,
    // or every parameter, gives mixed.
    const struct {
        std::vector<bool> changed;
        E kind;
    } cases[] = {
        {{false, false, false, false, false, false}, E::state},  {{true, false, false, false, false, false}, E::camera},
        {{true, true, false, false, false, false}, E::camera},   {{false, false, true, false, false, false}, E::light},
        {{false, false, false, true, false, false}, E::texture}, {{false, false, false, false, true, true}, E::shape},
        {{false, true, true, false, false, false}, E::mixed},    {{true, true, true, true, true, true}, E::mixed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qmoStepKind(kinds, c.changed), c.kind) << qmoEvalKindName(c.kind);
}

TEST(QmoEvalTally, CountsAndTimesEachKindUntilReset)
{
    // The reset comes first because other tests may already have tallied into the shared figures.
    qmoResetEvalTally();
    qmoTallyEvaluation(QmoEvalKind::light, 0.002);
    qmoTallyEvaluation(QmoEvalKind::light, 0.003);
    qmoTallyEvaluation(QmoEvalKind::mixed, 0.010);
    QmoEvalFigures figures = qmoEvalTally();
    EXPECT_EQ(figures.evaluations[unsigned(QmoEvalKind::light)], 2u);
    // The two light evaluations add up to 0.002 + 0.003 = 0.005 seconds.
    EXPECT_NEAR(figures.seconds[unsigned(QmoEvalKind::light)], 0.005, 1e-9);
    EXPECT_EQ(figures.evaluations[unsigned(QmoEvalKind::mixed)], 1u);
    EXPECT_EQ(figures.evaluations[unsigned(QmoEvalKind::shape)], 0u);
    qmoResetEvalTally();
    figures = qmoEvalTally();
    EXPECT_EQ(figures.evaluations[unsigned(QmoEvalKind::light)], 0u);
    EXPECT_EQ(figures.seconds[unsigned(QmoEvalKind::mixed)], 0.0);
}

TEST(QmoEvalTally, PhasesAndHessianRowsAddUpUntilReset)
{
    qmoResetEvalTally();
    qmoTallyPhase(QmoFitPhase::derivatives, 0.25);
    qmoTallyPhase(QmoFitPhase::derivatives, 0.5);
    qmoTallyPhase(QmoFitPhase::state, 0.125);
    qmoTallyProducts(0.004);
    {
        // The clock's scope ends at once, so only a non-negative Hessian time can be checked.
        QmoPhaseClock clock(QmoFitPhase::hessian);
    }
    QmoEvalFigures figures = qmoEvalTally();
    EXPECT_NEAR(figures.phaseSeconds[unsigned(QmoFitPhase::derivatives)], 0.75, 1e-9);
    EXPECT_NEAR(figures.phaseSeconds[unsigned(QmoFitPhase::state)], 0.125, 1e-9);
    EXPECT_GE(figures.phaseSeconds[unsigned(QmoFitPhase::hessian)], 0.0);
    EXPECT_NEAR(figures.productSeconds, 0.004, 1e-9);
    EXPECT_STREQ(qmoFitPhaseName(QmoFitPhase::hessian), "Hessian");
    qmoResetEvalTally();
    figures = qmoEvalTally();
    EXPECT_EQ(figures.phaseSeconds[unsigned(QmoFitPhase::derivatives)], 0.0);
    EXPECT_EQ(figures.productSeconds, 0.0);
}
