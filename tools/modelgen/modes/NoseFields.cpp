// The designed shape fields of the nose: its length, width and bridge.
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include <cmath>

namespace modelgen::shapefields {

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

// The nose's wings move out most: the stretch levels off at kWingsReach from the midline and fades over the cheek,
// and under the nose over kBelowTheNostrils, so that the upper lip keeps its width.
constexpr double kNoseWidening = 0.16, kWingsReach = 2.0;
constexpr Band kNostrilsHeights{-4.2, 2.4}, kNostrilsDepths{9.4, 2.2};
constexpr Ramp kBelowTheNostrils{-6.2, -4.9};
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

// The bridge: what stands ahead of kBridgeBaseDepth, a little behind the inner corners of the eyes, moves forwards by
// kBridgeForward for each cm it stands ahead, across kBridgeWidth and over kBridgeHeights.
constexpr Vec3 kBridgeForward{0.0, 0.0, 0.1};
constexpr double kBridgeBaseDepth = 6.6, kBridgeWidth = 2.0;
constexpr Band kBridgeHeights{-0.6, 1.8};
// The bridge comes forwards, or sinks back, in proportion to how far it stands ahead of the eyes' inner corners, so
// that a low bridge flattens towards them instead of sinking past them and turning the nose's sides over.
Vec3 noseBridge(const Vec3& p)
{
    return kBridgeForward *
           (aheadOf(kBridgeBaseDepth, p.z) * gaussian(p.x, kBridgeWidth) * gaussian(kBridgeHeights, p.y));
}

} // namespace modelgen::shapefields
