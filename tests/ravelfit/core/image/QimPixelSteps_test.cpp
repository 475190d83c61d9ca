/*
 * Checks the scalar compositing formulas and the single-pixel step functors against hand-worked
 * numbers; the reduction steps add into one running sum across calls.
 */
#include "ravelfit/core/image/QimPixelSteps.h"

#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(QimPixelSteps, ScalarCompositingFormulas)
{
    // Foreground colour 40 at alpha 127.5 over a background colour 200 at alpha 250.
    const struct {
        const char* what;
        float actual;
        float expected;
    } cases[] = {
        {"keep alpha: 127.5 x ((255 - 127.5) x 200 / 250 + 40) / 255",
         qimCompositeKeepAlphaColour(127.5f, 200, 250, 40), 71.0f},
        {"keep alpha, opaque background: plain over, premultiplied again",
         qimCompositeKeepAlphaColour(51, 255, 255, 10), 0.2f * (204 + 10)},
        {"over: (255 - 127.5) x 200 / 255 + 40", qimOverColour(127.5f, 200, 40), 140.0f},
        {"over, opaque foreground keeps its colour", qimOverColour(255, 200, 40), 40.0f},
    };
    // Second case: 51 / 255 = 0.2 and (255 − 51) × 255 / 255 = 204.
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-3f) << c.what;
}

TEST(QimPixelSteps, StepsOnSinglePixels)
{
    const PixelF a{1, 2, 3, 100};
    const PixelF b{2, 4, 9, 0};
    double sum = 0.0;
    // Only RGB counts here, giving 1 + 4 + 36, while alpha 100 against 0 would add 10000.
    QimSsdRgbStep()(sum, a, b);
    EXPECT_EQ(sum, 1.0 + 4.0 + 36.0);
    // Adds 1×2 + 2×4 + 3×9 = 37 onto the 41 already in sum.
    QimDotRgbStep()(sum, a, b);
    EXPECT_EQ(sum, 41.0 + 2.0 + 8.0 + 27.0);
    // Alpha comes out 0, not 100 − 0.
    EXPECT_EQ(QimDifferenceRgbStep()(a, b), (PixelF{-1, -2, -6, 0}));

    PixelF acc = a;
    // Source first, accumulator second; alpha is added too.
    QimAddPixelStep()(b, acc);
    EXPECT_EQ(acc, (PixelF{3, 6, 12, 100}));

    const struct {
        PixelF pixel;
        PixelF unpremultiplied;
        PixelF cleared;
    } cases[] = {
        {{64, 32, 16, 128}, {127.5f, 63.75f, 31.875f, 255}, {0, 0, 0, 0}},
        {{10, 20, 30, 127.9f}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, 2, 3, 255}, {1, 2, 3, 255}, {1, 2, 3, 255}},
    };
    // Alpha 128 divides out (64 × 255 / 128 = 127.5) but 127.9 gives a clear pixel; clearing keeps
    // only alpha 255.
    for (const auto& c : cases) {
        PixelF p = c.pixel;
        QimUnpremultiplyStep()(p);
        EXPECT_EQ(p, c.unpremultiplied) << c.pixel;
        p = c.pixel;
        QimClearNonOpaqueStep()(p);
        EXPECT_EQ(p, c.cleared) << c.pixel;
        QimClearPixelStep()(p);
        EXPECT_EQ(p, (PixelF{0, 0, 0, 0}));
    }
}

} // namespace
