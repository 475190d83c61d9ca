/*
 * Tests the pixel operations on RGBA, float and signed images: rotation, blending and compositing,
 * block averaging, resampling and per-channel edits. Images come from two helpers. One fills a
 * uniform colour; the other encodes each pixel's coordinates in its channels, so a moved pixel
 * shows where it came from. Expected values are worked out by hand. Several tests end by passing
 * mismatched or invalid arguments under an InternalErrorRecorder, checking the id it saw and,
 * where shown, that the target kept its pixels.
 */
#include "plastiq/image/QimImgOps.h"

#include "support/InternalErrorRecorder.h"
#include "plastiq/image/QimMipMapT.h"

#include <gtest/gtest.h>

namespace {

namespace ids = internal_error_ids;

QimRgbaImage uniform(int width, int height, QimRgba8 p)
{
    QimRgbaImage image(width, height);
    // qimFill takes one packed word with red in the low byte and alpha in the high byte, so {1, 2,
    // 3, 4} packs to 0x04030201.
    qimFill(uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24, image);
    return image;
}

// Red = x, green = y, blue = x + y, alpha 255.
QimRgbaImage coordinates(int width, int height)
{
    // Blue x + y would wrap above 255, so callers keep these images small enough for each channel
    // to be the plain coordinate value.
    QimRgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x + y), 255});
    return image;
}

TEST(QimImgOps, RotateTurnsAQuarterEitherWayEvenInPlace)
{
    QimRgbaImage image(2, 1);
    const QimRgba8 p{1, 0, 0, 255}, q{2, 0, 0, 255};
    image.setPixel(0, 0, p);
    image.setPixel(1, 0, q);
    QimRgbaImage turned;
    // A 2 x 1 row turned a quarter becomes 1 x 2. Clockwise puts p (the bottom-left of a single
    // row) first; counterclockwise puts q first.
    qimRotate90(true, image, turned);
    ASSERT_EQ(turned.width(), 1);
    ASSERT_EQ(turned.height(), 2);
    EXPECT_EQ(turned.pixel(0, 0), p);
    qimRotate90(false, image, turned);
    EXPECT_EQ(turned.pixel(0, 0), q);

    QimRgbaImage square = coordinates(3, 2);
    // The same image serves as source and target. The 3 x 2 image becomes 2 x 3, and target (1, 2)
    // takes source (2, 0), the top-right corner.
    qimRotate90(true, square, square);
    ASSERT_EQ(square.width(), 2);
    EXPECT_EQ(square.pixel(0, 0), (QimRgba8{0, 1, 1, 255})) << "clockwise: the bottom-left corner goes to the top-left";
    EXPECT_EQ(square.pixel(1, 2), (QimRgba8{2, 0, 2, 255}));
}

TEST(QimImgOps, BlendOverByOverlayAlpha)
{
    QimRgbaImage base = uniform(2, 1, {100, 100, 100, 100});
    QimRgbaImage overlay(2, 1);
    overlay.setPixel(0, 0, {10, 20, 30, 255});
    overlay.setPixel(1, 0, {10, 20, 30, 0});
    // Alpha 255 replaces the base pixel, alpha included, and alpha 0 leaves it untouched, so both
    // ends of the weighting are checked.
    qimBlendOver(overlay, base);
    EXPECT_EQ(base.pixel(0, 0), (QimRgba8{10, 20, 30, 255}));
    EXPECT_EQ(base.pixel(1, 0), (QimRgba8{100, 100, 100, 100}));

    InternalErrorRecorder errors;
    QimRgbaImage small = uniform(1, 1, {1, 1, 1, 1});
    // A 2-wide overlay on a 1-wide base is reported as pairWidth, and the base pixel is not
    // written.
    qimBlendOver(overlay, small);
    EXPECT_TRUE(errors.saw(ids::pairWidth));
    EXPECT_EQ(small.pixel(0, 0), (QimRgba8{1, 1, 1, 1}));
}

