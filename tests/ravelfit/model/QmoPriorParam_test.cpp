/*
 * Tests the prior parameters and the lighting built from them. `QmoPPNormDC` keeps a value against
 * a mean and deviation: its norm value is (value − mean) / deviation and its log prior is −0.5
 * times that squared. `QmoPPNormStdPFC` reads and writes a float it is bound to. `QmoLightingC`
 * sets its light count and positions from a view type or landmark set, and `shadeParams` turns
 * them into shading colours.
 */
#include "ravelfit/model/QmoLighting.h"
#include "ravelfit/model/QmoPriorParam.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QmoPriorParam, OwnValueInNormalisedUnits)
{
    // Mean 60, deviation 9: norm value 1 gives 60 + 9 = 69 and a log prior of −0.5 · 1².
    QmoPPNormDC z("CamExtTransZ", 60, 9);
    EXPECT_EQ(z.name(), "CamExtTransZ");
    EXPECT_EQ(z.value(), 60.0);
    EXPECT_EQ(z.normValue(), 0.0);
    EXPECT_EQ(z.logPrior(), -0.0);
    z.setNormValue(1);
    EXPECT_EQ(z.value(), 69.0);
    EXPECT_DOUBLE_EQ(z.logPrior(), -0.5);

    // Changing the mean keeps the value 69, so the norm becomes (69 − 66) / 9 = 1/3. Recentring
    // moves mean and value together, so norm 2 then gives 50 + 2 · 9 = 68.
    z.setMean(66);
    EXPECT_EQ(z.value(), 69.0);
    EXPECT_DOUBLE_EQ(z.normValue(), 1.0 / 3.0);
    z.recentre(50);
    EXPECT_EQ(z.value(), 50.0);
    EXPECT_EQ(z.normValue(), 0.0);
    z.setNormValue(2);
    EXPECT_EQ(z.value(), 68.0);

    // The default is mean 0 and deviation 1, so half the inverse variance is 0.5.
    const QmoPPNormDC standard;
    EXPECT_EQ(standard.name(), "");
    EXPECT_EQ(standard.density().halfInvVariance, 0.5);
    EXPECT_EQ(standard.density().invSd, 1.0);

    // Both a zero and a NaN deviation must be refused.
    expectAssertion([] { QmoPPNormDC("x", 0, 0); }, mvid::densityDeviation);
    expectAssertion([] { QmoPPNormDC("x", 0, std::nan("")); }, mvid::densityDeviation);
}

TEST(QmoPriorParam, CopiesOfABoundParameterShareItsFloat)
{
    float coefficient = 0;
    // Both copies point at the same float, so value 2 read through b gives −0.5 · 2² = −2. The
    // norm is stored as a float, hence 0.1f.
    QmoPPNormStdPFC a(&coefficient);
    QmoPPNormStdPFC b = a;
    a.setValue(2);
    EXPECT_EQ(b.value(), 2.0);
    EXPECT_EQ(b.logPrior(), -2.0);
    b.setNormValue(0.1);
    EXPECT_EQ(a.normValue(), double(0.1f));
}

TEST(QmoLighting, SetUpByViewTypeAndShading)
{
    QmoLightingC lighting;
    EXPECT_EQ(lighting.lights[0].brightness.value(), 1.5);
    EXPECT_EQ(lighting.lights[1].brightness.name(), "");

    // View type 5 sets two lights mirrored at x = ±18; the third stays disabled.
    lighting.setupLights(5);
    EXPECT_EQ(lighting.lightCount, 2u);
    EXPECT_EQ(lighting.lights[0].positionX.value(), -18.0);
    EXPECT_EQ(lighting.lights[1].positionX.name(), "Light1PositionX");
    EXPECT_EQ(lighting.lights[1].positionX.value(), 18.0);
    QmoShadeParams shade = lighting.shadeParams();
    EXPECT_TRUE(shade.lights[0].enabled && shade.lights[1].enabled && !shade.lights[2].enabled);

    lighting.setupLights(1);
    EXPECT_EQ(lighting.lightCount, 1u);
    EXPECT_EQ(lighting.lights[0].brightness.value(), 1.3);
    EXPECT_EQ(lighting.lights[0].positionZ.value(), 0.0);

    lighting.diffuseR.setValue(0.6);
    lighting.diffuseG.setValue(0.6);
    lighting.ambientR.setValue(3);
    lighting.ambientRatioGR.setValue(0.5);
    shade = lighting.shadeParams();
    // Red and green shares of 0.6 sum past 1, so red is expected at brightness · 0.5 and blue at
    // 0. With 0.333 each, blue takes the remaining 0.334.
    EXPECT_FLOAT_EQ(shade.lights[0].colour[0], 1.3f * 0.5f);
    EXPECT_FLOAT_EQ(shade.lights[0].colour[2], 0.0f);
    EXPECT_EQ(shade.ambient[0], 2.0f);
    EXPECT_EQ(shade.ambient[1], 1.5f);
    // View type 1 left one light, so light 1 is off.
    EXPECT_FALSE(shade.lights[1].enabled);

    lighting.diffuseR.setValue(0.333);
    lighting.diffuseG.setValue(0.333);
    shade = lighting.shadeParams();
    EXPECT_FLOAT_EQ(shade.lights[0].colour[2], float(1.3 * 0.334));
}

TEST(QmoLighting, SetUpFromALandmarkSet)
{
    struct Case {
        std::int32_t viewType;
        std::uint32_t lights;
    };
    // Sets made from user points (types 1, 7 to 11) and an unset one get the light at the camera.
    for (const Case c : {Case{mvview::frontal14, 2}, Case{mvview::threeQuarterRight, 2}, Case{mvview::frontal11, 1},
                         Case{mvview::profileLeft9, 1}, Case{mvview::profileRight6, 1}, Case{mvview::unset, 1}}) {
        MvBootPoints landmarks;
        landmarks.setViewType(c.viewType);
        QmoLightingC lighting;
        lighting.setupLights(landmarks);
        EXPECT_EQ(lighting.lightCount, c.lights) << c.viewType;
        // Two-light views expect brightness 1.1, one-light views 1.3.
        EXPECT_EQ(lighting.lights[0].brightness.value(), c.lights == 2 ? 1.1 : 1.3) << c.viewType;
    }
}
