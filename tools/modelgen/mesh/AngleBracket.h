#pragma once
// Where an angle falls among the points of a closed loop, sorted by angle about an axis: the two points either
// side of it, going round past -pi to pi, and how far it lies from the one to the other.
#include "modelgen/common/Angles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace modelgen {

struct AngleBracket {
    size_t before, after; // indices of the loop's points either side
    double share;         // of the way from `before` to `after`, in [0, 1]
};

// `sortedAngles` is not empty and in increasing order in [-pi, pi]. Where two points share an angle the share
// is 0, at the first.
inline AngleBracket bracketAngle(const std::vector<double>& sortedAngles, double angle)
{
    const size_t count = sortedAngles.size();
    const size_t next = std::lower_bound(sortedAngles.begin(), sortedAngles.end(), angle) - sortedAngles.begin();
    const size_t before = (next + count - 1) % count, after = next % count;
    const double span = std::remainder(sortedAngles[after] - sortedAngles[before], 2.0 * kPi);
    const double share = span > 0.0 ? std::remainder(angle - sortedAngles[before], 2.0 * kPi) / span : 0.0;
    return {before, after, std::clamp(share, 0.0, 1.0)};
}

} // namespace modelgen
