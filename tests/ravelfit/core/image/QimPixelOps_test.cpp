/*
 * Tests per-pixel image operations: filling, summing fixed-point and float planes, looking a plane
 * up in a 256-entry table into one channel, the combined sum-then-look-up into RGB under each
 * vector instruction set this machine runs, channel extraction and insertion, pixel conversion,
 * copying and cropping. Fixed-point planes count 32768 as 1.0. Many tests also pin the order of
 * size checks and that a refused call leaves its target as it was. The vector variants are
 * compared with memcmp against results built from the separate sum and look-up calls, so they must
 * match bit for bit, not within a tolerance.
 */
#include "ravelfit/core/image/QimPixelOps.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int one = 32768; // 1.0 in the fixed-point images

TEST(QimPixelOps, FillSetsEveryPixelAndRefusesAnEmptyImage)
{
    QimImgT<int> img(1, 1);
    // qimFill returns the value it wrote.
    EXPECT_EQ(qimFill(img, 42), 42);
    EXPECT_EQ(img.at(0, 0), 42);
    QimImgT<PixelB> empty;
    expectAssertion([&] { qimFill(empty, PixelB{1, 2, 3, 4}); }, mvid::qimOpsMapInPlaceEmpty);
    // Both overloads check for pixels before writing.
    expectAssertion([&] { qimFill(empty); }, mvid::qimOpsMapInPlaceEmpty);

    QimImgT<PixelB> bytes(2, 1, PixelB{1, 2, 3, 4});
    // Without a value the fill writes zero in every channel, for byte and float pixels alike.
    qimFill(bytes);
    EXPECT_TRUE(imagesEqual(QimImgT<PixelB>(2, 1, PixelB{0, 0, 0, 0}), bytes));
    QimImgT<float> floats(1, 2, -1.5f);
    qimFill(floats);
    EXPECT_TRUE(imagesEqual(QimImgT<float>(1, 2), floats));
}

TEST(QimPixelOps, AccumulatorFillCountsThePixelsAndTakesAnEmptyImage)
{
    using PixelS = QimRgbaT<unsigned short>;
    QimImgT<PixelS> column(qimOneColumn, 3);
    // The accumulator fill returns the number of pixels written, and for an empty image returns 0
    // instead of asserting.
    EXPECT_EQ(qimFillAccumulator(column, PixelS(500)), 3u);
    EXPECT_TRUE(imagesEqual(QimImgT<PixelS>(1, 3, PixelS(500)), column));
    QimImgT<PixelS> empty;
    EXPECT_EQ(qimFillAccumulator(empty, PixelS(1)), 0u);
    // 9 / 65536 is exactly representable as a double, so equality holds with no tolerance.
    EXPECT_EQ(qimNinePer65536(), 0.0001373291015625);
}

TEST(QimPixelOps, SumFixedFloatInBothOperandOrders)
{
    const QimImgT<int> fixed = makeImage<int>(2, 1, {one, -one / 4});
    const QimImgT<float> plain = makeImage<float>(2, 1, {0.5f, 2.0f});
    QimImgT<float> out;
    qimSumFixedFloat(fixed, plain, out);
    // 32768 in fixed point plus 0.5 gives 1.5; -8192, i.e. -0.25, plus 2.0 gives 1.75.
    EXPECT_TRUE(imagesEqual(makeImage<float>(2, 1, {1.5f, 1.75f}), out));
    QimImgT<float> swapped(7, 7);
    // The operands may come in either order, and a 7 x 7 target is resized to the operands' 2 x 1.
    qimSumFixedFloat(plain, fixed, swapped);
    EXPECT_TRUE(imagesEqual(out, swapped));
}

