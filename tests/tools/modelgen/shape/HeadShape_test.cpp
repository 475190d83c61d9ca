#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace modelgen;

namespace {

// The depth (z) of the skin seen from the front at (x, y): the first crossing of a ray from in front of
// the face.
double frontDepth(double x, double y)
{
    constexpr double kStep = 0.02;
    const Vec3 origin{x, y, 14.0}, back{0.0, 0.0, -1.0};
    double outside = 0.0;
    for (double t = kStep; t < 10.0; t += kStep) {
        if (headField(origin + back * t) < 0.0)
            return skinCrossing(origin, back, t, outside, 20).z;
        outside = t;
    }
    return 0.0;
}

// Where the ray from the left eyeball's centre through the given angles first leaves the lids' shell.
Vec3 skinPointRoundTheEye(const EyeAngles& a)
{
    const Vec3& centre = anatomy::leftEyeCentre;
    const Vec3 dir = normalized(eyeballPoint(a, true) - centre);
    double inside = anatomy::eyeballRadius, outside = inside;
    while (headField(centre + dir * outside) < 0.0)
        inside = outside, outside += 0.01;
    return skinCrossing(centre, dir, inside, outside, 20);
}

// The skin's normal there.
Vec3 skinNormalRoundTheEye(const EyeAngles& a)
{
    return surfaceNormal(skinPointRoundTheEye(a));
}

// The largest turn of the skin's normal (degrees) between neighbouring points of an arc round the left eyeball's
// centre, `steps` steps of `step` on from `from`, and where it turns so.
struct ArcTurn {
    double degrees = 0.0;
    EyeAngles at;
};

ArcTurn sharpestTurnAlongArc(const EyeAngles& from, const EyeAngles& step, int steps)
{
    ArcTurn sharpest;
    Vec3 last = skinNormalRoundTheEye(from);
    for (int k = 1; k <= steps; ++k) {
        const EyeAngles a{from.ax + k * step.ax, from.ay + k * step.ay};
        const Vec3 normal = skinNormalRoundTheEye(a);
        const double degrees = radiansToDegrees(std::acos(std::min(1.0, dot(normal, last))));
        if (degrees > sharpest.degrees)
            sharpest = {degrees, a};
        last = normal;
    }
    return sharpest;
}

} // namespace

// Seen in vertical sections beside the nostril, each wing's outer side runs from its fullest point down into
// the upper lip in a soft crease that only recedes: no skin lower down stands ahead of the skin above it. The
// groove round the wing once cut a dent into the lip under the rim, so that the rim overhung the lip by up to
// 0.2, 0.44 and 0.6 mm 2.05, 2.1 and 2.15 cm from the midline and a light from above drew a dark line there.
TEST(HeadShape, TheWingsRunIntoTheLipWithoutOverhangingIt)
{
    constexpr double kStep = 0.01;
    for (const double side : {-1.0, 1.0})
        for (double x = 1.8; x <= 2.201; x += 0.05) {
            std::vector<double> depths; // down from above the wing to the upper lip
            for (double y = -3.8; y >= -4.9; y -= kStep)
                depths.push_back(frontDepth(side * x, y));
            const auto fullest = std::max_element(depths.begin(), depths.end());
            double overhang = 0.0, aboveDepth = *fullest;
            for (auto it = fullest; it != depths.end(); ++it) {
                overhang = std::max(overhang, *it - aboveDepth);
                aboveDepth = std::min(aboveDepth, *it);
            }
            EXPECT_LT(overhang, 0.005) << "wing's rim " << side * x << " cm from the midline";
        }
}

