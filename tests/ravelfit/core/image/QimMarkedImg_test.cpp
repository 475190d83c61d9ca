/*
 * Tests building a work image from a marked image: the region between two corners is resampled to
 * a 512 x 512 raster, and the points, directions and affine maps that belong to the image are
 * carried onto that raster with the same scales. It also checks the conversion of stored points to
 * coordinates normalised to -1..1, and that an empty region is refused.
 */
#include "ravelfit/core/image/QimMarkedImg.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"
#include "ravelfit/core/image/QimResample.h"

#include <gtest/gtest.h>

namespace {

TEST(QimMakeWorkImage, MapsTheRegionAndItsGeometryOntoTheRaster)
{
    QimMarkedImgC in;
    in.image = makeImage<PixelB>(64, 32, [](unsigned c, unsigned r) {
        return PixelB{static_cast<unsigned char>(c * 4), static_cast<unsigned char>(r * 8), 0, 255};
    });
    const MvVec2f lo(8.0f, 4.0f);
    const MvVec2f hi(40.0f, 20.0f); // 32 x 16 source pixels: scales 16 and 32
    in.points = {lo, hi, MvVec2f(24.0f, 12.0f)};
    in.directions = {MvVec2f(1.0f, -2.0f)};
    MvAffinePostC shift;
    shift.linear = MvMat2f(2.0f, 0.0f, 0.0f, 1.0f);
    shift.offset = MvVec2f(3.0f, 5.0f);
    in.maps = {shift};

    const QimMarkedImgC out = qimMakeWorkImage(in, lo, hi);

    ImageB expectedImage;
    // The expected raster comes from the resampler itself, so this checks that the region and the
    // 512 x 512 size are passed through.
    qimResampleRegion(expectedImage, 512, 512, in.image, lo[0], lo[1], hi[0], hi[1]);
    EXPECT_TRUE(imagesEqual(expectedImage, out.image));

    ASSERT_EQ(out.points.size(), 3u);
    // Points map as (p - lo) x scale - 0.5: lo lands on the raster corner -0.5, hi on 511.5, and
    // (24, 12) on (16 x 16 - 0.5, 8 x 32 - 0.5) = (255.5, 255.5).
    const float expectedPoints[3][2] = {{-0.5f, -0.5f}, {511.5f, 511.5f}, {255.5f, 255.5f}};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(out.points[i][0], expectedPoints[i][0]) << "point " << i;
        EXPECT_FLOAT_EQ(out.points[i][1], expectedPoints[i][1]) << "point " << i;
    }
    ASSERT_EQ(out.directions.size(), 1u);
    // Directions take the scales but not the shift: (1, -2) becomes (16, -64).
    EXPECT_FLOAT_EQ(out.directions[0][0], 16.0f);
    EXPECT_FLOAT_EQ(out.directions[0][1], -64.0f);

    // The composed map takes p first through `shift`, then onto the raster.
    ASSERT_EQ(out.maps.size(), 1u);
    const MvVec2f p(1.0f, 2.0f);
    const MvVec2f viaMap = out.maps[0].apply(p);
    const MvVec2f shifted = shift.apply(p); // (5, 7)
    EXPECT_FLOAT_EQ(shifted[0], 5.0f);
    EXPECT_FLOAT_EQ(viaMap[0], (shifted[0] - lo[0]) * 16.0f - 0.5f);
    EXPECT_FLOAT_EQ(viaMap[1], (shifted[1] - lo[1]) * 32.0f - 0.5f);
}

TEST(QimMarkedImgC, PointsConvertToNormalisedCoordinates)
{
    QimMarkedImgC img;
    img.image = ImageB(4, 2);
    img.points = {MvVec2f(-0.5f, -0.5f), MvVec2f(1.5f, 0.5f)};
    // For a 4 x 2 image the pixel edge (-0.5, -0.5) maps to (-1, 1), so y is flipped, and the
    // centre (1.5, 0.5) maps to (0, 0).
    const MvVec2f corner = qimPixelToNorm(img, 0);
    const MvVec2f centre = qimPixelToNorm(img, 1);
    EXPECT_FLOAT_EQ(corner[0], -1.0f);
    EXPECT_FLOAT_EQ(corner[1], 1.0f);
    EXPECT_FLOAT_EQ(centre[0], 0.0f);
    EXPECT_FLOAT_EQ(centre[1], 0.0f);
    // Index 2 is one past the two stored points and raises an internal error rather than an
    // assertion.
    expectInternalError([&] { qimPixelToNorm(img, 2); }, mvid::qimPointToNormIndex);
}

TEST(QimMakeWorkImage, RefusesAnEmptyRegion)
{
    QimMarkedImgC in;
    in.image = ImageB(4, 4);
    // Equal x for both corners gives a zero-width region, caught by the resampler's x check.
    expectAssertion([&] { qimMakeWorkImage(in, MvVec2f(2.0f, 0.0f), MvVec2f(2.0f, 4.0f)); }, mvid::qimResampleX);
}

} // namespace
