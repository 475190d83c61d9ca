// The designed shape fields of the two sides unlike: a crooked nose, a shifted jaw and chin, a raised eye, brow or ear,
// a tilted mouth or face, a twisted face and one fuller cheek.
#include "DesignedShapeFields.h"
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include <cmath>

namespace modelgen::shapefields {

// The asymmetric fields' gains.
constexpr double kNoseAside = 0.2, kJawAside = 0.15, kEyeRaise = 0.13, kMouthTilt = 0.06;
constexpr double kFaceTwist = 0.015, kFaceTilt = 0.012, kBrowRaise = 0.13, kEarRaise = 0.22;
constexpr double kCheekDifference = 0.18, kChinPadDifference = 0.225, kChinSideWidth = 1.5, kChinAside = 0.12;

// The crooked nose's bend: from its root down to the tip, out over the upper lip, and the depths and half width
// (cm) over which it falls off behind the face and across the cheeks.
constexpr Ramp kNoseBendFromRoot{0.5, -3.0}, kNoseBendIntoLip{-4.6, -6.2}, kNoseBendDepths{2.0, 6.0};
constexpr double kNoseBendWidth = 3.0;
// A crooked nose: the root stays between the eyes and the nose bends aside more and more down to its tip, with its
// foot, and eases back over the upper lip. The change is alike through the nose's depth and falls off sideways only
// over the cheeks, which face forwards: an aside move that fell off down the nose's own sides pressed the side it
// moved to against the cheek and turned its skin over.
Vec3 noseDeviation(const Vec3& p)
{
    const double along = smoothstep(kNoseBendFromRoot, p.y) * (1.0 - smoothstep(kNoseBendIntoLip, p.y));
    return Vec3{kNoseAside * along * gaussian(p.x, kNoseBendWidth) * smoothstep(kNoseBendDepths, p.z), 0.0, 0.0};
}

Vec3 jawShift(const Vec3& p)
{
    return Vec3{kJawAside * lowerJaw(p) * front(p), 0.0, 0.0};
}

Vec3 eyeHeight(const Vec3& p)
{
    return Vec3{0.0, kEyeRaise * sign(p.x) * eyeBump(p), 0.0};
}

Vec3 mouthTilt(const Vec3& p)
{
    return Vec3{0.0, kMouthTilt * p.x * mouthBump(p), 0.0};
}

Vec3 faceTwist(const Vec3& p)
{
    return Vec3{p.z, 0.0, -p.x} * (kFaceTwist * lowerFace(p));
}

Vec3 faceTilt(const Vec3& p)
{
    return Vec3{-p.y, p.x, 0.0} * (kFaceTilt * front(p));
}

Vec3 browHeight(const Vec3& p)
{
    return Vec3{0.0, kBrowRaise * sign(p.x) * browBump(p), 0.0};
}

// The whole ear moves up on one side and down on the other, drawing the head round it along.
Vec3 earHeight(const Vec3& p)
{
    return Vec3{0.0, kEarRaise * sign(p.x) * earShare(p), 0.0};
}

// The fuller cheek pads its side of the chin too, as the symmetric mode does; through the midline the chin's share
// turns over smoothly.
Vec3 cheekFullnessDifference(const Vec3& p)
{
    const double chinSide = std::tanh(p.x / kChinSideWidth);
    return outwards(p) * (kCheekDifference * sign(p.x) * cheekBump(p) + kChinPadDifference * chinSide * chinBump(p));
}

Vec3 chinShift(const Vec3& p)
{
    return Vec3{kChinAside * chinBump(p), 0.0, 0.0};
}

} // namespace modelgen::shapefields
