#include "ravelfit/core/image/QimResample.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(QimResampleRegion, SameRectangleAtSameSizeIsTheIdentity)
{
    const ImageB src = makeImage<PixelB>(5, 3, [](unsigned c, unsigned r) {
        return PixelB{static_cast<unsigned char>(c * 50), static_cast<unsigned char>(r * 100), 7, 255};
    });
    ImageB out;
    qimResampleRegion(out, 5, 3, src, -0.5f, -0.5f, 4.5f, 2.5f);
    EXPECT_TRUE(imagesEqual(src, out));

    ImageB inPlace = src;
    qimResampleRegion(inPlace, 5, 3, inPlace, -0.5f, -0.5f, 4.5f, 2.5f);
    EXPECT_TRUE(imagesEqual(src, inPlace));
}

TEST(QimResampleRegion, CoverageAndAlphaWeighting)
{
    const ImageB redAndClear = makeImage<PixelB>(2, 1, {PixelB{255, 0, 0, 255}, PixelB{0, 0, 255, 0}});
    const ImageB grey = makeImage<PixelB>(2, 1, {PixelB{0, 0, 0, 255}, PixelB{200, 200, 200, 255}});
    const ImageB opaque1x1 = makeImage<PixelB>(1, 1, {PixelB{10, 20, 30, 255}});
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

TEST(QimResampleRegion, ChecksInOrder)
{
    const ImageB src(2, 2);
    ImageB out;
    expectAssertion([&] { qimResampleRegion(out, 1, 1, ImageB(), 0, 0, 1, 1); }, mvid::qimResampleEmpty);
    expectAssertion([&] { qimResampleRegion(out, 1, 1, src, 1, 1, 1, 0); }, mvid::qimResampleX);
    expectAssertion([&] { qimResampleRegion(out, 1, 1, src, 0, 1, 1, 1); }, mvid::qimResampleY);
    expectAssertion([&] { qimResampleRegion(out, 0, 0, src, 0, 0, 1, 1); }, mvid::qimResampleWidth);
    expectAssertion([&] { qimResampleRegion(out, 1, 0, src, 0, 0, 1, 1); }, mvid::qimResampleHeight);
    EXPECT_FALSE(out.hasPixels());
}

} // namespace
