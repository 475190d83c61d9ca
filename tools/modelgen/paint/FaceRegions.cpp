#include "FaceRegions.h"
#include "modelgen/shape/SolidPrimitives.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "Hairline.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/LipBorders.h"
#include "modelgen/common/PiecewiseLinear.h"
#include "modelgen/common/SegmentFoot.h"

#include <algorithm>
#include <cmath>

namespace modelgen::paint {

namespace {

// The beard's upper edge by distance from the midline: just under the nose across the upper lip, down round
// the mouth's corners, and up the cheek to the sideburn in front of the ear.
double beardEdgeHeight(double x)
{
    static const Knot knots[] = {{0.0, -4.6}, {1.4, -4.7}, {2.5, -5.6}, {3.4, -5.8},
                                 {4.8, -4.8}, {6.2, -3.0}, {7.4, -1.4}};
    return piecewiseLinear(knots, x);
}

} // namespace

namespace {

// A fold fades in just before its start and out just past its end (shares of its length).
constexpr Ramp kFoldFadesIn{-0.15, 0.2}, kFoldFadesOut{0.8, 1.15};

// The brows: their inner end and length across the face (cm), their half width at the inner end and how much
// narrower at the outer; the box they lie in; the arch of their middle line (its height at the inner end, its
// rise and the share of a half turn it runs through); the softness of their edges (shares of the half width) and
// their ends (shares of their length).
constexpr double kBrowInnerEnd = 0.9, kBrowLength = 4.7, kBrowHalfWidth = 0.36, kBrowNarrowing = 0.2;
constexpr double kBrowsFrom = 4.0, kBrowsInner = 0.8, kBrowsOuter = 6.0;
constexpr double kBrowLine = 1.85, kBrowArch = 0.55, kBrowArchTurn = 0.85;
constexpr double kBrowEdgeInner = 0.6, kBrowEdgeOuter = 1.25;
constexpr Ramp kBrowStart{-0.05, 0.08}, kBrowEnd{0.9, 1.05};

// The lips' red ends within half a millimetre of its borders, in front of kLipsFrom.
constexpr double kLipsFrom = 7.0, kLipEdge = 0.05;

// The beard: its edge's softness under the nose, and how much softer over the cheeks; where it ends down the neck
// and how far back it reaches.
constexpr double kBeardFade = 0.5, kBeardFadeGain = 0.6;
constexpr Ramp kBeardFadeSides{1.2, 3.0}, kBeardBottom{-11.5, -13.5}, kBeardDepths{-1.0, 2.5};

// The cheeks' and the eyes' regions.
constexpr double kCheekWidth = 1.8;
constexpr Vec3 kUnderEyeCentre{3.1, -1.35, 7.2};
constexpr double kUnderEyeWidth = 0.85;
constexpr Ramp kUnderEyeDepths{5.5, 6.8};
constexpr Vec3 kEyeSurroundCentre{3.1, 0.25, 6.6}, kEyeSurroundSpread{3.2, 1.6, 2.0};
constexpr Ramp kEyeSurroundEdge{0.6, 1.15};

// The jaw's shadow: its band's height below the jaw's angle at the midline, its rise towards the sides, its
// width and how far back it reaches.
constexpr double kJawShadowDrop = 2.5, kJawShadowRise = 2.3, kJawShadowWidth = 1.3;
constexpr Ramp kJawShadowSides{0.5, 5.5}, kJawShadowDepths{-1.0, 2.0};

// The folds from the nose to the mouth and from the mouth towards the jaw: their ends, widths and depths.
constexpr double kNoseFoldFromX = 2.2, kNoseFoldFromY = -4.2, kNoseFoldToX = 3.1, kNoseFoldToY = -7.3;
constexpr double kNoseFoldWidth = 0.3;
constexpr Ramp kNoseFoldDepths{4.5, 6.0};
constexpr double kJawFoldFromX = 2.75, kJawFoldFromY = -7.2, kJawFoldToX = 3.2, kJawFoldToY = -9.2;
constexpr double kJawFoldWidth = 0.45;
constexpr Ramp kJawFoldDepths{3.5, 5.0};

// The ear's oval region and its soft edge.
constexpr Vec3 kEarSpread{4.0, 12.0, 4.4};
constexpr Ramp kEarEdge{0.75, 1.05};

} // namespace

double alongFold(const Vec3& p, double ax, double ay, double bx, double by, double width)
{
    const SegmentFoot foot = footOnSegment({std::abs(p.x), p.y}, {ax, ay}, {bx, by});
    return gaussian(foot.distance, width) * smoothstep(kFoldFadesIn, foot.lineShare) *
           (1.0 - smoothstep(kFoldFadesOut, foot.lineShare));
}

double hair(const Vec3& p)
{
    // The line keeps clear of the ears; the gap behind a free ear stays bare whatever its course.
    return hairCover(p) * (1.0 - behindEars(p));
}

double skin(const Vec3& p)
{
    return 1.0 - hair(p);
}

namespace {

// How far along the brow x lies: 0 at its inner end, 1 at its outer.
double alongBrow(double x)
{
    return (std::abs(x) - kBrowInnerEnd) / kBrowLength;
}

} // namespace

double browHalfWidth(double x)
{
    return kBrowHalfWidth - kBrowNarrowing * std::clamp(alongBrow(x), 0.0, 1.0);
}

double brows(const Vec3& p)
{
    const double x = std::abs(p.x);
    if (p.z < kBrowsFrom || x < kBrowsInner || x > kBrowsOuter)
        return 0.0;
    const double f = alongBrow(x);
    const double centre = kBrowLine + kBrowArch * std::sin(kPi * std::clamp(f, 0.0, 1.0) * kBrowArchTurn);
    const double halfWidth = browHalfWidth(x);
    const double across =
        1.0 - smoothstep(halfWidth * kBrowEdgeInner, halfWidth * kBrowEdgeOuter, std::abs(p.y - centre));
    const double along = smoothstep(kBrowStart, f) * (1.0 - smoothstep(kBrowEnd, f));
    return across * along;
}

double lips(const Vec3& p)
{
    if (p.z < kLipsFrom)
        return 0.0;
    // The red ends on the ridge along each border, within half a millimetre, as a person's does: a soft edge
    // would blur the two lips into one pink shape, and an edge that followed the lips' field would lie a
    // millimetre or two off the shape's border.
    const double x = std::abs(p.x);
    return smoothstep(0.0, kLipEdge, upperLipBorder(x) - p.y) * smoothstep(0.0, kLipEdge, p.y - lowerLipBorder(x));
}

double beard(const Vec3& p)
{
    const double edge = beardEdgeHeight(std::abs(p.x));
    // Sharp under the nose, where the upper lip's stubble starts at the nostrils; softer over the cheeks.
    const double fade = kBeardFade + kBeardFadeGain * smoothstep(kBeardFadeSides, std::abs(p.x));
    const double below = smoothstep(edge, edge - fade, p.y) * (1.0 - smoothstep(kBeardBottom, p.y));
    return below * smoothstep(kBeardDepths, p.z) * (1.0 - lips(p));
}

double cheeks(const Vec3& p)
{
    return gaussian(length(leftSide(p) - anatomy::leftCheekPaintCentre), kCheekWidth);
}

double underEyes(const Vec3& p)
{
    return gaussian(length(leftSide(p) - kUnderEyeCentre), kUnderEyeWidth) * smoothstep(kUnderEyeDepths, p.z);
}

double eyeSurround(const Vec3& p)
{
    const Vec3 d = leftSide(p) - kEyeSurroundCentre;
    // An oval round the eye, from the brow's lower edge to the top of the cheek, widest across.
    const Vec3& spread = kEyeSurroundSpread;
    const double r = std::sqrt(d.x * d.x / spread.x + d.y * d.y / spread.y + d.z * d.z / spread.z);
    return (1.0 - smoothstep(kEyeSurroundEdge, r)) * (1.0 - brows(p));
}

double jawShadow(const Vec3& p)
{
    // The band along the lower edge of the jaw and the skin just under it.
    const double x = std::abs(p.x);
    const double edge = anatomy::gonionHeight - kJawShadowDrop + kJawShadowRise * smoothstep(kJawShadowSides, x);
    return gaussian(p.y - edge, kJawShadowWidth) * smoothstep(kJawShadowDepths, p.z) * (1.0 - lips(p));
}

double noseToMouthFolds(const Vec3& p)
{
    // From above the nostril wing down and out past the mouth corner.
    return alongFold(p, kNoseFoldFromX, kNoseFoldFromY, kNoseFoldToX, kNoseFoldToY, kNoseFoldWidth) *
           smoothstep(kNoseFoldDepths, p.z);
}

double mouthToJawFolds(const Vec3& p)
{
    // From just below the mouth corner down and a little out towards the jaw's border; broader than the
    // fold above, as the cheek sags over it rather than creasing.
    return alongFold(p, kJawFoldFromX, kJawFoldFromY, kJawFoldToX, kJawFoldToY, kJawFoldWidth) *
           smoothstep(kJawFoldDepths, p.z);
}

double ears(const Vec3& p)
{
    const Vec3 d = leftSide(p) - anatomy::leftEarPaintCentre;
    const Vec3& spread = kEarSpread;
    return 1.0 - smoothstep(kEarEdge, std::sqrt(d.x * d.x / spread.x + d.y * d.y / spread.y + d.z * d.z / spread.z));
}

} // namespace modelgen::paint
