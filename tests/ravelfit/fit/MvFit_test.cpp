/*
 * Tests mvFit and its helpers on two-parameter analytic functions whose Hessians are exact. Each
 * fit runs from a fresh basis while the console is captured, so the tests can check the iteration
 * count, the final state and the markers written to the log. Further tests cover fits that end
 * before any line search, cancel and continue callbacks, checks on the initial axes, the stability
 * report, the step-size rule of mvAdjustAxisStep, the sweep limit in mvAxialDerivs, and the
 * Laplace evidence from mvGradientAxisReport.
 */
#include "ravelfit/fit/MvFit.h"
#include "ravelfit/fit/MvFitDerivs.h"

#include "ravelfit/core/maths/MvNumeric.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include "../core/CheckIds.h"
#include "AnalyticFitFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Fills the 2 x 2 matrix row by row: (a, b) on top, (c, d) below.
MvMatrixV<double> matrix2(double a, double b, double c, double d)
{
    MvMatrixV<double> m(2, 2);
    m(0, 0) = a;
    m(0, 1) = b;
    m(1, 0) = c;
    m(1, 1) = d;
    return m;
}

// 0.5 (x - m)^T Q (x - m) + offset for a symmetric 2 x 2 Q.
AnalyticFitFunc quadratic(const MvMatrixV<double>& start, const MvMatrixV<double>& Q, const MvMatrixV<double>& minimum,
                          double offset = 0.0)
{
    // The Hessian is the constant Q, so one Newton step lands on the minimum. For example, diag(2,
    // 4) centred at (0.5, 0.1) has merit offset there.
    return AnalyticFitFunc(
        start,
        [Q, minimum, offset](const MvMatrixV<double>& x) {
            const MvMatrixV<double> r = x - minimum;
            return 0.5 * (r.transpose() * Q * r)[0] + offset;
        },
        [Q](const MvMatrixV<double>&) { return Q; });
}

// A valley 100 times steeper across than along, turned by 30 degrees.
MvMatrixV<double> valleyCurvature()
{
    // The angle is pi / 6. R diag(100, 1) R^T puts curvature 100 along (cos 30, sin 30) and
    // curvature 1 across it.
    const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
    const MvMatrixV<double> R = matrix2(c, -s, s, c);
    return R * matrix2(100.0, 0.0, 0.0, 1.0) * R.transpose();
}

AnalyticFitFunc rosenbrock(const MvMatrixV<double>& start)
{
    return AnalyticFitFunc(
        start,
        [](const MvMatrixV<double>& v) {
            const double x = v[0], y = v[1];
            // The minimum is merit 0 at (1, 1), at the end of a curved, narrow valley.
            return (1 - x) * (1 - x) + 100 * (y - x * x) * (y - x * x);
        },
        [](const MvMatrixV<double>& v) {
            const double x = v[0], y = v[1];
            // These are the exact second derivatives: 2 - 400y + 1200x^2, -400x and 200.
            return matrix2(2 - 400 * y + 1200 * x * x, -400 * x, -400 * x, 200);
        });
}

// x^2 + (y^2 - 1)^2: a ridge at y = 0 between two valleys at y = +-1.
AnalyticFitFunc doubleValley(const MvMatrixV<double>& start)
{
    // The y curvature 12y^2 - 4 is negative for |y| < 0.577. At the ridge start y = 0.1 it is
    // -3.88.
    return AnalyticFitFunc(
        start, [](const MvMatrixV<double>& v) { return v[0] * v[0] + (v[1] * v[1] - 1) * (v[1] * v[1] - 1); },
        [](const MvMatrixV<double>& v) { return matrix2(2, 0, 0, 12 * v[1] * v[1] - 4); });
}

// Counts matches that may overlap, because each search restarts one character past the last match.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// One fit from a fresh basis, with its log.
struct FitRun {
    MvFitResult result;
    std::string log;
};

