/*
 * Checks qimFilterRow121, which gives unscaled 1-2-1 sums with the end pixels repeated. Random
 * float images through qimBlurBinomial are compared with a direct 3 x 3 convolution, written out
 * and in place. The test also checks that a constant image is kept exactly and that an empty image
 * or a side of 1 stops at mvid::qimBlurSides.
 */
#include "ravelfit/core/image/QimBlur.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Direct 3 x 3 convolution with clamped neighbours: an independent reference for the
// separable ring-buffer version.
ImageF referenceBlur(const ImageF& src)
{
    const int w = int(src.width());
    const int h = int(src.height());
    // The outer product of 1, 2, 1 with itself over 16 weighs the centre 4/16, edges 2/16 and
    // corners 1/16; the weights sum to one.
    const float taps[3] = {1, 2, 1};
    ImageF out(src.width(), src.height());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            PixelF sum{0, 0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const PixelF& p =
                        src.at(unsigned(std::clamp(c + dx, 0, w - 1)), unsigned(std::clamp(r + dy, 0, h - 1)));
                    sum = sum + p * (taps[dx + 1] * taps[dy + 1] / 16.0f);
                }
            out.at(unsigned(c), unsigned(r)) = sum;
        }
    return out;
}

ImageF randomImage(unsigned width, unsigned height, std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(0.0f, 255.0f);
    return makeImage<PixelF>(width, height, [&](unsigned, unsigned) {
        return PixelF{value(rng), value(rng), value(rng), value(rng)};
    });
}

TEST(QimFilterRow121, EdgesRepeatTheEndPixels)
{
    const PixelF in2[] = {PixelF{1, 2, 3, 4}, PixelF{10, 20, 30, 40}};
    PixelF out2[2];
    qimFilterRow121(out2, in2, 2);
    // There is no division: out[0] = 1 + 2 * 1 + 10 = 13, with the left neighbour repeated from
    // the first pixel.
    EXPECT_EQ(out2[0], (PixelF{13, 26, 39, 52}));
    EXPECT_EQ(out2[1], (PixelF{31, 62, 93, 124}));

    const PixelF in4[] = {PixelF(1), PixelF(2), PixelF(4), PixelF(8)};
    PixelF out4[4];
    qimFilterRow121(out4, in4, 4);
    EXPECT_EQ(out4[1], PixelF(1 + 4 + 4));
    EXPECT_EQ(out4[2], PixelF(2 + 8 + 8));
    // out[1] = 1 + 2 * 2 + 4 = 9, and the last pixel repeats 8, giving 4 + 16 + 8 = 28.
    EXPECT_EQ(out4[3], PixelF(4 + 24));
}

TEST(QimBlurBinomial, MatchesADirectConvolutionAndWorksInPlace)
{
    const unsigned seed = 1406;
    std::mt19937 rng(seed);
    // The sizes start at 2, the smallest side allowed, and include non-square shapes.
    const unsigned sizes[][2] = {{2, 2}, {2, 5}, {5, 2}, {3, 3}, {7, 4}, {16, 9}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1] << ", seed " << seed);
        const ImageF src = randomImage(size[0], size[1], rng);
        ImageF out;
        qimBlurBinomial(src, out);
        // A tolerance is needed because the separable blur adds the terms in a different order
        // from the direct sum.
        EXPECT_TRUE(imagesNear(referenceBlur(src), out, 1e-3f));

        ImageF inPlace = src;
        qimBlurBinomial(inPlace, inPlace);
        // The in-place result must match the out-of-place one exactly.
        EXPECT_TRUE(imagesEqual(out, inPlace));
    }
}

TEST(QimBlurBinomial, KeepsAConstantImageAndRefusesSidesOfOne)
{
    const ImageF constant(5, 3, PixelF{17, 100, 255, 3});
    ImageF out;
    qimBlurBinomial(constant, out);
    // The weights sum to one, so a constant image comes back unchanged.
    EXPECT_TRUE(imagesEqual(constant, out));

    expectAssertion([&] { qimBlurBinomial(ImageF(1, 5), out); }, mvid::qimBlurSides);
    expectAssertion([&] { qimBlurBinomial(ImageF(5, 1), out); }, mvid::qimBlurSides);
    expectAssertion([&] { qimBlurBinomial(ImageF(), out); }, mvid::qimBlurSides);
}

} // namespace
