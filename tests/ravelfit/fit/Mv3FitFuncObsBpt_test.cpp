/*
 * Tests the landmark fit function over a synthetic model. Its merit, its merit pairs at the ends
 * of each axis and its Hessian must match what a copy of the model computes by projecting
 * landmarks. The fixture projects the prior model, then marks two landmarks a few pixels off those
 * projections so the fit has something to correct. A full fit must cut the merit and leave the
 * model's boot fit values equal to the state. The observation inner product is checked by hand,
 * along with how a copied observation relates to its node.
 */
#include "ravelfit/fit/Mv3FitFuncObsBpt.h"
#include "ravelfit/fit/MvFit.h"

#include "ravelfit/core/diagnostics/MvOut.h"

#include "../core/CheckIds.h"
#include "ObsModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The factor the tests expect between a dot product of landmark displacements and the matching
// Hessian term or obsDot value.
constexpr double landmarkCurvatureWeight = 65536.0 / 9.0;

// The landmark merit and matches of a copy of model at normalised values x.
double landmarkMerit(const QmoSynthModelC& model, const MvMatrixV<double>& x, QmoLandmarkMatches& matches)
{
    // Working on a copy keeps model at its own values, so each call measures x alone.
    QmoSynthModelC copy(model);
    copy.setBootFitValues(x);
    double term = 0.0;
    return copy.projectLandmarks(matches, term);
}

MvVec2f toPixel(const MvVec2f& u)
{
    // Maps normalised coordinates to pixel centres and flips y. For example, (-1, 1) becomes
    // (-0.5, -0.5), (0, 0) becomes (255.5, 255.5) and (1, -1) becomes (511.5, 511.5).
    return MvVec2f((u[0] + 1.0f) * 256.0f - 0.5f, (1.0f - u[1]) * 256.0f - 0.5f);
}

} // namespace

class Mv3FitFuncObsBptTest : public ObsModelTest {
protected:
    // Marks NOSE_TIP and CHIN a few pixels off where the prior model projects them.
    void setUpOffsetFit()
    {
        setUpFit({{mvlm::NOSE_TIP, MvVec2f(0, 0)}, {mvlm::CHIN, MvVec2f(0, 0)}});
        QmoLandmarkMatches matches;
        // Projects at the prior values to learn where the two marks fall; exactly one photograph
        // holding both landmarks is expected.
        landmarkMerit(model_, model_.bootFitValues(), matches);
        ASSERT_EQ(matches.size(), 1u);
        ASSERT_EQ(matches[0].size(), 2u);
        const MvVec2f nose = toPixel(matches[0][0]);
        const MvVec2f chin = toPixel(matches[0][1]);
        // Re-marks the landmarks (6, -4) and (5, 3) pixels from their projections, so the merit at
        // the start is positive.
        setUpFit(
            {{mvlm::NOSE_TIP, MvVec2f(nose[0] + 6, nose[1] - 4)}, {mvlm::CHIN, MvVec2f(chin[0] + 5, chin[1] + 3)}});
    }
};

