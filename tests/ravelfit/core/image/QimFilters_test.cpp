/*
 * Tests the image filters: halving by two-by-two averages, mirror sums along each row, and adding
 * weighted signed-byte planes into a 256 x 256 int accumulator at a fixed offset, either one plane
 * at a time or as a batch. Each accumulate test builds its expected texels independently, by
 * position arithmetic or by a 64-bit sum clamped to the int range, so the filters are pinned to
 * exact integer results. The assertion ids name which precondition each bad input must trip.
 */
#include "ravelfit/core/image/QimFilters.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(QimHalve, AveragesTwoByTwoBlocksAndDropsAnOddEdge)
{
    // Pixel (c, r) holds c + 10 r, so the first 2 x 2 block holds 0, 1, 10, 11 with mean 5.5 and
    // the second holds 2, 3, 12, 13 with mean 7.5; column 4 and row 2 have no partner and are
    // dropped.
    const ImageF src = makeImage<PixelF>(5, 3, [](unsigned c, unsigned r) { return PixelF(float(c + 10 * r)); });
    const ImageF expected = makeImage<PixelF>(2, 1, {PixelF(5.5f), PixelF(7.5f)});
    ImageF out;
    qimHalve(src, out);
    EXPECT_TRUE(imagesEqual(expected, out));

    ImageF inPlace = src;
    // The same image as source and target must give the same result, so the output may alias the
    // input.
    qimHalve(inPlace, inPlace);
    EXPECT_TRUE(imagesEqual(expected, inPlace));

    // A one-pixel-wide source halves to width zero, which the resize refuses; an empty source is
    // caught earlier by its own check.
    expectAssertion([&] { qimHalve(ImageF(1, 4), out); }, mvid::qimImgResize);
    expectAssertion([&] { qimHalve(ImageF(), out); }, mvid::qimHalveEmpty);
}

TEST(QimAddMirrored, SumsMirrorPairsAndKeepsTheMiddleColumn)
{
    ImageF odd = makeImage<PixelF>(3, 2, {PixelF(1), PixelF(2), PixelF(4), PixelF(10), PixelF(20), PixelF(40)});
    // Width 3: columns 0 and 2 both become 1 + 4 = 5 and the middle column stays 2; the second row
    // gives 10 + 40 = 50.
    qimAddMirrored(odd);
    EXPECT_TRUE(imagesEqual(
        makeImage<PixelF>(3, 2, {PixelF(5), PixelF(2), PixelF(5), PixelF(50), PixelF(20), PixelF(50)}), odd));

    ImageF even = makeImage<PixelF>(4, 1, {PixelF(1), PixelF(2), PixelF(4), PixelF(8)});
    qimAddMirrored(even);
    // With an even width every column pairs with its mirror, 1 + 8 = 9 and 2 + 4 = 6, and none is
    // left alone.
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(4, 1, {PixelF(9), PixelF(6), PixelF(6), PixelF(9)}), even));
}

TEST(QimAccumulateInt8At, AddsWeightedPlaneAtTheFaceRegion)
{
    const QimImgT<signed char> plane = makeImage<signed char>(
        96, 191, [](unsigned c, unsigned r) { return static_cast<signed char>(int(c + r) % 256 - 128); });
    // Starting at 1 shows the plane is added to what the accumulator holds, not written over it.
    QimImgT<int> acc(256, 256, 1);
    qimAccumulateInt8At(plane, acc, -3);
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned c = 0; c < 256; ++c) {
            // The 96 x 191 plane lands at column 32, row 39, so it covers columns 32..127 and rows
            // 39..229; all other texels keep the start value.
            const bool inside = c >= 32 && c < 128 && r >= 39 && r < 230;
            const int expected = inside ? 1 - 3 * plane.at(c - 32, r - 39) : 1;
            ASSERT_EQ(acc.at(c, r), expected) << "pixel (" << c << ", " << r << ")";
        }
}

TEST(QimAccumulateInt8At, RefusesAPlaneWithoutASpareColumnAndRow)
{
    QimImgT<int> acc(256, 256);
    // 32 + 224 = 256 and 39 + 217 = 256 reach the accumulator's edge, so the check insists on at
    // least one column and row beyond the plane.
    expectAssertion([&] { qimAccumulateInt8At(QimImgT<signed char>(224, 10), acc, 1); }, mvid::qimAccumulateInt8Fits);
    expectAssertion([&] { qimAccumulateInt8At(QimImgT<signed char>(10, 217), acc, 1); }, mvid::qimAccumulateInt8Fits);
    expectAssertion([&] { qimAccumulateInt8At(QimImgT<signed char>(), acc, 1); }, mvid::qimAccumulateInt8Empty);
    // 32 + 223 = 255 and 39 + 216 = 255 are the largest sizes that fit; texel (254, 254) lies
    // inside and gets 2 x 1, while (255, 255) is the spare corner and stays 0.
    qimAccumulateInt8At(QimImgT<signed char>(223, 216, 1), acc, 2);
    EXPECT_EQ(acc.at(254, 254), 2);
    EXPECT_EQ(acc.at(255, 255), 0);
}

