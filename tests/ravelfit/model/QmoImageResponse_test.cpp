#include "ravelfit/model/QmoImageResponse.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QmoImageResponse, InverseUndoesTheForwardCurve)
{
    QmoImageResponseC response;
    response.blackLevel.setValue(0.02);
    response.lnGain.setValue(0.1);
    const QmoImageResponseC::ToneCurve curve = response.toneCurve();
    EXPECT_FLOAT_EQ(curve.exponent, float(std::exp(-0.37)));
    EXPECT_FLOAT_EQ(curve.offset, float(0.02 * 255));

    // A rendered fraction v at alpha 200 seen through the forward curve, then inverted.
    const double v = 0.6, alpha = 200;
    const double observed = curve.gain * std::pow(v, curve.exponent) - curve.offset / 255;
    const QimRgbaT<float> pixel(float(observed * alpha), -10, 250, float(alpha));
    const QimRgbaT<float> rendered = response.apply(pixel);
    EXPECT_NEAR(rendered.r, v * alpha, 1e-3);
    EXPECT_EQ(rendered.a, float(alpha));
    // Below 0 after adding the black level the colour clamps to 0; above alpha after the gain,
    // to alpha.
    EXPECT_EQ(rendered.g, 0.0f);
    EXPECT_EQ(rendered.b, float(alpha));

    const QimRgbaT<float> transparent(10, 20, 30, 0);
    EXPECT_TRUE(response.apply(transparent) == transparent);
}
