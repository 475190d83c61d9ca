#include "modelgen/Anatomy.h"
#include "modelgen/Angles.h"
#include "modelgen/EyeOpening.h"
#include "modelgen/HeadShape.h"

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
    const Vec3& centre = anatomy::leftEyeCentre;
    for (const double ay : {-0.3, 0.3, 0.45}) {
        Vec3 last{};
        for (double ax = 1.0; ax <= 1.5; ax += 0.005) {
            // The skin along the ray from the eyeball's centre: the first point out of the lids' shell.
            const Vec3 dir = normalized(eyeballPoint({ax, ay}, true) - centre);
            double inside = anatomy::eyeballRadius, outside = inside;
            while (headField(centre + dir * outside) < 0.0)
                inside = outside, outside += 0.01;
            const Vec3 normal = surfaceNormal(skinCrossing(centre, dir, inside, outside, 20));
            if (ax > 1.0) {
                EXPECT_LT(radiansToDegrees(std::acos(std::min(1.0, dot(normal, last)))), 6.0)
                    << "at " << ax << ", " << ay << " radians round the eyeball's centre";
            }
            last = normal;
        }
    }
}
