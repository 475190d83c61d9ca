/*
 * Tests the per-pixel kernels on small images, the RGB reductions, and batched dot products. The
 * batched products must reproduce single qimDotRgb results bit for bit on every vector
 * instruction-set variant the machine runs. Batched results are compared by memcmp, so zero signs
 * and NaN bits must match too. Size checks are tested through the id of the assertion each bad
 * call raises, and a refused call must leave its output empty. Fixed seeds make random cases
 * repeatable.
 */
#include "ravelfit/core/image/QimSynthKernels.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using PixelMap = std::function<void(const ImageF&, const ImageF&, ImageF&)>;

// An image of w x h pixels whose four channels are drawn uniformly from -range..range.
ImageF randomImage(std::mt19937& rng, unsigned w, unsigned h, float range)
{
    // Alpha is random too, even negative, and the RGB reductions must ignore it.
    std::uniform_real_distribution<float> value(-range, range);
    ImageF image(w, h);
    for (PixelF& p : image)
        p = PixelF{value(rng), value(rng), value(rng), value(rng)};
    return image;
}

std::vector<const ImageF*> pointersTo(const std::vector<ImageF>& images)
{
    // The pointers stay valid only while images is neither resized nor destroyed.
    std::vector<const ImageF*> pointers;
    for (const ImageF& image : images)
        pointers.push_back(&image);
    return pointers;
}

// One pixel of a two-image kernel, as a case of a table.
struct PixelCase {
    const char* what;
    PixelF a;
    PixelF b;
    PixelF expected;
};

// Each case runs through 1 × 1 images and is compared within 1e-4.
void expectPixelCases(const PixelMap& kernel, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases) {
        ImageF out;
        kernel(makeImage<PixelF>(1, 1, {c.a}), makeImage<PixelF>(1, 1, {c.b}), out);
        EXPECT_TRUE(pixelNear(c.expected, out.at(0, 0), 1e-4f)) << c.what;
    }
}

TEST(QimSynthKernels, CompositeKeepAlpha)
{
    const PixelF a{10, 20, 30, 128};
    const PixelF b{100, 50, 200, 200};
    // 0.003921569 is about 1 / 255; e.g. red gives (127 × 100 / 200 + 10) × 128 / 255 ≈ 36.89.
    auto composite = [](float ac, float bc) { return ((255.0f - 128.0f) * bc / 200.0f + ac) * 128.0f * 0.003921569f; };
    // Alpha 254.999 counts as opaque but 254.5 composites, and a transparent a or b returns a
    // unchanged.
    expectPixelCases(qimCompositeKeepAlpha,
                     {{"a opaque returns a", {1, 2, 3, 255}, b, {1, 2, 3, 255}},
                      {"a at 254.999 counts as opaque", {1, 2, 3, 254.999f}, b, {1, 2, 3, 254.999f}},
                      {"a at 254.5 composites",
                       {0, 0, 0, 254.5f},
                       {255, 255, 255, 255},
                       {0.5f * 255 / 255 * 254.5f * 0.003921569f, 0.5f * 254.5f * 0.003921569f,
                        0.5f * 254.5f * 0.003921569f, 254.5f}},
                      {"b transparent returns a", a, {100, 50, 200, 0}, a},
                      {"a transparent returns a", {5, 6, 7, 0}, b, {5, 6, 7, 0}},
                      {"partial cover", a, b, {composite(10, 100), composite(20, 50), composite(30, 200), 128}}});
}

