#include "NeckShape.h"

#include "Anatomy.h"
#include "modelgen/common/Angles.h"
#include "SmoothJoin.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Horizontal sections are described round a vertical axis at this depth: by the angle from the front
// (0) round to the back (pi) and the distance from the axis.
constexpr double kAxisZ = -2.4;
// The cut under the neck lies at neckCutHeight under the throat and rises this much per cm backwards,
// so that the back of the neck, which starts under the skull, ends higher than the front.
constexpr double kCutFrontZ = 3.3;
constexpr double kCutRise = 0.36;
// How far (cm) up the side and in under the cut the skin rounds off between them.
constexpr double kEdgeRounding = 1.6;
// How gradually (radians) the muscles' ridges stop coming forwards as they reach the midline's side.
constexpr double kMuscleTurn = 0.2;

// How much fuller (cm) the neck's sides and back are than the jaw alone would have them, so that the neck
// measures an adult's 32 to 38 cm round its middle (HeadMesh.TheNeckIsAsFullAsAnAdults). The throat keeps its
// place, as the face's landmarks run down to it; the back fills out from right under the skull, so that no roll
// forms above the cut.
constexpr double kGirth = 0.6;
// And how much fuller still (cm) the lower neck's sides are, in front of the muscles as well as behind them
// so that their ridges still stand out, and its back, so that the mean man measures most men's 38 cm below the
// larynx (HeadMesh.TheNeckIsAsFullAsAnAdults). On the sides it fades out under the jaw, whose outline it would
// blur.
constexpr double kLowerGirth = 0.2;

// The thyroid cartilage's prominence as the skin shows it (cm, but for the notch's share).
struct ThyroidCartilage {
    double top;             // height of the notch between the plates' upper edges
    double halfWidth;       // how far either side of the midline the plates run into the throat
    double fall;            // how far below the top the prominence falls to 1/e
    double apex;            // the rounding of the angle where the plates meet
    double notch;           // the share of the top that the notch takes
    double notchHalfWidth;  // the notch's half width
    double notchHalfHeight; // and half height
};
constexpr ThyroidCartilage kThyroid{-13.6, 1.5, 1.3, 0.1, 0.55, 0.45, 0.35};
// The plates' upper edges rise out of the throat over this span of heights round the notch.
constexpr Ramp kPlatesRise{-0.3, 0.3};
// The cartilage and the larynx stand out of the front of the throat only.
constexpr Ramp kFrontOfTheThroat{1.0, 2.5};
// The larynx's front: its width across the throat and its heights under the jaw.
constexpr double kLarynxWidth = 2.5;
constexpr Ramp kLarynxTop{-12.0, -14.0}, kLarynxBottom{-15.5, -18.0};

// The muscle's angle from the front: at kMuscleTop high, then turning forwards, linearly and with the square of
// the height below it (over at most kMuscleRun cm), but no nearer the midline than kMuscleInnermost.
constexpr double kMuscleTop = -9.5, kMuscleRun = 7.5;
constexpr double kMuscleAngle = 1.38, kMuscleTurnRate = 0.09, kMuscleTurnGain = 0.015, kMuscleInnermost = 0.3;

// The column's half depths at the front and back, and how much they grow down the neck.
constexpr double kFrontDepth = 5.3, kFrontGain = 0.8, kBackDepth = 5.2, kBackGain = 0.6;
constexpr Ramp kFrontGainHeights{-13.5, -16.3}, kBackGainHeights{-11.0, -14.0}, kBackGirthHeights{-9.0, -11.5};
// Its half widths: behind the muscle kFullWidth, narrowing by kMiddleNarrowing to the neck's middle and widening
// by kBaseWidening into the shoulders; in front of it kFrontWidth; blended over a radian past the muscle and
// full up at the jaw's border.
constexpr double kFullWidth = 5.0, kMiddleNarrowing = 0.35, kBaseWidening = 0.55, kFrontWidth = 4.2;
constexpr Ramp kMiddleHeights{-9.5, -12.0}, kBaseHeights{-13.0, -16.5}, kSideGirthHeights{-11.0, -13.0};
constexpr double kBlendPastMuscle = 1.0;
constexpr Ramp kJawBorder{-10.5, -9.0}, kLowerGirthHeights{-10.5, -12.5};

