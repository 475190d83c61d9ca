// The designed shape fields of the neck and the throat.
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/shape/NeckShape.h"

#include <algorithm>
#include <cmath>

namespace modelgen::shapefields {

// The neck: out from its axis (kNeckAxisZ deep), parallel to the cut near it, between the heights kNeckHeights
// and within kNeckReach of its axis; the cut's middle, within kCutMiddle of the axis, scales as a whole.
constexpr double kNeckAxisZ = 2.4, kNeckGrowth = 0.32, kCutMiddle = 4.0;
constexpr Ramp kNearTheCut{2.5, 0.5}, kNeckHeights{-9.0, -15.0}, kNeckReach{5.0, 9.0};
// Out from the neck's own axis, fading out towards the jaw, so that a thick neck leaves the chin and the underside
// of the jaw where they are. Near the cut it moves parallel to the cut, which stays flat with an even rim
// (HeadMesh.TheNecksRimRunsEvenlyRoundIt); higher up it moves level, so that the throat's front and its cartilage
// stay where they are. The cut's middle shrinks towards the axis in proportion, as the cut itself does: moved by the
// rim's full step, the skin near the axis crossed it and the cut turned over under a thin neck. The cut so takes a
// smaller share of the mode's deviation, which is set for the neck's girth to keep its spread of 1.5 cm a deviation
// round its middle (and stays above the jaw width's, so that the modes keep their order).
Vec3 neckThickness(const Vec3& p)
{
    const Vec3 level{p.x, 0.0, p.z + kNeckAxisZ};
    const Vec3 radial =
        level - neckCutNormal() * (dot(level, neckCutNormal()) * smoothstep(kNearTheCut, heightAboveNeckCut(p)));
    const double onNeck = smoothstep(kNeckHeights, p.y) * (1.0 - smoothstep(kNeckReach, length(radial)));
    return radial * (kNeckGrowth * onNeck / std::max(length(radial), kCutMiddle));
}

constexpr double kCartilageForward = 0.2, kLarynxForward = 0.03, kAngleShare = 0.45;
// The cartilage's rounded change: as wide as kRoundedCartilageWidth, falling by 1/e every kRoundedCartilageFall below
// kRoundedCartilageTop, on the front of the throat only. It rises over kRoundedCartilageRise, from under the chin,
// where a change forwards runs along the skin, to past its top, so that on the throat's upper part it rises by at most
// 0.54 of its size per cm. At the slider's flat end the worst skin triangle at the cartilage's top keeps a cosine of
// 0.30 against the mean head's; rising from -12.6 to the top and 1.3 wide it kept 0.05, rising as now but 1.3 wide
// 0.16, and rising from -12.2, 2.2 wide, 0.20 (ShapeModes.TheSlidersEndsTurnNoSkinTriangleOver). Rising so gently, the
// broad part leaves random faces' jaw undersides bent no more than the narrow one did, 0.218/cm; rising steeply from
// -12.6, 1.8 cm wide bent them 0.32/cm (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks).
constexpr double kRoundedCartilageTop = -14.2, kRoundedCartilageFall = 1.0, kRoundedCartilageWidth = 2.2;
constexpr Ramp kRoundedCartilageRise{-11.8, -14.6}, kFrontOfTheThroat{1.0, 2.5};

namespace {
double roundedCartilage(const Vec3& p)
{
    const double below = std::max(kRoundedCartilageTop - p.y, 0.0);
    return gaussian(p.x, kRoundedCartilageWidth) * smoothstep(kRoundedCartilageRise, p.y) *
           std::exp(-below / kRoundedCartilageFall) * smoothstep(kFrontOfTheThroat, p.z);
}
} // namespace

// The thyroid cartilage on the front of the throat, below the chin's join to the neck: a man's stands out
// (HeadMesh.TheMeanMansThroatShowsItsCartilage). A share of the change is the cartilage's own angle, with the notch on
// its top (HeadMesh.TheMeanMansCartilageIsAnAngleWithANotchOnTop); the rest is rounded across and rises gently from
// under the chin, so that a throat ten deviations flatter sinks into a broad hollow: the angle's steep upper edge,
// taken away whole, turned the skin under the chin over. Broad, the rounded part fills the notch less and leaves more
// of the mode's size to the angle: the mean man's notch lies 0.15 mm behind the skin beside it, 0.11 mm while the
// rounded part was 1.3 cm wide. Part of the change is the larynx's smooth front, so that women, who take the mode
// away, keep a throat without a groove (HeadMesh.TheThroatHasNoGrooveDownItsMiddle).
Vec3 throat(const Vec3& p)
{
    const double cartilage = kAngleShare * thyroidProminence(p) + (1.0 - kAngleShare) * roundedCartilage(p);
    return Vec3{0.0, 0.0, kCartilageForward * cartilage + kLarynxForward * larynxFront(p)};
}

} // namespace modelgen::shapefields