TEST(QimSynthKernels, OverPremultiplied)
{
    // A background with alpha 0 is returned as it is, even under an opaque a. Half cover gives
    // 127.5 × 200 / 255 + 50 = 150 in red and alpha 127.5 × 255 / 255 + 127.5 = 255.
    expectPixelCases(qimOverPremultiplied,
                     {{"opaque over opaque", {1, 2, 3, 255}, {90, 80, 70, 255}, {1, 2, 3, 255}},
                      {"transparent background stays", {1, 2, 3, 255}, {9, 8, 7, 0}, {9, 8, 7, 0}},
                      {"transparent foreground gives b", {1, 2, 3, 0}, {9, 8, 7, 100}, {9, 8, 7, 100}},
                      {"half cover",
                       {50, 60, 70, 127.5f},
                       {200, 100, 0, 255},
                       {127.5f * 200 * 0.003921569f + 50, 127.5f * 100 * 0.003921569f + 60, 70, 255}}});
}

TEST(QimSynthKernels, DifferenceAlwaysWritesAlphaZero)
{
    // The lambda picks the overload writing into out; the form returning the image is tested
    // below.
    const PixelMap difference = [](const ImageF& a, const ImageF& b, ImageF& out) { qimDifferenceRgb(a, b, out); };
    // 5 − 1, 6 − 8 and 7 − 3 give 4, −2 and 4, and alpha is 0 instead of 255 − 9.
    expectPixelCases(difference, {{"difference", {5, 6, 7, 255}, {1, 8, 3, 9}, {4, -2, 4, 0}}});
    const ImageF a = makeImage<PixelF>(2, 1, {PixelF{5, 6, 7, 255}, PixelF{1, 1, 1, 1}});
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(2, 1, {PixelF{4, -2, 4, 0}, PixelF{0, 0, 0, 0}}),
                            qimDifferenceRgb(a, makeImage<PixelF>(2, 1, {PixelF{1, 8, 3, 9}, PixelF{1, 1, 1, 1}}))));
}

TEST(QimSynthKernels, Solid4x4)
{
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(4, 4,
                                              [](unsigned, unsigned) {
                                                  return PixelF{1, 2, 3, 4};
                                              }),
                            qimSolid4x4(PixelF{1, 2, 3, 4})));
}

TEST(QimSynthKernels, TwoImageKernelsCheckSizesBeforeWriting)
{
    // All three share the two-image checks, and each call's id fixes their order: first empty,
    // second empty, widths, then heights. 2 × 3 against 3 × 2 breaks both sizes but reports
    // widths.
    const PixelMap kernels[] = {[](const ImageF& a, const ImageF& b, ImageF& out) { qimDifferenceRgb(a, b, out); },
                                qimCompositeKeepAlpha, qimOverPremultiplied};
    for (const PixelMap& kernel : kernels) {
        ImageF out;
        expectAssertion([&] { kernel(ImageF(), ImageF(1, 1), out); }, mvid::qimOpsMap2FirstEmpty);
        expectAssertion([&] { kernel(ImageF(1, 1), ImageF(), out); }, mvid::qimOpsMap2SecondEmpty);
        expectAssertion([&] { kernel(ImageF(2, 3), ImageF(3, 2), out); }, mvid::qimOpsMap2Widths);
        expectAssertion([&] { kernel(ImageF(2, 3), ImageF(2, 2), out); }, mvid::qimOpsMap2Heights);
        // Nothing refused wrote to out.
        EXPECT_FALSE(out.hasPixels());
    }
}