// The empty initial-axes matrix starts the fit from the basis's own axes. Flushing before reading
// makes sure buffered output reaches the captured text.
FitRun runFit(MvFitFunc& f, const MvFitSettings& settings)
{
    MvFitBasis basis(f);
    FitRun run;
    CoutCapture console;
    mvFit(settings, run.result, basis, MvMatrixV<double>());
    mvout.flush();
    run.log = console.text();
    return run;
}

// tolerance goes to the settings, slack bounds the distance from the minimum for each coordinate,
// and iterations is the exact count expected.
struct FitCase {
    const char* name;
    AnalyticFitFunc func;
    double tolerance;
    MvMatrixV<double> minimum;
    double slack;
    std::uint32_t iterations;
    const char* marker; // a marker the log must show, or ""
};

} // namespace

TEST(MvFit, FindsTheMinimaOfAnalyticFunctions)
{
    // Each case names its start, its expected minimum and the log marker that shows which branch
    // the fit took.
    FitCase cases[] = {
        {"bowl", quadratic(column({0.3, -0.2}), matrix2(2, 0, 0, 4), column({0.5, 0.1})), 1e-6, column({0.5, 0.1}),
         1e-4, 2, ""},
        // The first step is longer than 1 and is cut back to length 1.
        {"valley", quadratic(column({3, 2}), valleyCurvature(), column({0, 0})), 1e-6, column({0, 0}), 1e-3, 2, " #"},
        {"rosenbrock", rosenbrock(column({-1.2, 1})), 1e-8, column({1, 1}), 1e-4, 15, ""},
        // Nothing depends on y: a zero curvature is raised to 0.9 and y stays.
        {"flat", quadratic(column({2, 0.7}), matrix2(2, 0, 0, 0), column({1, 0})), 1e-6, column({1, 0.7}), 1e-4, 2,
         "+"},
        // Starting on the ridge's flank, the negative curvature is raised and the fit slides
        // into the valley at y = 1.
        {"ridge", doubleValley(column({0.5, 0.1})), 1e-6, column({0, 1}), 1e-3, 5, "*"},
    };
    // Each case gets fresh settings and a fresh basis, so nothing carries over from the case
    // before.
    for (FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MvFitSettings settings;
        settings.tolerance = c.tolerance;
        const FitRun run = runFit(c.func, settings);
        const MvFitResult& result = run.result;
        const std::string& log = run.log;
        const MvMatrixV<double> x = c.func.state();
        EXPECT_NEAR(x[0], c.minimum[0], c.slack);
        EXPECT_NEAR(x[1], c.minimum[1], c.slack);
        EXPECT_TRUE(result.converged);
        EXPECT_EQ(result.iterations, c.iterations) << log;
        // The reported merit equals the function's merit at the state mvFit left in it.
        EXPECT_EQ(result.merit, c.func.merit());
        // The log holds one "Beginning Iteration " line per counted iteration.
        EXPECT_EQ(count(log, "Beginning Iteration "), result.iterations);
        EXPECT_NE(log.find("Fit completed in " + std::to_string(result.iterations) + " iterations"), std::string::npos);
        if (*c.marker) {
            EXPECT_NE(log.find(c.marker), std::string::npos) << log;
        }
        EXPECT_EQ(result.state.rows(), 2u);
        EXPECT_EQ(result.axes.rows(), 2u);
        EXPECT_EQ(result.inverseCurvatures.rows(), 2u);
        // Every fit must close each output level it opened.
        EXPECT_EQ(mvout.depth(), 0u);
    }
}

