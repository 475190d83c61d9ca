#include "CraniumAndJaw.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

namespace {

// The vault's half width (before the temples draw in), half height and half depth.
constexpr Vec3 kCraniumRadii{7.6, 8.7, 9.6};
// How much narrower the vault is below the brow, and the heights over which it narrows.
constexpr double kTempleNarrowing = 0.065;
constexpr Ramp kTempleNarrowingHeights{2.0, -3.0};
// The root of the power 2.5 of the vault's rounder top.
constexpr double kInverseExponent = 0.4;

// The lower face's ellipsoid before it narrows, leans and is cut.
constexpr Ellipsoid kLowerFace{{0.0, -4.3, 1.6}, {6.2, 7.4, 7.0}};
// Where the lower face starts to narrow: this high at the back, kOnsetDrop lower at the front over
// kOnsetDepths, down to kTaperEnd, where it has narrowed by kTaper.
constexpr double kOnsetHeight = -1.0, kOnsetDrop = 2.0, kTaperEnd = -11.0, kTaper = 0.3;
constexpr Ramp kOnsetDepths{2.0, 6.0};
// How much of the narrowing the back keeps, and how much more the front takes: kFrontTaper at the mouth,
// less by kChinBroadening below the lips (over kChinHeights), across kFrontDepths.
constexpr double kBackTaper = 0.75, kFrontTaper = 0.25, kChinBroadening = 0.4;
constexpr Ramp kChinHeights{-7.5, -9.5};
constexpr Ramp kFrontDepths{1.0, 6.0};
// The forward lean below the mouth: kLean cm per cm below kLeanFrom, a kSideLeanLoss less at the sides.
constexpr double kLeanFrom = -7.0, kLean = -0.3, kSideLeanLoss = 0.6;
constexpr Ramp kLeanSides{3.0, 5.5};
// How far the side of the face falls back below the cheekbones, and where.
constexpr double kFallBack = 0.7;
constexpr Ramp kFallBackSides{3.2, 6.0}, kFallBackDepths{1.0, 5.5}, kFallBackHeights{-2.0, -5.5};
// The angles of the jaw and the chin's fill, as swellings of the lower face.
constexpr Swelling kJawAngle{0.45, {4.6, -9.0, 1.0}, {1.5, 4.0, 3.0}};
constexpr Swelling kChinFill{0.8, {0.0, -11.0, 6.4}, {8.0, 1.5, 2.0}};
// The cut under the jaw: its height at the midline, how fast it rises to the sides (cm per square cm), and
// the rounding of its edge.
constexpr double kUndersideHeight = -11.8, kUndersideRise = 0.12, kUndersideRounding = 0.8;

// The chin's flat front: its height (cm) and its spreads across (of a power 1.5), down and in depth.
constexpr double kChinFrontHeight = 0.52;
constexpr Vec3 kChinFrontSpread{3.8, 1.4, 2.5};
// The groove above it, under the lower lip: its depth and spread.
constexpr double kChinGrooveDepth = 0.24;
constexpr Vec3 kChinGrooveSpread{2.5, 0.4, 3.0};

} // namespace

// A rounder-topped ellipsoid (exponent 2.5): the skull is broad above the temples.
double cranium(const Vec3& p)
{
    const Vec3 d = p - anatomy::craniumCentre;
    // The temples draw in below the brow, so that the cheekbones are the widest part of the face.
    const Vec3 r{kCraniumRadii.x * (1.0 - kTempleNarrowing * smoothstep(kTempleNarrowingHeights, p.y)), kCraniumRadii.y,
                 kCraniumRadii.z};
    // |t|^2.5 without a general power, which is slow on some runtimes.
    const auto power = [](double t) { return t * t * std::sqrt(std::abs(t)); };
    const double n = std::pow(power(d.x / r.x) + power(d.y / r.y) + power(d.z / r.z), kInverseExponent);
    return (n - 1.0) * r.x;
}

// Lower face and jaw: an ellipsoid that narrows towards the chin, with the angles of the jaw swelling at the
// back of its lower edge and the chin filling its lower front.
double jaw(const Vec3& p)
{
    // It narrows from just under the cheekbones down to the chin, so that the face is widest at the cheekbones
    // and not full to the jaw line; at the front only from lower down, or the mouth's corners turn sideways.
    // It narrows less at the back, towards the angles of the jaw; and below the lips less at the front too, so
    // that the chin is broad across its front: a chin that narrowed to a point would leave the mouth standing
    // ahead of the lower face as a muzzle in three-quarter view (HeadMesh.MouthSitsInTheLowerFaceWithoutAMuzzle).
    const double onset = kOnsetHeight - kOnsetDrop * smoothstep(kOnsetDepths, p.z);
    const double front = kFrontTaper - kChinBroadening * smoothstep(kChinHeights, p.y);
    const double taper =
        1.0 - kTaper * smoothstep(onset, kTaperEnd, p.y) * (kBackTaper + front * smoothstep(kFrontDepths, p.z));
    // Its front leans forwards below the mouth, so that the chin grows out of it instead of standing on it;
    // less at the sides, where a forward lean rounds the lower cheek into jowls.
    const double below = kLeanFrom - p.y;
    const double lean = kLean * (1.0 - kSideLeanLoss * smoothstep(kLeanSides, std::abs(p.x))) *
                        (below > 0.0 ? below + std::log1p(std::exp(-below)) : std::log1p(std::exp(below)));
    const double face = ellipsoid({p.x / taper, p.y, p.z + lean}, kLowerFace);
    // Below the cheekbones the side of the face falls back towards the ear, so that the face narrows from the
    // cheekbones to the mouth; a full ellipsoid there stands out beside the mouth as a muzzle.
    const double fallBack = kFallBack * smoothstep(kFallBackSides, std::abs(p.x)) * smoothstep(kFallBackDepths, p.z) *
                            smoothstep(kFallBackHeights, p.y);
    // Swellings, not solids joined on: a joined solid's fillet shows as a line from the ear to the chin.
    const double angles = swellingAt(kJawAngle, leftSide(p));
    const double chin = swellingAt(kChinFill, p);
    // The underside is cut near level, rising towards the sides, so that the chin ends at a rounded edge
    // (where the frontal outline shows its end) and the underside runs back to the throat.
    const double underside = kUndersideHeight + kUndersideRise * p.x * p.x - p.y;
    return smoothIntersect(face + fallBack - angles - chin, underside, kUndersideRounding);
}

// The front of the chin, flat across its middle, and a soft groove between it and the lower lip, so that the
// chin reads as its own shape with a soft point; a deeper groove would set the chin back under the lips as a knob
// (HeadMesh.MouthSitsInTheLowerFaceWithoutAMuzzle). Broad
// enough to carry the lower face under the lips, but falling off gently at its sides: a flat front with steep sides
// stands out as a knob on a woman's narrower jaw.
double chinFront(const Vec3& p)
{
    const Vec3 d = p - anatomy::chinFrontCentre;
    const Vec3& spread = kChinFrontSpread;
    const double across = d.x * d.x / spread.x;
    const double front =
        kChinFrontHeight * std::exp(-(across * std::sqrt(across) + d.y * d.y / spread.y + d.z * d.z / spread.z));
    const Vec3 grooveCentre{0.0, anatomy::chinGrooveHeight, anatomy::chinFrontCentre.z};
    const double groove = swellingAt({kChinGrooveDepth, grooveCentre, kChinGrooveSpread}, p);
    return front - groove;
}

} // namespace modelgen