TEST(QimSynthKernels, ReductionsIgnoreAlphaAndCheckSizes)
{
    const ImageF a = makeImage<PixelF>(2, 1, {PixelF{1, 2, 3, 100}, PixelF{4, 5, 6, 0}});
    const ImageF b = makeImage<PixelF>(2, 1, {PixelF{2, 2, 2, 7}, PixelF{1, 0, -1, 255}});
    // Pixel 0 gives 2 + 4 + 6 and pixel 1 gives 4 + 0 − 6 on top of the start 0.5; the alphas 100
    // and 7 are left out.
    EXPECT_EQ(qimDotRgb(a, b, 0.5), 0.5 + (2 + 4 + 6) + (4 + 0 - 6));
    EXPECT_EQ(qimSsdRgb(a, b, 1.0), 1.0 + (1 + 0 + 1) + (9 + 25 + 49));
    // An image against itself adds nothing to the start.
    EXPECT_EQ(qimSsdRgb(a, a, 3.25), 3.25);
    EXPECT_EQ(qimSsdRgb(a, b), qimSsdRgb(a, b, 0.0));
    // Without a start, qimSsdRgb reports size mismatches under its own ids, yet an empty pair
    // under the shared reduction id. With a start, as in the loop below, it uses the shared ids.
    expectAssertion([&] { qimSsdRgb(ImageF(2, 1), ImageF(1, 2)); }, mvid::qimOpsSsdWidths);
    expectAssertion([&] { qimSsdRgb(ImageF(2, 1), ImageF(2, 2)); }, mvid::qimOpsSsdHeights);
    expectAssertion([&] { qimSsdRgb(ImageF(), ImageF()); }, mvid::qimOpsReduceEmpty);

    using Reduction = std::function<double(const ImageF&, const ImageF&, double)>;
    const Reduction ssd = [](const ImageF& x, const ImageF& y, double start) { return qimSsdRgb(x, y, start); };
    // qimDotRgb converts directly, but qimSsdRgb goes through a lambda to pick the overload with a
    // start.
    for (const Reduction& reduce : {Reduction(qimDotRgb), ssd}) {
        expectAssertion([&] { reduce(ImageF(), ImageF(), 0); }, mvid::qimOpsReduceEmpty);
        expectAssertion([&] { reduce(ImageF(2, 1), ImageF(1, 2), 0); }, mvid::qimOpsReduceWidths);
        expectAssertion([&] { reduce(ImageF(2, 1), ImageF(2, 2), 0); }, mvid::qimOpsReduceHeights);
    }
}

// Many products at once give each product of qimDotRgb exactly: the group of four and the rest.
TEST(QimSynthKernels, ManyProductsEqualSingleOnesBitForBit)
{
    std::mt19937 rng(16);
    const ImageF a = randomImage(rng, 7, 5, 255.0f);
    std::vector<ImageF> bs;
    for (unsigned k = 0; k < 6; ++k)
        bs.push_back(randomImage(rng, 7, 5, 255.0f));
    std::vector<const ImageF*> pointers = pointersTo(bs);
    std::vector<double> out;
    // out gets one product per b, in order, each to equal qimDotRgb(a, *bs[k], 0) exactly; six bs
    // make one group of four plus two.
    qimDotRgbMany(a, pointers, out);
    ASSERT_EQ(out.size(), bs.size());
    for (std::size_t k = 0; k < bs.size(); ++k)
        EXPECT_EQ(out[k], qimDotRgb(a, bs[k], 0.0)) << "product " << k;

    const ImageF narrow(6, 5);
    // One narrow image among the bs refuses the whole batch with the reduction width id.
    pointers[2] = &narrow;
    expectAssertion([&] { qimDotRgbMany(a, pointers, out); }, mvid::qimOpsReduceWidths);
}