TEST(QimImgOps, CompositeOverEnlargesToTheLargerImage)
{
    const QimRgbaImage base = uniform(64, 64, {50, 60, 70, 255});
    const QimRgbaImage overlay = uniform(128, 128, {200, 0, 0, 255});
    QimRgbaImage target;
    // The 64 x 64 base is scaled by 2 to the overlay's 128 x 128 size, and the opaque overlay then
    // covers the far corner completely.
    qimCompositeOver(base, overlay, target);
    ASSERT_EQ(target.width(), 128);
    EXPECT_EQ(target.pixel(127, 127), (QimRgba8{200, 0, 0, 255}));

    InternalErrorRecorder errors;
    // A 64 x 32 base cannot reach a square overlay by one factor in both directions, which is
    // reported as compositeAspect.
    qimCompositeOver(uniform(64, 32, {}), overlay, target);
    EXPECT_TRUE(errors.saw(ids::compositeAspect));
}

TEST(QimImgOps, CompositeOverSamplesInsideTheSourceWhenSizesDoNotDivide)
{
    // 100 / 30 gives a factor of 3: without clamping the right-most target columns
    // would read past the base's rows.
    const QimRgbaImage base = coordinates(30, 20);
    const QimRgbaImage clear = uniform(100, 60, {9, 9, 9, 0});
    QimRgbaImage target;
    qimCompositeOver(base, clear, target);
    ASSERT_EQ(target.width(), 100);
    ASSERT_EQ(target.height(), 60);
    // Column 99 must read base column 29, the last one, and green stays within the base's rows
    // 0..19. With the base opaque and the overlay transparent, alpha is 255 everywhere.
    for (int y = 0; y < 60; ++y) {
        const QimRgba8 edge = target.pixel(99, y);
        EXPECT_EQ(edge.r, 29) << "row " << y;
        EXPECT_LE(edge.g, 19) << "row " << y;
        EXPECT_EQ(edge.a, 255) << "row " << y;
    }

    // Factor 1 reproduces the base exactly under a transparent overlay.
    qimCompositeOver(base, uniform(30, 20, {0, 0, 0, 0}), target);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(target.pixel(x, y), base.pixel(x, y)) << x << "," << y;
}

TEST(QimImgOps, CompositeOverInterpolatesTheEnlargedBaseAndWeighsByOverlayAlpha)
{
    // A 2 x 1 base doubled: target columns sit at source positions -0.25, 0.25, 0.75
    // and 1.25, so the red ramp 0..160 becomes 0, 40, 120, 160 (edges held).
    QimRgbaImage base(2, 1);
    base.setPixel(0, 0, {0, 0, 0, 255});
    base.setPixel(1, 0, {160, 0, 0, 255});
    QimRgbaImage target;
    // A fully transparent overlay lets the interpolated base through unchanged, with the base's
    // alpha 255.
    qimCompositeOver(base, uniform(4, 2, {0, 0, 0, 0}), target);
    ASSERT_EQ(target.width(), 4);
    ASSERT_EQ(target.height(), 2);
    const uint8_t ramp[4] = {0, 40, 120, 160};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.pixel(x, y), (QimRgba8{ramp[x], 0, 0, 255})) << x << "," << y;

    // Half-covering overlay: (40 x 127 + 255 x 128) / 255 = 147; alpha 128 + 255 x 127 / 255.
    qimCompositeOver(base, uniform(4, 2, {255, 0, 0, 128}), target);
    EXPECT_EQ(target.pixel(1, 0), (QimRgba8{147, 0, 0, 255}));
}

