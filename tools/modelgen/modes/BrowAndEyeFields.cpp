// The designed shape fields of the brows, the eyes and the temples beside them.
#include "DesignedShapeFields.h"
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"

#include <algorithm>
#include <cmath>

namespace modelgen::shapefields {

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

namespace {
// The glabella's share falls off more slowly down the nose's root than up the forehead.
double glabella(const Vec3& p)
{
    const Vec3& r = kGlabellaRegion.radii;
    const double radiusY = p.y < kGlabellaRegion.centre.y ? kGlabellaRadiusDown : r.y;
    return bump(p, kGlabellaRegion.centre, {r.x, radiusY, r.z});
}
} // namespace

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

constexpr double kEyeSpread = 0.22;
Vec3 eyeSpacing(const Vec3& p)
{
    return Vec3{kEyeSpread * sign(p.x) * eyeBump(p), 0.0, 0.0};
}

constexpr double kEyeGrowth = 0.075;
Vec3 eyeSize(const Vec3& p)
{
    return (p - onSideOf(p, anatomy::leftEyeCentre)) * (kEyeGrowth * eyeBump(p));
}

constexpr double kEyeBack = 0.2;
Vec3 eyeDepth(const Vec3& p)
{
    return Vec3{0.0, 0.0, -kEyeBack * eyeBump(p)};
}

constexpr double kTemplesOut = 0.22;
constexpr Ellipsoid kTemplesRegion{{6.4, 1.8, 3.2}, {1.6, 2.0, 2.2}};
// Full or hollow beside the eyes, behind the rim of the eye socket.
Vec3 temples(const Vec3& p)
{
    return outwards(p) * (kTemplesOut * sideBump(p, kTemplesRegion));
}

constexpr Ramp kAboveTheLid{1.0, 2.5};
constexpr Vec3 kBrowUp{0.0, 0.12, 0.0}, kBrowLiftRadii{3.2, 1.6, 2.2};
constexpr double kBrowLiftRadiusUp = 4.0;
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

} // namespace modelgen::shapefields
