// The fade image brought to the detail texture's side, the weights of the detail sum, which
// photographs add detail and whose detail is mirrored, the mask's side, and the detail texture
// of a photograph rendered from the generated fitting model, which does not depend on the
// number of workers.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/image/QimMagnify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

TEST(QmoFadeForSide, DividingSidesAreEnlargedOthersResampledToTheSide)
{
    QimImgT<unsigned char> fade(4, 4);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            fade.at(x, y) = static_cast<unsigned char>(10 * x + 100 * (y / 2));
    const struct {
        unsigned side;
        unsigned x, y;
        unsigned char value;
    } cases[] = {
        {6, 5, 5, 130}, {6, 2, 0, 10},   {6, 3, 3, 120}, // 4 does not divide 6: nearest pixel
        {10, 0, 0, 0},  {10, 9, 9, 130}, {10, 4, 6, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const QimImgT<unsigned char> out = qmoFadeForSide(fade, c.side);
        ASSERT_EQ(out.width(), c.side);
        ASSERT_EQ(out.height(), c.side);
        EXPECT_EQ(out.at(c.x, c.y), c.value) << c.x << ", " << c.y;
    }
    // A side that the fade's side divides: the fade enlarged by the power of two.
    QimImgT<unsigned char> enlarged;
    qimMagnifyPow2(fade, enlarged, 2);
    const QimImgT<unsigned char> out = qmoFadeForSide(fade, 8);
    ASSERT_EQ(out.width(), 8u);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), enlarged.begin()));
}

TEST(QmoMakeFitResult, OneAndEightWorkersGiveIdenticalJpegBytes)
{
    mvout.logToConsole(false);
    QmoFitStateC state;
    ASSERT_TRUE(loadGeneratedFitModel(state));
    MvMatrixV<float> truth(std::uint32_t(state.sam.geometryModes(0).size()), 1);
    const FitPhotograph photo = renderPhotograph(state.sam, truth, 3.0f, 0, 5);
    const MvppImage record = photo.record();
    ASSERT_TRUE(qmoSetupFitImages(state, 1, &record));
    // The model at its prior: the reconstruction reads only the cameras and coefficients.
    ASSERT_TRUE(state.synthModel.initForFit(state.sam, state.images));

    QmoFitResultC one, eight;
    MvThreadPool onePool(1), eightPool(8);
    ASSERT_TRUE(qmoMakeFitResult(state, one, false, false, false, onePool));
    ASSERT_TRUE(qmoMakeFitResult(state, eight, false, false, false, eightPool));
    ASSERT_FALSE(one.jpeg.empty());
    EXPECT_TRUE(one.jpeg == eight.jpeg);
}

TEST(QmoStrengthenDetailWeights, BringsTheStrongestWeightTo255UnlessItIsAlreadyThereOrNone)
{
    const struct {
        float strongest;
        float factor;
    } cases[] = {{127.5f, 2.0f}, {51.0f, 5.0f}, {255.0f, 1.0f}, {300.0f, 1.0f}, {0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strongest);
        QimImgT<QimRgbaT<float>> sum(2, 1);
        sum.at(0, 0) = QimRgbaT<float>(-3.0f, 4.0f, 10.0f, c.strongest);
        sum.at(1, 0) = QimRgbaT<float>(1.0f, 2.0f, 3.0f, c.strongest / 3.0f);
        qmoStrengthenDetailWeights(sum);
        EXPECT_FLOAT_EQ(sum.at(0, 0).a, c.strongest * c.factor);
        EXPECT_FLOAT_EQ(sum.at(0, 0).r, -3.0f * c.factor);
        EXPECT_FLOAT_EQ(sum.at(1, 0).b, 3.0f * c.factor);
    }
}

namespace {

// Profile photographs of the mean face set up in a fresh fit state, the model at
// its prior.
struct ProfileFit {
    QmoFitStateC state;
    std::vector<FitPhotograph> photos;

    explicit ProfileFit(unsigned count)
    {
        mvout.logToConsole(false);
        EXPECT_TRUE(loadGeneratedFitModel(state));
        const MvMatrixV<float> mean(std::uint32_t(state.sam.geometryModes(0).size()), 1);
        for (unsigned k = 0; k < count; ++k)
            photos.push_back(renderPhotograph(state.sam, mean, 3.0f, 0, 30 + k,
                                              k % 2 == 0 ? mvview::profileLeft9 : mvview::profileRight9));
        std::vector<MvppImage> records;
        for (const FitPhotograph& photo : photos)
            records.push_back(photo.record());
        EXPECT_TRUE(qmoSetupFitImages(state, std::int32_t(count), records.data()));
        EXPECT_TRUE(state.synthModel.initForFit(state.sam, state.images));
    }