TEST(MvFit, EndsWithoutALineSearchReportingTheMeasuredMerit)
{
    // limit is the iteration limit, and log is a piece of text the log must contain.
    struct EndCase {
        const char* name;
        MvMatrixV<double> start;
        std::uint32_t limit;
        const char* log;
    };
    // A bowl whose minimum merit is 5: a merit of 0 would claim a perfect fit.
    const EndCase cases[] = {
        {"no iteration", column({1, 1}), 0, "\nFitting with 2 DOFs\n    Fit terminated after 0 iterations"},
        {"zero step", column({0.5, 0.1}), 10, " !\n    Fit terminated after 0 iterations"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset makes the minimum merit 5, so a result merit of 0 would not match f.merit().
        AnalyticFitFunc f = quadratic(c.start, matrix2(2, 0, 0, 4), column({0.5, 0.1}), 5.0);
        MvFitSettings settings;
        settings.iterationLimit = c.limit;
        const FitRun run = runFit(f, settings);
        const MvFitResult& result = run.result;
        EXPECT_NE(run.log.find(c.log), std::string::npos) << run.log;
        EXPECT_FALSE(result.converged);
        EXPECT_EQ(result.iterations, 0u);
        EXPECT_EQ(result.merit, f.merit());
        // With a limit of 0 the result's state and inverse curvatures are empty. The zero-step end
        // fills both with 2 rows.
        EXPECT_EQ(result.state.rows(), c.limit == 0 ? 0u : 2u);
        EXPECT_EQ(result.inverseCurvatures.rows(), c.limit == 0 ? 0u : 2u);
        // Neither ending moves the function away from its start.
        EXPECT_EQ(f.state()[0], c.start[0]);
    }
}

TEST(MvFit, StopsOnRequestAfterALineSearch)
{
    const MvMatrixV<double> start = column({3, 2});
    int cancelCalls = 0;
    int continueCalls = 0;

    // Cancelled after the second line search: no result, the state of that search kept.
    AnalyticFitFunc f = quadratic(start, valleyCurvature(), column({0, 0}));
    MvFitBasis basis(f);
    MvFitSettings settings;
    settings.tolerance = 1e-6;
    settings.cancelCheck = true;
    // Returns 1 on its second call only, which cancels the fit after the second line search.
    settings.cancelFunc = [&] { return ++cancelCalls == 2 ? 1 : 0; };
    settings.recordStates = true;
    // Preset values show whether the cancelled fit wrote a result, because the 99 must survive.
    MvFitResult result(true, 99, 1.0, MvMatrixV<double>(), MvMatrixV<double>(), MvMatrixV<double>());
    {
        CoutCapture console;
        // Cancelling throws MvExceptionUserCancel out of mvFit.
        EXPECT_THROW(mvFit(settings, result, basis, MvMatrixV<double>()), MvExceptionUserCancel);
        mvout.flush();
    }
    EXPECT_EQ(mvout.depth(), 0u);
    EXPECT_EQ(cancelCalls, 2);
    EXPECT_EQ(result.iterations, 99u) << "no result is written";
    // recordStates is on, so the history holds the start and one entry per line search.
    ASSERT_EQ(basis.history.size(), 3u) << "the start and two line searches";
    EXPECT_EQ(f.state()[0], basis.history[2][0]);

    // The continue function ends the fit quietly with the iterations completed before.
    AnalyticFitFunc g = quadratic(start, valleyCurvature(), column({0, 0}));
    MvFitBasis gBasis(g);
    // The cancel check now never fires. The continue function returns true once and then false, so
    // the fit stops after one iteration without converging.
    settings.cancelFunc = [&] { return 0; };
    settings.continueCheck = true;
    settings.continueFunc = [&] { return ++continueCalls < 2; };
    CoutCapture console;
    mvFit(settings, result, gBasis, MvMatrixV<double>());
    EXPECT_EQ(continueCalls, 2);
    EXPECT_FALSE(result.converged);
    EXPECT_EQ(result.iterations, 1u);
    EXPECT_EQ(result.merit, g.merit());
}

TEST(MvFit, ChecksItsInputsAndReportsHessianStability)
{
    AnalyticFitFunc f = quadratic(column({1, 1}), matrix2(2, 0, 0, 4), column({0, 0}));
    MvFitBasis basis(f);
    MvFitSettings settings;
    MvFitResult result;
    CoutCapture console;
    // A 2 x 3 matrix is rejected as not square. A square 3 x 3 matrix is rejected because the
    // function has 2 DOFs.
    expectInternalError([&] { mvFit(settings, result, basis, MvMatrixV<double>(2, 3)); }, mvid::fitInitialAxesSquare);
    expectInternalError([&] { mvFit(settings, result, basis, MvMatrixV<double>(3, 3)); }, mvid::fitInitialAxesCount);
    EXPECT_EQ(mvout.depth(), 0u);

    // Initial axes swap the two axes before the first iteration; the stability report
    // evaluates seven Hessians more per iteration.
    settings.stabilityReport = true;
    settings.iterationLimit = 1;
    const int before = f.evaluations;
    // The initial axes swap the two parameters. A limit of 1 keeps the run to one iteration with
    // the stability report.
    mvFit(settings, result, basis, matrix2(0, 1, 1, 0));
    mvout.flush();
    EXPECT_EQ(result.axes(0, 1), 1.0);
    EXPECT_EQ(result.axes(0, 0), 0.0);
    EXPECT_EQ(count(console.text(), "Hessian stability: "), 1u);
    // One regular Hessian evaluation plus the seven from the stability report make eight
    // "EvalHessGrad: " lines.
    EXPECT_EQ(count(console.text(), "EvalHessGrad: "), 8u);
    // The evaluation counter grows by more than 32 over those eight Hessian evaluations.
    EXPECT_GT(f.evaluations - before, 8 * 4);
}

TEST(MvAdjustAxisStep, MovesTheStepTowardTheTargetBand)
{
    struct StepCase {
        const char* name;
        double step;
        MvStepBracket bracket;
        double D; // second difference
        bool changed;
        double expected;
        const char* marker;
    };
    // With T = 1 the cases below scale a step h by sqrt(sqrt(0.1) / D). For example, D = 0.01
    // turns 0.01 into about 0.0562, and D = 100 turns 0.1 into about 0.00562.
    const double T = 1.0;
    MvStepBracket none;
    MvStepBracket closed;
    // The bracket's bounds lie 2e-14 apart, which the code treats as closed.
    closed.upper = 0.5 + 2e-14;
    closed.lower = 0.5;
    MvStepBracket upperAt2;
    upperAt2.upper = 0.02;
    MvStepBracket lowerAt5;
    lowerAt5.lower = 0.05;
    // A zero difference grows the step 100 times, capped at 1. Bracket cases stop at 0.3 old + 0.7
    // bound. For example, 0.01 toward the upper bound 0.02 gives 0.017, and 0.1 toward the lower
    // bound 0.05 gives 0.065.
    const StepCase cases[] = {
        {"in band", 0.1, none, 0.5, false, 0.1, ""},
        {"zero difference grows 100 times", 0.001, none, 0.0, true, 0.1, ""},
        {"too small", 0.01, none, 0.01, true, 0.01 * std::sqrt(std::sqrt(0.1) / 0.01), ""},
        {"too large", 0.1, none, 100.0, true, 0.1 * std::sqrt(std::sqrt(0.1) / 100.0), ""},
        {"capped at 1", 0.5, none, 0.0, true, 1.0, ""},
        {"stays at 1", 1.0, none, 0.0, false, 1.0, ">"},
        {"stays at the floor", mvStepFloor(), none, 1e30, false, mvStepFloor(), "<"},
        {"cut back below upper", 0.01, upperAt2, 0.0, true, 0.3 * 0.01 + 0.7 * 0.02, "+"},
        {"cut back above lower", 0.1, lowerAt5, 1e6, true, 0.3 * 0.1 + 0.7 * 0.05, "-"},
        {"bracket closed", 0.5, closed, 1e6, false, 0.5, "-~"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        double step = c.step;
        MvStepBracket bracket = c.bracket;
        CoutCapture console;
        // f0 = 0 with the pair (D/2, D/2).
        EXPECT_EQ(mvAdjustAxisStep(step, bracket, 0.0, c.D / 2, c.D / 2, T), c.changed);
        mvout.flush();
        EXPECT_DOUBLE_EQ(step, c.expected);
        EXPECT_EQ(console.text(), c.marker);
    }
    double step = 2.0;
    MvStepBracket bracket;
    // A step of 2 lies outside the allowed range, and a tolerance of 0 is rejected separately.
    expectInternalError([&] { mvAdjustAxisStep(step, bracket, 0, 0, 0, 1.0); }, mvid::fitStepRange);
    step = 0.1;
    expectInternalError([&] { mvAdjustAxisStep(step, bracket, 0, 0, 0, 0.0); }, mvid::fitStepTolerance);
}

TEST(MvAxialDerivs, AfterTheSweepLimitDividesByTheStepsThatWereUsed)
{
    // The second difference jumps across the band at step 0.01, so the bracket closes in
    // on 0.01 for ever; the pairs carry an exact gradient of 3 along each axis.
    class JumpFitFunc : public AnalyticFitFunc {
    public:
        JumpFitFunc()
            : AnalyticFitFunc(
                  column({0, 0}), [](const MvMatrixV<double>&) { return 0.0; },
                  [](const MvMatrixV<double>&) { return MvMatrixV<double>(2, 2); })
        {}
        void evalPoints(const std::vector<bool>& flags, const MvMatrixV<double>& D,
                        std::vector<std::pair<double, double>>& pairs) override
        {
            for (std::uint32_t c = 0; c < flags.size(); ++c)
                if (flags[c]) {
                    // h is the length of column c of D, the displacement along axis c.
                    const double h = D.colVec(c).len();
                    // The second difference 2 * half is 10 above h = 0.01 and 0.01 at or below it.
                    // One is too large and the other too small, so the step never settles.
                    const double half = h > 0.01 ? 5.0 : 0.005;
                    // The difference (f+ - f-) / (2h) = 6h / 2h is exactly 3 for any h.
                    pairs[c] = {half - 3 * h, half + 3 * h};
                }
        }
    };
    JumpFitFunc f;
    MvFitBasis basis(f);
    MvMatrixV<double> gradient;
    MvMatrixV<double> H;
    CoutCapture console;
    mvAxialDerivs(basis, gradient, H, 1.0);
    mvout.flush();
    EXPECT_NE(console.text().find(" Exceeded Axial Iterations Limit ! 15 (15)"), std::string::npos) << console.text();
    for (std::uint32_t c = 0; c < 2; ++c) {
        EXPECT_NEAR(gradient[c], 3.0, 1e-12);
        const double h = basis.steps[c];
        // The diagonal is the second difference divided by the square of the step each axis ended
        // on.
        EXPECT_DOUBLE_EQ(H(c, c), (h > 0.01 ? 10.0 : 0.01) / (h * h));
    }
}

TEST(MvGradientAxisReport, IsTheLaplaceEstimateOfTheLogEvidence)
{
    // At the minimum of 0.5 x^T diag(2, 0.5) x + 3 the curvature 0.5 counts as 1.
    AnalyticFitFunc f = quadratic(column({0, 0}), matrix2(2, 0, 0, 0.5), column({0, 0}), 3.0);
    MvFitBasis basis(f);
    CoutCapture console;
    // With curvatures 2 and 1 and merit 3: ln 2pi - 3 - 0.5 ln(2 * 1), which is the expected value
    // below.
    const double evidence = mvGradientAxisReport(basis, 1e-3);
    mvout.flush();
    EXPECT_NEAR(evidence, mvLn2Pi() - 3.0 - std::log(2.0) / 2, 1e-9);
    EXPECT_NE(console.text().find("+\nLargest gradient axis: \n    : "), std::string::npos) << console.text();
    EXPECT_NE(console.text().find("\nSmallest gradient axis: "), std::string::npos);
}