// The same for every count of products around the groups of four, in every variant of the vector
// loops this processor runs. The first three pixels'
// products cancel only in the step's order, pixel after pixel and green + red before blue
// (2^60 + 1 - 2^60 is 0 so, 1 in another order); the rest are of widely different sizes.
TEST(QimSynthKernels, ManyProductsOfEveryGroupingEqualSingleOnesBitForBit)
{
    std::mt19937 rng(36);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    // Exponents from −12 to 14 spread magnitudes widely, so a change in summation order changes
    // bits.
    std::uniform_int_distribution<int> exponent(-12, 14);
    const auto randomImage = [&] {
        ImageF image(33, 3);
        for (PixelF& p : image)
            for (unsigned c = 0; c < 4; ++c)
                p[c] = std::ldexp(mantissa(rng), exponent(rng));
        return image;
    };
    const float big = std::ldexp(1.0f, 60);
    ImageF a = randomImage();
    // With a set to 1 there, each product's first three terms are b's own values.
    for (unsigned x = 0; x < 3; ++x)
        a.at(x, 0) = PixelF{1, 1, 1, 1};
    std::vector<ImageF> bs;
    for (unsigned k = 0; k < 9; ++k) {
        bs.push_back(randomImage());
        const float s = k % 2 == 0 ? 1.0f : -1.0f;
        // Pixel 0 holds ±2^60 in green, and pixel 1 pairs k + 1 with the opposite 2^60. Pixel 2
        // adds k + 1 to ±2^60 before blue takes it away. The sign alternates between neighbouring
        // products.
        bs.back().at(0, 0) = PixelF{0, s * big, 0, 0};
        bs.back().at(1, 0) = PixelF{float(k + 1), -s * big, 0, 0};
        bs.back().at(2, 0) = PixelF{s * big, float(k + 1), -s * big, 0};
    }
    // Counts 1, 3, 4, 5, 8 and 9 give no full group of four, one or two whole groups, and groups
    // with some left over.
    for (const MvVectorIsa isa : mvVectorIsasHere())
        for (const std::size_t count : {1u, 3u, 4u, 5u, 8u, 9u}) {
            std::vector<const ImageF*> pointers;
            for (std::size_t k = 0; k < count; ++k)
                pointers.push_back(&bs[k]);
            std::vector<double> out;
            qimDotRgbMany(a, pointers, out, isa);
            ASSERT_EQ(out.size(), count);
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_EQ(out[k], qimDotRgb(a, bs[k], 0.0))
                    << mvVectorIsaName(isa) << ": product " << k << " of " << count;
        }
}