// Within a window the sums are the whole plane's bit for bit; the target's other pixels keep
// what they held, and a target of another size is resized first.
TEST(QimPixelOps, SumFixedFloatWithinAWindowOnly)
{
    const QimImgT<int> fixed = makeImage<int>(4, 3, [](unsigned c, unsigned r) { return int(c * 7919 - r * 104729); });
    const QimImgT<float> plain = makeImage<float>(4, 3, [](unsigned c, unsigned r) { return 0.3f * c - 1.7f * r; });
    QimImgT<float> whole;
    qimSumFixedFloat(fixed, plain, whole);
    QimImgT<float> out(4, 3, -7.0f);
    // The window is column, row, width and height: columns 1..2 and rows 1..2 of the 4 x 3 image.
    qimSumFixedFloatWithin(fixed, plain, {1, 1, 2, 2}, out);
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 4; ++c) {
            const bool inside = c >= 1 && c < 3 && r >= 1;
            EXPECT_EQ(out.at(c, r), inside ? whole.at(c, r) : -7.0f) << c << ", " << r;
        }
    QimImgT<float> empty;
    // An empty target is first resized to the operands' size, so a full window then equals the
    // whole-plane sum.
    qimSumFixedFloatWithin(fixed, plain, {0, 0, 4, 3}, empty);
    EXPECT_TRUE(imagesEqual(whole, empty));
    // Column 3 plus width 2 reaches column 5, past the 4-pixel width.
    expectAssertion([&] { qimSumFixedFloatWithin(fixed, plain, {3, 0, 2, 1}, out); }, mvid::qimOpsWindowInside);
    expectAssertion(
        [&] {
            qimSumFixedFloatWithin(fixed, QimImgT<float>(3, 3), {0, 0, 1, 1}, out);
        },
        mvid::qimOpsMap2Widths);
}

TEST(QimPixelOps, SumFixedFloatChecksSizesInOrder)
{
    QimImgT<float> out;
    const QimImgT<int> fixed43(4, 3);
    const QimImgT<float> plain34(3, 4);
    const QimImgT<float> plain42(4, 2);
    // The first operand is checked before the second, emptiness before widths, and widths before
    // heights.
    expectAssertion([&] { qimSumFixedFloat(QimImgT<int>(), QimImgT<float>(), out); }, mvid::qimOpsMap2FirstEmpty);
    expectAssertion([&] { qimSumFixedFloat(fixed43, QimImgT<float>(), out); }, mvid::qimOpsMap2SecondEmpty);
    expectAssertion([&] { qimSumFixedFloat(fixed43, plain34, out); }, mvid::qimOpsMap2Widths);
    expectAssertion([&] { qimSumFixedFloat(fixed43, plain42, out); }, mvid::qimOpsMap2Heights);
    EXPECT_FALSE(out.hasPixels()) << "nothing is written before the checks pass";
}

TEST(QimPixelOps, AccumulateFixedAddsIntoATargetOfTheSameSizeOnly)
{
    const QimImgT<int> fixed = makeImage<int>(2, 1, {one / 2, -one});
    QimImgT<float> target = makeImage<float>(2, 1, {1.0f, 1.0f});
    qimAccumulateFixed(fixed, target);
    // 16384 adds 0.5 and -32768 adds -1.0 to each 1.0.
    EXPECT_TRUE(imagesEqual(makeImage<float>(2, 1, {1.5f, 0.0f}), target));

    QimImgT<float> other(1, 2, 3.0f);
    expectAssertion([&] { qimAccumulateFixed(fixed, other); }, mvid::qimOpsUpdateMapTargetSize);
    // A size mismatch is refused before anything is added.
    EXPECT_TRUE(imagesEqual(QimImgT<float>(1, 2, 3.0f), other));
    expectAssertion([&] { qimAccumulateFixed(QimImgT<int>(), target); }, mvid::qimOpsUpdateMapEmpty);
}

