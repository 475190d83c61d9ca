/*
 * Tests qimResampleRegion against an independent area-weighted reference. The resampler fills a W
 * × H image from a source rectangle given in coordinates where pixel k is centred at k. The
 * reference widens each footprint to at least one pixel, weights colour by alpha and counts area
 * off the image as transparent. Other tests fix the identity case, in-place use, worked coverage
 * numbers and which check fires first.
 */
#include "ravelfit/core/image/QimResample.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// Overlap of [lo, hi) with source pixel k's [k, k + 1) in edge coordinates.
double overlap(double lo, double hi, long k)
{
    // Zero when disjoint; e.g. [0.3, 1.8) against k = 1 gives min(1.8, 2) − max(0.3, 1) = 0.8.
    return std::max(0.0, std::min(hi, k + 1.0) - std::max(lo, double(k)));
}

// Independent reference: every source pixel near the footprint weighted by its overlap;
// the footprint is max(step, 1) wide and centred on the destination pixel.
PixelB referencePixel(const ImageB& src, unsigned i, unsigned j, double x0, double y0, double sx, double sy)
{
    // Footprints narrower than one source pixel are widened to one, so enlarging blends
    // neighbours.
    const double wx = std::max(sx, 1.0), wy = std::max(sy, 1.0);
    // Adding 0.5 moves the centre into edge coordinates; e.g. x0 = −0.5, sx = 1, i = 0 gives cx =
    // 0.5, the middle of pixel 0.
    const double cx = x0 + (i + 0.5) * sx + 0.5, cy = y0 + (j + 0.5) * sy + 0.5;
    const double xlo = cx - wx / 2, xhi = cx + wx / 2, ylo = cy - wy / 2, yhi = cy + wy / 2;
    double sumW = 0, sumA = 0, sum[3] = {0, 0, 0};
    for (long ky = long(std::floor(ylo)) - 1; ky <= long(std::floor(yhi)) + 1; ++ky)
        for (long kx = long(std::floor(xlo)) - 1; kx <= long(std::floor(xhi)) + 1; ++kx) {
            const double w = overlap(xlo, xhi, kx) * overlap(ylo, yhi, ky);
            // sumW takes the whole footprint, outside parts included, so area off the image lowers
            // alpha; colour and sumA take only pixels inside.
            sumW += w;
            if (kx < 0 || ky < 0 || kx >= long(src.width()) || ky >= long(src.height()))
                continue;
            const PixelB& p = src.at(unsigned(kx), unsigned(ky));
            sumA += p.a * w;
            for (unsigned c = 0; c < 3; ++c)
                sum[c] += p[c] * p.a * w;
        }
    // No alpha under the footprint leaves colour undefined, so the pixel is clear.
    if (sumA == 0)
        return PixelB{0, 0, 0, 0};
    // Colour is the alpha-weighted mean and alpha the mean over the full area; + 0.5 rounds before
    // truncation.
    return PixelB{static_cast<unsigned char>(sum[0] / sumA + 0.5), static_cast<unsigned char>(sum[1] / sumA + 0.5),
                  static_cast<unsigned char>(sum[2] / sumA + 0.5), static_cast<unsigned char>(sumA / sumW + 0.5)};
}

TEST(QimResampleRegion, MatchesAnOverlapReference)
{
    const unsigned seed = 31;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> corner(-4.0f, 12.0f), extent(0.5f, 14.0f);
    const ImageB src = makeImage<PixelB>(9, 7, [&](unsigned, unsigned) {
        return PixelB{static_cast<unsigned char>(byte(rng)), static_cast<unsigned char>(byte(rng)),
                      static_cast<unsigned char>(byte(rng)),
                      static_cast<unsigned char>(byte(rng) < 40 ? 0 : byte(rng))};
    });
    for (int trial = 0; trial < 40; ++trial) {
        // Rectangles reach from −4 past the 9 × 7 source, and steps range from enlarging to
        // reducing.
        const float x0 = corner(rng), y0 = corner(rng), x1 = x0 + extent(rng), y1 = y0 + extent(rng);
        const unsigned W = 1 + unsigned(byte(rng)) % 12, H = 1 + unsigned(byte(rng)) % 12;
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", trial " << trial << ": [" << x0 << ", " << x1
                                          << "] x [" << y0 << ", " << y1 << "] onto " << W << " x " << H);
        ImageB out;
        qimResampleRegion(out, W, H, src, x0, y0, x1, y1);
        const double sx = (double(x1) - x0) / W, sy = (double(y1) - y0) / H;
        for (unsigned j = 0; j < H; ++j)
            for (unsigned i = 0; i < W; ++i) {
                const PixelB expected = referencePixel(src, i, j, x0, y0, sx, sy);
                // A difference of 1 per channel allows for rounding by another path.
                for (unsigned c = 0; c < 4; ++c)
                    ASSERT_LE(std::abs(int(out.at(i, j)[c]) - int(expected[c])), 1)
                        << "pixel (" << i << ", " << j << ") is " << out.at(i, j) << ", expected " << expected;
            }
    }
}

