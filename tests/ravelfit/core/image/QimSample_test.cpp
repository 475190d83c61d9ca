/*
 * Tests sampling at normalised coordinates, where −1..1 spans the image and y points up, on float
 * and byte images, plus the conversions and index clamping behind it. Outside the image counts as
 * transparent, so samples fade toward the border.
 */
#include "ravelfit/core/image/QimSample.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimPixelOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

const ImageB& bytes2x2()
{
    static const ImageB img = makeImage<PixelB>(
        2, 2, {PixelB{40, 80, 120, 200}, PixelB{0, 4, 8, 12}, PixelB{255, 0, 1, 2}, PixelB{16, 32, 64, 128}});
    return img;
}

TEST(QimSampleNorm, CornersCentresAndOutside)
{
    // The byte sampler must match sampling the converted float image.
    const ImageF img = qimConvert(bytes2x2());
    const PixelF p00 = img.at(0, 0), p10 = img.at(1, 0), p01 = img.at(0, 1), p11 = img.at(1, 1);
    // At the corner (−1, 1) the nearest pixel centre is half a pixel off in x and y, so it gets
    // 0.5 × 0.5 and the rest falls outside; far or non-finite coordinates give a clear pixel.
    const struct {
        const char* what;
        float x, y;
        PixelF expected;
    } cases[] = {
        {"top-left corner: a quarter of the top-left pixel", -1, 1, p00 * 0.25f},
        {"bottom-right corner", 1, -1, p11 * 0.25f},
        {"image centre: the mean", 0, 0, (p00 + p10 + p01 + p11) * 0.25f},
        {"centre of the top-right pixel", 0.5f, 0.5f, p10},
        {"between the bottom pixels", 0, -0.5f, (p01 + p11) * 0.5f},
        {"far right", 3, 0, PixelF{0, 0, 0, 0}},
        {"far above", 0, 5, PixelF{0, 0, 0, 0}},
        {"far off", -1e30f, 1e30f, PixelF{0, 0, 0, 0}},
        {"not a number", std::nanf(""), 0, PixelF{0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(pixelNear(c.expected, qimSampleNormF(img, c.x, c.y), 1e-4f)) << c.what;
        EXPECT_TRUE(pixelNear(c.expected, qimSampleNormB(bytes2x2(), c.x, c.y), 1e-4f)) << c.what << " (bytes)";
    }
}

TEST(QimSampleNorm, PixelCentresGiveThePixels)
{
    const ImageF img = makeImage<PixelF>(5, 3, [](unsigned c, unsigned r) { return PixelF(float(c * 10 + r)); });
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 5; ++c) {
            // Pixel centres go to normalised coordinates and back unchanged.
            const MvVec2f norm = qimPixelToNorm(5, 3, float(c), float(r));
            EXPECT_TRUE(pixelNear(img.at(c, r), qimSampleNormF(img, norm[0], norm[1]), 1e-3f)) << c << ", " << r;
            const MvVec2f back = qimNormToPixel(5, 3, norm[0], norm[1]);
            EXPECT_NEAR(back[0], float(c), 1e-5f);
            EXPECT_NEAR(back[1], float(r), 1e-5f);
        }
    // Unit coordinates run 0..1 with y up: x = 0.5 / 4 = 0.125, y = 1 − 0.5 / 2 = 0.75.
    const MvVec2f unit = qimPixelToUnit(4, 2, 0, 0);
    EXPECT_FLOAT_EQ(unit[0], 0.125f);
    EXPECT_FLOAT_EQ(unit[1], 0.75f);
}

TEST(QimClampWithWeight, OutsideIndicesMoveToTheNearerEndWithoutWeight)
{
    const struct {
        int64_t index;
        int64_t clamped;
        float weight;
    } cases[] = {{-1, 0, 0.0f}, {0, 0, 0.75f}, {4, 4, 0.75f}, {5, 4, 0.0f}, {-1000000000000, 0, 0.0f}};
    // Indices 0 to 4 keep index and weight; any index outside moves to the nearer end and gets
    // weight 0.
    for (const auto& c : cases) {
        float weight = 0.75f;
        EXPECT_EQ(qimClampWithWeight(c.index, 4, weight), c.clamped) << c.index;
        EXPECT_EQ(weight, c.weight) << c.index;
    }
}

TEST(QimSampleNorm, EmptyImageIsRefused)
{
    // An empty image is caught by the width check of the normalised-to-pixel conversion.
    expectAssertion([] { qimSampleNormF(ImageF(), 0, 0); }, mvid::qimNormToPixelWidth);
    expectAssertion([] { qimPixelToNorm(3, 0, 0, 0); }, mvid::qimPixelToNormHeight);
}

} // namespace