TEST(QimPixelOps, LutToChannelClampsInterpolatesAndWritesOneChannel)
{
    std::array<float, 256> table;
    for (unsigned i = 0; i < 256; ++i)
        table[i] = float(i * i);
    const QimImgT<float> source = makeImage<float>(4, 1, {-5.0f, 10.25f, 300.0f, 254.999f});
    QimImgT<PixelF> target = QimImgT<PixelF>(4, 1, PixelF{1, 2, 3, 4});
    qimLutToChannel(source, target, 1, table);

    // t is about 0.999, the fraction above entry 254.
    const float t = 254.999f - 254.0f;
    const float top = (1.0f - t) * table[254] + t * table[255];
    // -5 clamps to entry 0; 10.25 blends entries 10 and 11 as 0.75 x 100 + 0.25 x 121 = 105.25;
    // 300 must give the same value as 254.999 within float tolerance, so inputs past the end are
    // held there.
    const float expected[] = {0.0f, 0.75f * 100.0f + 0.25f * 121.0f, top, top};
    for (unsigned c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(target.at(c, 0).g, expected[c]) << "column " << c;
        // Only channel g, index 1, changes; r, b and a keep 1, 3 and 4.
        EXPECT_EQ(target.at(c, 0).r, 1.0f);
        EXPECT_EQ(target.at(c, 0).b, 3.0f);
        EXPECT_EQ(target.at(c, 0).a, 4.0f);
    }
    // Channel index 4 is past the four RGBA channels.
    expectAssertion([&] { qimLutToChannel(source, target, 4, table); }, mvid::qimOpsLutChannelIndex);
}

// Planes of w x 2 pixels with values below 0, inside and above the table's range, and fixed
// changes of either sign, from a fixed-seed sequence of our own.
struct SumPlanes {
    // One float base and two fixed-point change planes for each of the three colour channels.
    std::array<QimImgT<float>, 3> base;
    std::array<QimImgT<int>, 3> deltaA, deltaB;
};

SumPlanes sumPlanes(unsigned w)
{
    SumPlanes p;
    std::uint32_t x = 12345u;
    // A linear congruential step that wraps modulo 2^32, so the planes are the same on every run.
    const auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (unsigned k = 0; k < 3; ++k) {
        p.base[k] = QimImgT<float>(w, 2);
        p.deltaA[k] = QimImgT<int>(w, 2);
        p.deltaB[k] = QimImgT<int>(w, 2);
        for (unsigned i = 0; i < 2 * w; ++i) {
            // (x % 32000 - 2000) / 97 spans about -20.6 to 309.3, below, inside and above the
            // table's 0..255 range.
            p.base[k].data()[i] = float(int(next() % 32000) - 2000) / 97.0f;
            // x % (80 x 32768) - 40 x 32768 gives changes from -40.0 to just under 40.0 in fixed
            // point.
            p.deltaA[k].data()[i] = int(next() % (80u * one)) - 40 * one;
            p.deltaB[k].data()[i] = int(next() % (80u * one)) - 40 * one;
        }
    }
    return p;
}

