#include "ShapeFieldParts.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EarShape.h"

#include <algorithm>
#include <cmath>

namespace modelgen::shapefields {

double sign(double v)
{
    return v < 0.0 ? -1.0 : 1.0;
}

// The regions the modes' changes fall off over: a centre and radii per axis.
constexpr Vec3 kEyeRadii{2.1, 2.0, 2.4};
constexpr Vec3 kMouthRadii{3.0, 1.5, 1.6};
constexpr Vec3 kChinRadii{4.0, 3.0, 3.8};
constexpr Vec3 kCheekRadii{3.9, 8.5, 3.8};
constexpr double kCheekRadiusDown = 5.5;
// The cheek's fullness fades out between these heights, under the lower lids, which it leaves where they are.
constexpr Ramp kUnderTheLids{-2.0, 0.0};
// The ear's share fades out between these distances outside its outline (cm): over a span wide enough that a large
// ear stretches the head round it instead of folding it over.
constexpr Ramp kEarShareFade{0.3, 3.0};
constexpr Vec3 kBrowRadii{2.8, 1.2, 1.8};
// The face's front, the neck's fade above its cut, and the lower face.
constexpr Ramp kFrontDepths{-2.0, 4.0}, kNeckFade{-12.0, -16.0}, kLowerFaceHeights{-2.0, -7.0};
// The front of the lower jaw: from below the upper lip down to the neck, as wide as kLowerJawWidth, and back round
// the jaw.
constexpr Ramp kBelowUpperLip{-5.2, -7.8}, kLowerJawBottom{-10.5, -13.0}, kLowerJawDepths{-1.0, 7.0};
constexpr double kLowerJawWidth = 5.0;
// The jaw below the mouth, from under the nose.
constexpr Ramp kLowerJawHeights{-4.2, -9.0};

// Smooth bump around `centre` with radii per axis.
double bump(const Vec3& p, const Vec3& centre, const Vec3& radii)
{
    const Vec3 d = p - centre;
    return std::exp(
        -(d.x * d.x / (radii.x * radii.x) + d.y * d.y / (radii.y * radii.y) + d.z * d.z / (radii.z * radii.z)));
}

// A point of the subject's left side, or its mirror when p lies on the right (features that come in pairs).
Vec3 onSideOf(const Vec3& p, const Vec3& left)
{
    return p.x < 0.0 ? mirrored(left) : left;
}

double bump(const Vec3& p, const Ellipsoid& region)
{
    return bump(p, region.centre, region.radii);
}

// The same bump on the subject's side of p (features that come in pairs).
double sideBump(const Vec3& p, const Vec3& leftCentre, const Vec3& radii)
{
    return bump(leftSide(p), leftCentre, radii);
}
double sideBump(const Vec3& p, const Ellipsoid& leftRegion)
{
    return sideBump(p, leftRegion.centre, leftRegion.radii);
}

// How far a depth z stands ahead of `base`, eased in over kAheadEase either side of it so that the change it scales
// starts without a kink.
constexpr double kAheadEase = 0.3;
double aheadOf(double base, double z)
{
    const double v = z - base;
    if (v <= -kAheadEase)
        return 0.0;
    if (v >= kAheadEase)
        return v;
    return (v + kAheadEase) * (v + kAheadEase) / (4.0 * kAheadEase);
}
double front(const Vec3& p)
{
    return smoothstep(kFrontDepths, p.z);
}
double eyeBump(const Vec3& p)
{
    return sideBump(p, anatomy::leftEyeCentre, kEyeRadii);
}
double mouthBump(const Vec3& p)
{
    return bump(p, anatomy::mouthModeCentre, kMouthRadii);
}
// Centred inside the chin and broad, so that the whole front of the jaw moves and no ball forms on it.
double chinBump(const Vec3& p)
{
    return bump(p, anatomy::chinModeCentre, kChinRadii);
}
// The front of the lower face over the lower jaw and its teeth: the lower lip and the skin beside and under
// it ride on the jaw, so that a receding jaw carries them back with the chin. A long ramp from the upper lip,
// which the upper jaw holds, and a fade back round the jaw over most of its depth, so that neither the cheek
// beside the mouth nor the side of the jaw bends (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks).
double lowerJawFront(const Vec3& p)
{
    const double belowUpperLip = smoothstep(kBelowUpperLip, p.y) * (1.0 - smoothstep(kLowerJawBottom, p.y));
    return belowUpperLip * gaussian(p.x, kLowerJawWidth) * smoothstep(kLowerJawDepths, p.z);
}
// The soft fullness between the cheekbone, the mouth and the jaw. Broad, as fat under the skin lies, so that
// it adds little curvature to the lower cheek (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks). It reaches
// far up over the cheekbone and fades out only under the lids, so that the far cheek's outline from the cheekbone
// to the jaw sinks in little even for cheeks hollowed by ten deviations
// (FaceControlsTest.GenerateAndTheShapeControlsKeepTheFarCheeksOutlineFromSinkingIn). Down towards the jaw it
// reaches no further than kCheekRadiusDown, so that full cheeks leave the lower cheek beside the chin without a
// crease (HeadMesh.ChinAndLowerCheeksRunWithoutACrease).
double cheekBump(const Vec3& p)
{
    const double radiusDown = p.y < anatomy::leftCheekModeCentre.y ? kCheekRadiusDown : kCheekRadii.y;
    return sideBump(p, anatomy::leftCheekModeCentre, {kCheekRadii.x, radiusDown, kCheekRadii.z}) *
           (1.0 - smoothstep(kUnderTheLids, p.y));
}

namespace {
// How far p lies out from the side of the head round its ear (cm, negative inside the head).
double overHeadSide(const Vec3& p)
{
    return dot(leftSide(p) - anatomy::leftEarRoot, kHeadSideNormal);
}
} // namespace
// The ear's share of its own modes: all over its plate and a margin round it, fading out over the head round the
// ear and into the head, so that the back of the head, which lies across from the plate, keeps still. Over the
// ear it is even, so that a mode moves the whole ear alike, relief and all, instead of squeezing its middle more
// than its rim.
double earShare(const Vec3& p)
{
    return (1.0 - smoothstep(kEarShareFade, leftEarOutlineDistance(leftSide(p)))) *
           smoothstep(kIntoTheHead, overHeadSide(p));
}
// How far p stands out from the side of the head round the ear (cm), easing into nothing below kHeadSideFloor,
// which the head round the ear stays under.
double heightOverHeadSide(const Vec3& p)
{
    const double h = overHeadSide(p) - kHeadSideFloor;
    return 0.5 * (h + std::hypot(h, kHeadSideEase));
}
double browBump(const Vec3& p)
{
    return sideBump(p, anatomy::leftBrowCentre, kBrowRadii);
}
// Fades out down the neck, so that its cut stays where it is.
double aboveNeckCut(const Vec3& p)
{
    return 1.0 - smoothstep(kNeckFade, p.y);
}
double lowerFace(const Vec3& p)
{
    return smoothstep(kLowerFaceHeights, p.y) * aboveNeckCut(p);
}

// From the cheekbones down towards the angles of the jaw in an even ramp with softened ends, so that the far cheek's
// outline runs from the cheekbone to the jaw without sinking in under it
// (FaceControlsTest.GenerateAndTheShapeControlsKeepTheFarCheeksOutlineFromSinkingIn): a smoothstep's S, added to
// the side of the face, would sink it in under the cheekbones of a narrow jaw.
double cheekboneToJaw(const Vec3& p, const SoftRamp& ramp)
{
    const double t = (ramp.top - p.y) / (ramp.top - ramp.bottom);
    const auto softPlus = [](double v) { return v > 0.0 ? v + std::log1p(std::exp(-v)) : std::log1p(std::exp(v)); };
    return (softPlus(ramp.softness * t) - softPlus(ramp.softness * (t - 1.0))) / ramp.softness * aboveNeckCut(p);
}
// The jaw below the mouth, in a long ramp from under the nose, so that the chin moves about as far as the
// cheek beside the lower lip and stays under the lips (ShapeModes.OnlyTheChinsOwnModesSetItBackUnderTheLips).
double lowerJaw(const Vec3& p)
{
    return smoothstep(kLowerJawHeights, p.y) * aboveNeckCut(p);
}
// How far the forehead leans back at a height: a ramp that steepens from the brow up past the hairline and
// eases off only over the crown, so that a forehead leaning back stays convex
// (HeadMesh.ForeheadIsConvexFromTheBrowToTheHairline).
double foreheadLean(double y)
{
    // t runs from 0 at the brow to 1 at the hairline; the lean steepens to just above the hairline's top
    // (t = 1.1) and levels off over the crown within half that span again.
    constexpr double kBrow = 2.6, kSpan = 5.9, kSteepest = 1.1, kEase = 0.5;
    const double t = std::max(y - kBrow, 0.0) / kSpan;
    if (t <= kSteepest)
        return t * t;
    const double d = std::min(t - kSteepest, kEase);
    return kSteepest * kSteepest + 2.0 * kSteepest * d * (1.0 - 0.5 * d / kEase);
}

} // namespace modelgen::shapefields