TEST_F(Mv3FitFuncObsBptTest, MeritPairsAndHessianComeFromTheLandmarkTerm)
{
    setUpOffsetFit();
    Mv3FitFuncObsBptFunc f(model_, 2);
    const std::uint32_t n = f.dofCount(0);
    ASSERT_EQ(n, model_.bootFitCount());
    const MvMatrixV<double> S = f.state();

    QmoLandmarkMatches atState;
    EXPECT_EQ(f.merit(), landmarkMerit(model_, S, atState));
    EXPECT_GT(f.merit(), 0.0);

    MvMatrixV<double> steps(n, 1);
    MvMatrixV<double> D(n, n);
    for (std::uint32_t i = 0; i < n; ++i)
        D(i, i) = steps[i] = 0.001 * (i + 1);
    std::vector<std::pair<double, double>> pairs;
    f.evalPoints(std::vector<bool>(n, true), D, pairs);
    std::vector<QmoLandmarkMatches> differences(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        QmoLandmarkMatches minus, plus;
        EXPECT_EQ(pairs[i].first, landmarkMerit(model_, S - D.colVec(i), minus)) << i;
        EXPECT_EQ(pairs[i].second, landmarkMerit(model_, S + D.colVec(i), plus)) << i;
        // differences[i] takes its shape from plus, then each point becomes plus minus minus: the
        // landmark change across axis i.
        differences[i] = plus;
        for (std::size_t p = 0; p < plus[0].size(); ++p)
            for (int a = 0; a < 2; ++a)
                differences[i][0][p][a] = plus[0][p][a] - minus[0][p][a];
    }

    MvMatrixV<double> H(n, n);
    f.hessian(D, steps, H);
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = 0; j < n; ++j) {
            double dot = 0.0;
            for (std::size_t p = 0; p < differences[i][0].size(); ++p)
                dot += double(differences[i][0][p][0]) * differences[j][0][p][0] +
                       double(differences[i][0][p][1]) * differences[j][0][p][1];
            // The central differences span two steps on each axis, so their product is divided by
            // 4 step_i step_j, and 1 is added on the diagonal. For example, with steps 0.001 and
            // 0.002 the divisor is 8e-6.
            const double expected = landmarkCurvatureWeight * dot / (4 * steps[i] * steps[j]) + (i == j ? 1.0 : 0.0);
            EXPECT_NEAR(H(i, j), expected, 1e-9 * std::fabs(expected)) << i << ", " << j;
            // The Hessian must be exactly symmetric, not just within rounding.
            EXPECT_EQ(H(i, j), H(j, i));
        }
}

TEST_F(Mv3FitFuncObsBptTest, ALandmarkFitMovesTheModelOntoTheMarks)
{
    setUpOffsetFit();
    Mv3FitFuncObsBptFunc f(model_, 2);
    MvFitBasis basis(f);
    MvFitResult result;
    // Captures console output so it can be shown when the fit does not converge; mvout is flushed
    // first so the capture holds all of it.
    CoutCapture console;
    const double start = f.merit();
    mvFit(MvFitSettings(), result, basis, MvMatrixV<double>());
    mvout.flush();
    EXPECT_TRUE(result.converged) << console.text();
    // The fit must remove more than 80 percent of the starting merit.
    EXPECT_LT(result.merit, 0.2 * start);
    EXPECT_EQ(result.merit, f.merit());
    // The fitted model is the state node's.
    QmoSynthModelC fitted(f.synthModel());
    const MvMatrixV<double> values = fitted.bootFitValues();
    for (std::uint32_t i = 0; i < values.rows(); ++i)
        EXPECT_EQ(values[i], f.state()[i]);
}

TEST(Mv3FitFuncObsBpt, ObsDotIsTheWeightedPointProduct)
{
    Mv3FitFuncObsBpt::Obs a;
    // Two photographs, the second with no points. For a with b, the products of matching x and y
    // components are -0.5, -3.0, 1.0 and 1.0.
    a.points = {{MvVec2f(0.5f, -1.0f), MvVec2f(2.0f, 0.25f)}, {}};
    Mv3FitFuncObsBpt::Obs b;
    b.points = {{MvVec2f(-1.0f, 3.0f), MvVec2f(0.5f, 4.0f)}, {}};
    // A photograph without valid landmarks adds nothing.
    EXPECT_EQ(Mv3FitFuncObsBpt::obsDot(a, b), landmarkCurvatureWeight * (-0.5 - 3.0 + 1.0 + 1.0));
    EXPECT_EQ(Mv3FitFuncObsBpt::obsDot(a, b), Mv3FitFuncObsBpt::obsDot(b, a));
    // The self product is the sum of squares of the four coordinates of a: 0.25 + 1 + 4 + 0.0625.
    EXPECT_EQ(Mv3FitFuncObsBpt::obsDot(a, a), landmarkCurvatureWeight * (0.25 + 1 + 4 + 0.0625));

    // A node's observation copied out is independent of the node.
    MvVariant node{a};
    Mv3FitFuncObsBpt::Obs copy = mvObsBptFromVariant(&node);
    copy.points[0][0] = MvVec2f(9, 9);
    EXPECT_EQ(node.ref<Mv3FitFuncObsBpt::Obs>().points[0][0][0], 0.5f);
}
