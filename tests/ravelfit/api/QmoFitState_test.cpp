// The chroma key of the set-up on a row of generated pixels.

#include "ravelfit/api/QmoFitState.h"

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
