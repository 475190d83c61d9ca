#include "MouthShape.h"

#include "Anatomy.h"
#include "HeadShape.h"
#include "SmoothJoin.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// One lip: a roll swept across the mouth from the middle (x = 0) to its corner (x = reach). `section`
// gives, for a distance x from the middle, the roll's cross-section in the (y, z) plane.
struct LipSection {
    double top, middle, bottom; // heights of its upper edge, of its centre line and of its lower edge
    double front;               // z of its most forward point
    double depth;               // half its thickness front to back
    double lean;                // z gained per unit of height: > 0 leans the top forwards
};

template <typename SectionF>
double lipRoll(const Vec3& p, double reach, SectionF section)
{
    const double x = std::abs(p.x);
    const LipSection s = section(std::min(x, reach));
    // Above and below its centre line the roll may be of different heights; one scale for both keeps the
    // field continuous across it.
    const double dy = p.y - s.middle;
    const double halfHeight = dy > 0.0 ? s.top - s.middle : s.middle - s.bottom;
    const double scale = std::min(0.5 * (s.top - s.bottom), s.depth);
    const double dz = p.z - (s.front - s.depth) - s.lean * dy;
    const double across = (std::hypot(dy / halfHeight, dz / s.depth) - 1.0) * scale;
    // Beyond the corner the roll ends in the point its section has shrunk to.
    return x > reach ? std::hypot(std::max(across, 0.0), x - reach) : across;
}

// Lips wrap round the teeth. Towards the corners they stay a little proud of the cheek's skin: sunk under
// it, they would show red only in the middle and the line where they meet would run on grey to the corners.
double mouthArch(double x)
{
    constexpr double kCurve = 0.18;        // cm back per square cm from the middle
    constexpr double kCornerSetBack = 0.3; // and more towards the corners, as the fourth power of the reach
    constexpr double kCornerPower = 4.0;
    return kCurve * x * x + kCornerSetBack * std::pow(x / anatomy::mouthHalfWidth, kCornerPower);
}

// The upper lip's red: its height in the middle, the bow's peaks (kPeak high, out from the middle) and the dip
// between them (kDip deep); it falls to the corners as a power of the reach. The tubercle hangs its middle
// lower; the red's top and bottom stand a little off the line where the lips meet.
constexpr double kUpperRedHeight = 0.7, kUpperFall = 0.75;
constexpr double kPeak = 0.08, kDip = 0.07, kTubercle = 0.06;
constexpr Band kPeaks{0.5, 0.4};
constexpr double kDipWidth = 0.25, kTubercleWidth = 0.45;
constexpr double kUpperTopOffset = 0.03, kUpperBottomOffset = 0.02;
// Its front's depth (before the arch), its half thickness in the middle and at the corners, and its lean.
constexpr double kUpperFront = 8.94, kUpperDepth = 0.55, kUpperDepthLoss = 0.25, kUpperLean = 0.45;

// The lower lip: how much sooner it ends than the upper one, its top above the line where the lips meet, its
// centre line and bottom below it in the middle, falling to the corners as a power of the reach.
constexpr double kLowerShorter = 0.15, kLowerTop = 0.15, kLowerFall = 0.8;
constexpr double kLowerMiddleOffset = 0.06, kLowerMiddleDrop = 0.525, kLowerRedDrop = 0.9, kLowerBottomOffset = 0.03;
// Its front's depth, its half thickness in the middle and lost to the corners, and its lean (turned out).
constexpr double kLowerFront = 8.62, kLowerDepth = 0.62, kLowerDepthLoss = 0.3, kLowerLean = -0.6;
// The fillet between the two lips.
constexpr double kLipsFillet = 0.25;