// In every variant of the loop this processor runs, for widths round its steps of four and eight and their tails.
TEST(QimPixelOps, LutFixedSumsToRgbGivesTheBitsOfTheSumsThenTheLookups)
{
    std::array<float, 256> table;
    for (unsigned i = 0; i < 256; ++i)
        table[i] = float(i * i) / 255.0f;
    // Widths around the kernel's run of 64 pixels, and both delta counts.
    for (const unsigned w : {1u, 7u, 9u, 15u, 17u, 31u, 32u, 33u, 100u}) {
        const SumPlanes p = sumPlanes(w);
        for (const bool twoDeltas : {false, true}) {
            // Only channels 0..2 are looked up below, so the 255 start fixes the alpha the
            // combined call must write.
            QimImgT<PixelF> expected(w, 2, PixelF{255.0f, 255.0f, 255.0f, 255.0f});
            for (unsigned k = 0; k < 3; ++k) {
                QimImgT<float> sum;
                qimSumFixedFloat(p.deltaA[k], p.base[k], sum);
                // The running sum is copied for the second call so its input is a separate image
                // from the one being written.
                if (twoDeltas)
                    qimSumFixedFloat(p.deltaB[k], QimImgT<float>(sum), sum);
                qimLutToChannel(sum, expected, k, table);
            }
            for (const MvVectorIsa isa : mvVectorIsasHere()) {
                // A 3 x 3 target checks that the output is resized to w x 2.
                QimImgT<PixelF> out(3, 3);
                if (twoDeltas)
                    qimLutFixedSumsToRgb(p.base, {&p.deltaA, &p.deltaB}, table, out, isa);
                else
                    qimLutFixedSumsToRgb(p.base, {&p.deltaA}, table, out, isa);
                ASSERT_TRUE(out.sameSize(expected)) << "width " << w;
                // memcmp demands the same bits, so every variant must round exactly as the
                // separate sum and look-up calls do.
                EXPECT_EQ(std::memcmp(out.data(), expected.data(), expected.pixelCount() * sizeof(PixelF)), 0)
                    << "width " << w << (twoDeltas ? ", two deltas" : ", one delta") << ", variant "
                    << mvVectorIsaName(isa);
            }
        }
    }
}

// A window's pixels get the whole image's bits, the others keep theirs: windows of every
// remainder of four pixels, around eight, at the left, the middle and the right edge, one row
// or both, in every variant of the loop.
TEST(QimPixelOps, LutFixedSumsToRgbWithinWritesTheWindowAlone)
{
    std::array<float, 256> table;
    for (unsigned i = 0; i < 256; ++i)
        table[i] = float(i * i) / 255.0f;
    const SumPlanes p = sumPlanes(37);
    QimImgT<PixelF> whole;
    // The whole image from the baseline variant is the reference for every variant's windowed
    // result.
    qimLutFixedSumsToRgb(p.base, {&p.deltaA, &p.deltaB}, table, whole, MvVectorIsa::baseline);
    const PixelF untouched{-1.0f, -2.0f, -3.0f, -4.0f};
    // The windows touch the left edge, the right edge (30 + 7 = 37) and the middle; their starts
    // and widths both cover every remainder modulo four, e.g. widths 8, 37, 6 and 7 leave 0, 1, 2
    // and 3.
    const QimPixelWindow windows[] = {{0, 0, 37, 2}, {0, 1, 8, 1}, {3, 0, 5, 2},  {9, 1, 6, 1},
                                      {30, 0, 7, 2}, {1, 0, 9, 2}, {5, 1, 17, 1}, {2, 0, 35, 2}};
    for (const MvVectorIsa isa : mvVectorIsasHere())
        for (const QimPixelWindow& w : windows) {
            // Every look-up of this table is non-negative, so the negative start values show any
            // write outside the window.
            QimImgT<PixelF> out(37, 2, untouched);
            qimLutFixedSumsToRgbWithin(p.base, {&p.deltaA, &p.deltaB}, table, w, out, isa);
            for (unsigned r = 0; r < 2; ++r)
                for (unsigned c = 0; c < 37; ++c) {
                    const bool inside = c >= w.column && c < w.column + w.width && r >= w.row && r < w.row + w.height;
                    const PixelF& expected = inside ? whole.at(c, r) : untouched;
                    ASSERT_EQ(std::memcmp(&out.at(c, r), &expected, sizeof(PixelF)), 0)
                        << "window at " << w.column << ", " << w.row << " of " << w.width << " x " << w.height
                        << ": pixel " << c << ", " << r << ", variant " << mvVectorIsaName(isa);
                }
        }
    QimImgT<PixelF> small(36, 2);
    // A 36-column target against 37-column bases is refused even with a valid window.
    expectAssertion(
        [&] {
            qimLutFixedSumsToRgbWithin(p.base, {&p.deltaA}, table, {0, 0, 1, 1}, small);
        },
        mvid::qimOpsUpdateMapTargetSize);
    QimImgT<PixelF> out(37, 2);
    expectAssertion(
        [&] {
            // 30 + 8 = 38 passes the 37 columns.
            qimLutFixedSumsToRgbWithin(p.base, {&p.deltaA}, table, {30, 0, 8, 1}, out);
        },
        mvid::qimOpsWindowInside);
    expectAssertion(
        [&] {
            // Row 1 plus height 2 reaches row 3, past the 2 rows.
            qimLutFixedSumsToRgbWithin(p.base, {&p.deltaA}, table, {0, 1, 1, 2}, out);
        },
        mvid::qimOpsWindowInside);
}