// The relief: the muscles' ridges (kRidge high, kRidgeWidth wide round their angle, from kRidgeHeights down),
// the mean's share of a man's cartilage and the hollow over the breastbone.
constexpr double kRidge = 0.42, kRidgeWidth = 0.36, kCartilageShare = 0.5;
constexpr Ramp kRidgeHeights{-10.0, -12.0};
constexpr double kBreastboneHollow = 0.25, kHollowWidth = 0.22;
constexpr Band kHollowHeights{-15.6, 0.8};

// Inside the head the neck narrows by this share, over these heights, and it ends this high.
constexpr double kInsideNarrowing = 0.45, kNeckTop = 1.0;
constexpr Ramp kInsideHeights{-9.0, -1.0};

// Angle from the front at which the muscle from behind the ear runs at height y: under the ear at the
// top, beside the throat at the bottom, where the two nearly meet over the breastbone. They stay beside
// the midline, so that the bottom of the neck's front does not stand out as a point in profile.
double muscleAngle(double y)
{
    // Behind the jaw's angle it runs down the side, and turns towards the front lower down: round the fuller
    // neck, well before its middle, and fast enough that its ridge still comes forwards down the lower neck
    // past that neck's added width (HeadMesh.NeckIsNarrowerThanTheHeadEndsHigherBehindAndShowsItsMuscles).
    // Where it comes to lie beside the midline it stops turning smoothly, so that no crease runs round the
    // front of the neck above its cut.
    const double down = std::clamp(kMuscleTop - y, 0.0, kMuscleRun);
    return smoothIntersect(kMuscleAngle - kMuscleTurnRate * down - kMuscleTurnGain * down * down, kMuscleInnermost,
                           kMuscleTurn);
}

// Distance from the axis to the skin at angle theta from the front, at height y, before the relief.
double columnRadius(double theta, double y)
{
    // Half depths: the front comes forwards towards the breastbone, as the neck leans forwards from the
    // shoulders; the back slopes backwards from under the skull into them.
    const double front = kFrontDepth + kFrontGain * smoothstep(kFrontGainHeights, y);
    const double back = kBackDepth + kBackGain * smoothstep(kBackGainHeights, y) +
                        (kGirth + kLowerGirth) * smoothstep(kBackGirthHeights, y);
    // Half widths: behind the muscle the neck narrows from the skull and the jaw's angles to its middle
    // and widens again into the shoulders; in front of it, under the jaw, it is narrower still, so that
    // the jaw's lower border and angle stand over it. The two blend over a broad band round the muscle,
    // so that no line shows where they meet; up at the jaw's border the neck stays full, where its join
    // gives the head its width at the angle seen from the front.
    const double full = kFullWidth - kMiddleNarrowing * smoothstep(kMiddleHeights, y) +
                        kBaseWidening * smoothstep(kBaseHeights, y) + kGirth * smoothstep(kSideGirthHeights, y);
    const double m = muscleAngle(y);
    const double behind = std::max(smoothstep(m, m + kBlendPastMuscle, theta), smoothstep(kJawBorder, y));
    const double lower = kLowerGirth * smoothstep(kLowerGirthHeights, y);
    const double width = kFrontWidth + lower + (full - kFrontWidth) * behind;
    const double depth = theta < 0.5 * kPi ? front : back;
    const double s = std::sin(theta) / width, c = std::cos(theta) / depth;
    return 1.0 / std::sqrt(s * s + c * c);
}

