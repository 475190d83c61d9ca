#include "RayGrid.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/common/PiecewiseLinear.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Share of the linear term in the azimuth map: smaller values crowd the columns at the face.
constexpr double kFrontDensity = 0.32;

// Elevation in degrees: the face (from the brow down under the chin) takes 70% of the rows.
constexpr Knot kElevationKnots[] = {{0.0, 90.0}, {0.15, 42.0}, {0.85, -50.0}, {1.0, -90.0}};
// Texel row of the 256 layout: the crown and the bottom of the neck are squeezed so that the face,
// the underside of the chin and the throat all lie in rows 39..229, where the fitting model's
// texture modes act.
constexpr Knot kRowKnots[] = {{0.0, anatomy::skinRowTop}, {0.15, 58.0}, {0.85, 206.0}, {0.96, 229.0}, {1.0, 256.0}};

// Rows at plain spacing above the split rows and below them, over the cut.
constexpr double kPlainRows = 90.0;
constexpr int kSplit = 2;
constexpr int kSplitSpan = (kSplitRows[1] - kSplitRows[0]) / kSplit; // in plain rows
static_assert(kGridRows == kPlainRows + kSplitSpan * (kSplit - 1));

template <typename F>
double invertMonotone(F f, double target, double lo, double hi)
{
    const bool increasing = f(hi) > f(lo);
    constexpr int kHalvings = 60; // past a double's precision
    for (int i = 0; i < kHalvings; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((f(mid) < target) == increasing ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace

double azimuthOf(double t)
{
    return kPi * (kFrontDensity * t + (1.0 - kFrontDensity) * t * t * t);
}

double elevationOf(double s)
{
    return degreesToRadians(piecewiseLinear(kElevationKnots, s));
}

double rowParam(int row)
{
    const int split = std::clamp(row, kSplitRows[0], kSplitRows[1]) - kSplitRows[0];
    const int below = std::max(row - kSplitRows[1], 0);
    return (std::min(row, kSplitRows[0]) + static_cast<double>(split) / kSplit + below) / kPlainRows;
}

double rowAt(double s)
{
    const double plain = s * kPlainRows;
    return plain + (kSplit - 1) * std::clamp(plain - kSplitRows[0], 0.0, static_cast<double>(kSplitSpan));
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

double skinU(double t)
{
    return 0.5 * (t + 1.0);
}

double skinV(double s)
{
    return 1.0 - piecewiseLinear(kRowKnots, s) / anatomy::textureSide;
}

} // namespace modelgen
