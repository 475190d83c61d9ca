/*
 * Tests magnification by power-of-two factors against an independent bilinear reference written
 * here. sourcePosition maps each destination index to a source coordinate with edge clamping, and
 * referenceMagnify blends the four neighbours in double precision and rounds. Results are compared
 * exactly for a hand-worked 2 x 2 case and within one grey level for random sources. Colour images
 * must match magnifying each channel alone, and other factors must be refused without touching the
 * target.
 */
#include "ravelfit/core/image/QimMagnify.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// Source position of destination index d on an axis of n source pixels: bilinear at
// (d + 0.5) / f - 0.5, destination indices held inside the interior [f/2, n f - f/2 - 1].
double sourcePosition(unsigned d, unsigned n, unsigned f)
{
    // A single pixel has no neighbour to blend with, so every destination index reads it.
    if (n == 1)
        return 0.0;
    // Example n = 2, f = 2: indices clamp into [1, 2], giving positions 0.25 and 0.75; index 0
    // shares 0.25 and index 3 shares 0.75, so the outer destination pixels repeat the nearest
    // interior value.
    const unsigned clamped = std::clamp(d, f / 2, n * f - f / 2 - 1);
    return (clamped + 0.5) / f - 0.5;
}

// Independent bilinear reference, rounded half up.
QimImgT<unsigned char> referenceMagnify(const QimImgT<unsigned char>& src, unsigned f)
{
    QimImgT<unsigned char> out(src.width() * f, src.height() * f);
    for (unsigned r = 0; r < out.height(); ++r)
        for (unsigned c = 0; c < out.width(); ++c) {
            const double x = sourcePosition(c, src.width(), f);
            const double y = sourcePosition(r, src.height(), f);
            const unsigned x0 = unsigned(x), y0 = unsigned(y);
            // On a one-pixel axis x0 + 1 would fall outside, so both taps read pixel 0.
            const unsigned x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
            const double tx = x - x0, ty = y - y0;
            const double v = src.at(x0, y0) * (1 - tx) * (1 - ty) + src.at(x1, y0) * tx * (1 - ty) +
                             src.at(x0, y1) * (1 - tx) * ty + src.at(x1, y1) * tx * ty;
            // Adding 0.5 before truncating rounds half up for these non-negative values.
            out.at(c, r) = static_cast<unsigned char>(v + 0.5);
        }
    return out;
}

TEST(QimMagnifyPow2, TwoByTwoByTwo)
{
    const QimImgT<unsigned char> src = makeImage<unsigned char>(2, 2, {0, 160, 80, 240});
    QimImgT<unsigned char> out;
    ASSERT_TRUE(qimMagnifyPow2(src, out, 2));
    // At factor 2 each position sits a quarter pixel from its nearest source pixel, so the weights
    // are 9, 3, 3 and 1 sixteenths; here they give 960, 2240, 1600 and 2880 sixteenths, i.e. 60,
    // 140, 100 and 180.
    const int inner[4] = {(9 * 0 + 3 * 160 + 3 * 80 + 240) * 10 / 16, (3 * 0 + 9 * 160 + 80 + 3 * 240) * 10 / 16,
                          (3 * 0 + 160 + 9 * 80 + 3 * 240) * 10 / 16, (0 + 3 * 160 + 3 * 80 + 9 * 240) * 10 / 16};
    // Each weighted mean rounded half up: value x 10 / 16 keeps one decimal for the rounding.
    auto rounded = [](int tenths) { return (tenths + 5) / 10; };
    const unsigned char a = rounded(inner[0]), b = rounded(inner[1]), c = rounded(inner[2]), d = rounded(inner[3]);
    // Each source pixel's 2 x 2 block holds one value because the clamp makes the outer rows and
    // columns copy the inner ones.
    EXPECT_TRUE(imagesEqual(makeImage<unsigned char>(4, 4, {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}), out));
}

