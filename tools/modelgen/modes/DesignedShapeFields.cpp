#include "DesignedShapeFields.h"

#include "modelgen/common/PiecewiseLinear.h"
#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/NeckShape.h"
#include "modelgen/shape/SolidPrimitives.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

Vec3 outwards(const Vec3& p)
{
    return normalized(p - anatomy::rayCentre);
}

namespace {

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
// The side of the head round the ear: the mean of its outward normals there, and the height (cm) over the plane
// through the ear's root that the head stays below; the ear's share fades out between these depths under it.
constexpr Vec3 kHeadSideNormal{0.978, -0.196, -0.074};
constexpr double kHeadSideFloor = 0.2, kHeadSideEase = 0.3;
constexpr Ramp kIntoTheHead{-4.0, -2.0};
// Ear protrusion raises or sinks the ear's base, with the head round it, as far as it moves a point this high
// (cm) on the ear. The mode's deviation, spent on the ear's height alone, would take the ear's rim 1.5 times its
// height over the head at the low end, into the head; with the base it comes down to a third of that height.
constexpr double kEarBaseLift = 1.0;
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
// How far p lies out from the side of the head round its ear (cm, negative inside the head).
double overHeadSide(const Vec3& p)
{
    return dot(leftSide(p) - anatomy::leftEarRoot, kHeadSideNormal);
}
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
// A ramp from `top` down to `bottom` with its ends softened over about 1/softness of its span.
struct SoftRamp {
    double top, bottom, softness;
};
// The angles of the jaw take the whole ramp, up to the cheekbones.
constexpr SoftRamp kCheekboneToJawAngle{-2.0, -8.4, 8.0};
// The jaw's width still ramps on past its angles and softens its ends over a longer stretch, so that a jaw narrowed
// by ten deviations keeps its outline straight down to the angle instead of turning in above it.
constexpr SoftRamp kCheekboneToUnderTheJaw{-2.0, -9.0, 4.0};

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

// The designed modes' fields: each gives the change at p of one unit of the mode, roughly of its size. Features
// that come in pairs move on both sides; `sampled` takes the field's mirror-symmetric or antisymmetric part.
// Each field's own sizes stand above it: its gain (cm per unit, or per cm of distance for stretches), its regions.

constexpr double kFaceWidening = 0.042;
constexpr double kFaceLengthening = 0.05;
// How much of the face's stretch each height takes, per cm, from under the chin up to over the forehead, between which
// the rate runs linearly (two rates at one height step there); the neck below and the crown above move as a whole.
// The skin under the nose takes a third of a share and the lower lip's red a little less than one, so that a face
// shortened by ten deviations keeps the nose off the lips: taking the same share everywhere, it brought the nose down
// onto them. The upper red takes more instead, so that Generate's upper lips still spread as people's
// (FaceControlsTest.GeneratesNosesAndJawsVaryAsPeoplesDo). The eye line, the lids and the brows stay; the forehead
// up to the hairline takes half a share, so that a short face is short as a whole rather than crushed below the eyes.
constexpr Knot kFaceLengthRates[] = {
    {-13.0, 1.04}, {-8.2, 1.04}, {-7.7, 0.9}, {-6.6, 0.9}, {-6.5, 1.3}, {-5.45, 1.3}, {-5.15, 0.35}, {-4.7, 0.35},
    {-4.3, 1.0},   {0.0, 1.0},   {0.0, 0.0},  {2.8, 0.0},  {3.8, 0.5},  {8.0, 0.5},   {9.0, 0.0},
};
constexpr double kStretchAtTheEyeLine = piecewiseLinearIntegral(kFaceLengthRates, 0.0);
// Under the jaw the neck keeps all but kNeckShare of the jaw's change, from kUnderTheJaw down.
constexpr double kJawWidening = 0.075, kNeckShare = 0.4;
constexpr Ramp kUnderTheJaw{-10.5, -14.5};
constexpr double kCraniumGrowth = 0.035;
constexpr Ramp kCraniumHeights{0.0, 5.0};
// The nose: what stands ahead of kNoseBaseDepth, the depth of the nasion and of the corner under the nose, grows by
// kNoseGrowth for each cm it stands ahead (and drops by kNoseDrop), between kNoseBottom and kNoseTop; a broad region
// round it, kept off the root below kBelowTheRoot, comes forwards and down with it.
constexpr double kNoseBaseDepth = 8.9;
constexpr Ramp kNoseBottom{-5.9, -5.3}, kNoseTop{2.2, 0.0};
constexpr double kNoseGrowth = 0.03, kNoseDrop = 0.06;
// As wide as keeps the tip's move a deviation at 0.24 cm down and 0.14 forwards, as before the ramps below widened
// (0.235 and 0.142; 3.2 cm wide it moved 0.247 and 0.149) (FaceControlsTest.GeneratesNosesAndJawsVaryAsPeoplesDo).
constexpr Ellipsoid kNoseRegion{{0.0, -2.4, 9.5}, {3.8, 4.0, 3.2}};
constexpr double kNoseForward = 0.1, kNoseLowering = 0.14;
constexpr Ramp kForwardAboveTheFoot{-5.0, -3.8};
// The region eases in from the brow to below the tip, and its lowering out down the upper lip to its red. Eased in
// over the 4 cm from 1.5 to -2.5, it squeezed the bridge under the root to a fifth of its height at the slider's
// short end (least cosine 0.13, a dark dot at the root); eased out over the 1.6 cm below -4.0, a nose ten deviations
// longer pushed the top of the lip down past the skin under it (0.0007). Now 0.54 and 0.36
// (ShapeModes.TheSlidersEndsTurnNoSkinTriangleOver).
constexpr Ramp kAboveTheFoot{-6.4, -4.0}, kBelowTheRoot{2.0, -4.0};
// The nose's wings move out most: the stretch levels off at kWingsReach from the midline and fades over the cheek,
// and under the nose over kBelowTheNostrils, so that the upper lip keeps its width.
constexpr double kNoseWidening = 0.16, kWingsReach = 2.0;
constexpr Band kNostrilsHeights{-4.2, 2.4}, kNostrilsDepths{9.4, 2.2};
constexpr Ramp kBelowTheNostrils{-6.2, -4.9};
// The ridge comes forwards and a little down per cm that a point stands out of the lids' shell, kLidsShell round the
// eyeball's centre, where the lid's skin lies in the crease (the ball's 1.55 cm, the lid's 0.13 and 0.04 more), up to
// kRidgeFullAhead out; the brow's front stands 1.77 out. It comes in below the upper lid's fold (its edge 0.85 cm up)
// over kAboveTheOpening, which keeps it off the skin by the nose's root, far out of the shell, and falls off over
// kRidgeRadii round the brow's middle, wider across than the brow modes' kBrowRadii. The glabella comes forwards too.
constexpr Vec3 kBrowForward{0.0, -0.04, 0.3}, kGlabellaForward{0.0, 0.0, 0.3};
constexpr double kLidsShell = 1.72, kRidgeFullAhead = 1.6;
constexpr Ramp kAboveTheOpening{0.3, 0.9};
constexpr Vec3 kRidgeRadii{3.6, 1.2, 1.8};
// The upper lid and its fold turn about the eyeball's centre with the brow, kLidsTurn radians against kBrowForward's
// 0.3 cm; the turn grows from none on the margin to the whole kLidsTurnSpan radians above it (the crease lies 0.47
// up), and hands over to the move forwards between the fold's top, 2.0 cm from the ball's centre, and the brow's edge,
// 2.7. Turning 0.03 over 0.47 or over 0.9, the skin under the brow kept 0.08 or 0.05 at the weak end; turning 0.05
// over 0.47, the lid's skin bunched up under the fold at the strong end (0.48).
constexpr double kLidsTurn = 0.04, kLidsTurnSpan = 0.6;
constexpr Ramp kLidsTurnFade{2.0, 2.8};
// Over the inner half of the brow (in from kArchEnd) the ridge stays level up to kArchRise above the brow's middle.
constexpr double kArchRise = 0.15;
constexpr Ramp kArchEnd{1.8, 2.8};
// The glabella falls off over 0.8 cm up the forehead but kGlabellaRadiusDown down the nose's root: falling off over
// 0.8 there too, it stood the root's skin at 0.13 at the weak end; over 1.2 up the forehead as well, the mean man's
// forehead dipped 0.014 cm (HeadMesh.ForeheadIsConvexFromTheBrowToTheHairline allows 0.012); over 1.2 down alone,
// the mode's deviation spread over less skin and the skin under the brow kept 0.19 instead of 0.23.
constexpr Ellipsoid kGlabellaRegion{{0.0, 1.9, 9.2}, {1.3, 0.8, 1.4}};
constexpr double kGlabellaRadiusDown = 2.0;
constexpr double kEyeSpread = 0.22;
constexpr Ramp kOnTheLips{-0.1, 0.9}, kLipsDepths{7.0, 8.5};
// The lips grow apart from kLipsGrowFrom, a little above where they meet: the upper lip at kUpperLipShare of its
// height over that line, up to its front, beyond which its red moves with the front, and the lower lip at
// kLowerLipShare of that line's rate. On the midline only the upper lip comes forwards; beside it, beyond
// kLipsMidlineWidth, the red rounds out.
constexpr double kLipsGrowFrom = anatomy::stomionHeight + 0.22, kUpperLipFront = 0.5;
constexpr double kUpperLipShare = 0.75, kLowerLipShare = 0.55;
constexpr double kLipsTaller = 0.135, kLipsForward = 0.02, kLipsRoundOut = 0.08, kLipsMidlineWidth = 0.8;
constexpr Ramp kAcrossTheLipsMeeting{anatomy::stomionHeight - 0.3, anatomy::stomionHeight + 0.3};
constexpr Vec3 kChinForward{0.0, -0.05, 0.32};
constexpr double kChinShare = 0.55, kLowerJawShare = 0.22;
// The chin's broad change fades out up the upper lip, from below where the lips meet to half way up to the nose.
constexpr Ramp kUpTheUpperLip{-5.6, -7.0};
// The bridge: what stands ahead of kBridgeBaseDepth, a little behind the inner corners of the eyes, moves forwards by
// kBridgeForward for each cm it stands ahead, across kBridgeWidth and over kBridgeHeights.
constexpr Vec3 kBridgeForward{0.0, 0.0, 0.1};
constexpr double kBridgeBaseDepth = 6.6, kBridgeWidth = 2.0;
constexpr Band kBridgeHeights{-0.6, 1.8};
constexpr double kCheekboneRadiusDown = 3.0, kCheekboneRadiusUp = 1.8, kCheekboneOut = 0.2, kCheekboneForward = 0.16;
constexpr double kCheekboneRadiusX = 2.2, kCheekboneRadiusZ = 2.4;
constexpr double kMouthWidening = 0.09;
constexpr double kEyeGrowth = 0.075;
constexpr double kForeheadBack = 0.3;
// The neck: out from its axis (kNeckAxisZ deep), parallel to the cut near it, between the heights kNeckHeights
// and within kNeckReach of its axis; the cut's middle, within kCutMiddle of the axis, scales as a whole.
constexpr double kNeckAxisZ = 2.4, kNeckGrowth = 0.32, kCutMiddle = 4.0;
constexpr Ramp kNearTheCut{2.5, 0.5}, kNeckHeights{-9.0, -15.0}, kNeckReach{5.0, 9.0};
constexpr double kHeadDeepening = 0.045;
constexpr double kEyeBack = 0.2, kChinDown = 0.28;
// The upper lip's length: the face below kUpperLipTop moves down, as wide as kUpperLipWidth and back to
// kUpperLipDepths.
constexpr Ramp kUpperLipTop{-4.9, -5.9}, kUpperLipDepths{-2.0, 6.0};
constexpr double kUpperLipDown = 0.12, kUpperLipWidth = 7.0;
// Beside the philtrum, as wide as kPhiltrumWidth, the cheek takes the stretch over the longer kCheekTop.
constexpr Ramp kCheekTop{-3.6, -6.8};
constexpr double kPhiltrumWidth = 1.6;
constexpr double kCheekPadding = 0.2, kChinPadding = 0.25;
constexpr double kChinWidening = 0.06;
constexpr Vec3 kChinWidthRadii{3.4, 3.4, 4.6};
constexpr Ellipsoid kJowlsRegion{{4.4, -9.2, 3.4}, {3.2, 2.8, 3.4}};
constexpr Ramp kJowlsSides{0.0, 3.0};
constexpr double kTemplesOut = 0.22;
constexpr Ellipsoid kTemplesRegion{{6.4, 1.8, 3.2}, {1.6, 2.0, 2.2}};
constexpr Ramp kAboveTheLid{1.0, 2.5};
constexpr Vec3 kBrowUp{0.0, 0.12, 0.0}, kBrowLiftRadii{3.2, 1.6, 2.2};
constexpr double kBrowLiftRadiusUp = 4.0;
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
constexpr double kForeheadOut = 0.21;
constexpr Ellipsoid kForeheadRegion{{0.0, 5.5, 7.5}, {3.5, 2.2, 2.5}};
constexpr Ellipsoid kJawAnglesRegion{{0.0, -9.2, -0.5}, {1.0, 3.6, 3.6}};
constexpr double kJawAnglesForwardReach = 4.0;
constexpr double kJawAngleWidening = 0.035, kJawAngleDrop = -0.0037;

// The crooked nose's bend: from its root down to the tip, out over the upper lip, and the depths and half width
// (cm) over which it falls off behind the face and across the cheeks.
constexpr Ramp kNoseBendFromRoot{0.5, -3.0}, kNoseBendIntoLip{-4.6, -6.2}, kNoseBendDepths{2.0, 6.0};
constexpr double kNoseBendWidth = 3.0;

// The asymmetric fields' gains.
constexpr double kNoseAside = 0.2, kJawAside = 0.15, kEyeRaise = 0.13, kMouthTilt = 0.06;
constexpr double kFaceTwist = 0.015, kFaceTilt = 0.012, kBrowRaise = 0.13, kEarRaise = 0.22;
constexpr double kCheekDifference = 0.18, kChinPadDifference = 0.225, kChinSideWidth = 1.5, kChinAside = 0.12;

Vec3 faceWidth(const Vec3& p)
{
    return Vec3{kFaceWidening * p.x, 0.0, 0.0};
}
Vec3 faceLength(const Vec3& p)
{
    return Vec3{0.0, kFaceLengthening * (piecewiseLinearIntegral(kFaceLengthRates, p.y) - kStretchAtTheEyeLine), 0.0};
}
// The neck under the jaw takes only part of the change, so that a narrow jaw's lower edge still stands over the neck:
// narrowed with the jaw, the neck carried the lower face's taper on down as a cone.
Vec3 jawWidth(const Vec3& p)
{
    const double neck = 1.0 - (1.0 - kNeckShare) * smoothstep(kUnderTheJaw, p.y);
    return Vec3{kJawWidening * p.x * cheekboneToJaw(p, kCheekboneToUnderTheJaw) * neck, 0.0, 0.0};
}
Vec3 craniumSize(const Vec3& p)
{
    return (p - anatomy::craniumCentre) * (kCraniumGrowth * smoothstep(kCraniumHeights, p.y));
}
// A longer nose stands further out: each point moves in proportion to how far it stands ahead of the face behind it,
// so that a short nose flattens towards the face instead of sinking into it, and the corner under it stays.
Vec3 noseLength(const Vec3& p)
{
    const double nose = smoothstep(kNoseBottom, p.y) * smoothstep(kNoseTop, p.y);
    const double ahead = aheadOf(kNoseBaseDepth, p.z);
    const double around = bump(p, kNoseRegion) * smoothstep(kBelowTheRoot, p.y);
    return Vec3{0.0, -kNoseDrop * ahead - kNoseLowering * around * smoothstep(kAboveTheFoot, p.y),
                kNoseGrowth * ahead + kNoseForward * around * smoothstep(kForwardAboveTheFoot, p.y)} *
           nose;
}
// A stretch across the nose that is gentlest at the midline, so that a nose narrowed by ten deviations keeps its
// columella and the nostrils' floor open; a stretch growing as fast there as a bump's turned them over, and one
// reaching down the upper lip pinched its groove into a dark line.
Vec3 noseWidth(const Vec3& p)
{
    const double stretch = p.x / (1.0 + std::pow(p.x / kWingsReach, 4.0));
    const double nose =
        gaussian(kNostrilsHeights, p.y) * smoothstep(kBelowTheNostrils, p.y) * gaussian(kNostrilsDepths, p.z);
    return Vec3{kNoseWidening * stretch * nose, 0.0, 0.0};
}
// The ridge runs on over the glabella between the brows, so that in profile it stands out over a deeper notch at
// the nose's root (FaceControls.MenAndWomenDifferInBrowAndJawButNotByAPout). Under the brow the skin runs about 1 cm
// forwards and up from the upper lid's fold to the brow's edge: moved straight back while the fold stayed, the edge
// passed behind the fold at ten deviations and turned that skin over (least cosine -0.72). Each point moves instead
// as far as it stands out of the lids' shell, so that the lids and the fold stay and the skin under the brow closes up
// towards them; the brow's front and the forehead beyond kRidgeFullAhead move alike. A receding brow rises a little,
// so that the skin under it stands upright instead of leaning back over the fold (-0.07 moving level, 0.03 rising
// 0.03 per 0.3). Closed up over the 1 cm from the fold alone, that skin still stood on edge: the lid and the fold
// turn up and back along the eyeball with a receding brow, down over the lid with a prominent one, while the margin
// stays, so that the lid's skin shares the closing up (0.23 now, rising 0.04 per 0.3;
// ShapeModes.TheSlidersEndsTurnNoSkinTriangleOver). The ridge's width and the glabella's share spread the mode's
// deviation over more skin, so that the brow moves less far, 0.16 cm a deviation: at the brow modes' width and half
// the glabella's share it moved 0.19 and still turned that skin over (-0.14). Levelling off only 2.0 cm out, the
// front moved less and the skin under the brow stood more upright (0.14), but the brow's inner top bent further at
// the strong end (0.48 against 0.56 now). It stands highest over the inner half of the brow, as the bone's arch does:
// falling off at once above the brow's middle, its curve bent the long skin triangles at the brow's inner top 65
// degrees at ten deviations, a dark crease. Further out it falls off from the middle, so that a man's forehead stays
// convex above it (HeadMesh.ForeheadIsConvexFromTheBrowToTheHairline).
// The glabella's share falls off more slowly down the nose's root than up the forehead.
double glabella(const Vec3& p)
{
    const Vec3& c = kGlabellaRegion.centre;
    const double below = std::max(c.y - p.y, 0.0);
    const Vec3 q{p.x, p.y + below * (1.0 - kGlabellaRegion.radii.y / kGlabellaRadiusDown), p.z};
    return bump(q, kGlabellaRegion);
}
Vec3 browRidge(const Vec3& p)
{
    const Vec3 brow = leftSide(p);
    // Heights between the brow's middle and the arch's top count as the middle: the ridge stays level there.
    const double top = anatomy::browHeight + kArchRise * (1.0 - smoothstep(kArchEnd, brow.x));
    const double ridge = bump({brow.x, std::min(brow.y, anatomy::browHeight) + std::max(brow.y - top, 0.0), brow.z},
                              anatomy::leftBrowCentre, kRidgeRadii);
    const Vec3 fromEye = brow - anatomy::leftEyeCentre;
    const double ahead = aheadOf(kLidsShell, length(fromEye));
    const double outOfTheLids = ahead / std::pow(1.0 + std::pow(ahead / kRidgeFullAhead, 8.0), 1.0 / 8.0);
    // The lid and the fold turn about the eyeball's centre, across the brow as the ridge falls off.
    const EyeAngles angles = eyeAnglesOf(brow, true);
    const double acrossTheBrow =
        bump({brow.x, anatomy::browHeight, anatomy::leftBrowCentre.z}, anatomy::leftBrowCentre, kRidgeRadii);
    const double turn = kLidsTurn * smoothstep(0.0, kLidsTurnSpan, angles.ay - upperLid(angles.ax)) *
                        (1.0 - smoothstep(kLidsTurnFade, length(fromEye))) * acrossTheBrow;
    return kBrowForward * (ridge * outOfTheLids * smoothstep(kAboveTheOpening, p.y)) +
           Vec3{0.0, -fromEye.z, fromEye.y} * turn + kGlabellaForward * glabella(p);
}
Vec3 eyeSpacing(const Vec3& p)
{
    return Vec3{kEyeSpread * sign(p.x) * eyeBump(p), 0.0, 0.0};
}
// The lips alone, so that the skin round them stays and the mouth does not push forwards like a muzzle
// (ShapeModes.NamedModesMoveWhatTheirNamesSay). Two parts: the red grows in height, and beside the midline it
// rounds out forwards, as thin lips lie flat on the teeth and full ones stand round; the rounding carries part of
// the mode's size, so that lips thinned by ten deviations keep a red line instead of squeezing flat. The upper red
// above the lip's front and the lower lip, which grows more slowly, move as blocks, so that thinned lips keep their
// fronts, the lower one below the meeting, ahead of the line from under the nose to the chin. On the midline the
// lower lip stays as deep: its lead over that line is the smaller of the two, and moving it with fullness would take
// thin lips' behind the line and stand full ones' out over the chin
// (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace). The upper lip's front drops by less
// than its height over the line it grows from, so that lips thinned by ten deviations squeeze the red under the
// front to a tenth of its height and turn it under instead of folding the front under itself, which showed as a
// jagged dark line in the lips' middle (ShapeModes.TheSlidersEndsTurnNoSkinTriangleOver).
Vec3 lipFullness(const Vec3& p)
{
    const double onLips = 1.0 - smoothstep(kOnTheLips, lipsField(p));
    const double forward = kLipsForward * smoothstep(kAcrossTheLipsMeeting, p.y) +
                           kLipsRoundOut * (1.0 - gaussian(p.x, kLipsMidlineWidth));
    const double fromMeeting = p.y - kLipsGrowFrom;
    const double height = fromMeeting < 0.0
                              ? kLowerLipShare * fromMeeting
                              : kUpperLipShare * fromMeeting /
                                    std::pow(1.0 + std::pow(kUpperLipShare * fromMeeting / kUpperLipFront, 4.0), 0.25);
    return Vec3{0.0, kLipsTaller * height, forward} * (mouthBump(p) * onLips * smoothstep(kLipsDepths, p.z));
}
// The lower lip rides on the jaw and follows the chin a little over half the way
// (ShapeModes.ARecedingChinCarriesTheLowerLipPartOfTheWay). That is about as far as the line from under the nose to
// the chin moves at the lip's height, and no further, so that a receding chin keeps the lower lip ahead of that line
// (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace). The upper jaw holds the upper lip:
// reaching up it, the chin's broad change tilted that lip back behind the same line under a chin ten deviations back.
Vec3 chinProminence(const Vec3& p)
{
    return kChinForward *
           (kChinShare * chinBump(p) * smoothstep(kUpTheUpperLip, p.y) + kLowerJawShare * lowerJawFront(p));
}
// The bridge comes forwards, or sinks back, in proportion to how far it stands ahead of the eyes' inner corners, so
// that a low bridge flattens towards them instead of sinking past them and turning the nose's sides over.
Vec3 noseBridge(const Vec3& p)
{
    return kBridgeForward *
           (aheadOf(kBridgeBaseDepth, p.z) * gaussian(p.x, kBridgeWidth) * gaussian(kBridgeHeights, p.y));
}
// The change fades more slowly down the cheek than up it: fading as fast both ways, a wider cheekbone would stand
// out over the cheek as a knob in the far cheek's outline and a narrower one would leave a hollow under it.
Vec3 cheekbones(const Vec3& p)
{
    const double radiusDown = p.y < anatomy::leftCheekboneModeCentre.y ? kCheekboneRadiusDown : kCheekboneRadiusUp;
    return Vec3{kCheekboneOut * sign(p.x), 0.0, kCheekboneForward} *
           sideBump(p, anatomy::leftCheekboneModeCentre, {kCheekboneRadiusX, radiusDown, kCheekboneRadiusZ});
}
Vec3 mouthWidth(const Vec3& p)
{
    return Vec3{kMouthWidening * p.x * mouthBump(p), 0.0, 0.0};
}
Vec3 eyeSize(const Vec3& p)
{
    return (p - onSideOf(p, anatomy::leftEyeCentre)) * (kEyeGrowth * eyeBump(p));
}
// The forehead leans back from the brow ridge, most of it under the hairline, where it shows.
Vec3 foreheadSlope(const Vec3& p)
{
    return Vec3{0.0, 0.0, -kForeheadBack * foreheadLean(p.y) * front(p)};
}
// The whole ear grows about its root, so that a small ear keeps its relief and stays joined on where it was.
Vec3 earSize(const Vec3& p)
{
    return (p - onSideOf(p, anatomy::leftEarRoot)) * earShare(p);
}
// The ear stands further out from the side of the head, or lies closer to it, by a share of its height over it, on
// a base that rises or sinks with the head round it; the ear's relief moves with it, so its canal keeps its depth.
Vec3 earProtrusion(const Vec3& p)
{
    return onSideOf(p, kHeadSideNormal) * ((kEarBaseLift + heightOverHeadSide(p)) * earShare(p));
}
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
// The back of the head, behind the cranium's centre, grows deeper.
Vec3 headDepth(const Vec3& p)
{
    return Vec3{0.0, 0.0, kHeadDeepening * std::min(p.z - anatomy::craniumCentre.z, 0.0)};
}
Vec3 eyeDepth(const Vec3& p)
{
    return Vec3{0.0, 0.0, -kEyeBack * eyeBump(p)};
}
Vec3 chinHeight(const Vec3& p)
{
    return Vec3{0.0, -kChinDown * chinBump(p), 0.0};
}
// The lower face moves down as one, away from the nose: the lips, the chin and the cheek beside them, and the front
// of the neck down to its cut. Only the skin under the nose stretches, and the lips keep their height
// (ShapeModes.RandomFacesKeepLipsOfAnAdultHeightBehindTheLineFromTheNoseTipToTheChin). Spread so wide, the mode's
// size moves the lips under half a millimetre a deviation, so that an upper lip shortened by ten still stands out
// under the nose (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace); the lips and the cheek
// beside them moving alone, a millimetre a deviation, folded the lips up under it. The cheek stretches over a longer
// span than the philtrum: squeezed as short, it creased from the nose's wing out across the face.
Vec3 upperLipLength(const Vec3& p)
{
    const double philtrum = gaussian(p.x, kPhiltrumWidth);
    const double below =
        (philtrum * smoothstep(kUpperLipTop, p.y) + (1.0 - philtrum) * smoothstep(kCheekTop, p.y)) * aboveNeckCut(p);
    return Vec3{0.0, -kUpperLipDown * below * gaussian(p.x, kUpperLipWidth) * smoothstep(kUpperLipDepths, p.z), 0.0};
}
// A full face pads the chin too, so that fuller cheeks do not stand the lips out over a lean chin.
Vec3 cheekFullness(const Vec3& p)
{
    return outwards(p) * (kCheekPadding * cheekBump(p) + kChinPadding * chinBump(p));
}
// Stretches the front of the jaw sideways: a stretch keeps the chin's own shape.
Vec3 chinWidth(const Vec3& p)
{
    return Vec3{kChinWidening * p.x * bump(p, anatomy::chinWidthCentre, kChinWidthRadii), 0.0, 0.0};
}
// The soft tissue of the lower cheek sags over the jaw line in front of its angle and hangs below it beside the
// chin, which its ligament holds. It slides straight down the side of the face, along the skin, so that it shows
// only where the jaw's edge turns under and adds little curvature
// (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks).
Vec3 jowls(const Vec3& p)
{
    const double jawLine = sideBump(p, kJowlsRegion) * smoothstep(kJowlsSides, std::abs(p.x));
    return Vec3{0.0, -jawLine, 0.0};
}
// Full or hollow beside the eyes, behind the rim of the eye socket.
Vec3 temples(const Vec3& p)
{
    return outwards(p) * (kTemplesOut * sideBump(p, kTemplesRegion));
}
// The brows ride higher on the skin, whose paint moves with it: a woman's stand higher. The lid stays: the skin
// from just below its crease up to the brow's top stretches or gathers, as a lower brow hoods the lid. The forehead
// rides up with the brow over kBrowLiftRadiusUp, which spreads the mode's deviation over more skin, so the brow
// itself moves less far: stretched over only the 0.65 cm above the crease, a brow lowered ten deviations came down
// past the crease and turned the skin between them over.
Vec3 browLift(const Vec3& p)
{
    const Vec3 brow = leftSide(p);
    const double radiusUp = brow.y > anatomy::browHeight ? kBrowLiftRadiusUp : kBrowLiftRadii.y;
    return kBrowUp * (bump(brow, anatomy::leftBrowCentre, {kBrowLiftRadii.x, radiusUp, kBrowLiftRadii.z}) *
                      smoothstep(kAboveTheLid, p.y));
}
double roundedCartilage(const Vec3& p)
{
    const double below = std::max(kRoundedCartilageTop - p.y, 0.0);
    return gaussian(p.x, kRoundedCartilageWidth) * smoothstep(kRoundedCartilageRise, p.y) *
           std::exp(-below / kRoundedCartilageFall) * smoothstep(kFrontOfTheThroat, p.z);
}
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
// A rounder forehead above the brow, as a woman's and a child's.
Vec3 foreheadFullness(const Vec3& p)
{
    return outwards(p) * (kForeheadOut * bump(p, kForeheadRegion));
}
// The back of the jaw widens in proportion to x and drops a little, most at the angles, so that its outline stays
// one curve instead of gaining a knob at each angle. Above the angles the change ramps evenly up to the cheekbones,
// as the jaw's width does, so that the far cheek's outline from the cheekbone to the angle stays straight as the
// angles widen (FaceControlsTest.GenerateAndTheShapeControlsKeepTheFarCheeksOutlineFromSinkingIn). Forwards it
// reaches a little further than back but fades out before the chin, so that narrow angles take the side of the jaw
// in with the chin and leave no crease between them (HeadMesh.ChinAndLowerCheeksRunWithoutACrease).
Vec3 jawAngle(const Vec3& p)
{
    const double height =
        p.y < kJawAnglesRegion.centre.y ? gaussian(p.y - kJawAnglesRegion.centre.y, kJawAnglesRegion.radii.y) : 1.0;
    const double depthRadius = p.z > kJawAnglesRegion.centre.z ? kJawAnglesForwardReach : kJawAnglesRegion.radii.z;
    const double atAngles =
        cheekboneToJaw(p, kCheekboneToJawAngle) * height * gaussian(p.z - kJawAnglesRegion.centre.z, depthRadius);
    return Vec3{kJawAngleWidening * p.x, kJawAngleDrop * p.x * p.x, 0.0} * atAngles;
}

// A crooked nose: the root stays between the eyes and the nose bends aside more and more down to its tip, with its
// foot, and eases back over the upper lip. The change is alike through the nose's depth and falls off sideways only
// over the cheeks, which face forwards: an aside move that fell off down the nose's own sides pressed the side it
// moved to against the cheek and turned its skin over.
Vec3 noseDeviation(const Vec3& p)
{
    const double along = smoothstep(kNoseBendFromRoot, p.y) * (1.0 - smoothstep(kNoseBendIntoLip, p.y));
    return Vec3{kNoseAside * along * gaussian(p.x, kNoseBendWidth) * smoothstep(kNoseBendDepths, p.z), 0.0, 0.0};
}
Vec3 jawShift(const Vec3& p)
{
    return Vec3{kJawAside * lowerJaw(p) * front(p), 0.0, 0.0};
}
Vec3 eyeHeight(const Vec3& p)
{
    return Vec3{0.0, kEyeRaise * sign(p.x) * eyeBump(p), 0.0};
}
Vec3 mouthTilt(const Vec3& p)
{
    return Vec3{0.0, kMouthTilt * p.x * mouthBump(p), 0.0};
}
Vec3 faceTwist(const Vec3& p)
{
    return Vec3{p.z, 0.0, -p.x} * (kFaceTwist * lowerFace(p));
}
Vec3 faceTilt(const Vec3& p)
{
    return Vec3{-p.y, p.x, 0.0} * (kFaceTilt * front(p));
}
Vec3 browHeight(const Vec3& p)
{
    return Vec3{0.0, kBrowRaise * sign(p.x) * browBump(p), 0.0};
}
// The whole ear moves up on one side and down on the other, drawing the head round it along.
Vec3 earHeight(const Vec3& p)
{
    return Vec3{0.0, kEarRaise * sign(p.x) * earShare(p), 0.0};
}
// The fuller cheek pads its side of the chin too, as the symmetric mode does; through the midline the chin's share
// turns over smoothly.
Vec3 cheekFullnessDifference(const Vec3& p)
{
    const double chinSide = std::tanh(p.x / kChinSideWidth);
    return outwards(p) * (kCheekDifference * sign(p.x) * cheekBump(p) + kChinPadDifference * chinSide * chinBump(p));
}
Vec3 chinShift(const Vec3& p)
{
    return Vec3{kChinAside * chinBump(p), 0.0, 0.0};
}

} // namespace

