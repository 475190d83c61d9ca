#include "EyeOpening.h"

#include "Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/common/Vec3.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The lids' profile falls to the corners as this power of 1 - t^2.
constexpr double kLidProfilePower = 0.65;
// How much higher (radians) the outer corner sits than the middle, and how far towards the inner side the upper
// lid peaks.
constexpr double kCornerTilt = 0.06, kUpperLidPeakShift = 0.12;
// The fold's edge above the margin (radians), closer to it by kEdgeLoss towards the corners (from kEdgeLossFrom).
constexpr double kFoldEdge = 0.145, kEdgeLoss = 0.05, kEdgeLossFrom = 0.4;
// Where the lids' reliefs show (radians round the eye): rising from the inner corner, falling to the outer one.
constexpr Ramp kReliefInner{-0.9, -0.4}, kReliefOuter{0.9, 1.7};
constexpr Ramp kOverhangInner{-0.75, -0.1}, kOverhangOuter{0.3, 1.1};
// The lower lid's sink: from kSinkFrom round the eye to the corner, ending between kSinkEnd past it; its upper
// edge's blend (radians) and the depth under the margin over which it fades out.
constexpr double kSinkFrom = 0.6;
constexpr Ramp kSinkEnd{0.02, 0.22};
constexpr double kSinkUpperEdge = 0.03;
constexpr Ramp kSinkDownTheLid{0.05, 0.3};

// Lid profile across the opening: 1 in the middle, 0 at both corners.
double lidProfile(double ax)
{
    const double t = std::clamp(ax / anatomy::openingHalfWidth, -1.0, 1.0);
    return std::pow(1.0 - t * t, kLidProfilePower);
}

// The outer corner sits a little higher than the inner one.
double cornerTilt(double ax)
{
    return kCornerTilt * ax / anatomy::openingHalfWidth;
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
    const double shifted = ax + kUpperLidPeakShift * (1.0 - std::abs(ax) / anatomy::openingHalfWidth);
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
    const double edge = kFoldEdge - kEdgeLoss * smoothstep(kEdgeLossFrom, anatomy::openingHalfWidth, std::abs(ax));
    return edge + foldOverhang(ax) / (anatomy::eyeballRadius + anatomy::lidThickness);
}

double lidReliefStrength(double ax)
{
    return smoothstep(kReliefInner, ax) * (1.0 - smoothstep(kReliefOuter, ax));
}

double foldOverhang(double ax)
{
    // Narrowing gradually towards the corners: a fold that ends abruptly stands out as a flap.
    return kFoldOverhang * smoothstep(kOverhangInner, ax) * (1.0 - smoothstep(kOverhangOuter, ax));
}

double lowerLidSink(const EyeAngles& a)
{
    constexpr double kSink = 0.1; // leaves the margin's edge 0.3 mm over the eyeball just inside the corner
    constexpr double kCorner = anatomy::openingHalfWidth;
    // From a third of the way in along the lid to 3 mm past the corner, and down the lid from its margin: run on
    // further, its upper edge would stand out from the corner as a step.
    const double towardsCorner =
        smoothstep(kSinkFrom, kCorner, a.ax) * (1.0 - smoothstep(kCorner + kSinkEnd.from, kCorner + kSinkEnd.to, a.ax));
    // Depths under the lids' course flattened into the corner's level: the margins run into the corner ever
    // more steeply, and a sink measured from them would take that up as a crease down the skin from the corner.
    const double flat = flatIntoTheCorner(a.ax);
    const double belowMiddle = cornerTilt(a.ax) + 0.5 * (anatomy::openingUpper + anatomy::openingLower) * flat - a.ay;
    const double belowMargin = cornerTilt(a.ax) + anatomy::openingLower * flat - a.ay;
    // Past the corner, where the upper lid no longer covers its edge, the sink's upper edge softens: its blend
    // widens by kSoftening radians of height for each radian past the corner.
    constexpr double kSoftening = 0.4;
    const double upperEdge = kSinkUpperEdge + kSoftening * std::max(a.ax - kCorner, 0.0);
    return kSink * towardsCorner * smoothstep(-upperEdge, upperEdge, belowMiddle) *
           (1.0 - smoothstep(kSinkDownTheLid, belowMargin));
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
