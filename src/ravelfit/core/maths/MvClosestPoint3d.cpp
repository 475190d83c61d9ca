#include "ravelfit/core/maths/MvClosestPoint3d.h"

MvVec3d mvClosestPointOnSegmentToOrigin(const MvVec3d& A, const MvVec3d& B)
{
    const MvVec3d e = B - A;
    const double L = e.mag2();
    if (L == 0.0)
        return A;
    const double a = mvDot(A, e);
    const double b = mvDot(B, e);
    // Both ends on the same side of the origin's foot (or a NaN product): the nearer end.
    if (!(a * b <= 0.0))
        return A.mag2() < B.mag2() ? A : B;
    return A - e * (a / L);
}

namespace {

const MvVec3d& nearestToOrigin(const MvVec3d& p, const MvVec3d& q)
{
    return q.mag2() < p.mag2() ? q : p;
}

// The three edges' nearest points; the nearest of them, earlier edges winning ties.
MvVec3d nearestOnEdges(const MvVec3d& a, const MvVec3d& b, const MvVec3d& c)
{
    const MvVec3d ab = mvClosestPointOnSegmentToOrigin(a, b);
    const MvVec3d bc = mvClosestPointOnSegmentToOrigin(b, c);
    const MvVec3d ca = mvClosestPointOnSegmentToOrigin(c, a);
    return nearestToOrigin(nearestToOrigin(ab, bc), ca);
}

// The origin's side of edge p-q within the plane of normal n.
bool insideEdge(const MvVec3d& p, const MvVec3d& q, const MvVec3d& foot, const MvVec3d& n)
{
    return mvDot(mvCross(q - p, foot - p), n) >= 0.0;
}

} // namespace

MvVec3d mvClosestPointOnTriangle(const MvVec3d& Q, const MvVec3d& V0, const MvVec3d& V1, const MvVec3d& V2)
{
    // Relative to Q, the answer is the triangle's point nearest to the origin.
    const MvVec3d a = V0 - Q, b = V1 - Q, c = V2 - Q;
    const MvVec3d n = mvCross(b - a, c - a);
    const double n2 = n.mag2();
    if (n2 == 0.0) {
        // Degenerate: the longest edge holds the whole triangle.
        const double ab = (b - a).mag2(), bc = (c - b).mag2(), ca = (a - c).mag2();
        if (ab >= bc && ab >= ca)
            return mvClosestPointOnSegmentToOrigin(a, b);
        if (bc >= ca)
            return mvClosestPointOnSegmentToOrigin(b, c);
        return mvClosestPointOnSegmentToOrigin(c, a);
    }
    const MvVec3d foot = n * (mvDot(a, n) / n2);
    if (insideEdge(a, b, foot, n) && insideEdge(b, c, foot, n) && insideEdge(c, a, foot, n))
        return foot;
    return nearestOnEdges(a, b, c);
}
