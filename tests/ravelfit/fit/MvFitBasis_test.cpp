/*
 * Tests the basis that a fit keeps over a function. A fresh basis has identity axes and a step of
 * 0.001 for each degree of freedom. setSteps rejects a vector of the wrong length. The line
 * helpers move the function's state along the chosen axes, and the axis printer lists each
 * parameter's component one output level deeper.
 */
#include "ravelfit/fit/MvFitBasis.h"
#include "ravelfit/fit/MvFitResult.h"

#include "ravelfit/core/diagnostics/MvOut.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

namespace {

// merit = sum of (state_i - i)^2, with parameter names "p0", "p1", ...
class Quadratic : public MvFitFunc {
public:
    // The state is an n x 1 column. The line-search test reads it as starting at zero: at (0, 0)
    // the merit is 0 + 1 = 1.
    explicit Quadratic(std::uint32_t n) : state_(n, 1) {}

    std::uint32_t groupCount() const override { return 1; }
    std::uint32_t dofCount(std::uint32_t) const override { return state_.rows(); }
    MvMatrixV<double> state() const override { return state_; }
    void setState(const MvMatrixV<double>& s) override { state_ = s; }
    // The merit is zero only at state_i = i. For n = 2 the minimum is (0, 1).
    double merit() override
    {
        double sum = 0;
        for (std::uint32_t i = 0; i < state_.rows(); ++i)
            sum += (state_[i] - i) * (state_[i] - i);
        return sum;
    }
    // These overrides do nothing. The tests in this file only set and read the state and the
    // merit.
    void prepare() override {}
    void evalPoints(const std::vector<bool>&, const MvMatrixV<double>&,
                    std::vector<std::pair<double, double>>&) override
    {}
    void hessian(const MvMatrixV<double>&, const MvMatrixV<double>&, MvMatrixV<double>&) override {}
    std::string paramName(std::uint32_t index) const override { return "p" + std::to_string(index); }

private:
    MvMatrixV<double> state_;
};

} // namespace

TEST(MvFitBasis, FreshBasisAndSteps)
{
    Quadratic f(5);
    MvFitBasis basis(f);
    ASSERT_EQ(basis.axes.rows(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(basis.steps[i], 0.001);
        for (std::uint32_t j = 0; j < 5; ++j)
            EXPECT_EQ(basis.axes(i, j), i == j ? 1.0 : 0.0);
    }
    // A 4-row vector for a 5-DOF basis raises fitBasisSteps, and the next check shows that the
    // steps are left unchanged.
    expectInternalError([&] { basis.setSteps(MvMatrixV<double>(4, 1)); }, mvid::fitBasisSteps);
    EXPECT_EQ(basis.steps[0], 0.001);
    basis.setSteps(MvMatrixV<double>(5, 1, 0.5));
    EXPECT_EQ(basis.steps[4], 0.5);
    // The log scale sum stays at zero after the steps are set to 0.5.
    EXPECT_EQ(mvFitLogScaleSum(basis), 0.0);
}

TEST(MvFitBasis, LineSearchMovesAlongTheRotatedAxes)
{
    Quadratic f(2);
    MvFitBasis basis(f);
    // Swap the two axes, then search along axis coordinates (1, 0): parameter 1 moves.
    basis.axes = MvMatrixV<double>(2, 2);
    // After the swap, axis coordinate 0 moves parameter 1. At t = 0 the state is (0, 0) with merit
    // 1, and at t = 1 it is (0, 1) with merit 0.
    basis.axes(0, 1) = basis.axes(1, 0) = 1;
    MvMatrixV<double> d(2, 1);
    d[0] = 1;
    mvFitSetLine(basis, d);
    EXPECT_EQ(mvFitEvalAlong(basis, 0), 1.0);
    EXPECT_EQ(basis.state()[1], 0.0);
    EXPECT_EQ(mvFitEvalAlong(basis, 1), 0.0);
    EXPECT_EQ(basis.state()[1], 1.0);
    // Appends the current state (0, 1) to the history.
    mvFitRecordState(basis);
    ASSERT_EQ(basis.history.size(), 1u);
    EXPECT_EQ(basis.history[0][1], 1.0);

    // The constructor arguments are converged flag, iteration count, merit, state, axes and
    // inverse curvatures.
    const MvFitResult result(true, 3, 0.5, basis.state(), basis.axes, MvMatrixV<double>());
    EXPECT_EQ(result.iterations, 3u);
    EXPECT_EQ(result.axes(0, 1), 1.0);
}

TEST(MvFitBasis, PrintsAnAxisOneLevelDeeper)
{
    Quadratic f(2);
    MvFitBasis basis(f);
    CoutCapture console;
    mvout << "Axis 1";
    // Axis 1 of the identity basis is (0, 1). It prints as one "name: value" line per parameter,
    // indented four spaces, and the depth returns to 0 afterwards.
    mvFitPrintAxis(basis, 1);
    mvout << mvNewline;
    EXPECT_EQ(console.text(), "Axis 1\n    p0: 0\n    p1: 1\n");
    EXPECT_EQ(mvout.depth(), 0u);
}
