/*
 * Checks the byte-image filters. qimMeanByAlpha averages colour weighted by weight times alpha.
 * qimFilterRow121 widens bytes into 16-bit sums. qimBlurBytes weights colour by alpha,
 * qimHalveBytes shifts each 2 x 2 block sum, and qimShrinkBox rounds block means. Empty inputs,
 * bad sides and a zero factor must stop at the named check ids.
 */
#include "ravelfit/core/image/QimByteFilters.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

using PixelS = QimRgbaT<unsigned short>;

TEST(QimByteFilters, MeanByAlphaWeighsColourByCoverage)
{
    const PixelB red{100, 0, 0, 255}, clear{0, 50, 0, 0}, blue{0, 0, 200, 255};
    // Alpha is (255 * 2 + 0) / 3 = 170. Red keeps 100 because only red has coverage, and the clear
    // pixel's green 50 is dropped.
    EXPECT_EQ(qimMeanByAlpha(red, 2, clear, 1), (PixelB{100, 0, 0, 170}));
    // With no coverage at all, colour becomes 0 as well as alpha.
    EXPECT_EQ(qimMeanByAlpha(clear, 2, clear, 1), (PixelB{0, 0, 0, 0}));
    // Total weight is 4, so alpha is 510 / 4 = 127.5, given as 128. Colour is split between the
    // two covered pixels: red 100 / 2 = 50 and blue 200 / 2 = 100.
    EXPECT_EQ(qimMeanByAlpha(red, 1, clear, 2, blue, 1), (PixelB{50, 0, 100, 128}));
    // All are opaque, so the weights alone count: red 100 * 3 / 4 = 75 and blue 200 / 4 = 50.
    EXPECT_EQ(qimMeanByAlpha(red, 1, red, 2, blue, 1), (PixelB{75, 0, 50, 255}));
}

TEST(QimByteFilters, RowFilterIntoSixteenBitSums)
{
    const PixelB in[3] = {PixelB{1, 2, 3, 255}, PixelB{10, 20, 30, 255}, PixelB{100, 0, 0, 255}};
    PixelS out[3];
    // Sums leave bytes unscaled, so alpha 255 * 4 = 1020 needs the 16-bit output.
    qimFilterRow121(out, in, 2);
    EXPECT_EQ(out[0], (PixelS{13, 26, 39, 1020}));
    EXPECT_EQ(out[1], (PixelS{31, 62, 93, 1020}));
    qimFilterRow121(out, in, 3);
    // With three pixels, out[1] = 1 + 2 * 10 + 100 = 121 for red, and out[2] repeats the last
    // pixel: 10 + 200 + 100 = 310.
    EXPECT_EQ(out[1], (PixelS{121, 42, 63, 1020}));
    EXPECT_EQ(out[2], (PixelS{310, 20, 30, 1020}));
}

TEST(QimByteFilters, BlurWeightsColourByAlpha)
{
    const PixelB red100{100, 0, 0, 255}, clear{0, 0, 0, 0}, red200{200, 0, 0, 255};
    const ImageB src = makeImage<PixelB>(3, 2, {red100, clear, red200, red100, clear, red200});
    ImageB out;
    // By the expected values, an end pixel takes 2 parts itself and 1 part the clear middle, so
    // alpha is 170 and colour stays. The middle pixel mixes the two reds equally, giving 150, with
    // alpha 510 / 4 rounded to 128.
    qimBlurBytes(src, out, 1, 2, 1);
    const PixelB ends100{100, 0, 0, 170}, middle{150, 0, 0, 128}, ends200{200, 0, 0, 170};
    EXPECT_TRUE(imagesEqual(makeImage<PixelB>(3, 2, {ends100, middle, ends200, ends100, middle, ends200}), out));

    const ImageB constant(4, 3, PixelB{10, 20, 30, 255});
    qimBlurBytes(constant, out, 1, 2, 1);
    EXPECT_TRUE(imagesEqual(constant, out));

    expectAssertion([&] { qimBlurBytes(ImageB(), out, 1, 2, 1); }, mvid::qimBlurBytesEmpty);
    expectAssertion([&] { qimBlurBytes(ImageB(1, 4), out, 1, 2, 1); }, mvid::qimBlurBytesSides);
}

TEST(QimByteFilters, HalveShiftsTheBlockSum)
{
    const ImageB src = makeImage<PixelB>(3, 3, [](unsigned c, unsigned r) {
        const auto v = static_cast<unsigned char>(1 + c + 3 * r);
        return PixelB{v, static_cast<unsigned char>(v * 20), 255, 0};
    });
    // The odd last row and column of the 3 x 3 source are dropped. Alpha 0 passes through
    // unchanged, so halving does no alpha weighting.
    ImageB out;
    qimHalveBytes(src, out);
    // (1 + 2 + 4 + 5) >> 2 and (20 + 40 + 80 + 100) >> 2
    EXPECT_TRUE(imagesEqual(makeImage<PixelB>(1, 1, {PixelB{3, 60, 255, 0}}), out));
    expectAssertion([&] { qimHalveBytes(ImageB(), out); }, mvid::qimHalveBytesEmpty);
    // A width of 1 halves to 0, which the resize check refuses.
    expectAssertion([&] { qimHalveBytes(ImageB(1, 3), out); }, mvid::qimImgResize);
}

TEST(QimByteFilters, ShrinkBoxRoundsTheBlockMean)
{
    const ImageB src =
        makeImage<PixelB>(4, 2,
                          {PixelB{1, 0, 9, 255}, PixelB{2, 0, 9, 255}, PixelB{8, 1, 9, 255}, PixelB{8, 1, 9, 255},
                           PixelB{2, 0, 9, 255}, PixelB{2, 0, 9, 255}, PixelB{8, 1, 9, 255}, PixelB{8, 0, 9, 255}});
    ImageB out;
    qimShrinkBox(src, out, 2);
    // (7 + 1) / 4 = 2, (32 + 1) / 4 = 8, (0 + 1) / 4 = 0, (3 + 1) / 4 = 1
    EXPECT_TRUE(imagesEqual(makeImage<PixelB>(2, 1, {PixelB{2, 0, 9, 255}, PixelB{8, 1, 9, 255}}), out));

    // A factor of 1 must copy the image.
    qimShrinkBox(src, out, 1);
    EXPECT_TRUE(imagesEqual(src, out));
    expectAssertion([&] { qimShrinkBox(src, out, 0); }, mvid::qimShrinkBoxFactor);
    // Factor 4 on a height of 2 gives a height of 0, which the resize check refuses.
    expectAssertion([&] { qimShrinkBox(src, out, 4); }, mvid::qimImgResize);
}

} // namespace
