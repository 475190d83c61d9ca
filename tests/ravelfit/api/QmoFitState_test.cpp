// The chroma key of the set-up on a row of generated pixels; the load's own checks on a small
// written model.

#include "../model/SamFixtures.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvSaveBmp.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(QmoChromaKeyAlpha, GreenBecomesTransparentBlackPureBlackKeepsItsAlpha)
{
    using P = QimRgbaT<unsigned char>;
    const struct {
        P in, out;
    } cases[] = {
        {P(0, 255, 0, 255), P(0, 0, 0, 0)},   {P(0, 255, 0, 7), P(0, 0, 0, 0)},
        {P(0, 0, 0, 0), P(0, 0, 0, 0)},       {P(0, 0, 0, 255), P(0, 0, 0, 255)},
        {P(0, 0, 0, 9), P(0, 0, 0, 9)},       {P(1, 255, 0, 0), P(1, 255, 0, 255)},
        {P(0, 254, 0, 3), P(0, 254, 0, 255)}, {P(10, 20, 30, 0), P(10, 20, 30, 255)},
    };
    QimImgT<P> image(std::size(cases), 1);
    for (unsigned i = 0; i < std::size(cases); ++i)
        image.at(i, 0) = cases[i].in;
    qmoChromaKeyAlpha(image);
    for (unsigned i = 0; i < std::size(cases); ++i)
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_EQ(image.at(i, 0)[c], cases[i].out[c]) << "case " << i << " channel " << c;
}

// The result record holds 50 symmetric and 30 asymmetric shape coefficients and 50 texture
// coefficients: a model with more is refused at load, and the fade and mask must open.
TEST(QmoLoadFitModel, RefusesMoreModesThanTheResultHoldsAndMissingFadeOrMask)
{
    SamFiles files;
    files.write();
    QimImgT<QimRgbaT<unsigned char>> grey(64, 64, QimRgbaT<unsigned char>(200, 200, 200, 255));
    ASSERT_TRUE(mvSaveBmp("fade.bmp", grey));
    ASSERT_TRUE(mvSaveBmp("mask.bmp", grey));
    const auto load = [](QmoFitStateC& state, const char* fade) {
        return qmoLoadFitModel(state, "qd.tri", "qd.bmp", "qd.egm", "qd.egt", "qdH.egt", "qdF.egt", "qdP.egt", fade,
                               "mask.bmp");
    };
    QmoFitStateC state;
    EXPECT_TRUE(load(state, "fade.bmp"));
    EXPECT_EQ(state.fade.width(), 64u);
    EXPECT_FALSE(load(state, "missing.bmp"));

    while (files.egm.asymmetric.size() <= QmoFitStateC::maxShapeModes[1])
        files.egm.asymmetric.push_back(files.egm.asymmetric[0]);
    files.write("qd.egm");
    QmoFitStateC tooLarge;
    EXPECT_THROW(load(tooLarge, "fade.bmp"), MvException);
    EXPECT_FALSE(tooLarge.sam.isLoaded());
}
