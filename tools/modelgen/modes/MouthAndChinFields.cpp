// The designed shape fields of the lips, the mouth, the upper lip and the chin.
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"

#include <cmath>

namespace modelgen::shapefields {

constexpr Ramp kOnTheLips{-0.1, 0.9}, kLipsDepths{7.0, 8.5};
// The lips grow apart from kLipsGrowFrom, a little above where they meet: the upper lip at kUpperLipShare of its
// height over that line, up to its front, beyond which its red moves with the front, and the lower lip at
// kLowerLipShare of that line's rate. On the midline only the upper lip comes forwards; beside it, beyond
// kLipsMidlineWidth, the red rounds out.
constexpr double kLipsGrowFrom = anatomy::stomionHeight + 0.22, kUpperLipFront = 0.5;
constexpr double kUpperLipShare = 0.75, kLowerLipShare = 0.55;
constexpr double kLipsTaller = 0.135, kLipsForward = 0.02, kLipsRoundOut = 0.08, kLipsMidlineWidth = 0.8;
constexpr Ramp kAcrossTheLipsMeeting{anatomy::stomionHeight - 0.3, anatomy::stomionHeight + 0.3};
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

constexpr Vec3 kChinForward{0.0, -0.05, 0.32};
constexpr double kChinShare = 0.55, kLowerJawShare = 0.22;
// The chin's broad change fades out up the upper lip, from below where the lips meet to half way up to the nose.
constexpr Ramp kUpTheUpperLip{-5.6, -7.0};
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

constexpr double kMouthWidening = 0.09;
Vec3 mouthWidth(const Vec3& p)
{
    return Vec3{kMouthWidening * p.x * mouthBump(p), 0.0, 0.0};
}

constexpr double kChinDown = 0.28;
Vec3 chinHeight(const Vec3& p)
{
    return Vec3{0.0, -kChinDown * chinBump(p), 0.0};
}

// The upper lip's length: the face below kUpperLipTop moves down, as wide as kUpperLipWidth and back to
// kUpperLipDepths.
constexpr Ramp kUpperLipTop{-4.9, -5.9}, kUpperLipDepths{-2.0, 6.0};
constexpr double kUpperLipDown = 0.12, kUpperLipWidth = 7.0;
// Beside the philtrum, as wide as kPhiltrumWidth, the cheek takes the stretch over the longer kCheekTop.
constexpr Ramp kCheekTop{-3.6, -6.8};
constexpr double kPhiltrumWidth = 1.6;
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

constexpr double kChinWidening = 0.06;
constexpr Vec3 kChinWidthRadii{3.4, 3.4, 4.6};
// Stretches the front of the jaw sideways: a stretch keeps the chin's own shape.
Vec3 chinWidth(const Vec3& p)
{
    return Vec3{kChinWidening * p.x * bump(p, anatomy::chinWidthCentre, kChinWidthRadii), 0.0, 0.0};
}

} // namespace modelgen::shapefields
