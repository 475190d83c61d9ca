// Where the wizard's pictures and points appear in their boxes, and which point a press takes hold of.

#include "plastiq/pages/LikentoView.h"

#include <gtest/gtest.h>

namespace {

TEST(LikentoView, APressTakesHoldOfTheNearestPointWithinTheRadiusOnBothAxes)
{
    // An 800 x 800 photograph shown at 301 x 301 in a 301-pixel box, as a frontal photograph is on
    // the program's first-run layout. The points are placed where their crosses land on given
    // screen pixels.
    const LikentoViewMapping view = likentoFullView(800, 800, 301, 301);
    // A far point; the nose's right corner; the mouth's right corner 5 pixels right of and 5 below
    // it, later in the list; a point 7 pixels right of a press that is 6 from the mouth on both axes.
    const LikentoScreenPoint crosses[] = {{150, 150}, {100, 100}, {105, 105}, {118, 99}};
    LikentoPoints points;
    for (const LikentoScreenPoint& c : crosses) {
        points.push_back({(float(c.x) + 1) / view.scaleX - 0.5f, (float(c.y) + 1) / view.scaleY - 0.5f});
        const LikentoScreenPoint shown = likentoToScreen(view, points.back());
        ASSERT_EQ(shown.x, c.x);
        ASSERT_EQ(shown.y, c.y);
    }
    struct Case {
        const char* what;
        int x, y;
        int expected;
    };
    const Case cases[] = {
        {"on the mouth's cross, the nose's within the radius", 105, 105, 2},
        {"on the nose's cross", 100, 100, 1},
        {"nearer the nose", 102, 102, 1},
        {"nearer the mouth", 103, 103, 2},
        {"as near to both: the first in the list", 102, 103, 1},
        {"as near to both, the other way round", 103, 102, 1},
        {"the radius's corner from the mouth", 111, 111, 2},
        {"nearer a point 7 pixels away on one axis than the one 6 away on both", 111, 99, 2},
        {"the radius's edge above the nose", 99, 94, 1},
        {"one pixel beyond the radius below the mouth", 105, 112, -1},
        {"one pixel beyond the radius left of the nose", 93, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(likentoPointAt(view, points, c.x, c.y, 6), c.expected) << c.what << " (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(likentoPointAt(view, {}, 105, 105, 6), -1);
}

} // namespace
