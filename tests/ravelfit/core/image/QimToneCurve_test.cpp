/*
 * Tests qimApplyToneCurve, which maps premultiplied float pixels through a curve built from a
 * gamma, a black level and a gain. The tests use the shared premultiplied() fixture. They check
 * that an identity curve changes nothing, work single pixels by hand, require in-place and
 * out-of-place runs to agree, and require an empty input to be refused. documentedCurve
 * re-implements the curve step by step, and the last test demands that every output channel match
 * it bit for bit over edge-case and seeded random pixels.
 */
#include "ravelfit/core/image/QimToneCurve.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Premultiplied pixels: colour <= alpha, and a few the curve must leave alone.
const ImageF& premultiplied()
{
    // Built once as a 3 x 2 row-major image, so at(x, y) is entry y * 3 + x. Entry (1, 1) has
    // alpha 0 with colour above it, and entry (2, 1) has alpha -1.
    static const ImageF img =
        makeImage<PixelF>(3, 2,
                          {PixelF{0, 0, 0, 255}, PixelF{255, 127.5f, 1, 255}, PixelF{50, 25, 10, 100},
                           PixelF{0.2f, 0.1f, 0, 0.5f}, PixelF{80, 90, 100, 0}, PixelF{7, 8, 9, -1}});
    return img;
}

TEST(QimApplyToneCurve, IdentityCurveKeepsEveryPixel)
{
    ImageF out;
    qimApplyToneCurve(premultiplied(), 1.0f, 0.0f, 1.0f, out);
    EXPECT_TRUE(imagesNear(premultiplied(), out, 1e-3f));
    // Exact equality holds here because a pixel whose alpha is not above 0 goes through no
    // arithmetic at all.
    EXPECT_EQ(out.at(1, 1), premultiplied().at(1, 1)) << "alpha 0 is copied, colour and all";
    EXPECT_EQ(out.at(2, 1), premultiplied().at(2, 1)) << "negative alpha is copied";
}

TEST(QimApplyToneCurve, CurveActsOnTheUnpremultipliedColour)
{
    // Worked cases: half cover gives position 50 / 100 x 255 = 127.5, the table gives about 0.25,
    // and that times alpha 100 is 25. With gain 2, red gives 200 / 255 x 2 > 1, which clamps to 1
    // and so to 255. The black level of 51 subtracts 51 / 255 from every entry, so 102 becomes 51.
    const struct {
        const char* what;
        float gamma, black, gain;
        PixelF in;
        PixelF expected;
    } cases[] = {
        {"gamma 2 at half grey: between the squares of 127 / 255 and 128 / 255",
         2,
         0,
         1,
         {127.5f, 127.5f, 127.5f, 255},
         {63.751f, 63.751f, 63.751f, 255}},
        {"gamma 2 at half cover", 2, 0, 1, {50, 50, 50, 100}, {100 * 0.25f, 100 * 0.25f, 100 * 0.25f, 100}},
        {"gain saturates at the alpha", 1, 0, 2, {200, 100, 0, 255}, {255, 200, 0, 255}},
        {"black level removes dark colour", 1, 51, 1, {51, 102, 255, 255}, {0, 51, 204, 255}},
    };
    for (const auto& c : cases) {
        ImageF out;
        // Each case runs on a fresh 1 x 1 image, so no output carries over between cases.
        qimApplyToneCurve(makeImage<PixelF>(1, 1, {c.in}), c.gamma, c.black, c.gain, out);
        EXPECT_TRUE(pixelNear(c.expected, out.at(0, 0), 0.05f)) << c.what;
    }
}

TEST(QimApplyToneCurve, InPlaceEqualsOutOfPlaceAndEmptyIsRefused)
{
    ImageF out;
    qimApplyToneCurve(premultiplied(), 1.7f, 12.0f, 1.3f, out);
    ImageF inPlace = premultiplied();
    // The same image is passed as both source and destination, so the curve must not read a
    // channel after overwriting it.
    qimApplyToneCurve(inPlace, 1.7f, 12.0f, 1.3f, inPlace);
    EXPECT_TRUE(imagesEqual(out, inPlace));
    expectAssertion([&] { qimApplyToneCurve(ImageF(), 1, 0, 1, out); }, mvid::qimToneCurveEmpty);
}

