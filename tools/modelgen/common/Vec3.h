#pragma once
// Small 3-vector for the generator's geometry, in double precision.
#include <cmath>

namespace modelgen {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(const Vec3& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(double s, const Vec3& a)
{
    return a * s;
}
inline Vec3& operator+=(Vec3& a, const Vec3& b)
{
    a = a + b;
    return a;
}
inline double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a)
{
    return std::sqrt(dot(a, a));
}
inline Vec3 normalized(const Vec3& a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : Vec3{};
}
// The left-right mirror of the head: x is the subject's left.
inline Vec3 mirrored(const Vec3& a)
{
    return {-a.x, a.y, a.z};
}

inline double clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
inline double smoothstep(double edge0, double edge1, double v)
{
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}
// Gaussian falloff of distance d with radius r (1 at the centre).
inline double gaussian(double d, double r)
{
    return std::exp(-(d * d) / (r * r));
}

// The span of a coordinate over which a change eases in: smoothstep(ramp, v) is 0 at `from` and 1 at `to`.
struct Ramp {
    double from, to;
};
inline double smoothstep(const Ramp& r, double v)
{
    return smoothstep(r.from, r.to, v);
}

// A gaussian band of a coordinate about its middle: gaussian(band, v) is 1 at `middle`.
struct Band {
    double middle, width;
};
inline double gaussian(const Band& b, double v)
{
    return gaussian(v - b.middle, b.width);
}

} // namespace modelgen
