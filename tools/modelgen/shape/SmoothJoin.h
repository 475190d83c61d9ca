#pragma once
// Smooth boolean joins of implicit solids (negative inside), rounded over a fillet of width k.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// Polynomial smooth minimum: joins two solids with a fillet of width k.
inline double smoothUnion(double a, double b, double k)
{
    const double h = clamp01(0.5 + 0.5 * (b - a) / k);
    return b + (a - b) * h - k * h * (1.0 - h);
}

inline double smoothSubtract(double a, double cut, double k)
{
    return -smoothUnion(-a, cut, k);
}

inline double smoothIntersect(double a, double b, double k)
{
    return -smoothUnion(-a, -b, k);
}

} // namespace modelgen