TEST(QimMagnifyPow2, MatchesABilinearReference)
{
    const unsigned seed = 77;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    // Sources one pixel wide or high have no interior: every pixel comes from clamped taps.
    const unsigned cases[][3] = {{3, 2, 4}, {5, 4, 2}, {2, 3, 8}, {1, 3, 2}, {4, 1, 4}, {1, 1, 8}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(::testing::Message() << cs[0] << " x " << cs[1] << " by " << cs[2] << ", seed " << seed);
        const QimImgT<unsigned char> src = makeImage<unsigned char>(
            cs[0], cs[1], [&](unsigned, unsigned) { return static_cast<unsigned char>(byte(rng)); });
        QimImgT<unsigned char> out;
        ASSERT_TRUE(qimMagnifyPow2(src, out, int(cs[2])));
        const QimImgT<unsigned char> expected = referenceMagnify(src, cs[2]);
        ASSERT_EQ(out.width(), expected.width());
        ASSERT_EQ(out.height(), expected.height());
        // One grey level of difference from the double-precision reference is accepted; the
        // hand-worked case above is compared exactly.
        for (unsigned r = 0; r < out.height(); ++r)
            for (unsigned c = 0; c < out.width(); ++c)
                ASSERT_LE(std::abs(out.at(c, r) - expected.at(c, r)), 1) << "pixel (" << c << ", " << r << ")";
    }
}

TEST(QimMagnifyPow2, ColourChannelsFollowTheGreyRule)
{
    const ImageB src = makeImage<PixelB>(2, 2, [](unsigned c, unsigned r) {
        return PixelB{static_cast<unsigned char>(c * 200), static_cast<unsigned char>(r * 100), 9,
                      static_cast<unsigned char>(255 - 50 * (c + r))};
    });
    ImageB out;
    ASSERT_TRUE(qimMagnifyPow2(src, out, 4));
    for (unsigned channel = 0; channel < 4; ++channel) {
        // Each channel is copied into a grey image and magnified alone; the colour result must
        // match it bit for bit.
        QimImgT<unsigned char> plane =
            makeImage<unsigned char>(2, 2, [&](unsigned c, unsigned r) { return src.at(c, r)[channel]; });
        QimImgT<unsigned char> planeOut;
        ASSERT_TRUE(qimMagnifyPow2(plane, planeOut, 4));
        EXPECT_TRUE(imagesEqual(
            planeOut, makeImage<unsigned char>(8, 8, [&](unsigned c, unsigned r) { return out.at(c, r)[channel]; })))
            << "channel " << channel;
    }
}

TEST(QimMagnifyPow2, FactorsOtherThanPowersOfTwoLeaveTheTarget)
{
    const QimImgT<unsigned char> src = makeImage<unsigned char>(2, 1, {1, 2});
    QimImgT<unsigned char> out(3, 3, 7);
    // 3 and 6 are not powers of two, and zero and negative factors are refused too; each call
    // returns false.
    for (int f : {3, 0, -2, 6, -1})
        EXPECT_FALSE(qimMagnifyPow2(src, out, f)) << f;
    // The 3 x 3 target filled with 7 comes through unchanged.
    EXPECT_TRUE(imagesEqual(QimImgT<unsigned char>(3, 3, 7), out));

    ASSERT_TRUE(qimMagnifyPow2(src, out, 1));
    EXPECT_TRUE(imagesEqual(src, out));
    // Factor 1 copies the source, so an empty source trips the copy's check.
    expectAssertion([&] { qimMagnifyPow2(QimImgT<unsigned char>(), out, 1); }, mvid::qimOpsCopyEmpty);
    // A width of 2^24 magnified by 2^8 gives a side the image resize refuses.
    expectAssertion([&] { qimMagnifyPow2(QimImgT<unsigned char>(1 << 24, 1), out, 1 << 8); }, mvid::qimImgResize);
}

} // namespace
