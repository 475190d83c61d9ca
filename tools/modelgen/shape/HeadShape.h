#pragma once
// The mean head as an implicit solid: negative inside, positive outside, roughly a distance in
// centimetres near the surface. Built from smoothly joined ellipsoids; the skin mesh samples its
// outer surface along rays from anatomy::rayCentre.
#include "modelgen/common/Vec3.h"

namespace modelgen {

double headField(const Vec3& p);
// The outward unit normal of the head's surface at p.
Vec3 surfaceNormal(const Vec3& p);
// The lips alone, for painting them.
double lipsField(const Vec3& p);
// How far a point of the skin lies up inside a nostril from its opening (cm; 0 elsewhere), for shading
// what no light reaches.
double nostrilDepth(const Vec3& p);
// The left nostril's axis: the middle of its opening and the unit direction up into the nose from it.
struct NostrilAxis {
    Vec3 opening, up;
};
NostrilAxis leftNostrilAxis();

// The outermost surface point along the ray from `origin` in unit direction `dir`, marching in from the
// distance `from`, which must lie outside the head (the default lies outside all of it).
Vec3 outerSurfacePoint(const Vec3& origin, const Vec3& dir, double from = 26.0);
// The skin's crossing along the ray from `origin` in unit direction `dir` between the distances `inside`
// (in the head) and `outside`, found by halving that span `halvings` times.
Vec3 skinCrossing(const Vec3& origin, const Vec3& dir, double inside, double outside, int halvings);

// The point of the left eyeball (or, with x < 0, the right one) at the given lid angles.
struct EyeAngles;
Vec3 eyeballPoint(const EyeAngles& a, bool leftEye);
EyeAngles eyeAnglesOf(const Vec3& p, bool leftEye);

} // namespace modelgen
