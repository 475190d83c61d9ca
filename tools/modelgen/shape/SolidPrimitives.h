#pragma once
// The building blocks of the head's implicit solids (negative inside, roughly a distance in centimetres near
// the surface), shared by the files that model its parts.
#include "modelgen/common/Vec3.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

// Approximate distance to an axis-aligned ellipsoid (exact on the surface, good enough nearby).
inline double ellipsoid(const Vec3& p, const Vec3& centre, const Vec3& radii)
{
    const Vec3 d = p - centre;
    const Vec3 q{d.x / radii.x, d.y / radii.y, d.z / radii.z};
    const double minRadius = std::min({radii.x, radii.y, radii.z});
    return (length(q) - 1.0) * minRadius;
}

// A smooth swelling of height 1 at d = 0, falling off as exp(-d.x^2 / spread.x - ...). Subtracted from a
// field it raises the surface without the crease that a solid joined on leaves round its edge.
inline double swelling(const Vec3& d, const Vec3& spread)
{
    return std::exp(-(d.x * d.x / spread.x + d.y * d.y / spread.y + d.z * d.z / spread.z));
}

// Features of one side are modelled on the left (x > 0) and mirrored.
inline Vec3 leftSide(const Vec3& p)
{
    return {std::abs(p.x), p.y, p.z};
}

// Distance to a capsule whose radius runs from ra at a to rb at b (approximate).
inline double taperedCapsule(const Vec3& p, const Vec3& a, const Vec3& b, double ra, double rb)
{
    const Vec3 ab = b - a;
    const double t = clamp01(dot(p - a, ab) / dot(ab, ab));
    return length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// The same solids and swellings as values, so that a part's dimensions are named where they are set.
struct Ellipsoid {
    Vec3 centre, radii;
};
inline double ellipsoid(const Vec3& p, const Ellipsoid& e)
{
    return ellipsoid(p, e.centre, e.radii);
}

struct TaperedCapsule {
    Vec3 a, b;
    double ra, rb;
};
inline double taperedCapsule(const Vec3& p, const TaperedCapsule& c)
{
    return taperedCapsule(p, c.a, c.b, c.ra, c.rb);
}

// A swelling of `height` (cm) about `centre`.
struct Swelling {
    double height;
    Vec3 centre, spread;
};
inline double swellingAt(const Swelling& s, const Vec3& p)
{
    return s.height * swelling(p - s.centre, s.spread);
}

} // namespace modelgen