// A difference is zero where neither render reaches: products over its extent alone give the
// bits of products over every pixel, whatever part is zero; a b that is not finite where a is
// zero (0 x NaN is NaN) makes them run over every pixel.
TEST(QimSynthKernels, ProductsWithinTheColourExtentEqualProductsOverAllPixels)
{
    std::mt19937 rng(7);
    std::vector<ImageF> bs;
    for (unsigned k = 0; k < 6; ++k)
        bs.push_back(randomImage(rng, 11, 6, 300.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case {
        const char* name;
        std::function<void(ImageF&)> zeroParts;
        bool nanInB;
    };
    // Pixels zeroed in colour keep a non-zero alpha, which the extent must ignore; scaling by 0
    // turns negative values into −0.
    const Case cases[] = {
        {"no zeros", [](ImageF&) {}, false},
        {"zero border and a zero row, zeros of both signs",
         [](ImageF& a) {
             for (unsigned y = 0; y < a.height(); ++y)
                 for (unsigned x = 0; x < a.width(); ++x)
                     if (x < 2 || x > 7 || y == 3)
                         a.at(x, y) = PixelF{0.0f, -0.0f, y % 2 ? 0.0f : -0.0f, 9.0f};
         },
         false},
        {"all zero", [](ImageF& a) { qimScale(a, 0.0f); }, false},
        {"a NaN in a b where a is zero",
         [](ImageF& a) {
             for (unsigned x = 0; x < a.width(); ++x)
                 a.at(x, 0) = PixelF{0, 0, 0, 0};
         },
         true},
    };
    for (const Case& c : cases) {
        ImageF a = randomImage(rng, 11, 6, 300.0f);
        c.zeroParts(a);
        std::vector<ImageF> withNan = bs;
        // Only withNan[5] may hold the NaN, at a pixel in row 0 where the last case zeroes a.
        if (c.nanInB)
            withNan[5].at(4, 0).g = nan;
        const std::vector<const ImageF*> bPointers = pointersTo(withNan);
        QimColourExtent extent;
        // The extent records each row's span of non-zero colour, and a flag that a non-finite
        // value turns false.
        qimColourExtent(a, extent);
        QimColourExtent bExtent;
        qimColourExtent(withNan[5], bExtent);
        EXPECT_EQ(bExtent.finite, !c.nanInB) << c.name;
        std::vector<double> all, within;
        qimDotRgbMany(a, bPointers, all);
        // withNan[5] is the only b that may be non-finite, so its flag stands for all bs.
        qimDotRgbManyWithin(a, extent, bPointers, bExtent.finite, within);
        ASSERT_EQ(within.size(), all.size()) << c.name;
        // memcmp compares bits: EXPECT_EQ on doubles would accept −0 for +0 and reject NaN against
        // NaN.
        EXPECT_EQ(std::memcmp(within.data(), all.data(), all.size() * sizeof(double)), 0) << c.name;
    }
}

// A table of products is formed a strip of image rows at a time for all its rows: in every
// variant of the vector loops, every row's products must keep the bits of that row formed alone, whether the image is
// narrower or wider than a strip, a row has fewer than four bs or none, a is zero in parts, or a b holds a NaN.
TEST(QimSynthKernels, ATableOfProductsEqualsItsRowsFormedAloneBitForBit)
{
    std::mt19937 rng(36);
    for (const unsigned width : {5u, 33u, 200u}) {
        std::vector<ImageF> images;
        for (unsigned k = 0; k < 9; ++k)
            images.push_back(randomImage(rng, width, 7, 300.0f));
        for (unsigned y = 0; y < 7; ++y)
            for (unsigned x = 0; x < width; ++x)
                if (x < 2 || y == 3)
                    images[1].at(x, y) = PixelF{0.0f, -0.0f, 0.0f, 5.0f};
        // Where row 1's a is zero: skipping it there would hide the NaN.
        images[8].at(0, 2).g = std::numeric_limits<float>::quiet_NaN();
        std::vector<QimColourExtent> extents(images.size());
        for (std::size_t k = 0; k < images.size(); ++k)
            qimColourExtent(images[k], extents[k]);

        // Row r multiplies images[r] with images r.., as a Hessian's rows do; row 4 with none.
        std::vector<QimDotRgbRow> table;
        // Every row that has bs includes images[8], so its bsFinite ends false; row 4 has none and
        // keeps true. Row 2 has no extent and is formed over every pixel.
        for (std::size_t r = 0; r < 6; ++r) {
            QimDotRgbRow row;
            row.a = &images[r];
            row.extent = r == 2 ? nullptr : &extents[r];
            row.bsFinite = true;
            for (std::size_t k = r; k < images.size() && r != 4; ++k) {
                row.bs.push_back(&images[k]);
                row.bsFinite = row.bsFinite && extents[k].finite;
            }
            table.push_back(row);
        }
        for (const MvVectorIsa isa : mvVectorIsasHere()) {
            std::vector<std::vector<double>> out;
            // out gets one product vector per row, and row 4's is empty.
            qimDotRgbTable(table, out, isa);
            ASSERT_EQ(out.size(), table.size());
            for (std::size_t r = 0; r < table.size(); ++r) {
                std::vector<double> alone;
                // The rows alone use the baseline variant, so each vector variant's table must
                // match baseline bits.
                if (table[r].extent != nullptr)
                    qimDotRgbManyWithin(*table[r].a, *table[r].extent, table[r].bs, table[r].bsFinite, alone,
                                        MvVectorIsa::baseline);
                else
                    qimDotRgbMany(*table[r].a, table[r].bs, alone, MvVectorIsa::baseline);
                ASSERT_EQ(out[r].size(), alone.size()) << width << " wide, row " << r;
                EXPECT_EQ(std::memcmp(out[r].data(), alone.data(), alone.size() * sizeof(double)), 0)
                    << mvVectorIsaName(isa) << ", " << width << " wide, row " << r;
            }
        }
    }
}

TEST(QimSynthKernels, ColourExtentSpansEachRowsNonZeroColour)
{
    // Alpha 7 everywhere is not colour and extends no row.
    ImageF image(5, 3, PixelF{0, 0, 0, 7});
    image.at(1, 0) = PixelF{0, 2, 0, 0};
    image.at(3, 0) = PixelF{-1, 0, 0, 0};
    image.at(4, 2) = PixelF{0, 0, std::numeric_limits<float>::infinity(), 0};
    QimColourExtent extent;
    qimColourExtent(image, extent);
    // Spans are half-open [first, last + 1): row 0's non-zero pixels at 1 and 3 give {1, 4}, and
    // an all-zero row gives {0, 0}. The infinity at x = 4 counts as non-zero and makes finite
    // false.
    const std::vector<std::pair<unsigned, unsigned>> expected{{1u, 4u}, {0u, 0u}, {4u, 5u}};
    EXPECT_EQ(extent.rows, expected);
    EXPECT_FALSE(extent.finite);
}

TEST(QimSynthKernels, MaskByAlphaKeepsPixelsUnderTransparentMask)
{
    const ImageF src =
        makeImage<PixelF>(2, 2, {PixelF{1, 1, 1, 1}, PixelF{2, 2, 2, 2}, PixelF{3, 3, 3, 3}, PixelF{4, 4, 4, 4}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A wider mask is read through its left part.
    const ImageF mask = makeImage<PixelF>(3, 2,
                                          {PixelF{9, 9, 9, 0}, PixelF{9, 9, 9, 1}, PixelF{9, 9, 9, 9},
                                           PixelF{9, 9, 9, -0.0f}, PixelF{9, 9, 9, nan}, PixelF{9, 9, 9, 0}});
    ImageF out;
    // Mask alpha 0 or −0 keeps the source pixel, while 1 or NaN clears it.
    qimMaskByAlpha(src, mask, out);
    const PixelF clear{0, 0, 0, 0};
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(2, 2, {PixelF{1, 1, 1, 1}, clear, PixelF{3, 3, 3, 3}, clear}), out));

    // A mask of another height, or narrower than the source, is refused.
    expectAssertion([&] { qimMaskByAlpha(src, ImageF(2, 3), out); }, mvid::qimOpsMaskHeights);
    expectAssertion([&] { qimMaskByAlpha(src, ImageF(1, 2), out); }, mvid::qimOpsMaskWidths);
}

TEST(QimSynthKernels, AccumulateAddsAllChannelsOfAnEqualSizedImage)
{
    ImageF acc(2, 1, PixelF{0, 0, 0, 0});
    const ImageF add = makeImage<PixelF>(2, 1, {PixelF{1, 2, 3, 4}, PixelF{5, 6, 7, 8}});
    // Called twice, so every channel, alpha included, ends at twice add.
    qimAccumulateRgbaF(acc, add);
    qimAccumulateRgbaF(acc, add);
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(2, 1, {PixelF{2, 4, 6, 8}, PixelF{10, 12, 14, 16}}), acc));

    // A mismatched accumulator reports the target-size id and an empty one the empty id.
    expectAssertion([&] { qimAccumulateRgbaF(acc, ImageF(1, 2)); }, mvid::qimOpsUpdateMapTargetSize);
    ImageF empty;
    expectAssertion([&] { qimAccumulateRgbaF(empty, add); }, mvid::qimOpsUpdateMapEmpty);
}