// The upper lip's skin: its slight forward lean under the nose (cm, over kUnderNose down to the red, as wide as
// kSlopeWidth), the philtrum's ridges (kRidge high, from kRidgeX out from the midline, parting by kRidgeParting
// down over kRidgePartingSpan) and the hollows at the mouth's corners.
constexpr double kSlope = 0.10, kSlopeWidth = 2.0;
constexpr Ramp kUnderNoseTop{-4.55, -5.7}, kUnderNoseBottom{-5.6, -6.2};
constexpr double kRidge = 0.07, kRidgeX = 0.38, kRidgeParting = 0.14, kRidgePartingFrom = -4.6;
constexpr double kRidgePartingSpan = 1.2;
constexpr double kRidgeInnerFall = 0.28, kRidgeOuterFall = 0.5; // cm into the groove and into the cheek
constexpr Ramp kRidgeTop{-4.55, -4.85}, kRidgeBottom{-5.3, -5.8};
// The hollow at each corner: beyond the corner and below the lips' line, its depth (cm) and its spreads.
constexpr double kHollowOut = 0.25, kHollowDown = 0.05, kHollow = 0.08;
constexpr double kHollowSpreadX = 0.2, kHollowSpreadY = 0.15;
// Both fade out behind the front of the face.
constexpr Ramp kSkinDepths{6.5, 7.5}, kHollowDepths{5.5, 6.5};

// The shift along the arch: none within kFlatMiddle of the midline, then growing to kMostShift times the square of
// the distance over kShiftSpan, up to kShiftLimit spans; between the heights of the ramps under the nose and
// above the chin, and over the depths of the lower cheek.
constexpr double kFlatMiddle = 0.6, kShiftSpan = 3.4, kShiftLimit = 1.6, kMostShift = 0.9;
constexpr Ramp kShiftTop{-3.8, -6.0}, kShiftBottom{-7.4, -9.8}, kShiftDepths{3.5, 6.5};

} // namespace

double lips(const Vec3& p)
{
    constexpr double kStomion = anatomy::stomionHeight;
    constexpr double kReach = anatomy::mouthHalfWidth;
    // The upper lip's border dips in the middle, rises into the two peaks of the bow and falls to the
    // corners; its top leans forwards, so that the red faces down and forwards from a rolled edge. Its red
    // is 7.5 mm tall in the middle and 9 mm at the peaks, as a person's: a centimetre looks large. Leaning
    // less, so low a red would stand as far forward where the lips meet as at its rolled edge, a flat front.
    const double upper = lipRoll(p, kReach, [](double x) {
        const double bow = kUpperRedHeight + kPeak * gaussian(kPeaks, x) - kDip * gaussian(x, kDipWidth);
        const double t = x / kReach;
        const double height = bow * std::pow(1.0 - t * t, kUpperFall);
        const double tubercle = kTubercle * gaussian(x, kTubercleWidth);
        const double top = kStomion + height + kUpperTopOffset, bottom = kStomion + kUpperBottomOffset - tubercle;
        return LipSection{
            top,       0.5 * (top + bottom), bottom, kUpperFront - mouthArch(x), kUpperDepth - kUpperDepthLoss * t,
            kUpperLean};
    });
    // The lower lip is fuller and set a little back; it turns out, so that its fullest point lies low, and its
    // foot rolls under into the groove above the chin. Below its centre line it is shorter than above: its red
    // is about a centimetre tall in the middle, as a person's, its centre line halfway down 1.05 cm, and it
    // turns back under sooner into the shadow over the groove, while its top, where the lips meet, keeps
    // its shape. Turned out less, many lower lips would lie behind the line from under the nose to the chin, flat as
    // if painted on (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace); turned out
    // more, the groove under them would deepen past its limit
    // (FaceControlsTest.YoungFemaleAndRandomFacesKeepTheChinUnderTheLips).
    const double lower = lipRoll(p, kReach - kLowerShorter, [](double x) {
        const double t = x / (kReach - kLowerShorter);
        const double fall = std::pow(1.0 - t * t, kLowerFall);
        const double top = kStomion + kLowerTop, middle = kStomion + kLowerMiddleOffset - kLowerMiddleDrop * fall;
        return LipSection{top,
                          middle,
                          kStomion - kLowerRedDrop * fall - kLowerBottomOffset,
                          kLowerFront - mouthArch(x),
                          kLowerDepth - kLowerDepthLoss * t,
                          kLowerLean};
    });
    return smoothUnion(upper, lower, kLipsFillet);
}