// How far the skin stands out of the column: the muscles' ridges, the throat's cartilage, and the hollow
// between the muscles' lower ends over the breastbone. The hollow lies above the cut's edge, so that the
// neck's bottom outline shows no dip.
double relief(double theta, const Vec3& p)
{
    // Both muscles' ridges on either side: theta is taken on the near side only, and one ridge alone would
    // meet its mirror image at the midline at an angle, a crease up the middle of the neck's front.
    const double m = muscleAngle(p.y);
    const double ridge =
        kRidge * smoothstep(kRidgeHeights, p.y) * (gaussian(theta - m, kRidgeWidth) + gaussian(theta + m, kRidgeWidth));
    // The mean carries part of a man's cartilage: with less, a woman's throat, the mean less the throat's
    // mode, sinks into a groove down its middle.
    const double cartilage = kCartilageShare * thyroidProminence(p);
    const double breastboneHollow = kBreastboneHollow * gaussian(theta, kHollowWidth) * gaussian(kHollowHeights, p.y);
    return ridge + cartilage - breastboneHollow;
}

} // namespace

Vec3 neckCutNormal()
{
    return normalized(Vec3{0.0, -1.0, -kCutRise});
}

double heightAboveNeckCut(const Vec3& p)
{
    return p.y - (anatomy::neckCutHeight + kCutRise * (kCutFrontZ - p.z));
}

double thyroidProminence(const Vec3& p)
{
    // Across, the plates fall away steeply from the midline, a V rounded only within a millimetre of it,
    // and run smoothly into the neck at their outer edges.
    const double fromMidline = std::hypot(p.x, kThyroid.apex) - kThyroid.apex;
    const double u = std::min(fromMidline / kThyroid.halfWidth, 1.0);
    const double across = (1.0 - u) * (1.0 - u);
    // Down, the plates' upper edges rise out of the throat over a few millimetres, and the prominence
    // falls back into it towards the ring of cartilage below.
    const double below = kThyroid.top - p.y;
    const double down = smoothstep(kPlatesRise, below) * std::exp(-std::max(below, 0.0) / kThyroid.fall);
    // The notch between the upper edges: a small V cut into the top of the angle.
    const double notch = kThyroid.notch * std::max(0.0, 1.0 - std::abs(p.x) / kThyroid.notchHalfWidth) *
                         gaussian(below, kThyroid.notchHalfHeight);
    // Only on the front of the throat: the back of the neck lies on the same midline.
    return across * down * (1.0 - notch) * smoothstep(kFrontOfTheThroat, p.z);
}

double larynxFront(const Vec3& p)
{
    const double acrossThroat = gaussian(p.x, kLarynxWidth);
    const double underTheJaw = smoothstep(kLarynxTop, p.y) * (1.0 - smoothstep(kLarynxBottom, p.y));
    return acrossThroat * underTheJaw * smoothstep(kFrontOfTheThroat, p.z);
}

double neck(const Vec3& p)
{
    const double x = std::abs(p.x), z = p.z - kAxisZ;
    const double theta = std::atan2(x, z);
    // Narrowing inside the head, so that no fillet forms round its top.
    const double inside = 1.0 - kInsideNarrowing * smoothstep(kInsideHeights, p.y);
    const double radius = (columnRadius(theta, p.y) + relief(theta, p)) * inside;
    const double underCut = -heightAboveNeckCut(p) / std::sqrt(1.0 + kCutRise * kCutRise);
    // The skin rounds off into the cut over the same few millimetres up the side as in under it, so the
    // two are joined in centimetres: joined in radii, the side would run on almost to the cut and turn under
    // there at a lip, sharpest at the front, which leans forwards over it (HeadMesh.TheNecksFrontRoundsOffIntoItsCut).
    const double rounded = smoothIntersect(std::hypot(x, z) - radius, underCut, kEdgeRounding);
    // In radii of the section rather than centimetres: the breadth of the neck's joins to the head is set
    // for that measure. From the cut up to inside the skull, so that the top never shows.
    return std::max(rounded / radius, p.y - kNeckTop);
}

} // namespace modelgen