TEST(QimSynthKernels, ClampAlphaToMask)
{
    const QimImgT<unsigned char> mask = makeImage<unsigned char>(2, 1, {100, 250});
    ImageF img = makeImage<PixelF>(2, 1, {PixelF{100, 50, 20, 200}, PixelF{100, 50, 20, 200}});
    // Where mask alpha 100 is below alpha 200, all channels scale by 100 / 200; mask 250 leaves
    // the pixel unchanged.
    qimClampAlphaToMask(mask, img);
    EXPECT_TRUE(pixelNear(PixelF{50, 25, 10, 100}, img.at(0, 0), 1e-4f));
    EXPECT_EQ(img.at(1, 0), (PixelF{100, 50, 20, 200}));

    ImageF narrow(1, 1);
    expectAssertion([&] { qimClampAlphaToMask(mask, narrow); }, mvid::qimOpsUpdateMapTargetSize);
    expectAssertion([&] { qimClampAlphaToMask(QimImgT<unsigned char>(), img); }, mvid::qimOpsUpdateMapEmpty);
}

TEST(QimSynthKernels, ScaleByMask)
{
    const QimImgT<unsigned char> mask = makeImage<unsigned char>(3, 1, {0, 128, 255});
    ImageB img(3, 1, PixelB{255, 255, 10, 200});
    // Channels scale by mask / 255 and round: 128 / 255 × 10 ≈ 5.02 gives 5 and × 200 ≈ 100.4
    // gives 100; mask 0 clears, 255 keeps.
    qimScaleByMask(mask, img);
    EXPECT_TRUE(imagesEqual(
        makeImage<PixelB>(3, 1, {PixelB{0, 0, 0, 0}, PixelB{128, 128, 5, 100}, PixelB{255, 255, 10, 200}}), img));
    ImageB other(3, 2);
    expectAssertion([&] { qimScaleByMask(mask, other); }, mvid::qimOpsUpdateMapTargetSize);
    expectAssertion([&] { qimScaleByMask(QimImgT<unsigned char>(), img); }, mvid::qimOpsUpdateMapEmpty);
    // A third argument replaces the id the empty check reports.
    expectAssertion([&] { qimScaleByMask(QimImgT<unsigned char>(), img, mvid::qimOpsMapEmpty); }, mvid::qimOpsMapEmpty);
}

