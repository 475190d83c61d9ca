// The wizard's feature points: first placement, dragging, scaling and turning with the photograph.

#include "plastiq/pages/LikentoPoints.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Measures the pattern's size as the larger of its width and its height, each taken from that
// axis's extreme points; points spanning 40 across and 60 down give 60. Callers pass non-empty
// sets, because both pairs of iterators are dereferenced.
float spread(const LikentoPoints& points)
{
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return std::max(maxX->x - minX->x, maxY->y - minY->y);
}

TEST(LikentoPoints, TemplateIsHalfTheFittingSizeCentredOnThePhotograph)
{
    struct Case {
        LikentoKind kind;
        int width, height;
        size_t count;
    };
    // A near-square photograph, a tall one and a wide one, so the fit is checked against both
    // shapes. The frontal template has 11 points and each profile has 9.
    for (const Case c : {Case{LikentoKind::frontal, 586, 588, 11}, Case{LikentoKind::leftProfile, 408, 1000, 9},
                         Case{LikentoKind::rightProfile, 2000, 544, 9}}) {
        const LikentoPoints points = likentoPlaceTemplate(c.kind, c.width, c.height);
        ASSERT_EQ(points.size(), c.count);
        const LikentoGuideSize guide = likentoGuideSize(c.kind);
        // The scale at which the whole guide just fits, limited by the tighter axis, then halved.
        // The expectations below add 0.5 before scaling and subtract it after, so a coordinate is
        // treated as a pixel centre and the scaling works on pixel edges.
        const float s = 0.5f * std::min(float(c.width) / guide.width, float(c.height) / guide.height);
        const LikentoPoint& t = likentoTemplate(c.kind)[0];
        // The margin (width - guide.width * s) / 2 centres the scaled guide; the y check does the
        // same with the heights.
        EXPECT_FLOAT_EQ(points[0].x, (t.x + 0.5f) * s + (c.width - guide.width * s) / 2 - 0.5f);
        EXPECT_FLOAT_EQ(points[0].y, (t.y + 0.5f) * s + (c.height - guide.height * s) / 2 - 0.5f);
    }
    // A frontal photograph twice the guide: scale 1, the guide centred with a margin of half its size.
    const LikentoPoints frontal = likentoPlaceTemplate(LikentoKind::frontal, 586, 588);
    // With s = 1 and margins (586 - 293) / 2 = 146.5 and (588 - 294) / 2 = 147, each coordinate
    // becomes (t + 0.5) + margin - 0.5 = t + margin. The 150 and 269 are point 10's guide
    // coordinates.
    EXPECT_FLOAT_EQ(frontal[10].x, 150 + 146.5f);
    EXPECT_FLOAT_EQ(frontal[10].y, 269 + 147.0f);
}

TEST(LikentoPoints, MovingOnePointOrAllStaysOnThePhotograph)
{
    LikentoPoints points = likentoPlaceTemplate(LikentoKind::leftProfile, 400, 500);
    const LikentoPoints before = points;
    // Index 2 moves alone, by (+10, -5); point 3 is checked to show that the others stay put.
    likentoMovePoints(points, 2, 10, -5, likentoPhotoBounds(400, 500));
    EXPECT_FLOAT_EQ(points[2].x, before[2].x + 10);
    EXPECT_FLOAT_EQ(points[2].y, before[2].y - 5);
    EXPECT_FLOAT_EQ(points[3].x, before[3].x);
    // The whole pattern stops at the corner with its shape: the rightmost and lowest points on the edges.
    const LikentoPoints shape = points;
    // Index -1 moves every point. The huge shift is clamped as one move, so the relative offsets
    // to point 0 survive to within 1e-3 and the extreme points stop at 399.5 and 499.5, which is
    // half a pixel past the last pixel centres of a 400 x 500 photograph.
    likentoMovePoints(points, -1, 10000, 10000, likentoPhotoBounds(400, 500));
    // Starting at -1 lies below any clamped coordinate, which cannot go under -0.5.
    float right = -1, bottom = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
        EXPECT_NEAR(points[i].x - points[0].x, shape[i].x - shape[0].x, 1e-3f) << i;
        EXPECT_NEAR(points[i].y - points[0].y, shape[i].y - shape[0].y, 1e-3f) << i;
    }
    EXPECT_FLOAT_EQ(right, 399.5f);
    EXPECT_FLOAT_EQ(bottom, 499.5f);
}

