/*
 * Sum, difference, scaling and in-place addition, plus cross product, dot product and length, for
 * QanVec3f values read as three indexed floats; operator+= is built on operator+, and qanLength on
 * qanDot3.
 */
#pragma once
// Arithmetic on three-float points and directions, each step rounded to float.

#include "common/EgmFile.h"

#include <cmath>

inline QanVec3f operator+(const QanVec3f& a, const QanVec3f& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline QanVec3f operator-(const QanVec3f& a, const QanVec3f& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline QanVec3f operator*(float s, const QanVec3f& a)
{
    return {s * a[0], s * a[1], s * a[2]};
}

inline QanVec3f& operator+=(QanVec3f& a, const QanVec3f& b)
{
    a = a + b;
    return a;
}

// A right-handed cross product: the x unit direction crossed with the y unit direction gives the z
// unit direction (0, 0, 1).
inline QanVec3f qanCross(const QanVec3f& a, const QanVec3f& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline float qanDot3(const QanVec3f& a, const QanVec3f& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float qanLength(const QanVec3f& a)
{
    return std::sqrt(qanDot3(a, a));
}
