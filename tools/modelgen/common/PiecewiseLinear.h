#pragma once
// A line drawn through knots, for maps given as a few measured points.
#include <cstddef>

namespace modelgen {

struct Knot {
    double at, value;
};

// The value along the line through `knots`, in increasing order of `at`: on along the first segment before
// the first knot, level past the last.
template <size_t N>
constexpr double piecewiseLinear(const Knot (&knots)[N], double at)
{
    for (size_t k = 1; k < N; ++k)
        if (at <= knots[k].at) {
            const double f = (at - knots[k - 1].at) / (knots[k].at - knots[k - 1].at);
            return knots[k - 1].value + f * (knots[k].value - knots[k - 1].value);
        }
    return knots[N - 1].value;
}

} // namespace modelgen
