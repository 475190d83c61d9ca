#pragma once
// Places on the front of the face for the models' local variation. A place is drawn from the seed
// alone, as a point (x, y) seen from the front, and only then found on the mean head: a change of the
// mean head moves the place with the skin instead of drawing another place.
#include "modelgen/common/Random.h"
#include "modelgen/common/Vec3.h"

#include <vector>

namespace modelgen {

struct FrontPlace {
    double x = 0.0, y = 0.0;
};

// The face's ellipse seen from the front: its half width and half height, and its centre's height.
constexpr double kFrontHalfWidth = 6.5, kFrontHalfHeight = 10.5, kFrontCentreY = -2.5;
// How much a point's distance from a place (square cm) counts against its depth in finding the frontmost.
constexpr double kNearnessWeight = 10.0;

// A point of the ellipse that the face covers seen from the front, between the crown's hairline and
// the neck.
inline FrontPlace randomFrontPlace(Random& random)
{
    for (;;) {
        const FrontPlace p{random.uniform(-kFrontHalfWidth, kFrontHalfWidth),
                           random.uniform(kFrontCentreY - kFrontHalfHeight, kFrontCentreY + kFrontHalfHeight)};
        if (p.x * p.x / (kFrontHalfWidth * kFrontHalfWidth) +
                (p.y - kFrontCentreY) * (p.y - kFrontCentreY) / (kFrontHalfHeight * kFrontHalfHeight) <=
            1.0)
            return p;
    }
}

// The point that faces the front at the place: the foremost of the points near it seen from the front.
// `use` leaves points out (a vector of flags, or empty for all points).
inline Vec3 frontmostAt(const std::vector<Vec3>& points, const std::vector<char>& use, const FrontPlace& at)
{
    const auto score = [&](const Vec3& p) {
        return p.z - kNearnessWeight * ((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y));
    };
    size_t best = points.size();
    for (size_t i = 0; i < points.size(); ++i)
        if ((use.empty() || use[i]) && (best == points.size() || score(points[i]) > score(points[best])))
            best = i;
    return points[best];
}

} // namespace modelgen
