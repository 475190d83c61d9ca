#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

#include <cmath>

// Tests of a 2D point against a triangle p0, p1, p2 (float coordinates).

// Inside or on an edge, for either winding. A triangle with one zero-length edge is the line
// through the midpoint of that edge and the third corner; one whose corners all coincide is
// their centroid. In those cases only points at distance exactly 0 are inside.
bool mvPointInTriangle(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2, float px, float py);

// An edge whose length is not greater than 0 (zero, or NaN) counts as zero. The square root of
// the squared length is above 0 exactly when the squared length is, so the test takes none.
inline bool mvIsZeroLength(const MvVec2f& edge)
{
    return !(edge.m[0] * edge.m[0] + edge.m[1] * edge.m[1] > 0.0f);
}

inline bool mvHasZeroLengthEdge(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2)
{
    return mvIsZeroLength(p0 - p1) || mvIsZeroLength(p1 - p2) || mvIsZeroLength(p2 - p0);
}

// mvPointInTriangle for a triangle without a zero-length edge: the three edge functions have
// one sign (0 counting as either).
inline bool mvPointInTriangleWithEdges(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2, float px, float py)
{
    const float x0 = p0.m[0], y0 = p0.m[1], x1 = p1.m[0], y1 = p1.m[1];
    const float x2 = p2.m[0], y2 = p2.m[1];
    const float c0 = (y0 - y1) * (px - x1) - (x0 - x1) * (py - y1);
    const float c1 = (y1 - y2) * (px - x2) - (x1 - x2) * (py - y2);
    const float c2 = (y2 - y0) * (px - x0) - (x2 - x0) * (py - y0);
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

struct MvBarycentricWeights {
    float w0 = 0;
    float w1 = 0;
    float w2 = 0;
};

// Always gives weights: for a zero-area triangle the point is placed along the longest edge by
// its distance from the edge's start (so never negative, and above 1 beyond the edge's end), or
// on p0 when all corners coincide.
MvBarycentricWeights mvBarycentricSafe(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2, float px, float py);

// The signed areas u0, u1, u2 of the triangles (P, p1, p2), (p0, P, p2), (p0, p1, P) and their
// sum S, the barycentric weights being u / S. In double: the differences and products of float
// coordinates stay (nearly) exact, so a point on a corner gets exact unit weights.
struct MvSubAreas {
    double u0, u1, u2, S;
};

inline MvSubAreas mvSubAreas(const MvVec2f& P, const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2)
{
    const double a0x = double(p0.m[0]) - P.m[0], a0y = double(p0.m[1]) - P.m[1];
    const double a1x = double(p1.m[0]) - P.m[0], a1y = double(p1.m[1]) - P.m[1];
    const double a2x = double(p2.m[0]) - P.m[0], a2y = double(p2.m[1]) - P.m[1];
    const double u0 = a1x * a2y - a1y * a2x;
    const double u1 = a2x * a0y - a2y * a0x;
    const double u2 = a0x * a1y - a0y * a1x;
    return {u0, u1, u2, (u1 + u0) + u2};
}

// The weights of sub-areas whose sum is not 0.
inline MvBarycentricWeights mvWeightsOf(const MvSubAreas& a)
{
    const double r = 1.0 / a.S;
    return {float(a.u0 * r), float(a.u1 * r), float(a.u2 * r)};
}

// True when a weight of mvWeightsOf is certain to be negative, told without its division: a
// sub-area of the other sign than the sum and too large for the quotient to round to -0.
// The comparisons are joined bitwise, not one by one: which sub-area decides cannot be
// foreseen, and one branch on the joined answer costs less than a mispredicted one per area.
inline bool mvOutsideForCertain(const MvSubAreas& a)
{
    const double tiny = std::fabs(a.S) * 0x1p-100;
    const bool below = (a.u0 < -tiny) | (a.u1 < -tiny) | (a.u2 < -tiny);
    const bool above = (a.u0 > tiny) | (a.u1 > tiny) | (a.u2 > tiny);
    return a.S > 0.0 ? below : above;
}

// Weights from the signed sub-areas, negative outside the triangle; false for a triangle of
// exactly zero area, leaving the weights untouched.
inline bool mvBarycentric(const MvVec2f& P, const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2,
                          MvBarycentricWeights& weights)
{
    const MvSubAreas a = mvSubAreas(P, p0, p1, p2);
    if (a.S == 0.0)
        return false;
    weights = mvWeightsOf(a);
    return true;
}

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
