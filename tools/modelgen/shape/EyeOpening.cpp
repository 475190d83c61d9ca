#include "EyeOpening.h"

#include "Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/common/Vec3.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Lid profile across the opening: 1 in the middle, 0 at both corners.
double lidProfile(double ax)
{
    const double t = std::clamp(ax / anatomy::openingHalfWidth, -1.0, 1.0);
    return std::pow(1.0 - t * t, 0.65);
}

// The outer corner sits a little higher than the inner one.
double cornerTilt(double ax)
{
    return 0.06 * ax / anatomy::openingHalfWidth;
}

// 1 in the middle of the opening, 0 at the corners and beyond them, which it reaches level.
double flatIntoTheCorner(double ax)
{
    const double t = std::clamp(ax / anatomy::openingHalfWidth, -1.0, 1.0);
    return (1.0 - t * t) * (1.0 - t * t);
}

} // namespace

double upperLid(double ax)
{
    // The upper lid peaks slightly towards the inner side.
    const double shifted = ax + 0.12 * (1.0 - std::abs(ax) / anatomy::openingHalfWidth);
    return cornerTilt(ax) + anatomy::openingUpper * lidProfile(shifted);
}

double lowerLid(double ax)
{
    return cornerTilt(ax) + anatomy::openingLower * lidProfile(ax);
}

double openingField(const EyeAngles& a)
{
    return std::max({std::abs(a.ax) - anatomy::openingHalfWidth, a.ay - upperLid(a.ax), lowerLid(a.ax) - a.ay});
}

double creaseHeight(double ax)
{
    // The fold's edge runs along the margin, a little closer to it towards the corners, so that it follows the
    // opening's curve down to both instead of turning up where the overhang tapers; the crease lies the
    // overhang above it.
    const double edge = 0.145 - 0.05 * smoothstep(0.4, anatomy::openingHalfWidth, std::abs(ax));
    return edge + foldOverhang(ax) / (anatomy::eyeballRadius + anatomy::lidThickness);
}

double lidReliefStrength(double ax)
{
    return smoothstep(-0.9, -0.4, ax) * (1.0 - smoothstep(0.9, 1.7, ax));
}

double foldOverhang(double ax)
{
    // Narrowing gradually towards the corners: a fold that ends abruptly stands out as a flap.
    return kFoldOverhang * smoothstep(-0.75, -0.1, ax) * (1.0 - smoothstep(0.3, 1.1, ax));
}

double lowerLidSink(const EyeAngles& a)
{
    constexpr double kSink = 0.1; // leaves the margin's edge 0.3 mm over the eyeball just inside the corner
    constexpr double kCorner = anatomy::openingHalfWidth;
    // From a third of the way in along the lid to 3 mm past the corner, and down the lid from its margin: run on
    // further, its upper edge stood out from the corner as a step.
    const double towardsCorner =
        smoothstep(0.6, kCorner, a.ax) * (1.0 - smoothstep(kCorner + 0.02, kCorner + 0.22, a.ax));
    // Depths under the lids' course flattened into the corner's level: the margins run into the corner ever
    // more steeply, and a sink measured from them took that up as a crease down the skin from the corner.
    const double flat = flatIntoTheCorner(a.ax);
    const double belowMiddle = cornerTilt(a.ax) + 0.5 * (anatomy::openingUpper + anatomy::openingLower) * flat - a.ay;
    const double belowMargin = cornerTilt(a.ax) + anatomy::openingLower * flat - a.ay;
    // Past the corner, where the upper lid no longer covers its edge, the sink's upper edge softens: its blend
    // widens by kSoftening radians of height for each radian past the corner.
    constexpr double kSoftening = 0.4;
    const double upperEdge = 0.03 + kSoftening * std::max(a.ax - kCorner, 0.0);
    return kSink * towardsCorner * smoothstep(-upperEdge, upperEdge, belowMiddle) *
           (1.0 - smoothstep(0.05, 0.3, belowMargin));
}

double lidLevel(const EyeAngles& a)
{
    const double middle = 0.5 * (upperLid(a.ax) + lowerLid(a.ax));
    return a.ay >= middle ? (a.ay - upperLid(a.ax)) / creaseHeight(a.ax) : (lowerLid(a.ax) - a.ay) / kLowerGrooveDepth;
}

EyeAngles openingPoint(int k, int n)
{
    // Even steps in a parameter that runs along the lower lid from the outer corner, then back
    // along the upper lid; the cosine spacing puts more points near the sharp corners.
    const double phase = 2.0 * kPi * k / n;
    const double ax = anatomy::openingHalfWidth * std::cos(phase);
    const bool upper = std::sin(phase) > 0.0;
    return {ax, upper ? upperLid(ax) : lowerLid(ax)};
}

} // namespace modelgen
