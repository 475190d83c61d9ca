// The designed shape fields of the face's and the head's proportions: width, length, the jaw, the cranium, the head's
// depth and the forehead.
#include "DesignedShapeFields.h"
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/common/PiecewiseLinear.h"
#include "modelgen/shape/Anatomy.h"

#include <algorithm>

namespace modelgen::shapefields {

constexpr double kFaceWidening = 0.042;
Vec3 faceWidth(const Vec3& p)
{
    return Vec3{kFaceWidening * p.x, 0.0, 0.0};
}

constexpr double kFaceLengthening = 0.05;
// How much of the face's stretch each height takes, per cm, from under the chin up to over the forehead, between which
// the rate runs linearly (two rates at one height step there); the neck below and the crown above move as a whole.
// The skin under the nose takes a third of a share and the lower lip's red a little less than one, so that a face
// shortened by ten deviations keeps the nose off the lips: taking the same share everywhere, it brought the nose down
// onto them. The upper red takes more instead, so that Generate's upper lips still spread as people's
// (FaceControlsTest.GeneratesNosesAndJawsVaryAsPeoplesDo). The eye line, the lids and the brows stay; the forehead
// up to the hairline takes half a share, so that a short face is short as a whole rather than crushed below the eyes.
constexpr Knot kFaceLengthRates[] = {
    {-13.0, 1.04}, {-8.2, 1.04}, {-7.7, 0.9}, {-6.6, 0.9}, {-6.5, 1.3}, {-5.45, 1.3}, {-5.15, 0.35}, {-4.7, 0.35},
    {-4.3, 1.0},   {0.0, 1.0},   {0.0, 0.0},  {2.8, 0.0},  {3.8, 0.5},  {8.0, 0.5},   {9.0, 0.0},
};
constexpr double kStretchAtTheEyeLine = piecewiseLinearIntegral(kFaceLengthRates, 0.0);
Vec3 faceLength(const Vec3& p)
{
    return Vec3{0.0, kFaceLengthening * (piecewiseLinearIntegral(kFaceLengthRates, p.y) - kStretchAtTheEyeLine), 0.0};
}

// Under the jaw the neck keeps all but kNeckShare of the jaw's change, from kUnderTheJaw down.
constexpr double kJawWidening = 0.075, kNeckShare = 0.4;
constexpr Ramp kUnderTheJaw{-10.5, -14.5};
// The neck under the jaw takes only part of the change, so that a narrow jaw's lower edge still stands over the neck:
// narrowed with the jaw, the neck carried the lower face's taper on down as a cone.
Vec3 jawWidth(const Vec3& p)
{
    const double neck = 1.0 - (1.0 - kNeckShare) * smoothstep(kUnderTheJaw, p.y);
    return Vec3{kJawWidening * p.x * cheekboneToJaw(p, kCheekboneToUnderTheJaw) * neck, 0.0, 0.0};
}

constexpr double kCraniumGrowth = 0.035;
constexpr Ramp kCraniumHeights{0.0, 5.0};
Vec3 craniumSize(const Vec3& p)
{
    return (p - anatomy::craniumCentre) * (kCraniumGrowth * smoothstep(kCraniumHeights, p.y));
}

constexpr double kForeheadBack = 0.3;
// The forehead leans back from the brow ridge, most of it under the hairline, where it shows.
Vec3 foreheadSlope(const Vec3& p)
{
    return Vec3{0.0, 0.0, -kForeheadBack * foreheadLean(p.y) * front(p)};
}

constexpr double kHeadDeepening = 0.045;
// The back of the head, behind the cranium's centre, grows deeper.
Vec3 headDepth(const Vec3& p)
{
    return Vec3{0.0, 0.0, kHeadDeepening * std::min(p.z - anatomy::craniumCentre.z, 0.0)};
}

constexpr double kForeheadOut = 0.21;
constexpr Ellipsoid kForeheadRegion{{0.0, 5.5, 7.5}, {3.5, 2.2, 2.5}};
// A rounder forehead above the brow, as a woman's and a child's.
Vec3 foreheadFullness(const Vec3& p)
{
    return outwards(p) * (kForeheadOut * bump(p, kForeheadRegion));
}

constexpr Ellipsoid kJawAnglesRegion{{0.0, -9.2, -0.5}, {1.0, 3.6, 3.6}};
constexpr double kJawAnglesForwardReach = 4.0;
constexpr double kJawAngleWidening = 0.035, kJawAngleDrop = -0.0037;
// The back of the jaw widens in proportion to x and drops a little, most at the angles, so that its outline stays
// one curve instead of gaining a knob at each angle. Above the angles the change ramps evenly up to the cheekbones,
// as the jaw's width does, so that the far cheek's outline from the cheekbone to the angle stays straight as the
// angles widen (FaceControlsTest.GenerateAndTheShapeControlsKeepTheFarCheeksOutlineFromSinkingIn). Forwards it
// reaches a little further than back but fades out before the chin, so that narrow angles take the side of the jaw
// in with the chin and leave no crease between them (HeadMesh.ChinAndLowerCheeksRunWithoutACrease).
Vec3 jawAngle(const Vec3& p)
{
    const double height =
        p.y < kJawAnglesRegion.centre.y ? gaussian(p.y - kJawAnglesRegion.centre.y, kJawAnglesRegion.radii.y) : 1.0;
    const double depthRadius = p.z > kJawAnglesRegion.centre.z ? kJawAnglesForwardReach : kJawAnglesRegion.radii.z;
    const double atAngles =
        cheekboneToJaw(p, kCheekboneToJawAngle) * height * gaussian(p.z - kJawAnglesRegion.centre.z, depthRadius);
    return Vec3{kJawAngleWidening * p.x, kJawAngleDrop * p.x * p.x, 0.0} * atAngles;
}

} // namespace modelgen::shapefields
