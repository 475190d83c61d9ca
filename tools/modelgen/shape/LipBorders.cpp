#include "LipBorders.h"

#include "Anatomy.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

constexpr double kCorner = anatomy::mouthHalfWidth + 0.02;

// What is left of 1 - (x / corner)^2 raised to `power`: 1 at the midline, 0 at the corners and beyond.
double towardsCorner(double x, double power)
{
    const double t = x / kCorner;
    return std::pow(std::max(0.0, 1.0 - t * t), power);
}

} // namespace

double upperLipBorder(double x)
{
    // The Cupid's bow: two peaks half a centimetre either side of the midline, under the philtrum's ridges, and
    // a dip of about 2 mm between them; from the peaks the border falls to the corners.
    const double peaks = 0.15 * gaussian(std::abs(x) - 0.5, 0.32), dip = 0.1 * gaussian(x, 0.2);
    return anatomy::stomionHeight + 0.74 * towardsCorner(std::abs(x), 0.7) + peaks - dip;
}

double lowerLipBorder(double x)
{
    // The lower red is fuller than the upper: about a centimetre tall in the middle, rounding into the corners.
    return anatomy::stomionHeight - 0.97 * towardsCorner(std::abs(x), 0.8);
}

double lowerLipMiddle(double x)
{
    return anatomy::stomionHeight + 0.65 * (lowerLipBorder(x) - anatomy::stomionHeight);
}

double lipRelief(const Vec3& p)
{
    // The head's field is sampled far more often away from the lips than on them.
    const double x = std::abs(p.x);
    if (p.z < 7.0 || x > 2.5 || std::abs(p.y - anatomy::stomionHeight) > 2.0)
        return 0.0;
    // Each ridge falls into the skin outside it over a millimetre or so and runs more slowly into the red,
    // which it rolls over into; both fade before the corners, where the lips turn in.
    const auto ridge = [](double out, double intoSkin, double intoRed) {
        return gaussian(out, out > 0.0 ? intoSkin : intoRed);
    };
    const double upperBorder = 0.07 * ridge(p.y - upperLipBorder(x), 0.1, 0.18);
    const double lowerBorder = 0.03 * ridge(lowerLipBorder(x) - p.y, 0.12, 0.2);
    // The middle of the upper red, its tubercle, hangs a little fuller over the line where the lips meet.
    const double tubercle = 0.03 * gaussian(x, 0.4) * gaussian(p.y - anatomy::stomionHeight - 0.22, 0.15);
    return (upperBorder + lowerBorder + tubercle) * (1.0 - smoothstep(1.7, 2.5, x)) * smoothstep(7.0, 8.0, p.z);
}

} // namespace modelgen
