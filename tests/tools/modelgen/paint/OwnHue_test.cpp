#include "modelgen/paint/OwnHue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelgen;

namespace {

double luma(const Rgb& c)
{
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}
double cb(const Rgb& c)
{
    return -0.168736 * c[0] - 0.331264 * c[1] + 0.5 * c[2];
}
double cr(const Rgb& c)
{
    return 0.5 * c[0] - 0.418688 * c[1] - 0.081312 * c[2];
}

} // namespace

// A change along a colour's own hue keeps the change's brightness whole and only the share of its chroma that
// runs along the colour's: any sum of such changes, however large, leaves the colour's hue where it was until
// its chroma runs out. A grey has no hue to keep and takes only the brightness.
TEST(OwnHue, AChangeKeepsItsBrightnessAndOnlyTheChromaAlongTheColoursOwn)
{
    struct Case {
        const char* name;
        Rgb change, colour;
        double chromaShare;
    };
    const Case cases[] = {
        {"rosier skin", {2.0f, -5.0f, 1.5f}, {175.0f, 133.0f, 110.0f}, 1.0},
        {"bluer skin", {-3.0f, -2.0f, 6.0f}, {175.0f, 133.0f, 110.0f}, 0.25},
        {"greyer hair", {32.0f, 31.0f, 30.0f}, {60.0f, 44.0f, 34.0f}, 0.25},
        {"darker brow", {-42.0f, -34.0f, -28.0f}, {58.0f, 42.0f, 34.0f}, 0.1},
        {"deeper lips", {-17.0f, -12.0f, -11.0f}, {160.0f, 94.0f, 84.0f}, 1.0},
    };
    for (const Case& c : cases) {
        const Rgb kept = paint::alongOwnHue(c.change, c.colour, c.chromaShare);
        EXPECT_NEAR(luma(kept), luma(c.change), 1e-4) << c.name;
        // Parallel to the colour's chroma: no part across its hue.
        EXPECT_NEAR(cb(kept) * cr(c.colour) - cr(kept) * cb(c.colour), 0.0, 1e-3) << c.name;
        const double along =
            (cb(c.change) * cb(c.colour) + cr(c.change) * cr(c.colour)) / std::hypot(cb(c.colour), cr(c.colour));
        EXPECT_NEAR(std::hypot(cb(kept), cr(kept)), c.chromaShare * std::abs(along), 1e-3) << c.name;
    }
    // A change in proportion to the colour is all along its hue and kept whole.
    const Rgb skin{175.0f, 133.0f, 110.0f}, darker = paint::alongOwnHue({-17.5f, -13.3f, -11.0f}, skin, 1.0);
    EXPECT_NEAR(darker[0], -17.5, 1e-3);
    EXPECT_NEAR(darker[1], -13.3, 1e-3);
    EXPECT_NEAR(darker[2], -11.0, 1e-3);
    const Rgb onGrey = paint::alongOwnHue({6.0f, -3.0f, 1.0f}, {120.0f, 120.0f, 120.0f}, 1.0);
    EXPECT_FLOAT_EQ(onGrey[0], onGrey[1]);
    EXPECT_FLOAT_EQ(onGrey[1], onGrey[2]);
}
