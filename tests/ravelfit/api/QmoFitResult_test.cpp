// The fade image brought to the detail texture's side, and the detail texture of a
// photograph rendered from the generated fitting model, which does not depend on the number of
// workers.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/image/QimMagnify.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    const std::string dir = std::string(RAVELFIT_PROGRAM_FOLDER) + "/Internal/";
    QmoFitStateC state;
    ASSERT_TRUE(qmoLoadFitModel(state, dir + "qd.tri", dir + "qd.bmp", dir + "qd.egm", dir + "qd.egt", dir + "qdH.egt",
                                dir + "qdF.egt", dir + "qdP.egt", dir + "qdFade.bmp", dir + "qdMask.bmp"));
    MvMatrixV<float> truth(std::uint32_t(state.sam.geometryModes(0).size()), 1);
    const FitPhotograph photo = renderPhotograph(state.sam, truth, 3.0f, 0, 5);
    const MvppImage record = photo.record();
    ASSERT_TRUE(qmoSetupFitImages(state, 1, &record));
    // The model at its prior: the reconstruction reads only the cameras and coefficients.
    ASSERT_TRUE(state.synthModel.initForFit(state.sam, state.images));

    QmoFitResultC one, eight;
    ASSERT_TRUE(qmoMakeFitResult(state, one, false, false, false, 1));
    ASSERT_TRUE(qmoMakeFitResult(state, eight, false, false, false, 8));
    ASSERT_FALSE(one.jpeg.empty());
    EXPECT_TRUE(one.jpeg == eight.jpeg);
}
