// Where the wizard's pictures and points appear in their boxes, and which point a press takes hold of.

#include "plastiq/pages/LikentoView.h"

#include <gtest/gtest.h>

namespace {

TEST(LikentoView, APressTakesHoldOfTheFirstPointWithinTheRadiusOnBothAxes)
{
    // An 800 x 800 photograph shown at 301 x 301 in a 301-pixel box, as a frontal photograph is on
    // the program's first-run layout: a far point, then crosses 5 screen pixels apart on x and 29 on
    // y, as the nose's and the mouth's right corners are there, and a last point close to the nose.
    const LikentoViewMapping view = likentoFullView(800, 800, 301, 301);
    const float perPixel = 800.0f / 301.0f;
    const LikentoPoints points = {{150 * perPixel, 150 * perPixel},
                                  {100 * perPixel, 100 * perPixel},
                                  {105 * perPixel, 129 * perPixel},
                                  {103 * perPixel, 104 * perPixel}};
    const LikentoScreenPoint nose = likentoToScreen(view, points[1]);
    const LikentoScreenPoint mouth = likentoToScreen(view, points[2]);
    const LikentoScreenPoint near = likentoToScreen(view, points[3]);
    ASSERT_EQ(mouth.x - nose.x, 5);
    ASSERT_EQ(mouth.y - nose.y, 29);
    ASSERT_EQ(near.x - nose.x, 3);
    ASSERT_EQ(near.y - nose.y, 4);
    struct Case {
        int x, y;
        int expected;
    };
    const Case cases[] = {
        {mouth.x, mouth.y, 2},
        {mouth.x + 6, mouth.y - 6, 2},
        {mouth.x - 7, mouth.y, -1},
        {mouth.x, mouth.y + 7, -1},
        {nose.x - 6, nose.y - 6, 1},
        {nose.x, nose.y - 7, -1},
        // Within the radius of two points: the first in list order.
        {near.x, near.y, 1},
        {near.x + 3, near.y + 2, 1},
        {near.x + 3, near.y + 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(likentoPointAt(view, points, c.x, c.y, 6), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(likentoPointAt(view, {}, mouth.x, mouth.y, 6), -1);
}

} // namespace
