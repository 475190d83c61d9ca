#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"

#include <vector>

// Running updates: a NaN never replaces the value, a NaN value stays.
template <class T>
void mvUpdateMin(T& x, T value)
{
    if (value < x)
        x = value;
}

template <class T>
void mvUpdateMax(T& x, T value)
{
    if (value > x)
        x = value;
}

// (v, v): the start of a range.
inline MvVec2d mvRangeStart(double v)
{
    return MvVec2d(v);
}

inline bool mvInHalfOpen(unsigned x, unsigned lo, unsigned hi)
{
    return lo <= x && x < hi;
}

// Widens a per-axis box by one point.
inline void mvExtendBounds(MvMat2f& bounds, const MvVec2f& p)
{
    for (unsigned axis = 0; axis < 2; ++axis) {
        mvUpdateMin(bounds(axis, 0), p.m[axis]);
        mvUpdateMax(bounds(axis, 1), p.m[axis]);
    }
}

// Per-axis (minimum, maximum) as a 2x2: row = axis, column 0 the minimum, column 1 the maximum.
inline MvMat2f mvBounds(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2)
{
    MvMat2f bounds(p0, p0);
    mvExtendBounds(bounds, p1);
    mvExtendBounds(bounds, p2);
    return bounds;
}

inline MvMat2f mvBounds(const std::vector<MvVec2f>& points)
{
    mvCheckInternal(!points.empty(), mvid::boundsEmptyPoints);
    MvMat2f bounds(points[0], points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        mvExtendBounds(bounds, points[i]);
    return bounds;
}

// (minimum, maximum) of numbers.
inline MvVec2d mvBounds(const double* values, std::size_t count)
{
    mvCheckInternal(count != 0, mvid::boundsEmptyDoubles);
    MvVec2d bounds = mvRangeStart(values[0]);
    for (std::size_t i = 1; i < count; ++i) {
        mvUpdateMin(bounds.m[0], values[i]);
        mvUpdateMax(bounds.m[1], values[i]);
    }
    return bounds;
}

inline MvVec2d mvBounds(const std::vector<double>& values)
{
    return mvBounds(values.data(), values.size());
}

inline MvVec2d mvBounds(const MvMatrixV<double>& A)
{
    return mvBounds(A.data(), A.numElems());
}