TEST(QimPixelOps, LutFixedSumsToRgbChecksEveryDeltaPlaneAgainstItsBase)
{
    std::array<float, 256> table{};
    const SumPlanes p = sumPlanes(4);
    QimImgT<PixelF> out;
    // Three empty base planes give the output zero sides, which the resize refuses.
    expectAssertion([&] { qimLutFixedSumsToRgb({}, {&p.deltaA}, table, out); }, mvid::qimImgResize);
    std::array<QimImgT<int>, 3> narrow = p.deltaB, empty = p.deltaB;
    narrow[2] = QimImgT<int>(3, 2);
    empty[1] = QimImgT<int>();
    // A delta plane narrower than its base is found even in the second delta set and the third
    // channel.
    expectAssertion([&] { qimLutFixedSumsToRgb(p.base, {&p.deltaA, &narrow}, table, out); }, mvid::qimOpsMap2Widths);
    // The delta is the first operand of each sum, so an empty one trips the first-operand check.
    expectAssertion([&] { qimLutFixedSumsToRgb(p.base, {&empty}, table, out); }, mvid::qimOpsMap2FirstEmpty);
}

TEST(QimPixelOps, ExtractChannelTakesOneByteAndRefusesIndexFour)
{
    const QimImgT<PixelB> source = makeImage<PixelB>(2, 1, {PixelB{1, 2, 3, 4}, PixelB{5, 6, 7, 8}});
    for (unsigned channel = 0; channel < 4; ++channel) {
        QimImgT<float> target;
        // Each byte channel becomes a float of the same value.
        qimExtractChannel(source, target, channel);
        EXPECT_TRUE(imagesEqual(makeImage<float>(2, 1, {float(1 + channel), float(5 + channel)}), target));
        // The returning overload gives the same image as the one writing into a target.
        EXPECT_TRUE(imagesEqual(target, qimExtractChannel(source, channel)));
    }
    QimImgT<float> target;
    expectAssertion([&] { qimExtractChannel(source, target, 4); }, mvid::qimOpsChannelIndex);
    expectAssertion([&] { qimExtractChannel(source, 4); }, mvid::qimOpsChannelIndex);
    expectAssertion([&] { qimExtractChannel(QimImgT<PixelB>(), target, 0); }, mvid::qimOpsMapEmpty);
}

TEST(QimPixelOps, SetChannelWritesOneByteAndRefusesIndexFour)
{
    const QimImgT<unsigned char> source = makeImage<unsigned char>(2, 1, {7, 9});
    for (unsigned channel = 0; channel < 4; ++channel) {
        QimImgT<PixelB> target(2, 1, PixelB{1, 2, 3, 4});
        qimSetChannel(source, target, channel);
        PixelB first{1, 2, 3, 4}, second{1, 2, 3, 4}, fresh1{0, 0, 0, 0}, fresh2{0, 0, 0, 0};
        // Writing into an existing image keeps its other channels; the returning overload starts
        // from zeros.
        first[channel] = fresh1[channel] = 7;
        second[channel] = fresh2[channel] = 9;
        EXPECT_TRUE(imagesEqual(makeImage<PixelB>(2, 1, {first, second}), target)) << "channel " << channel;
        EXPECT_TRUE(imagesEqual(makeImage<PixelB>(2, 1, {fresh1, fresh2}), qimSetChannel(source, channel)));
    }
    QimImgT<PixelB> target;
    expectAssertion([&] { qimSetChannel(source, target, 4); }, mvid::qimOpsSetChannelIndex);
}