TEST(QimImgOps, HalveShrinkAndResizeAverageBlocks)
{
    QimRgbaImage image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, {uint8_t(10 * x + y), 0, 0, 255});
    QimRgbaImage half;
    // Odd sizes drop the last column and row, so 5 x 3 halves to 2 x 1. Pixel (1, 0) averages
    // columns 2 and 3 of rows 0 and 1: 102 >> 2 = 25.
    qimHalve(image, half);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(half.pixel(1, 0).r, (20 + 30 + 21 + 31) >> 2);

    QimRgbaImage shrunk;
    // Blocks here are 2 wide and 3 tall, so the 5 x 3 image gives 2 x 1 and the fifth column is
    // dropped.
    qimShrinkBox(image, shrunk, 2, 3);
    ASSERT_EQ(shrunk.width(), 2);
    EXPECT_EQ(shrunk.pixel(0, 0).r, 6) << "(0+1+2+10+11+12) / 6 = 6, truncated";

    QimRgbaImage four(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            four.setPixel(x, y, {uint8_t(x + 4 * y), uint8_t(7 * x), 0, 255});
    QimRgbaImage resized;
    qimResizeArea(four, 2, 2, resized);
    ASSERT_EQ(resized.width(), 2);
    EXPECT_EQ(resized.pixel(1, 1), (QimRgba8{12, 17, 0, 255})) << "(10+11+14+15)/4 and (14+21+14+21)/4, truncated";
    // Resizing to the same size must copy every pixel unchanged.
    qimResizeArea(four, 4, 4, resized);
    EXPECT_EQ(resized.pixel(3, 2), four.pixel(3, 2));
    qimResizeArea(four, 8, 3, resized);
    EXPECT_EQ(resized.width(), 8) << "enlarging keeps inside the source";
}

// Halving runs four pixels at a time where it can: every byte must be the 2 x 2 sum >> 2 computed
// here one by one, in widths with and without a remainder, for bytes up to 255 in every channel.
TEST(QimImgOps, HalvingGivesEachChannelItsBlockSumOverFour)
{
    // Output widths 1, 4, 4, 11, 32 and 33 leave remainders 1, 0, 0, 3, 0 and 1 after groups of
    // four. The odd input widths check that the last column is ignored.
    for (const int width : {2, 8, 9, 22, 64, 67}) {
        const int height = 6;
        QimRgbaImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y,
                               {uint8_t(37 * x + 11 * y), uint8_t(255 - x * y), uint8_t((x * 91 + y * 53) % 256),
                                uint8_t(x % 2 == 0 ? 255 : 3 * y)});
        QimRgbaImage half;
        qimHalve(image, half);
        ASSERT_EQ(half.width(), width / 2);
        ASSERT_EQ(half.height(), height / 2);
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Channel c is read as the c-th byte from r, which matches the r, g, b, a
                    // field order used in the brace initialisers here.
                    const auto at = [&](int px, int py) { return int((&image.pixel(px, py).r)[c]); };
                    const int expected =
                        (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) >>
                        2;
                    ASSERT_EQ(int((&half.pixel(x, y).r)[c]), expected)
                        << "width " << width << " at " << x << ", " << y << " channel " << c;
                }
    }
}

TEST(QimImgOps, ResampleRegionCountsOutsideAsTransparent)
{
    const QimRgbaImage source = uniform(4, 4, {40, 80, 120, 200});
    QimRgbaImage target;
    // One target pixel per source pixel, rows aligned, columns two pixels left of the source.
    qimResampleRegion(-2.0f, -0.5f, 2.0f, 3.5f, 4, 4, source, target);
    ASSERT_EQ(target.width(), 4);
    EXPECT_EQ(target.pixel(0, 0), (QimRgba8{0, 0, 0, 0})) << "wholly outside";
    EXPECT_EQ(target.pixel(1, 0), (QimRgba8{40, 80, 120, 100})) << "half outside: inside colour, half the alpha";
    EXPECT_EQ(target.pixel(3, 3), (QimRgba8{40, 80, 120, 200}));

    // Shrinking footprints start half a source pixel after x0 + c x sx.
    qimResampleRegion(-4.0f, -0.5f, 4.0f, 3.5f, 2, 1, source, target);
    EXPECT_EQ(target.pixel(0, 0).a, 25);
    EXPECT_EQ(target.pixel(1, 0).a, 175);

    // A region wholly past the source gives transparent black.
    qimResampleRegion(10.0f, 10.0f, 12.0f, 12.0f, 2, 2, source, target);
    EXPECT_EQ(target.pixel(1, 1), (QimRgba8{0, 0, 0, 0}));

    InternalErrorRecorder errors;
    // x0 equal to x1 is reported as resampleXOrder.
    qimResampleRegion(1.0f, 0.0f, 1.0f, 4.0f, 2, 2, source, target);
    EXPECT_TRUE(errors.saw(ids::resampleXOrder));
}

