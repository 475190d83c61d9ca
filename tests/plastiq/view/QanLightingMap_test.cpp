#include "plastiq/view/QanLightingMap.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QanLightingMap, LightsPointByAzimuthAndElevationInEyeCoordinates)
{
    struct Case {
        float azimuth, elevation;
        float x, y, z;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1},    // from the viewer
        {90, 0, 1, 0, 0},   // from the right
        {0, 90, 0, 1, 0},   // from above
        {180, 0, 0, 0, -1}, // from behind
    };
    for (const Case& c : cases) {
        const QanLight light = qanDirectionalLight(0.6f, true, c.azimuth, c.elevation);
        EXPECT_NEAR(light.x, c.x, 1e-6) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(light.y, c.y, 1e-6);
        EXPECT_NEAR(light.z, c.z, 1e-6);
        EXPECT_EQ(light.r, 0.6f);
    }
    const QanLight off = qanDirectionalLight(0.6f, false, 10, 10);
    EXPECT_EQ(off.r, 0.0f);
    EXPECT_EQ(off.b, 0.0f);
}

TEST(QanLightingMap, AddsEachLitSideToTheAmbientLevel)
{
    // Light 0 from the viewer, light 1 (red) from the right; the right half of the map sees both.
    const std::vector<QanLight> lights = {{0.5f, 0.5f, 0.5f, 0, 0, 2}, {0.4f, 0, 0, 1, 0, 0}};
    const QimRgbaImage map = qanBuildLightingImage(lights, 0.2f);
    ASSERT_EQ(map.width(), 128);
    ASSERT_EQ(map.height(), 128);

    const QimRgba8 centre = map.pixel(64, 64); // normal almost (0, 0, 1)
    EXPECT_NEAR(centre.g, 0.2 * 255 + 0.5 * 255, 2);
    EXPECT_EQ(centre.a, 255);
    // Near the right rim the normal is (63.5, 0.5, nz) / 64: mostly the red light, a little of light 0.
    const double nx = 63.5 / 64;
    const double ny = 0.5 / 64;
    const double nz = std::sqrt(1 - nx * nx - ny * ny);
    const QimRgba8 rightRim = map.pixel(127, 64);
    EXPECT_NEAR(rightRim.r, 255 * (0.2 + 0.4 * nx + 0.5 * nz), 1);
    EXPECT_NEAR(rightRim.g, 255 * (0.2 + 0.5 * nz), 1);
    const QimRgba8 leftRim = map.pixel(0, 64); // faces away from the red light
    EXPECT_NEAR(leftRim.r, leftRim.g, 1);
    // Outside the disk the rim's normal is used: the corner equals its rim direction.
    EXPECT_NEAR(map.pixel(127, 127).g, map.pixel(127, 127).b, 1);
    EXPECT_EQ(map.pixel(127, 127).a, 255);
}

TEST(QanLightingMap, ChannelsSaturateAndNeverWrap)
{
    struct Case {
        float channel;
        int byte;
    };
    const Case cases[] = {{254.9f, 254}, {255.0f, 255}, {900.0f, 255}, {-0.5f, 0}, {-130.0f, 0}, {NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(qanChannelByte(c.channel), c.byte) << c.channel;

    // A negative ambient level darkens the map down to black; it does not wrap round to bright.
    const std::vector<QanLight> lights = {{0.5f, 0.5f, 0.5f, 0, 0, 1}};
    const QimRgbaImage map = qanBuildLightingImage(lights, -1.0f);
    EXPECT_EQ(map.pixel(64, 64), (QimRgba8{0, 0, 0, 255}));
}