// The skin beside the outer corner of the eye carries no crease up and down the temple from the corner. Along arcs
// round the eyeball's centre, 0.3 radians below and 0.3 and 0.45 above the eye line, from 1.0 to 1.5 radians out
// towards the temple, the skin's normal turns by less than 6 degrees between points 0.005 radians apart. Before,
// the lids' reliefs ran on past the corner, where the margins they follow turn sharply and run on level, and the
// normal turned by 91, 13 and 29 degrees in one step at the corner's angle.
TEST(HeadShape, TheTempleBesideTheOuterCornerOfTheEyeCarriesNoCrease)
{
    for (const double ay : {-0.3, 0.3, 0.45}) {
        const ArcTurn sharpest = sharpestTurnAlongArc({1.0, ay}, {0.005, 0.0}, 100);
        EXPECT_LT(sharpest.degrees, 6.0) << "at " << sharpest.at.ax << ", " << ay
                                         << " radians round the eyeball's centre";
    }
}

// The skin under and past the outer corner of the eye carries no crease down from the corner and no step out from
// it. Along arcs round the eyeball's centre 1.2 to 3.4 mm below the corner (0.07 to 0.2 radians), from just inside
// the corner (1.22 radians out) to the temple (1.5), and down arcs 0.1 to 0.25 radians past the corner, from 0.2
// radians above its height to 0.2 below, the skin's normal turns by less than 6 degrees between points 0.005
// radians apart. A lower lid's sink at the corner that fades out downwards by the depth under the margin, which
// runs into the corner ever more steeply, and runs on past the corner turns the normal by 27 to 48 degrees in one
// step along the arcs below the corner, and by 29, 19 and 15 degrees over the sink's upper edge past it.
TEST(HeadShape, TheSkinUnderAndPastTheOuterCornerOfTheEyeCarriesNoCrease)
{
    const double corner = upperLid(anatomy::openingHalfWidth);
    for (const double below : {0.07, 0.1, 0.15, 0.2}) {
        const ArcTurn sharpest = sharpestTurnAlongArc({1.22, corner - below}, {0.005, 0.0}, 56);
        EXPECT_LT(sharpest.degrees, 6.0) << "at " << sharpest.at.ax << " radians out, " << below << " below the corner";
    }
    for (const double past : {0.1, 0.15, 0.2, 0.25}) {
        const ArcTurn sharpest =
            sharpestTurnAlongArc({anatomy::openingHalfWidth + past, corner + 0.2}, {0.0, -0.005}, 80);
        EXPECT_LT(sharpest.degrees, 6.0) << "at " << sharpest.at.ay - corner << " radians from the corner's height, "
                                         << past << " past it";
    }
}

// The lower lid runs from its margin down into the cheek in one soft curve: along arcs round the eyeball's centre
// below the pupil and 0.5 radians either side, from 0.03 to 0.45 radians under the lower margin, the skin never
// sinks back towards the eyeball by more than 0.1 mm below the height it has reached, and its normal turns by less
// than 10 degrees between points 0.01 radians apart. A ridge under the margin that falls back 0.75 mm into a dip,
// and a narrow fillet where the lids' shell meets the cheek, draw two lines along the lid, where the normal turns
// by up to 26 degrees at the ridge and 12 at the junction.
TEST(HeadShape, TheLowerLidRunsIntoTheCheekInOneSoftCurve)
{
    constexpr double kStep = 0.01;
    for (const double ax : {-0.5, 0.0, 0.5}) {
        double highest = -1.0, sinksBack = 0.0, sharpest = 0.0;
        Vec3 last{};
        for (double below = 0.03; below <= 0.45; below += kStep) {
            const EyeAngles a{ax, lowerLid(ax) - below};
            const double height = length(skinPointRoundTheEye(a) - anatomy::leftEyeCentre);
            const Vec3 normal = skinNormalRoundTheEye(a);
            highest = std::max(highest, height);
            sinksBack = std::max(sinksBack, highest - height);
            if (below > 0.03)
                sharpest = std::max(sharpest, radiansToDegrees(std::acos(std::min(1.0, dot(normal, last)))));
            last = normal;
        }
        EXPECT_LT(sinksBack, 0.01) << "at " << ax << " radians across";
        EXPECT_LT(sharpest, 10.0) << "at " << ax << " radians across";
    }
}