TEST(QimResampleRegion, SameRectangleAtSameSizeIsTheIdentity)
{
    const ImageB src = makeImage<PixelB>(5, 3, [](unsigned c, unsigned r) {
        return PixelB{static_cast<unsigned char>(c * 50), static_cast<unsigned char>(r * 100), 7, 255};
    });
    ImageB out;
    // −0.5 to 4.5 spans five pixels, so the step is 1 and each footprint is exactly one source
    // pixel.
    qimResampleRegion(out, 5, 3, src, -0.5f, -0.5f, 4.5f, 2.5f);
    EXPECT_TRUE(imagesEqual(src, out));

    ImageB inPlace = src;
    // One image as both source and destination must give the same result.
    qimResampleRegion(inPlace, 5, 3, inPlace, -0.5f, -0.5f, 4.5f, 2.5f);
    EXPECT_TRUE(imagesEqual(src, inPlace));
}

TEST(QimResampleRegion, CoverageAndAlphaWeighting)
{
    const ImageB redAndClear = makeImage<PixelB>(2, 1, {PixelB{255, 0, 0, 255}, PixelB{0, 0, 255, 0}});
    const ImageB grey = makeImage<PixelB>(2, 1, {PixelB{0, 0, 0, 255}, PixelB{200, 200, 200, 255}});
    const ImageB opaque1x1 = makeImage<PixelB>(1, 1, {PixelB{10, 20, 30, 255}});
    // Worked case: for grey onto 4, step 0.5 widens to 1. Column 0's footprint [−0.25, 0.75) is a
    // quarter outside, so alpha is 0.75 × 255 = 191 and the colour is only black. Column 1's
    // [0.25, 1.25) mixes 0.25 × 200 = 50.
    const struct {
        const char* what;
        const ImageB& src;
        unsigned W;
        float x0, y0, x1, y1;
        unsigned column;
        PixelB expected;
    } cases[] = {
        {"a transparent pixel gives no colour", redAndClear, 1, -0.5f, -0.5f, 1.5f, 0.5f, 0, {255, 0, 0, 128}},
        {"footprint half outside fades to alpha 128", opaque1x1, 2, -1.0f, -0.5f, 1.0f, 0.5f, 0, {10, 20, 30, 128}},
        {"footprint wholly outside is clear", opaque1x1, 2, 1.0f, -0.5f, 3.0f, 0.5f, 1, {0, 0, 0, 0}},
        {"enlarging interpolates by coverage", grey, 4, -0.5f, -0.5f, 1.5f, 0.5f, 1, {50, 50, 50, 255}},
        {"enlarging clamps nothing at the edge", grey, 4, -0.5f, -0.5f, 1.5f, 0.5f, 0, {0, 0, 0, 191}},
    };
    for (const auto& c : cases) {
        ImageB out;
        qimResampleRegion(out, c.W, 1, c.src, c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(out.width(), c.W) << c.what;
        EXPECT_EQ(out.at(c.column, 0), c.expected) << c.what << ": " << out.at(c.column, 0);
    }
}

// Where a call breaks two checks, the expected id shows which comes first: x before y, width
// before height.
TEST(QimResampleRegion, ChecksInOrder)
{
    const ImageB src(2, 2);
    ImageB out;
    expectAssertion([&] { qimResampleRegion(out, 1, 1, ImageB(), 0, 0, 1, 1); }, mvid::qimResampleEmpty);
    expectAssertion([&] { qimResampleRegion(out, 1, 1, src, 1, 1, 1, 0); }, mvid::qimResampleX);
    expectAssertion([&] { qimResampleRegion(out, 1, 1, src, 0, 1, 1, 1); }, mvid::qimResampleY);
    expectAssertion([&] { qimResampleRegion(out, 0, 0, src, 0, 0, 1, 1); }, mvid::qimResampleWidth);
    expectAssertion([&] { qimResampleRegion(out, 1, 0, src, 0, 0, 1, 1); }, mvid::qimResampleHeight);
    // No refused call leaves pixels in out.
    EXPECT_FALSE(out.hasPixels());
}

} // namespace
