/*
 * Tests the image container: zeroed allocation with rows packed back to back, the side limits
 * enforced by both resize overloads and the constructors, resize keeping pixels in linear order,
 * deep copies and clear, the tags that fix one or both sides, and the conversions between byte,
 * short and float channels.
 */
#include "ravelfit/core/image/QimImg.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(QimImgT, SizedImageIsZeroedAndRowsArePacked)
{
    QimImgT<unsigned char> img(3, 2);
    ASSERT_EQ(img.pixelCount(), 6u);
    ASSERT_NE(img.data(), nullptr);
    // Row 1 starts three elements after row 0 for a width of 3, so there is no padding between
    // rows.
    EXPECT_EQ(img.rowPtr(1), img.data() + 3);
    for (unsigned char p : img)
        EXPECT_EQ(p, 0);
    EXPECT_TRUE(img.hasPixels());
}

TEST(QimImgT, ResizeRefusesSidesOutsideOneToSigned32AndLeavesTheImage)
{
    const struct {
        unsigned width;
        unsigned height;
    } bad[] = {{0, 5}, {5, 0}, {0x80000000u, 1}, {1, 0xFFFFFFFFu}};
    // Sides of zero, 0x80000000 (one past the signed 32-bit maximum) and 0xFFFFFFFF must all be
    // refused.
    for (const auto& sides : bad) {
        SCOPED_TRACE(::testing::Message() << sides.width << " x " << sides.height);
        QimImgT<float> img = makeImage<float>(2, 1, {1.5f, 2.5f});
        expectAssertion([&] { img.resize(sides.width, sides.height); }, mvid::qimImgResize);
        expectAssertion([&] { img.resize(sides.width, sides.height, 7.0f); }, mvid::qimImgResizeFill);
        // A refused resize leaves the old size and pixels as they were.
        EXPECT_TRUE(imagesEqual(makeImage<float>(2, 1, {1.5f, 2.5f}), img));
    }
    // The constructors go through the same checks, each overload under its own id.
    expectAssertion([] { QimImgT<int> img(0, 3); }, mvid::qimImgResize);
    expectAssertion([] { QimImgT<int> img(3, 0, 1); }, mvid::qimImgResizeFill);
}

TEST(QimImgT, ResizeKeepsLeadingPixelsInLinearOrder)
{
    const QimImgT<float> original = makeImage<float>(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});

    QimImgT<float> turned = original;
    // Resize keeps the buffer's linear order rather than the 2D layout: 4 x 2 turned into 2 x 4
    // still reads 1..8 row by row.
    turned.resize(2, 4);
    EXPECT_TRUE(imagesEqual(makeImage<float>(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}), turned));

    QimImgT<float> grown = original;
    grown.resize(3, 3);
    // Growing from 8 to 9 pixels appends one pixel: zero without a fill value, 9 with one.
    EXPECT_TRUE(imagesEqual(makeImage<float>(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}), grown));

    QimImgT<float> filled = original;
    filled.resize(4, 2, 9.0f);
    EXPECT_TRUE(imagesEqual(original, filled)) << "a resize to the same size changes nothing";
    filled.resize(3, 3, 9.0f);
    EXPECT_TRUE(imagesEqual(makeImage<float>(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), filled));
}

TEST(QimImgT, ClearEmptiesAndCopiesAreDeep)
{
    QimImgT<int> img(2, 2, 5);
    QimImgT<int> copy = img;
    img.at(1, 1) = 6;
    EXPECT_EQ(copy.at(1, 1), 5);

    img.clear();
    EXPECT_EQ(img.data(), nullptr);
    EXPECT_FALSE(img.hasPixels());
    EXPECT_EQ(img.width(), 0u);
    EXPECT_EQ(img.height(), 0u);
}

TEST(QimImgT, FixedShapeImagesCheckOnlyTheSideThatVaries)
{
    QimImgT<int> texture(qimTexture256);
    EXPECT_EQ(texture.width(), 256u);
    EXPECT_EQ(texture.height(), 256u);
    // A texture-tag image is 256 x 256 and zeroed, like one built from both sides.
    EXPECT_TRUE(imagesEqual(QimImgT<int>(256, 256), texture));
    QimImgT<float> plane = makeImage<float>(2, 1, {4.0f, 5.0f});
    plane.resize(qimTexture256);
    EXPECT_EQ(plane.pixelCount(), 65536u);
    EXPECT_EQ(plane.at(1, 0), 5.0f) << "leading pixels are kept";

    // qimThreeRows fixes the height at 3 and takes only the width; qimOneColumn fixes the width at
    // 1 and takes only the height.
    const QimImgT<PixelF> rows(qimThreeRows, 5);
    EXPECT_EQ(rows.width(), 5u);
    EXPECT_EQ(rows.height(), 3u);
    EXPECT_EQ(rows.pixelCount(), 15u);
    expectAssertion([] { QimImgT<PixelF> none(qimThreeRows, 0); }, mvid::qimImgResize);

    using PixelS = QimRgbaT<unsigned short>;
    QimImgT<PixelS> column(qimOneColumn, 4);
    EXPECT_EQ(column.width(), 1u);
    EXPECT_EQ(column.height(), 4u);
    column.resize(qimOneColumn, 7);
    EXPECT_EQ(column.height(), 7u);
    // The varying side still goes through the signed 32-bit limit, and the refused resize keeps
    // height 7.
    expectAssertion([&] { column.resize(qimOneColumn, 0x80000000u); }, mvid::qimImgResize);
    EXPECT_EQ(column.height(), 7u);
    expectAssertion([] { QimImgT<PixelS> none(qimOneColumn, 0); }, mvid::qimImgResize);
}

TEST(QimRgbaT, PixelConversions)
{
    const struct {
        float value;
        unsigned char byte;
    } toByte[] = {{254.6f, 255},  {-0.4f, 0},  {12.5f, 13}, {0.49f, 0},
                  {255.49f, 255}, {256.0f, 0}, {-1.0f, 0},  {-1.5f, 255}};
    // The table pins rounding half up (12.5 gives 13) and that values outside 0..255 are not
    // clamped: 256.0 gives 0 and -1.5 gives 255, while -1.0 gives 0.
    for (const auto& c : toByte)
        EXPECT_EQ(qimToByte(c.value), c.byte) << c.value;

    EXPECT_EQ(qimToFloats(PixelB{0, 1, 128, 255}), (PixelF{0, 1, 128, 255}));
    // Narrowing a short keeps its low byte: 0x1234 gives 0x34 and 0x0100 gives 0.
    EXPECT_EQ(qimToBytes(QimRgbaT<unsigned short>{0x1234, 0x00FF, 0x0100, 7}), (PixelB{0x34, 0xFF, 0, 7}));
    EXPECT_EQ(qimToShorts(PixelB{1, 2, 3, 255}), (QimRgbaT<unsigned short>{1, 2, 3, 255}));
    // Channel arithmetic stays in unsigned short: 3 x 30000 = 90000 wraps to 24464 before halving,
    // giving 12232.
    EXPECT_EQ(QimRgbaT<unsigned short>(3) * 30000 / 2u, (QimRgbaT<unsigned short>((3 * 30000 % 65536) / 2)));
}

} // namespace