TEST(QimSynthKernels, InPlaceAlphaKernels)
{
    const ImageF src = makeImage<PixelF>(
        4, 1, {PixelF{10, 20, 30, 127.9f}, PixelF{64, 32, 16, 128}, PixelF{1, 2, 3, 255}, PixelF{5, 6, 7, 254.99f}});

    ImageF unpremultiplied = src;
    // 127.9 clears, 128 and 254.99 are scaled up to alpha 255, and 255 stays; unlike the
    // compositing kernel, this treats 254.99 as not opaque.
    qimUnpremultiply(unpremultiplied);
    EXPECT_TRUE(
        imagesNear(makeImage<PixelF>(4, 1,
                                     {PixelF{0, 0, 0, 0}, PixelF{127.5f, 63.75f, 31.875f, 255}, PixelF{1, 2, 3, 255},
                                      PixelF{5 * 255 / 254.99f, 6 * 255 / 254.99f, 7 * 255 / 254.99f, 255}}),
                   unpremultiplied, 1e-4f));

    ImageF cleared = src;
    // Only the alpha-255 pixel survives.
    qimClearNonOpaque(cleared);
    const PixelF clear{0, 0, 0, 0};
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(4, 1, {clear, clear, PixelF{1, 2, 3, 255}, clear}), cleared));

    ImageF scaled = src;
    // Scaling covers alpha too, so 255 becomes 510.
    qimScale(scaled, 2.0f);
    EXPECT_EQ(scaled.at(2, 0), (PixelF{2, 4, 6, 510}));

    // The result is the larger of the start and the greatest alpha.
    EXPECT_EQ(qimMaxAlpha(src, 0.0f), 255.0f);
    EXPECT_EQ(qimMaxAlpha(src, 300.0f), 300.0f);

    ImageF empty;
    // Both in-place kernels refuse an empty image under the same id.
    expectAssertion([&] { qimUnpremultiply(empty); }, mvid::qimOpsMapInPlaceEmpty);
    expectAssertion([&] { qimMaxAlpha(empty, 0.0f); }, mvid::qimOpsMapInPlaceEmpty);
}

} // namespace