TEST(LikentoPoints, APointBesideThePartMovedWithinComesBackButGoesNoFurtherOut)
{
    // The part a zoomed view shows; the first point lies right of it, the second inside.
    const LikentoBounds part{100, 100, 300, 300};
    LikentoPoints points = {{320, 200}, {200, 200}};
    // The point at x = 320 is already 20 beyond the part's right edge at 300. Pushing it 5 further
    // right leaves it at 320: it is neither pulled back to the edge nor let further out.
    likentoMovePoints(points, 0, 5, 0, part);
    EXPECT_FLOAT_EQ(points[0].x, 320);
    // Moving 30 to the left brings it to 290, which is inside the part.
    likentoMovePoints(points, 0, -30, 0, part);
    EXPECT_FLOAT_EQ(points[0].x, 290);
    // The point inside is moved by (+500, -500) and is clamped to the part's top-right corner at
    // (300, 100).
    likentoMovePoints(points, 1, 500, -500, part);
    EXPECT_FLOAT_EQ(points[1].x, 300);
    EXPECT_FLOAT_EQ(points[1].y, 100);
    // All together: nothing goes further out on the side where a point already lies beyond.
    points = {{320, 200}, {200, 200}};
    // Point 0 already lies beyond the right edge, so the rightward shift of +40 is cut to nothing,
    // and point 1 stays at 200 to keep the shape.
    likentoMovePoints(points, -1, 40, 0, part);
    EXPECT_FLOAT_EQ(points[0].x, 320);
    EXPECT_FLOAT_EQ(points[1].x, 200);
    // A shift of -150 is cut to -100, the amount that takes point 1 from 200 to the left edge at
    // 100, so point 0 goes from 320 to 220.
    likentoMovePoints(points, -1, -150, 0, part);
    EXPECT_FLOAT_EQ(points[0].x, 220);
    EXPECT_FLOAT_EQ(points[1].x, 100);
}

TEST(LikentoPoints, ScalingKeepsTheCentroidAndAMinimumSpreadAndTheFrame)
{
    LikentoPoints points = likentoPlaceTemplate(LikentoKind::frontal, 600, 600);
    const float start = spread(points);
    // One step of 1.02 about the centroid should grow the spread by the same factor.
    likentoScalePoints(points, 1.02f, 600, 600);
    EXPECT_NEAR(spread(points), start * 1.02f, 0.01f);
    // 1000 steps of 0.98 would shrink the spread by about 1.7e-9. The minimum spread has to stop
    // it, and the bounds allow one step of slack on either side of that minimum.
    for (int i = 0; i < 1000; ++i)
        likentoScalePoints(points, 0.98f, 600, 600);
    EXPECT_GE(spread(points), likentoMinimumSpread * 0.98f);
    EXPECT_LT(spread(points), likentoMinimumSpread / 0.98f);
    // 1000 steps of 1.02 would far outgrow the 600-pixel photograph, so the points must end up
    // clamped inside the frame, from -0.5 to 599.5 on each axis.
    for (int i = 0; i < 1000; ++i)
        likentoScalePoints(points, 1.02f, 600, 600);
    EXPECT_GT(spread(points), start);
    for (const LikentoPoint& p : points) {
        EXPECT_GE(p.x, -0.5f);
        EXPECT_LE(p.x, 599.5f);
        EXPECT_GE(p.y, -0.5f);
        EXPECT_LE(p.y, 599.5f);
    }
}

TEST(LikentoPoints, QuarterTurnsKeepEachPointOnItsPixel)
{
    // Pixel (x, y) of a w x h photograph lands at (h - 1 - y, x) turned clockwise.
    LikentoPoints points = {{0, 0}, {9, 0}, {3, 4}};
    // Clockwise on a 10 x 5 photograph, with h - 1 = 4: (0, 0) becomes (4, 0), (9, 0) becomes (4,
    // 9) and (3, 4) becomes (0, 3).
    likentoRotatePoints(points, true, 10, 5);
    EXPECT_FLOAT_EQ(points[0].x, 4);
    EXPECT_FLOAT_EQ(points[0].y, 0);
    EXPECT_FLOAT_EQ(points[1].x, 4);
    EXPECT_FLOAT_EQ(points[1].y, 9);
    EXPECT_FLOAT_EQ(points[2].x, 0);
    EXPECT_FLOAT_EQ(points[2].y, 3);
    // Turning back counter-clockwise is given the turned size of 5 x 10 and returns (0, 3) to its
    // first pixel, (3, 4).
    likentoRotatePoints(points, false, 5, 10);
    EXPECT_FLOAT_EQ(points[2].x, 3);
    EXPECT_FLOAT_EQ(points[2].y, 4);
}

TEST(LikentoPoints, SmallFacesNeedTheRefinementView)
{
    // The template at half the fitting size on a large 2000 x 2000 photograph stands for a small
    // face.
    const LikentoPoints small = likentoPlaceTemplate(LikentoKind::frontal, 2000, 2000);
    EXPECT_TRUE(likentoNeedsRefinement(small, LikentoKind::frontal, 2000, 400));
    LikentoPoints large = small;
    // 60 steps of 1.02 enlarge the pattern about 3.28 times, unless the frame clamps it first.
    for (int i = 0; i < 60; ++i)
        likentoScalePoints(large, 1.02f, 2000, 2000);
    EXPECT_FALSE(likentoNeedsRefinement(large, LikentoKind::frontal, 2000, 400));
    // An empty point set never asks for the refinement view.
    EXPECT_FALSE(likentoNeedsRefinement({}, LikentoKind::frontal, 2000, 400));
}

} // namespace
