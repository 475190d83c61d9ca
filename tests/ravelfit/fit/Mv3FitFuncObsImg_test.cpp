/*
 * Tests the image fit function over synthetic models. Constructing one resets the shared render
 * level and noise variance, and merit refuses a variance that is not positive and finite. The
 * image term must scale with the inverse of the variance, and Hessian terms must come from renders
 * at the current level. A state evaluated photograph by photograph across workers must equal one
 * render of all photographs exactly. landmarkAndPrior gives the merit without its image term, so
 * subtracting it leaves that term alone.
 */
#include "ravelfit/fit/Mv3FitFuncObsBpt.h"
#include "ravelfit/fit/Mv3FitFuncObsImg.h"

#include "../core/CheckIds.h"
#include "ObsModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The landmark term and prior of a copy of model at normalised values x: the merit of the
// image fit without its image term.
double landmarkAndPrior(const QmoSynthModelC& model, const MvMatrixV<double>& x)
{
    // A copy keeps model at its own values, and the matches are only needed to get the landmark
    // term.
    QmoSynthModelC copy(model);
    copy.setImageFitValues(x);
    QmoLandmarkMatches matches;
    double term = 0.0;
    copy.projectLandmarks(matches, term);
    // The prior is half the squared norm; for example, each entry of 0.1 adds 0.005.
    return term + 0.5 * x.mag2();
}

} // namespace

class Mv3FitFuncObsImgTest : public ObsModelTest {
protected:
    void SetUp() override
    {
        ObsModelTest::SetUp();
        // Every test in this fixture starts with the nose tip marked.
        setUpFit({{mvlm::NOSE_TIP, MvVec2f(250, 240)}});
    }
};

TEST_F(Mv3FitFuncObsImgTest, RefusesANoiseVarianceItCannotDivideBy)
{
    // Sets the shared static settings to values a new function is expected to clear.
    Mv3FitFuncObsImg::renderLevel = 2;
    Mv3FitFuncObsImg::noiseVariance = 5.0;
    Mv3FitFuncObsImgFunc f(model_, 2);
    EXPECT_EQ(Mv3FitFuncObsImg::renderLevel, 0) << "a new image fit function resets the settings";
    EXPECT_EQ(Mv3FitFuncObsImg::noiseVariance, 0.0);

    // Each variance must be refused when merit runs. NaN and infinity are included because a sign
    // test alone passes infinity and a comparison with zero is false for NaN.
    f.setLevel(3);
    for (double variance :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(variance);
        f.setNoiseVariance(variance);
        try {
            f.merit();
            ADD_FAILURE() << "expected a refused noise variance";
        } catch (const MvException& e) {
            EXPECT_NE(e.text().find("The noise variance of the image fit must be positive and finite"),
                      std::string::npos)
                << e.text();
        }
    }
    // A valid variance is accepted after the refusals, so a refused call leaves the function
    // usable.
    f.setNoiseVariance(20000.0);
    EXPECT_TRUE(std::isfinite(f.merit()));
}

TEST_F(Mv3FitFuncObsImgTest, HalvingTheNoiseVarianceDoublesTheImageTerm)
{
    Mv3FitFuncObsImgFunc f(model_, 2);
    f.setLevel(3);
    // A state of all 0.1, set on the function and used for the reference computation alike.
    const MvMatrixV<double> x(f.dofCount(0), 1, 0.1);
    f.setState(x);
    const double rest = landmarkAndPrior(model_, x);
    f.setNoiseVariance(20000.0);
    // The landmark term and prior do not depend on the variance, so the difference is the image
    // term alone.
    const double image = f.merit() - rest;
    EXPECT_GT(image, 0.0);
    f.setNoiseVariance(10000.0);
    // Halving the variance from 20000 to 10000 must double the image term, to within rounding.
    EXPECT_NEAR(f.merit() - rest, 2 * image, 1e-9 * image);
}

TEST_F(Mv3FitFuncObsImgTest, HessianTermsFollowTheRenderLevel)
{
    // The second argument is the worker count, as the bit-for-bit test below varies it.
    Mv3FitFuncObsImgFunc f(model_, 4);
    f.setLevel(3);
    f.setNoiseVariance(2000.0);
    const std::uint32_t n = f.dofCount(0);
    // Diagonal axes with a step of 0.01 each.
    MvMatrixV<double> steps(n, 1, 0.01);
    MvMatrixV<double> D(n, n);
    for (std::uint32_t i = 0; i < n; ++i)
        D(i, i) = steps[i];
    std::vector<std::pair<double, double>> pairs;
    MvMatrixV<double> coarse(n, n);
    f.evalPoints(std::vector<bool>(n, true), D, pairs);
    // The level 3 Hessian, built from the renders evalPoints just made.
    f.hessian(D, steps, coarse);

    // Axis 0 alone by hand: the difference of the renders at its two ends.
    std::vector<QimImgRgbaF> minusImages, plusImages;
    QmoLandmarkMatches minusPoints, plusPoints;
    double data = 0.0;
    QmoSynthModelC minus(model_), plus(model_);
    minus.setImageFitValues(f.state() - D.colVec(0));
    plus.setImageFitValues(f.state() + D.colVec(0));
    // Renders both ends of axis 0 with the fit's level and variance. data receives the image
    // error, which is not needed here.
    minus.render(minusPoints, minusImages, 3, data, 2000.0);
    plus.render(plusPoints, plusImages, 3, data, 2000.0);
    Mv3FitFuncObsImg::Obs delta;
    // delta is the observation change across axis 0: the RGB difference of the two renders and the
    // displacement of each landmark.
    delta.images = {qimDifferenceRgb(plusImages[0], minusImages[0])};
    delta.points = {std::vector<MvVec2f>(plusPoints[0].size())};
    for (std::size_t p = 0; p < plusPoints[0].size(); ++p)
        for (int a = 0; a < 2; ++a)
            delta.points[0][p][a] = plusPoints[0][p][a] - minusPoints[0][p][a];
    // A level 3 render is 64 pixels wide.
    EXPECT_EQ(delta.images[0].width(), 64u);
    // The same central-difference form as the landmark test: divided by 4 step^2, plus 1 on the
    // diagonal.
    const double expected = Mv3FitFuncObsImg::obsDot(delta, delta) / (4 * steps[0] * steps[0]) + 1.0;
    EXPECT_NEAR(coarse(0, 0), expected, 1e-9 * expected);

    // At level 2 every axis is rendered anew at 128 x 128 before any term is formed.
    f.setLevel(2);
    MvMatrixV<double> fine(n, n);
    f.evalPoints(std::vector<bool>(n, true), D, pairs);
    f.hessian(D, steps, fine);
    // The finer renders change the term, so a Hessian carried over from level 3 would fail here.
    EXPECT_NE(fine(0, 0), coarse(0, 0));
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = 0; j < n; ++j)
            ASSERT_TRUE(std::isfinite(fine(i, j))) << i << ", " << j;
}

