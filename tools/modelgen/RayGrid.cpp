/*
 * Turns the skin grid's parameters into ray directions from anatomy::rayCentre, and back again.
 * The column parameter goes through an odd cubic in azimuth, and the row parameter goes through
 * straight segments between elevation knots. gridParamOf undoes both by bisection, and skinU and
 * skinV place a grid point in the texture.
 */
#include "RayGrid.h"

#include "Anatomy.h"

#include <array>
#include <cmath>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Share of the linear term in the azimuth map: smaller values crowd the columns at the face.
constexpr double kFrontDensity = 0.38;

struct Knot {
    double s;
    double degrees;
};
// Elevation knots: the face (from the brow down under the chin) takes 70% of the rows.
constexpr std::array<Knot, 4> kElevationKnots{{{0.0, 90.0}, {0.15, 42.0}, {0.85, -50.0}, {1.0, -90.0}}};

template <typename F>
double invertMonotone(F f, double target, double lo, double hi)
{
    // Sixty halvings shrink [lo, hi] by 2^-60. A target outside what f reaches ends at the nearer
    // end.
    const bool increasing = f(hi) > f(lo);
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((f(mid) < target) == increasing ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace

// Odd and increasing. t = 1 gives pi, and t = 0.5 gives about 0.27 pi (48 degrees), so half of
// each side's columns cover the 48 degrees nearest the face.
double azimuthOf(double t) { return kPi * (kFrontDensity * t + (1.0 - kFrontDensity) * t * t * t); }

double elevationOf(double s)
{
    for (size_t k = 1; k < kElevationKnots.size(); ++k) {
        const Knot& a = kElevationKnots[k - 1];
        const Knot& b = kElevationKnots[k];
        // Past the last knot the last segment is extended. For example, s = 0.5 lies between 0.15
        // and 0.85, so f = 0.5 and the result is 42 - 46 = -4 degrees.
        if (s <= b.s || k + 1 == kElevationKnots.size()) {
            const double f = (s - a.s) / (b.s - a.s);
            return (a.degrees + f * (b.degrees - a.degrees)) * kPi / 180.0;
        }
    }
    return 0.0;
}

Vec3 rayDirection(const GridParam& g)
{
    const double a = azimuthOf(g.t);
    const double e = elevationOf(g.s);
    return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

GridParam gridParamOf(const Vec3& p)
{
    const Vec3 d = p - anatomy::rayCentre;
    const double azimuth = std::atan2(d.x, d.z);
    const double elevation = std::atan2(d.y, std::hypot(d.x, d.z));
    return {invertMonotone(azimuthOf, azimuth, -1.0, 1.0), invertMonotone(elevationOf, elevation, 0.0, 1.0)};
}

double skinU(double t) { return 0.5 * (t + 1.0); }

double skinV(double s)
{
    const double row = anatomy::skinRowTop + (anatomy::textureSide - anatomy::skinRowTop) * s;
    return 1.0 - row / anatomy::textureSide;
}

} // namespace modelgen
