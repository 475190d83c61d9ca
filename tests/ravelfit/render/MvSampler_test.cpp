#include "ravelfit/render/MvSampler.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Colour = QimRgbaT<float>;

// A sampler from a function, counting its calls.
class CountingSample : public MvSample {
public:
    explicit CountingSample(std::function<Colour(float, float)> f) : f_(std::move(f)) {}
    Colour sample(float x, float y) const override
    {
        ++calls;
        return f_(x, y);
    }
    mutable unsigned calls = 0;

private:
    std::function<Colour(float, float)> f_;
};

// Red d at the centre of the top-left pixel of a 2 x 2 image, 0 everywhere else.
CountingSample peakAtFirstCentre(float d)
{
    return CountingSample(
        [d](float x, float y) { return x == 0.25f && y == 0.25f ? Colour(d, 0, 0, 0) : Colour(0.0f); });
}

} // namespace

TEST(MvSampler, ConstantImageSamplesEveryCornerAndCentreOnce)
{
    const Colour grey(10, 20, 30, 255);
    CountingSample constant([&](float, float) { return grey; });
    QimImgT<Colour> image(5, 3);
    mvSampleImage(image, constant, 4);
    EXPECT_EQ(constant.calls, 6u * 4u + 5u * 3u);
    for (const Colour& p : image)
        EXPECT_EQ(p, grey);
}

TEST(MvSampler, UnrefinedPixelIsHalfItsCentreAndAnEighthOfEachCorner)
{
    // Centre 8 and corners 0, or the other way round: 4 either way.
    CountingSample centre([](float x, float y) {
        return std::fmod(x * 4.0f, 2.0f) == 1.0f && std::fmod(y * 4.0f, 2.0f) == 1.0f ? Colour(8.0f) : Colour(0.0f);
    });
    CountingSample corners([](float x, float y) {
        return std::fmod(x * 4.0f, 2.0f) == 1.0f && std::fmod(y * 4.0f, 2.0f) == 1.0f ? Colour(0.0f) : Colour(8.0f);
    });
    for (CountingSample* s : {&centre, &corners}) {
        QimImgT<Colour> image(2, 2);
        mvSampleImage(image, *s, 4);
        EXPECT_EQ(s->calls, 13u);
        for (const Colour& p : image)
            EXPECT_EQ(p, Colour(4.0f));
    }
}

TEST(MvSampler, PixelsSplitWhereACornerDiffersFromTheCentreByMoreThanTheThreshold)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float d;
        int precision;
        unsigned calls; // 9 corners, 4 centres, then 8 per split (4 midpoints, 4 centres)
        float value;    // of the top-left pixel's red
    };
    const Case cases[] = {
        {32, 4, 13, 16},                            // equal to the threshold 32: not split
        {33, 4, 21, 4.125f},                        // split once; the quarters see 33 against 64
        {65, 4, 53, 65.0f / 32},                    // split twice; 65 against 128 ends it
        {2, 8, 13, 1},                              // threshold 2
        {3, 8, 21, 0.375f},      {256, 1, 13, 128}, // threshold 256
        {257, 1, 21, 32.125f},   {inf, 4, 13, inf}, // an infinite difference never splits
    };
    for (const Case& c : cases) {
        CountingSample peak = peakAtFirstCentre(c.d);
        QimImgT<Colour> image(2, 2);
        mvSampleImage(image, peak, c.precision);
        EXPECT_EQ(peak.calls, c.calls) << c.d << " at precision " << c.precision;
        EXPECT_EQ(image.at(0, 0).r, c.value) << c.d << " at precision " << c.precision;
        EXPECT_EQ(image.at(1, 1).r, 0.0f);
    }
}

TEST(MvSampler, HugeFiniteValuesSplitNoDeeperThanEightLevels)
{
    // Every square disagrees with its centre by far more than any threshold reached: each pixel
    // is split down to squares 1/256 of its side, which are taken as they are.
    CountingSample ramp([](float x, float y) { return Colour((x + y) * 1e30f); });
    QimImgT<Colour> image(2, 2);
    mvSampleImage(image, ramp, 4);
    unsigned perPixel = 0, squares = 1;
    for (int depth = 0; depth < 8; ++depth, squares *= 4)
        perPixel += 5 * squares;
    perPixel += squares;
    EXPECT_EQ(ramp.calls, 9u + 4u * perPixel);
    EXPECT_TRUE(std::isfinite(image.at(0, 0).r));
}

TEST(MvSampler, SidesAndPrecisionOutsideTheirRangesAreInternalErrors)
{
    CountingSample constant([](float, float) { return Colour(1.0f); });
    struct Case {
        unsigned width, height;
        int precision;
        MvCheckId id;
    };
    const Case cases[] = {
        {1, 4, 4, mvid::samplerImageSides},
        {4, 1, 4, mvid::samplerImageSides},
        {4, 4, 0, mvid::samplerPrecision},
        {4, 4, 9, mvid::samplerPrecision},
    };
    for (const Case& c : cases) {
        QimImgT<Colour> image(c.width, c.height);
        expectInternalError([&] { mvSampleImage(image, constant, c.precision); }, c.id);
    }
    EXPECT_EQ(constant.calls, 0u);
}

TEST(MvSampler, ByteImagesAreClampedAndTruncated)
{
    CountingSample constant([](float, float) { return Colour(300.0f, -5.0f, 12.7f, std::nanf("")); });
    QimImgT<QimRgbaT<unsigned char>> image(3, 2);
    mvSampleImageBytes(image, constant, 4);
    for (const QimRgbaT<unsigned char>& p : image)
        EXPECT_EQ(p, (QimRgbaT<unsigned char>(255, 0, 12, 0)));
}