    QimImgT<QimRgbaT<float>> detailSum(bool sideDetailOff, bool mirror) const
    {
        return detailSum(state.photos, sideDetailOff, mirror);
    }

    // The sum of these crops in place of the state's own.
    QimImgT<QimRgbaT<float>> detailSum(const std::vector<QimImgT<QimRgbaT<unsigned char>>>& crops, bool sideDetailOff,
                                       bool mirror) const
    {
        const unsigned side = state.photos[0].width();
        const QimImgT<unsigned char> mask(side, side, 255);
        MvThreadPool pool;
        return state.synthModel.detailTexture(crops, mask, false, sideDetailOff, mirror, pool).sum;
    }
};

bool sameSums(const QimImgT<QimRgbaT<float>>& a, const QimImgT<QimRgbaT<float>>& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const QimRgbaT<float>& p, const QimRgbaT<float>& q) {
               return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
           });
}

// Three profile photographs set up once for the tests that need as many.
class QmoDetailTextureOfThree : public ::testing::Test {
protected:
    static void SetUpTestSuite() { three_ = new ProfileFit(3); }
    static void TearDownTestSuite() { delete three_; }

    static ProfileFit* three_;
};
ProfileFit* QmoDetailTextureOfThree::three_ = nullptr;

} // namespace

// With two photographs the mirror flag adds the second one's contribution, the difference
// between the sums with and without side detail, mirrored to the other half.
TEST(QmoDetailTexture, MirrorsTheSecondOfTwoPhotographs)
{
    const ProfileFit two(2);
    const QimImgT<QimRgbaT<float>> plain = two.detailSum(false, false), mirrored = two.detailSum(false, true);
    const QimImgT<QimRgbaT<float>> first = two.detailSum(true, false);
    const unsigned W = plain.width();
    double added = 0.0;
    for (unsigned y = 0; y < plain.height(); ++y)
        for (unsigned x = 0; x < W; ++x)
            for (unsigned c = 0; c < 4; ++c) {
                // The second photograph's contribution, read at the mirrored texel.
                const float second = plain.at(W - 1 - x, y)[c] - first.at(W - 1 - x, y)[c];
                ASSERT_NEAR(mirrored.at(x, y)[c] - plain.at(x, y)[c], second, 1e-2f) << x << ", " << y << " " << c;
                added += std::fabs(second);
            }
    EXPECT_GT(added, 0.0) << "the second photograph contributes";
}

TEST(QmoMakeFitResult, RefusesAMaskWhoseSideDoesNotDivideTheCrop)
{
    ProfileFit one(1);
    one.state.mask = QimImgT<unsigned char>(100, 100, 255);
    QmoFitResultC result;
    MvThreadPool pool;
    EXPECT_THROW(qmoMakeFitResult(one.state, result, false, false, false, pool), MvException);
}

// With side detail off only the first photograph adds detail: the other two may show anything.
// Yet every photograph is still mapped into texture space, as the reconstruction's progress
// marks show: one mark per hundred rows of each.
TEST_F(QmoDetailTextureOfThree, SideDetailOffTakesOnlyTheFirstPhotographButReconstructsAll)
{
    const ProfileFit& three = *three_;
    mvout.logToConsole(true);
    ::testing::internal::CaptureStdout();
    const QimImgT<QimRgbaT<float>> first = three.detailSum(true, false);
    mvout.flush();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    mvout.logToConsole(false);
    const unsigned rows = three.state.photos[0].height();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '.'), 3 * ((rows + 99) / 100) + 1) << printed; // + "done."

    std::vector<QimImgT<QimRgbaT<unsigned char>>> others = three.state.photos;
    for (std::size_t k = 1; k < others.size(); ++k)
        std::fill(others[k].begin(), others[k].end(), QimRgbaT<unsigned char>(40, 160, 90, 255));
    EXPECT_TRUE(sameSums(three.detailSum(others, true, false), first));
    EXPECT_FALSE(sameSums(three.detailSum(others, false, false), three.detailSum(false, false)))
        << "with side detail on the other photographs contribute";
}

// Only the second of exactly two contributing photographs is mirrored: with three, or with two
// and side detail off, the mirror flag changes nothing.
TEST_F(QmoDetailTextureOfThree, MirrorFlagChangesNothingWithThreePhotographsOrSideDetailOff)
{
    EXPECT_TRUE(sameSums(three_->detailSum(false, true), three_->detailSum(false, false))) << "three photographs";
    const ProfileFit two(2);
    EXPECT_TRUE(sameSums(two.detailSum(true, true), two.detailSum(true, false))) << "two, side detail off";
}