// The designed modes with their deviations (cm over the skin's surface), which also set their order: broad
// proportions first (ShapeModes.OrderedByDecreasingVarianceWithBroadProportionsFirst). The jaw's width is no larger
// than people's spread less what gender and age carry of it, so that its slider's ends come as near to people as a
// linear mode can (FaceControlsTest.TheShapeSlidersEndsStayAsNearPeopleAsAModeAllows).
std::vector<DesignedField> symmetricFields()
{
    return {
        {"Face width", 0.19774, faceWidth},
        {"Face length", 0.32424, faceLength},
        {"Jaw width", 0.105, jawWidth},
        {"Cranium size", 0.18235, craniumSize},
        {"Nose length", 0.02521, noseLength},
        {"Nose width", 0.00877, noseWidth},
        {"Brow ridge", 0.0187, browRidge},
        {"Eye spacing", 0.01362, eyeSpacing},
        {"Lip fullness", 0.00459, lipFullness},
        {"Chin prominence", 0.04031, chinProminence},
        {"Nose bridge", 0.01464, noseBridge},
        {"Cheekbones", 0.01825, cheekbones},
        {"Mouth width", 0.00637, mouthWidth},
        {"Eye size", 0.00972, eyeSize},
        {"Forehead slope", 0.06480, foreheadSlope},
        {"Ear size", 0.03327, earSize},
        {"Ear protrusion", 0.04052, earProtrusion},
        {"Neck thickness", 0.1051, neckThickness},
        {"Head depth", 0.16534, headDepth},
        {"Eye depth", 0.01237, eyeDepth},
        {"Chin height", 0.03492, chinHeight},
        {"Upper lip length", 0.01082, upperLipLength},
        {"Cheek fullness", 0.02906, cheekFullness},
        {"Chin width", 0.01298, chinWidth},
        {"Jowls", 0.01579, jowls},
        {"Temples", 0.01860, temples},
        {"Brow lift", 0.01051, browLift},
        {"Throat", 0.00944, throat},
        {"Forehead fullness", 0.01857, foreheadFullness},
        {"Jaw angle", 0.03227, jawAngle},
    };
}

std::vector<DesignedField> asymmetricFields()
{
    return {
        {"Nose deviation", 0.01638, noseDeviation},
        {"Jaw shift", 0.03640, jawShift},
        {"Eye height", 0.00803, eyeHeight},
        {"Mouth tilt", 0.00425, mouthTilt},
        {"Face twist", 0.04652, faceTwist},
        {"Face tilt", 0.05829, faceTilt},
        {"Brow height", 0.00839, browHeight},
        {"Ear height", 0.02973, earHeight},
        {"Cheek fullness difference", 0.02621, cheekFullnessDifference},
        {"Chin shift", 0.01499, chinShift},
    };
}

} // namespace modelgen
