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
    double share;    // where the perpendicular from the point meets the segment's line, 0 at a and 1 at b
    double along;    // the share of the segment's nearest point, clamped to 0..1
    double distance; // from the segment's nearest point
};

inline SegmentFoot footOnSegment(const PlanePoint& q, const PlanePoint& a, const PlanePoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double share = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
    const double along = clamp01(share);
    return {share, along, std::hypot(q.x - a.x - along * dx, q.y - a.y - along * dy)};
}

} // namespace modelgen
