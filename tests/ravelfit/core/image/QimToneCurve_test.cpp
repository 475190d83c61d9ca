#include "ravelfit/core/image/QimToneCurve.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Premultiplied pixels: colour <= alpha, and a few the curve must leave alone.
const ImageF& premultiplied()
{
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
    EXPECT_EQ(out.at(1, 1), premultiplied().at(1, 1)) << "alpha 0 is copied, colour and all";
    EXPECT_EQ(out.at(2, 1), premultiplied().at(2, 1)) << "negative alpha is copied";
}

TEST(QimApplyToneCurve, CurveActsOnTheUnpremultipliedColour)
{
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
        qimApplyToneCurve(makeImage<PixelF>(1, 1, {c.in}), c.gamma, c.black, c.gain, out);
        EXPECT_TRUE(pixelNear(c.expected, out.at(0, 0), 0.05f)) << c.what;
    }
}

TEST(QimApplyToneCurve, InPlaceEqualsOutOfPlaceAndEmptyIsRefused)
{
    ImageF out;
    qimApplyToneCurve(premultiplied(), 1.7f, 12.0f, 1.3f, out);
    ImageF inPlace = premultiplied();
    qimApplyToneCurve(inPlace, 1.7f, 12.0f, 1.3f, inPlace);
    EXPECT_TRUE(imagesEqual(out, inPlace));
    expectAssertion([&] { qimApplyToneCurve(ImageF(), 1, 0, 1, out); }, mvid::qimToneCurveEmpty);
}

} // namespace