TEST(QimPixelOps, SignedToUnsignedShiftsColourAndKeepsAlpha)
{
    const QimImgT<QimRgbaT<signed char>> source =
        makeImage<QimRgbaT<signed char>>(1, 1, {QimRgbaT<signed char>{-128, 0, 127, -5}});
    QimImgT<PixelB> target(1, 1, PixelB{9, 9, 9, 77});
    qimSignedToUnsigned(source, target);
    // Colour channels get 128 added, so -128, 0 and 127 become 0, 128 and 255; alpha is not taken
    // from the source, and the target's 77 stays.
    EXPECT_EQ(target.at(0, 0), (PixelB{0, 128, 255, 77}));
}

TEST(QimPixelOps, ConvertBetweenByteAndFloatPixels)
{
    const QimImgT<PixelF> floats = makeImage<PixelF>(1, 1, {PixelF{12.5f, 0.49f, 255.49f, 128.0f}});
    QimImgT<PixelB> bytes;
    qimConvert(floats, bytes);
    // Float to byte follows qimToByte: 12.5 rounds up to 13, 0.49 down to 0, and 255.49 gives 255.
    EXPECT_TRUE(imagesEqual(makeImage<PixelB>(1, 1, {PixelB{13, 0, 255, 128}}), bytes));
    EXPECT_TRUE(imagesEqual(bytes, qimConvert(floats)));

    const QimImgT<PixelB> source = makeImage<PixelB>(2, 1, {PixelB{0, 1, 254, 255}, PixelB{9, 8, 7, 6}});
    EXPECT_TRUE(imagesEqual(makeImage<PixelF>(2, 1, {PixelF{0, 1, 254, 255}, PixelF{9, 8, 7, 6}}), qimConvert(source)));
    expectAssertion([&] { qimConvert(QimImgT<PixelF>(), bytes); }, mvid::qimOpsMapEmpty);
}

TEST(QimPixelOps, CopyTakesTheSourceSize)
{
    const QimImgT<int> source = makeImage<int>(2, 2, {1, 2, 3, 4});
    QimImgT<int> target(5, 5);
    // The 5 x 5 target becomes 2 x 2.
    qimCopy(source, target);
    EXPECT_TRUE(imagesEqual(source, target));
    expectAssertion([&] { qimCopy(QimImgT<int>(), target); }, mvid::qimOpsCopyEmpty);
}

TEST(QimPixelOps, CropCutsTheFaceRegion)
{
    const auto value = [](unsigned c, unsigned r) { return static_cast<signed char>(c * 7 + r * 3); };
    const QimImgT<signed char> source = makeImage<signed char>(128, 230, value);
    QimImgT<signed char> target;
    qimCrop(source, target);
    // The crop takes 96 x 191 pixels starting at column 32, row 39.
    EXPECT_TRUE(imagesEqual(
        makeImage<signed char>(96, 191, [&](unsigned c, unsigned r) { return value(c + 32, r + 39); }), target));

    QimImgT<unsigned char> bytes;
    // The source needs at least 32 + 96 = 128 columns and 39 + 191 = 230 rows; 127 and 229 each
    // fall one short.
    expectAssertion([&] { qimCrop(QimImgT<unsigned char>(127, 300), bytes); }, mvid::qimOpsCropTooSmall);
    expectAssertion([&] { qimCrop(QimImgT<unsigned char>(200, 229), bytes); }, mvid::qimOpsCropTooSmall);
    expectAssertion([&] { qimCrop(QimImgT<unsigned char>(), bytes); }, mvid::qimOpsCropEmpty);
}

} // namespace
