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

// The area under the line through `knots` from the first knot up to `at`, the line taken as nothing outside the
// knots. Two knots at one place make a step.
template <size_t N>
constexpr double piecewiseLinearIntegral(const Knot (&knots)[N], double at)
{
    double sum = 0.0;
    for (size_t k = 1; k < N && at > knots[k - 1].at; ++k) {
        const Knot& a = knots[k - 1];
        const Knot& b = knots[k];
        if (b.at == a.at)
            continue;
        const double to = at < b.at ? at : b.at;
        const double valueThere = a.value + (b.value - a.value) * (to - a.at) / (b.at - a.at);
        sum += (to - a.at) * 0.5 * (a.value + valueThere);
    }
    return sum;
}

} // namespace modelgen
