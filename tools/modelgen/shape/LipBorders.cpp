#include "LipBorders.h"

#include "Anatomy.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

constexpr double kCorner = anatomy::mouthHalfWidth + 0.02;

// The upper border: its height over the line where the lips meet, falling to the corners as a power of the reach,
// and the bow's peaks (kPeak high) and dip (kDip deep).
constexpr double kUpperRed = 0.74, kUpperFall = 0.7;
constexpr double kPeak = 0.15, kDip = 0.1, kDipWidth = 0.2;
constexpr Band kPeaks{0.5, 0.32};
// The lower border's depth under that line and its fall; its fullest point lies this far down the red.
constexpr double kLowerRed = 0.97, kLowerFall = 0.8, kLowerMiddle = 0.65;

// The box outside which the ridges are nothing: in front of kFrontFrom, within kHalfWidth of the midline and
// kHalfHeight of the line where the lips meet.
constexpr double kFrontFrom = 7.0, kHalfWidth = 2.5, kHalfHeight = 2.0;
// Each ridge's height (cm) and its falls into the skin and into the red.
constexpr double kUpperRidge = 0.07, kUpperIntoSkin = 0.1, kUpperIntoRed = 0.18;
constexpr double kLowerRidge = 0.03, kLowerIntoSkin = 0.12, kLowerIntoRed = 0.2;
// The tubercle's fullness, its width and its band above the line where the lips meet.
constexpr double kTubercle = 0.03, kTubercleWidth = 0.4;
constexpr double kTubercleHeight = 0.22, kTubercleBand = 0.15;
// All of it fades out before the corners and behind the lips' front.
constexpr Ramp kBeforeTheCorners{1.7, 2.5}, kBehindTheFront{7.0, 8.0};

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
    const double peaks = kPeak * gaussian(kPeaks, std::abs(x)), dip = kDip * gaussian(x, kDipWidth);
    return anatomy::stomionHeight + kUpperRed * towardsCorner(std::abs(x), kUpperFall) + peaks - dip;
}

double lowerLipBorder(double x)
{
    // The lower red is fuller than the upper: about a centimetre tall in the middle, rounding into the corners.
    return anatomy::stomionHeight - kLowerRed * towardsCorner(std::abs(x), kLowerFall);
}

double lowerLipMiddle(double x)
{
    return anatomy::stomionHeight + kLowerMiddle * (lowerLipBorder(x) - anatomy::stomionHeight);
}

double lipRelief(const Vec3& p)
{
    // The head's field is sampled far more often away from the lips than on them.
    const double x = std::abs(p.x);
    if (p.z < kFrontFrom || x > kHalfWidth || std::abs(p.y - anatomy::stomionHeight) > kHalfHeight)
        return 0.0;
    // Each ridge falls into the skin outside it over a millimetre or so and runs more slowly into the red,
    // which it rolls over into; both fade before the corners, where the lips turn in.
    const auto ridge = [](double out, double intoSkin, double intoRed) {
        return gaussian(out, out > 0.0 ? intoSkin : intoRed);
    };
    const double upperBorder = kUpperRidge * ridge(p.y - upperLipBorder(x), kUpperIntoSkin, kUpperIntoRed);
    const double lowerBorder = kLowerRidge * ridge(lowerLipBorder(x) - p.y, kLowerIntoSkin, kLowerIntoRed);
    // The middle of the upper red, its tubercle, hangs a little fuller over the line where the lips meet.
    const double tubercle = kTubercle * gaussian(x, kTubercleWidth) *
                            gaussian(p.y - anatomy::stomionHeight - kTubercleHeight, kTubercleBand);
    return (upperBorder + lowerBorder + tubercle) * (1.0 - smoothstep(kBeforeTheCorners, x)) *
           smoothstep(kBehindTheFront, p.z);
}

} // namespace modelgen
