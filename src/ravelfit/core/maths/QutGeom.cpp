/*
 * Closest-point searches on segments and polylines that return squared distances, plus
 * neighbouring index pairs with weights for linear interpolation.
 */
#include "ravelfit/core/maths/QutGeom.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

#include <algorithm>
#include <limits>

float qutClosestPointOnSegment(const MvVec2f& A, const MvVec2f& B, const MvVec2f& Q, MvVec2f& R)
{
    const MvVec2f e = B - A;
    const float L = e.m[0] * e.m[0] + e.m[1] * e.m[1];
    if (!(L > 0.0f)) {
        R = A;
    } else {
        const MvVec2f q = Q - A;
        // This is the projection parameter along e, clamped to the segment. A (0,0), B (2,0) and Q
        // (3,1) give t = 1.5, clamped to 1, so R is B and the result is 2.
        float t = (q.m[0] * e.m[0] + q.m[1] * e.m[1]) / L;
        if (t < 0.0f)
            t = 0.0f;
        else if (t > 1.0f)
            t = 1.0f;
        R = A + e * t;
    }
    const float dx = R.m[0] - Q.m[0], dy = R.m[1] - Q.m[1];
    return dx * dx + dy * dy;
}

float qutClosestPointOnPolyline(const std::vector<MvVec2f>& polyline, const MvVec2f& Q, MvVec2f& R)
{
    mvAssert(!polyline.empty(), mvid::polylineEmpty);
    R = polyline[0];
    const MvVec2f d = polyline[0] - Q;
    float best = d.m[0] * d.m[0] + d.m[1] * d.m[1];
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
        MvVec2f onSegment;
        const float distance = qutClosestPointOnSegment(polyline[k], polyline[k + 1], Q, onSegment);
        if (distance < best) {
            best = distance;
            R = onSegment;
        }
    }
    return best;
}

MvBilinearIndices mvBilinearIndices(float x, int lo, int hi)
{
    MvBilinearIndices result;
    result.i0 = mvTruncToInt(x);
    // i1 stays at i0 when i0 is the largest int, so i0 + 1 cannot overflow. x = 2.25 gives i0 2,
    // i1 3, w0 0.75 and w1 0.25; with hi 2, i1 then clamps to 2 while the weights stay as they
    // are.
    result.i1 = result.i0 == std::numeric_limits<int>::max() ? result.i0 : result.i0 + 1;
    result.w0 = float(result.i1) - x;
    result.w1 = 1.0f - result.w0;
    result.i0 = std::clamp(result.i0, lo, hi);
    result.i1 = std::clamp(result.i1, lo, hi);
    return result;
}