// The fit function evaluates a state photograph by photograph on its workers and sums their
// shares; the merit and the image error must be those of one render of all photographs.
TEST_F(Mv3FitFuncObsImgTest, AStateRenderedPhotographByPhotographEqualsOneRenderBitForBit)
{
    // Three flat-coloured photographs, so each one gives a different image error.
    const QimRgbaT<unsigned char> colours[] = {{90, 120, 150, 255}, {200, 60, 40, 255}, {30, 180, 90, 255}};
    QimMarkedImgC image;
    // Every landmark of the marked image starts at the origin; only the nose tip is placed,
    // matching the boot points.
    image.points.assign(MvBootPoints::count, MvVec2f(0, 0));
    image.points[mvlm::NOSE_TIP] = MvVec2f(250, 240);
    MvBootPoints landmarks;
    landmarks.assign(mvlm::NOSE_TIP, MvUserPoint{250, 240});
    landmarks.setViewType(mvview::frontal11);
    images_.resize(3);
    for (unsigned k = 0; k < 3; ++k) {
        image.image = QimImgT<QimRgbaT<unsigned char>>(512, 512, colours[k]);
        QmoSynthModelC::addImage(images_[k], image, landmarks, sam_);
    }
    // The model is rebuilt over the three photographs so the workers have several to share.
    model_ = QmoSynthModelC();
    ASSERT_TRUE(model_.initForFit(sam_, images_));

    // One worker and three, for three photographs; each pool must reproduce the single render.
    for (const std::uint32_t workers : {1u, 3u}) {
        Mv3FitFuncObsImgFunc f(model_, workers);
        for (const unsigned level : {3u, 2u}) {
            f.setLevel(std::int32_t(level));
            f.setNoiseVariance(2000.0);
            for (const double value : {0.0, 0.3, -0.7}) {
                SCOPED_TRACE(::testing::Message() << workers << " workers, level " << level << ", value " << value);
                MvMatrixV<double> x(f.dofCount(0), 1, value);
                // Setting x[0] to 0.1 keeps the state from being all zeros even when value is 0.0.
                x[0] = 0.1;
                f.setState(x);
                QmoSynthModelC whole(model_);
                whole.setImageFitValues(x);
                QmoLandmarkMatches matches;
                std::vector<QimImgRgbaF> rendered;
                double error = 0.0;
                const double merit = whole.render(matches, rendered, level, error, 2000.0);
                // Exact equality: the shares summed photograph by photograph must reproduce the
                // single render bit for bit.
                EXPECT_EQ(f.merit(), merit);
                EXPECT_EQ(f.stateResult().data, error);
                EXPECT_GT(error, 0.0);
            }
        }
    }
}

TEST(Mv3FitFuncObsModels, EvaluationsCheckTheirNodeCounts)
{
    // Each call gets a wrong number of sources or sinks and must raise the internal error that
    // names that check.
    const std::vector<const MvVariant*> none;
    const std::vector<MvVariant*> noSinks;
    MvVariant model{QmoSynthModelC()};
    const std::vector<const MvVariant*> one{&model};
    expectInternalError([&] { Mv3FitFuncObsBpt::evalState(none, noSinks); }, mvid::obsBptStateSources);
    expectInternalError([&] { Mv3FitFuncObsBpt::evalState(one, noSinks); }, mvid::obsBptStateSinks);
    expectInternalError([&] { Mv3FitFuncObsBpt::evalAxis(one, noSinks); }, mvid::obsBptAxisSources);
    expectInternalError([&] { Mv3FitFuncObsBpt::evalAxis({&model, &model}, noSinks); }, mvid::obsBptAxisSinks);
    expectInternalError([&] { Mv3FitFuncObsImg::evalAxis(one, noSinks); }, mvid::obsImgAxisSources);
    expectInternalError([&] { Mv3FitFuncObsImg::evalAxis({&model, &model}, noSinks); }, mvid::obsImgAxisSinks);
    expectInternalError([&] { Mv3FitFuncObsImg::evalStatePart(one, noSinks); }, mvid::obsImgStatePartSources);
    expectInternalError(
        [&] {
            Mv3FitFuncObsImg::evalStatePart({&model, &model}, noSinks);
        },
        mvid::obsImgStatePartSinks);
    expectInternalError([&] { Mv3FitFuncObsImg::gatherState(none, noSinks); }, mvid::obsImgStateGatherSources);
    expectInternalError([&] { Mv3FitFuncObsImg::gatherState(one, noSinks); }, mvid::obsImgStateGatherSinks);
}
