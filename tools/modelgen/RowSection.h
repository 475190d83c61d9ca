#pragma once
// The skin's section along one row of the skin grid: the cone swept by the rays from anatomy::rayCentre
// at the row's elevation. Unlike a ray, the section follows the skin wherever it folds back, round the
// rim of an ear and into the gap behind it.
#include "Vec3.h"

#include <vector>

namespace modelgen {

class RowSection {
public:
    struct Flat {
        double x, z; // the cone flattened: a point's x and z taken from the ray centre
    };

    // The section from `from` to `to`, both on the skin and on the row's cone, `to` further round the head
    // towards the back than `from`.
    RowSection(double elevation, const Vec3& from, const Vec3& to);

    // Whether the section turns back round the vertical axis through the ray centre anywhere: where it does,
    // a ray from the centre would cross the skin more than once.
    bool foldsBack() const;
    // `count` points spread evenly along the section; the first and the last are its two ends.
    std::vector<Vec3> sample(int count) const;

private:
    double elevation_;
    std::vector<Flat> path_;
};

} // namespace modelgen