TEST(QimAccumulateInt8At, SaturatesInsteadOfWrapping)
{
    const QimImgT<signed char> plane = makeImage<signed char>(
        96, 191, [](unsigned c, unsigned) { return static_cast<signed char>(c % 2 ? 127 : -128); });
    QimImgT<int> acc(256, 256);
    for (int round = 0; round < 3; ++round)
        qimAccumulateInt8At(plane, acc, INT32_MAX / 100);
    EXPECT_EQ(acc.at(33, 39), INT32_MAX);
    EXPECT_EQ(acc.at(32, 39), INT32_MIN);
    // Adding -1 after saturation moves each texel by exactly 127 or 128 from its limit, so the
    // stored value is the clamped int and no wider sum is kept.
    qimAccumulateInt8At(plane, acc, -1);
    EXPECT_EQ(acc.at(33, 39), INT32_MAX - 127);
    EXPECT_EQ(acc.at(32, 39), INT32_MIN + 128);
}

// Weights small enough for the four-texel path: a row whose sums leave the 32-bit range is
// undone and summed again saturated, others keep their wrapped-free sums. An odd width takes
// the texel-by-texel tail as well.
TEST(QimAccumulateInt8At, SaturatesOnlyTheTexelsThatLeaveTheRangeWithSmallWeights)
{
    for (const unsigned width : {96u, 7u}) {
        const QimImgT<signed char> plane = makeImage<signed char>(
            width, 5, [](unsigned c, unsigned r) { return static_cast<signed char>((c * 37 + r * 11) % 256 - 128); });
        for (const int weight : {1 << 23, -(1 << 23), 4097}) {
            QimImgT<int> acc(256, 256);
            for (unsigned c = 0; c < width; ++c) {
                // Rows 40 and 41 start within 1000 c of the int limits, so the large weights push
                // many texels out of range, while row 42 holds small values; rows 39 and 43 start
                // at 0.
                acc.at(32 + c, 40) = INT32_MAX - 1000 * int(c);
                acc.at(32 + c, 41) = INT32_MIN + 1000 * int(c);
                acc.at(32 + c, 42) = int(c) - 50;
            }
            QimImgT<int> before = acc;
            qimAccumulateInt8At(plane, acc, weight);
            for (unsigned r = 39; r < 44; ++r)
                for (unsigned c = 0; c < width; ++c) {
                    // The reference sums in 64 bits and clamps once, which every texel of rows
                    // 39..43 must reproduce.
                    const std::int64_t sum =
                        std::int64_t(before.at(32 + c, r)) + std::int64_t(plane.at(c, r - 39)) * weight;
                    const int expected = int(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
                    ASSERT_EQ(acc.at(32 + c, r), expected)
                        << "width " << width << ", weight " << weight << ", texel (" << c << ", " << r << ")";
                }
        }
    }
}

// The batch must give what one plane after another gives, bit for bit: on its two-plane path
// (odd and even counts, weights whose 15-bit halves sit at their edges, a width with a tail)
// and where it falls back (sums that saturate, planes of unequal sizes).
TEST(QimAccumulateInt8AtAll, EqualsEachPlaneAddedInTurn)
{
    // The seed shifts the byte pattern, so each plane differs and a plane paired with the wrong
    // weight shows.
    const auto plane = [](unsigned width, unsigned height, unsigned seed) {
        return makeImage<signed char>(width, height, [seed](unsigned c, unsigned r) {
            return static_cast<signed char>((c * 37 + r * 11 + seed * 101) % 256 - 128);
        });
    };
    struct Case {
        const char* name;
        std::vector<int> weights;
        int start;
    };
    // large is 5592405; from the start -715827882 the most negative reachable sum is -715827882 -
    // 715827840 - 710235435 = -2141891157, just above INT32_MIN, so this case never saturates.
    const int large = INT32_MAX / 128 / 3;
    const Case cases[] = {
        {"seven planes", {5, -7, 32767, 32768, -32768, -1, 123456}, 1000},
        {"halves at their edges", {large, -large}, -(INT32_MAX / 3)},
        {"tail columns", {3, -4, 70000}, 0},
        {"saturating", {INT32_MAX / 100, INT32_MAX / 100, -5}, 0},
        {"unequal sizes", {9, -11}, 7},
        {"no planes", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QimImgT<signed char>> planes;
        for (unsigned k = 0; k < c.weights.size(); ++k) {
            // Plane sizes follow from the case name: 13 columns for the tail case, a 95 x 190
            // second plane for the unequal case, and 96 x 191 otherwise.
            const bool tail = std::string(c.name) == "tail columns";
            const bool unequal = std::string(c.name) == "unequal sizes" && k == 1;
            planes.push_back(plane(tail ? 13 : (unequal ? 95 : 96), unequal ? 190 : 191, k));
        }
        std::vector<QimWeightedPlane> terms;
        // The reference applies the single-plane call in the order of the terms, from the same
        // start value as the batch.
        QimImgT<int> expected(256, 256, c.start);
        for (unsigned k = 0; k < planes.size(); ++k) {
            terms.push_back({&planes[k], c.weights[k]});
            qimAccumulateInt8At(planes[k], expected, c.weights[k]);
        }
        QimImgT<int> acc(256, 256, c.start);
        // With no terms the batch must leave every texel at the start value.
        qimAccumulateInt8AtAll(terms, acc);
        for (unsigned r = 0; r < 256; ++r)
            for (unsigned x = 0; x < 256; ++x)
                ASSERT_EQ(acc.at(x, r), expected.at(x, r)) << "texel (" << x << ", " << r << ")";
    }
}

} // namespace