// The curve as documented, value by value: the table of 256 entries, linear interpolation at
// colour / alpha x 255, end entries beyond the table, and the cap at 255.
PixelF documentedCurve(const PixelF& p, float gamma, float black, float gain)
{
    if (p.a <= 0.0f)
        return p;
    float table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = std::clamp(std::pow(float(i) * qimInv255, gamma) * gain - black * qimInv255, 0.0f, 1.0f);
    const auto curve = [&](float colour) {
        const float t = colour / p.a * 255.0f;
        const float below = std::floor(t);
        // For t = 127.5, below is 127, so w0 = w1 = 0.5 and entries 127 and 128 are mixed equally.
        // For t = 255, below + 1 is 256, so both indices are 255 with w0 = 1.
        const float w0 = (below + 1.0f) - t;
        const float w1 = 1.0f - w0;
        int i0 = 0, i1 = 0;
        // When t is negative or NaN, neither branch is taken and both indices stay at entry 0.
        if (below + 1.0f >= 256.0f)
            i0 = i1 = 255;
        else if (below >= 0.0f)
            i0 = int(below), i1 = i0 + 1;
        // The cap is 255 and not alpha.
        return std::min(255.0f, p.a * (table[i0] * w0 + table[i1] * w1));
    };
    return PixelF{curve(p.r), curve(p.g), curve(p.b), p.a};
}

bool sameBits(float a, float b)
{
    // Compares the bit patterns instead of using ==, so +0 and -0 count as different, and a NaN
    // matches only a NaN with the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every pixel as the documented formula gives it, bit for bit: colours within and beyond the
// alpha, whole table positions, negative zero, positions beyond any integer, infinities and
// NaN, and seeded random premultiplied pixels (seed printed).
TEST(QimApplyToneCurve, EveryPixelIsTheDocumentedFormulaBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Among these are colours above alpha, negative zero, alpha 1e-30 (which pushes t past any
    // integer), infinite and NaN channels, and a NaN or infinite alpha.
    std::vector<PixelF> pixels = {{0, 0, 0, 255},         {255, 254.9f, 255.1f, 255}, {51, 102, 153, 255},
                                  {-0.0f, -3, 0.5f, 200}, {300, 700, 1e9f, 40},       {1, 2, 3, 1e-30f},
                                  {inf, -inf, nan, 90},   {10, 20, 30, nan},          {10, 20, 30, inf},
                                  {-1e12f, 5, 6, 7},      {0.1f, 0.2f, 0.3f, 0.4f}};
    const unsigned seed = 36;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < 2000; ++k) {
        const float a = 255.0f * unit(random);
        // Red goes up to 1.2 times alpha, so about a sixth of the random pixels lie beyond the
        // table.
        pixels.push_back({a * 1.2f * unit(random), a * unit(random), a * unit(random), a});
    }
    // All pixels sit in one row, so the pixel index is the x coordinate.
    const ImageF image = makeImage<PixelF>(unsigned(pixels.size()), 1, [&](unsigned x, unsigned) { return pixels[x]; });
    for (const float gamma : {0.45f, 1.0f, 2.2f}) {
        ImageF out;
        qimApplyToneCurve(image, gamma, 12.0f, 1.3f, out);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const PixelF expected = documentedCurve(pixels[i], gamma, 12.0f, 1.3f);
            const PixelF got = out.at(unsigned(i), 0);
            // ASSERT stops at the first mismatch, and the message gives the seed needed to
            // reproduce it.
            for (unsigned c = 0; c < 4; ++c)
                ASSERT_TRUE(sameBits(expected[c], got[c]))
                    << "seed " << seed << ", gamma " << gamma << ", pixel " << i << " channel " << c << ": expected "
                    << expected[c] << ", got " << got[c];
        }
    }
}

} // namespace
