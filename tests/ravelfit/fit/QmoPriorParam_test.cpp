/*
 * Tests parameters that carry a normal prior and store their value in normalised units. The value
 * is mean + normValue * sd, and logPrior is -normValue^2 / 2. Moving the mean keeps the value,
 * while recentring puts the mean at a new value. A parameter bound to a float shares that float
 * with its copies. The lighting tests check the light layout for two view types and the shading
 * parameters built from the lighting values.
 */
#include "ravelfit/fit/QmoLighting.h"
#include "ravelfit/fit/QmoPriorParam.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QmoPriorParam, OwnValueInNormalisedUnits)
{
    // Mean 60, standard deviation 9.
    QmoPPNormDC z("CamExtTransZ", 60, 9);
    EXPECT_EQ(z.name(), "CamExtTransZ");
    EXPECT_EQ(z.value(), 60.0);
    EXPECT_EQ(z.normValue(), 0.0);
    EXPECT_EQ(z.logPrior(), -0.0);
    // A norm value of 1 gives 60 + 9 = 69 and log prior -0.5.
    z.setNormValue(1);
    EXPECT_EQ(z.value(), 69.0);
    EXPECT_DOUBLE_EQ(z.logPrior(), -0.5);

    // The value 69 stays, so the norm becomes (69 - 66) / 9 = 1/3.
    z.setMean(66);
    EXPECT_EQ(z.value(), 69.0);
    EXPECT_DOUBLE_EQ(z.normValue(), 1.0 / 3.0);
    // The mean moves to 50 with the value, so norm 2 then gives 50 + 2 * 9 = 68.
    z.recentre(50);
    EXPECT_EQ(z.value(), 50.0);
    EXPECT_EQ(z.normValue(), 0.0);
    z.setNormValue(2);
    EXPECT_EQ(z.value(), 68.0);

    // Defaults to a standard normal: half inverse variance 0.5 and inverse sd 1.
    const QmoPPNormDC standard;
    EXPECT_EQ(standard.name(), "");
    EXPECT_EQ(standard.density().halfInvVariance, 0.5);
    EXPECT_EQ(standard.density().invSd, 1.0);

    // A zero or NaN deviation fails the densityDeviation assertion.
    expectAssertion([] { QmoPPNormDC("x", 0, 0); }, mvid::densityDeviation);
    expectAssertion([] { QmoPPNormDC("x", 0, std::nan("")); }, mvid::densityDeviation);
}

TEST(QmoPriorParam, CopiesOfABoundParameterShareItsFloat)
{
    float coefficient = 0;
    QmoPPNormStdPFC a(&coefficient);
    // The copy points at the same float, so each write shows through the other.
    QmoPPNormStdPFC b = a;
    a.setValue(2);
    EXPECT_EQ(b.value(), 2.0);
    // The bound parameter reads as a standard normal, so value 2 gives -0.5 * 2^2 = -2.
    EXPECT_EQ(b.logPrior(), -2.0);
    b.setNormValue(0.1);
    // The norm value passes through the float, so it reads back as 0.1f, not 0.1.
    EXPECT_EQ(a.normValue(), double(0.1f));
}

TEST(QmoLighting, SetUpByViewTypeAndShading)
{
    QmoLightingC lighting;
    EXPECT_EQ(lighting.lights[0].brightness.value(), 1.5);
    EXPECT_EQ(lighting.lights[1].brightness.name(), "");

    // View type 5 sets up two lights at x = -18 and 18, and shading enables only those two.
    lighting.setupLights(5);
    EXPECT_EQ(lighting.lightCount, 2u);
    EXPECT_EQ(lighting.lights[0].positionX.value(), -18.0);
    EXPECT_EQ(lighting.lights[1].positionX.name(), "Light1PositionX");
    EXPECT_EQ(lighting.lights[1].positionX.value(), 18.0);
    QmoShadeParams shade = lighting.shadeParams();
    EXPECT_TRUE(shade.lights[0].enabled && shade.lights[1].enabled && !shade.lights[2].enabled);

    // View type 1 sets up one light with brightness 1.3 at z = 0.
    lighting.setupLights(1);
    EXPECT_EQ(lighting.lightCount, 1u);
    EXPECT_EQ(lighting.lights[0].brightness.value(), 1.3);
    EXPECT_EQ(lighting.lights[0].positionZ.value(), 0.0);

    lighting.diffuseR.setValue(0.6);
    lighting.diffuseG.setValue(0.6);
    lighting.ambientR.setValue(3);
    lighting.ambientRatioGR.setValue(0.5);
    shade = lighting.shadeParams();
    // With red and green diffuse shares summing past one, red is half the brightness and blue is
    // zero. Shares of 0.333 each give blue 1.3 * 0.334.
    EXPECT_FLOAT_EQ(shade.lights[0].colour[0], 1.3f * 0.5f);
    EXPECT_FLOAT_EQ(shade.lights[0].colour[2], 0.0f);
    EXPECT_EQ(shade.ambient[0], 2.0f);
    EXPECT_EQ(shade.ambient[1], 1.5f);
    EXPECT_FALSE(shade.lights[1].enabled);

    lighting.diffuseR.setValue(0.333);
    lighting.diffuseG.setValue(0.333);
    shade = lighting.shadeParams();
    EXPECT_FLOAT_EQ(shade.lights[0].colour[2], float(1.3 * 0.334));
}
