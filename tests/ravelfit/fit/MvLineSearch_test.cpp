#include "ravelfit/fit/MvLineSearch.h"

#include "ravelfit/core/diagnostics/MvOut.h"

#include "../core/CheckIds.h"
#include "AnalyticFitFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

struct LineCase {
    const char* name;
    std::function<double(double)> f;
    double tolerance;
    double unit;      // length of the direction
    double expectedT; // where the search ends
    double slack;     // how far from expectedT it may end
    const char* log;  // the start of the log line, up to the bisection count
};

double kink(double t, double at)
{
    return 1e20 * std::fabs(t - at);
}

} // namespace

TEST(MvLineSearch, EachBranchEndsWhereItShould)
{
    const LineCase cases[] = {
        // Symmetric about t = 1: the first trial brackets it, bisection keeps b = 1.
        {"symmetric", [](double t) { return (t - 1) * (t - 1); }, 1.0, 1.0, 1.0, 0.0,
         "\nBracketing:  0 0 Converging: 4  Step: 1  RelStep: 1"},
        // Rises less than 0.1 T at t = 1 and t = -1: bracket (1, 0, -1) accepted at once.
        {"flat rise", [](double t) { return 1e-3 * t * t; }, 1.0, 1.0, 0.0, 0.0,
         "\nBracketing:  0 X 0 Converging: 0  Step: 0  RelStep: 0"},
        // Rises along +d: five halvings to t = 1/32, then "X " and the search turns to -d.
        {"reversal", [](double t) { return (t + 1) * (t + 1); }, 1.0, 1.0, -1.0, 0.3,
         "\nBracketing:  5 X 5 Converging: "},
        // Falls to t = 10: three extensions reach c = 16, bisection closes in.
        {"extension", [](double t) { return (t - 10) * (t - 10); }, 1e-6, 1.0, 10.0, 1e-3,
         "\nBracketing:  0 3 Converging: "},
        // Keeps falling: after 20 extensions the search ends at its best point, c = 2^21.
        {"extension limit", [](double t) { return -t; }, 1.0, 1.0, 2097152.0, 0.0,
         "\nBracketing:  0 20 Converging: L 0  Step: 2097152"},
        // A kink at t = 1 steeper than any bracket: 80 bisections, then the best point.
        {"bisection limit", [](double t) { return kink(t, 1.0); }, 1.0, 1.0, 1.0, 0.0,
         "\nBracketing:  0 0 Converging: L 80  Step: 1  RelStep: 1"},
        // A bracket too narrow to split in absolute terms.
        {"narrow", [](double t) { return kink(t, 1.0); }, 1.0, 1e-12, 1.0, 0.0, "\nBracketing:  0 0 Converging: D "},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineFitFunc f(c.f, c.unit);
        MvFitBasis basis(f);
        CoutCapture console;
        const double merit = mvLineSearch(column({c.unit}), basis, c.tolerance);
        mvout.flush();
        const double t = f.state()[0] / c.unit;
        EXPECT_NEAR(t, c.expectedT, c.slack);
        EXPECT_EQ(merit, c.f(t));
        EXPECT_EQ(f.trials.back(), t) << "the last evaluation sets the chosen point";
        EXPECT_EQ(console.text().rfind(c.log, 0), 0u) << console.text();
        EXPECT_EQ(mvout.depth(), 0u);
    }
}

TEST(MvLineSearch, FailsWithoutADirectionOrWithoutProgress)
{
    LineFitFunc flat([](double) { return 0.0; }, 1.0);
    MvFitBasis basis(flat);
    CoutCapture console;
    expectInternalError([&] { mvLineSearch(column({0.0}), basis, 1.0); }, mvid::lineSearchZeroDirection);
    EXPECT_TRUE(flat.trials.empty());

    // The start is a kink, gently rising along +d and steeply along -d: bisection never
    // improves on t = 0 and runs into its limit with nothing gained.
    LineFitFunc kinked([](double t) { return t > 0 ? t : -1e20 * t; }, 1.0);
    MvFitBasis kinkedBasis(kinked);
    expectInternalError([&] { mvLineSearch(column({1.0}), kinkedBasis, 100.0); }, mvid::lineSearchBisections);
    EXPECT_EQ(kinked.trials.size(), 2u + 1 + 80);
    mvout.flush();
}