// The skin of the upper lip: it leans only a little forwards from the foot of the nose down to the red (a
// steeper lean reads as a pout), with the two ridges of the philtrum and the groove between them; and the
// hollows at the mouth's corners. Added to the face as a relief (cm), so that it runs into the cheeks
// without a seam.
double mouthRelief(const Vec3& p)
{
    const double x = std::abs(p.x);
    const double y = p.y;
    const double underNose = smoothstep(kUnderNoseTop, y) * (1.0 - smoothstep(kUnderNoseBottom, y));
    const double slope = kSlope * underNose * gaussian(x, kSlopeWidth);
    // the ridges part towards the bow
    const double ridgeX = kRidgeX + kRidgeParting * clamp01((kRidgePartingFrom - y) / kRidgePartingSpan);
    // Each ridge falls into the groove over about 3 mm and into the cheek over 5, so that a side light shades it
    // softly: narrower and higher, the ridges would show in three-quarter view as two dark lines, like cuts. The two
    // are added rather than taken by |x|, so that the groove's floor is round instead of creased at the midline.
    // They fade out above the red, where the bow's peaks raise the skin into their feet.
    const auto column = [](double out) { return gaussian(out, out < 0.0 ? kRidgeInnerFall : kRidgeOuterFall); };
    const double ridges = kRidge * (column(p.x - ridgeX) + column(-p.x - ridgeX)) * smoothstep(kRidgeTop, y) *
                          (1.0 - smoothstep(kRidgeBottom, y));
    // A shallow hollow where the lips turn in at each corner. The skin there faces half sideways, so a
    // section seen from the front shows it about a third deeper than it is: deeper or tighter, it reads as
    // a fold between the cheek and the mouth. The skin's curve back along the arch rounds the section through
    // the corner and hides part of the hollow, and the lower cheek's set-back beside it lowers its outer wall,
    // so it is a little deeper for both.
    const double cornerX = anatomy::mouthHalfWidth + kHollowOut, cornerY = anatomy::stomionHeight - kHollowDown;
    const double hollow =
        kHollow *
        std::exp(-((x - cornerX) * (x - cornerX) / kHollowSpreadX + (y - cornerY) * (y - cornerY) / kHollowSpreadY));
    return (slope + ridges) * smoothstep(kSkinDepths, p.z) - hollow * smoothstep(kHollowDepths, p.z);
}

// The mouth's sides: the lips and the skin round them follow the dental arch back towards the cheeks, so that
// they curve round the face instead of standing on it as a block. A shift backwards rather than a relief: the
// skin beside the mouth turns to the side, where a relief would move it inwards and leave a groove.
Vec3 alongTheArch(const Vec3& p)
{
    // None at the middle, where the lips' profile stays, growing with the square of the distance from it, as
    // the arch curves back, and on past the mouth's corners into the cheek: a shift that levels out beside
    // the corners leaves a groove there that outlines the mouth as a muzzle.
    const double x = std::abs(p.x);
    const double fromMiddle = std::min(std::max(0.0, x - kFlatMiddle) / kShiftSpan, kShiftLimit);
    // From under the nose to above the chin, in long ramps: short ones show as a step across the face.
    const double down = smoothstep(kShiftTop, p.y) * (1.0 - smoothstep(kShiftBottom, p.y));
    // It fades out over the depth of the lower cheek, where the face turns to the side, which it would only
    // slide along itself; a short fade leaves a groove in the cheek.
    return {p.x, p.y, p.z + kMostShift * fromMiddle * fromMiddle * down * smoothstep(kShiftDepths, p.z)};
}

double lipsField(const Vec3& p)
{
    // Measured from the skin in front of the lips, which the relief moves.
    const Vec3 q = alongTheArch(p);
    return lips(q) - mouthRelief(q);
}

} // namespace modelgen