TEST(QimImgOps, ChannelOperations)
{
    QimRgbaImage image = coordinates(3, 2);
    QimRgbaImage alphaSource = uniform(3, 2, {77, 0, 0, 0});
    // The source's red is its only non-zero channel, and that value ends up in every target alpha.
    qimCopyToAlpha(alphaSource, image);
    EXPECT_EQ(image.pixel(2, 1).a, 77);

    // Channel index 1 is green, so pixel (2, 1) goes from {2, 1, 3, 77} to {2, 5, 3, 77}.
    qimSetChannel(1, 5, image);
    EXPECT_EQ(image.pixel(2, 1), (QimRgba8{2, 5, 3, 77}));

    uint8_t invert[256];
    for (int i = 0; i < 256; ++i)
        invert[i] = uint8_t(255 - i);
    QimRgbaImage inverted(3, 2);
    // The table inverts red, green and blue (2, 5, 3 become 253, 250, 252) while alpha 77 is left
    // as it was.
    qimApplyLut(invert, image, inverted);
    EXPECT_EQ(inverted.pixel(2, 1), (QimRgba8{253, 250, 252, 77}));

    QimFloatImage plane;
    // Index 2 copies blue into a float plane; at (2, 1) that is x + y = 3.
    qimExtractChannel(2, image, plane);
    ASSERT_EQ(plane.width(), 3);
    EXPECT_EQ(plane.pixel(2, 1), 3.0f);

    QimSignedImage delta(3, 2, 0.0);
    delta.setPixel(1, 0, -4);
    // Each plane value gains 0.5 times the delta: blue 1 at (1, 0) plus 0.5 x -4 gives -1.
    qimAddScaled(0.5f, delta, plane);
    EXPECT_EQ(plane.pixel(1, 0), -1.0f);

    // The callback receives the plane value and the image pixel to edit. Here it writes blue 3 +
    // 10 = 13 at (2, 1).
    qimMapChannelLut([](float v, QimRgba8& p) { p.b = uint8_t(v + 10.0f); }, plane, image);
    EXPECT_EQ(image.pixel(2, 1).b, 13);

    InternalErrorRecorder errors;
    // Index 4 is past the last channel and is reported. Afterwards a 2 x 2 source on the 3 x 2
    // image is reported as a width mismatch.
    qimSetChannel(4, 0, image);
    EXPECT_TRUE(errors.saw(ids::setChannelIndex));
    qimCopyToAlpha(uniform(2, 2, {}), image);
    EXPECT_TRUE(errors.saw(ids::sourceTargetWidth));
}

TEST(QimImgOps, CopyAndMipMapChecks)
{
    const QimRgbaImage source = coordinates(3, 3);
    QimRgbaImage target(1, 1);
    // qimCopy gives the 1 x 1 target the source's 3 x 3 size and a pixel buffer of its own.
    qimCopy(source, target);
    EXPECT_EQ(target.pixel(2, 2), source.pixel(2, 2));
    EXPECT_FALSE(target.sharesPixelsWith(source));

    InternalErrorRecorder errors;
    qimCopy(QimRgbaImage(), target);
    EXPECT_TRUE(errors.saw(ids::copySourceNotAllocated));
    // An empty mipmap chain has no level to ask, so width() returns 0 and reports
    // mipMapWidthNoLevel.
    const QimMipMapT<QimRgba8> chain;
    EXPECT_EQ(chain.width(), 0);
    EXPECT_TRUE(errors.saw(ids::mipMapWidthNoLevel));
}

} // namespace
