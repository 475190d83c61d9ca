#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

// Tests of a 2D point against a triangle p0, p1, p2 (float coordinates).

// Inside or on an edge, for either winding. A triangle with one zero-length edge is the line
// through the midpoint of that edge and the third corner; one whose corners all coincide is
// their centroid. In those cases only points at distance exactly 0 are inside.
bool mvPointInTriangle(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2, float px, float py);

struct MvBarycentricWeights {
    float w0 = 0;
    float w1 = 0;
    float w2 = 0;
};

// Always gives weights: for a zero-area triangle the point is placed along the longest edge by
// its distance from the edge's start (so never negative, and above 1 beyond the edge's end), or
// on p0 when all corners coincide.
MvBarycentricWeights mvBarycentricSafe(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2, float px, float py);

// Weights from the signed sub-areas, negative outside the triangle; false for a triangle of
// exactly zero area, leaving the weights untouched.
bool mvBarycentric(const MvVec2f& P, const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2,
                   MvBarycentricWeights& weights);

// Small 2D helpers.
inline float mvLength(const MvVec2f& v)
{
    return std::sqrt(v.m[0] * v.m[0] + v.m[1] * v.m[1]);
}

inline float mvCross(const MvVec2f& a, const MvVec2f& b)
{
    return a.m[0] * b.m[1] - a.m[1] * b.m[0];
}

// The smaller of two floats by address; the second one on ties.
inline float* mvSmallerOf(float& a, float& b)
{
    return a < b ? &a : &b;
}
