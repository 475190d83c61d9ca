#pragma once
// The pieces the designed shape fields are built of: bumps over the regions the modes' changes fall off over,
// ramps over the face, the jaw and the neck, and the ear's share of its own modes. Internal to the fields' files.
#include "modelgen/common/Vec3.h"
#include "modelgen/shape/SolidPrimitives.h"

namespace modelgen::shapefields {

// The side of the head round the ear: the mean of its outward normals there, and the height (cm) over the plane
// through the ear's root that the head stays below; the ear's share fades out between these depths under it.
constexpr Vec3 kHeadSideNormal{0.978, -0.196, -0.074};
constexpr double kHeadSideFloor = 0.2, kHeadSideEase = 0.3;
constexpr Ramp kIntoTheHead{-4.0, -2.0};

// A ramp from `top` down to `bottom` with its ends softened over about 1/softness of its span.
struct SoftRamp {
    double top, bottom, softness;
};
// The angles of the jaw take the whole ramp, up to the cheekbones.
constexpr SoftRamp kCheekboneToJawAngle{-2.0, -8.4, 8.0};
// The jaw's width still ramps on past its angles and softens its ends over a longer stretch, so that a jaw narrowed
// by ten deviations keeps its outline straight down to the angle instead of turning in above it.
constexpr SoftRamp kCheekboneToUnderTheJaw{-2.0, -9.0, 4.0};

double sign(double v);
double bump(const Vec3& p, const Vec3& centre, const Vec3& radii);
double bump(const Vec3& p, const Ellipsoid& region);
Vec3 onSideOf(const Vec3& p, const Vec3& left);
double sideBump(const Vec3& p, const Vec3& leftCentre, const Vec3& radii);
double sideBump(const Vec3& p, const Ellipsoid& leftRegion);
double aheadOf(double base, double z);
double front(const Vec3& p);
double eyeBump(const Vec3& p);
double mouthBump(const Vec3& p);
double chinBump(const Vec3& p);
double lowerJawFront(const Vec3& p);
double cheekBump(const Vec3& p);
double earShare(const Vec3& p);
double heightOverHeadSide(const Vec3& p);
double browBump(const Vec3& p);
double aboveNeckCut(const Vec3& p);
double lowerFace(const Vec3& p);
double cheekboneToJaw(const Vec3& p, const SoftRamp& ramp);
double lowerJaw(const Vec3& p);
double foreheadLean(double y);

} // namespace modelgen::shapefields
