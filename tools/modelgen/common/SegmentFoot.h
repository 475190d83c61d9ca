#pragma once
// Where a point of a plane lies against a segment of it: for lines and bands drawn on flat charts of the
// skin, such as the hairline, the ear's ridges and the folds of the face.
#include "Vec3.h"

#include <cmath>

namespace modelgen {

struct PlanePoint {
    double x, y;
};

struct SegmentFoot {
    double lineShare;    // where the perpendicular from the point meets the segment's line, 0 at a and 1 at b
    double segmentShare; // the share of the segment's nearest point: lineShare clamped to 0..1
    double distance;     // from the segment's nearest point
};

inline SegmentFoot footOnSegment(const PlanePoint& q, const PlanePoint& a, const PlanePoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lineShare = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
    const double segmentShare = clamp01(lineShare);
    return {lineShare, segmentShare, std::hypot(q.x - a.x - segmentShare * dx, q.y - a.y - segmentShare * dy)};
}

} // namespace modelgen
