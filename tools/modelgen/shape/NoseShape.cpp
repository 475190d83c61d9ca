#include "NoseShape.h"

#include "HeadShape.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The pyramid's ridge: its root between the eyes and its end at the tip (height y, depth z).
constexpr double kRootY = 0.5, kRootZ = 8.4, kTipY = -3.15, kTipZ = 10.4;
// The ridge's rounding and the sides' slope (depth lost per unit of width), at the root and gained to the tip.
constexpr double kRootRounding = 0.3, kRoundingGain = 0.2;
constexpr double kRootSlope = 1.4, kSlopeGain = 1.4;
// Where the pyramid is cut off, and the rounding of each cut.
constexpr double kPyramidTop = 1.5, kPyramidBottom = -3.0, kPyramidHalfWidth = 2.0, kPyramidBack = 6.5;
constexpr double kCutRounding = 0.5, kSideCutRounding = 0.6;

// The wing: how much it draws in towards its top, and over which heights.
constexpr double kWingCentreX = 1.3, kWingDrawnIn = 0.4;
constexpr Ramp kWingDrawnInHeights{-4.0, -3.35};
constexpr Ellipsoid kWing{{kWingCentreX, -3.85, 8.7}, {0.68, 0.52, 0.9}};

// The nose's parts, and the fillets (cm) that join each to the ones before it.
constexpr double kRidgeNarrowing = 1.1; // the ridge is this much narrower across than deep
constexpr TaperedCapsule kRidge{{0.0, 0.5, 8.0}, {0.0, -2.95, 9.9}, 0.5, 0.6};
constexpr Ellipsoid kTipDome{{0.24, -3.3, 10.05}, {0.68, 0.8, 0.82}};
constexpr Ellipsoid kFleshBehindTip{{0.0, -3.45, 9.4}, {0.75, 0.5, 0.9}};
constexpr TaperedCapsule kWingToTip{{1.25, -3.85, 9.1}, {0.62, -3.6, 10.0}, 0.32, 0.26};
constexpr TaperedCapsule kRim{{1.34, -4.02, 9.12}, {0.64, -4.14, 10.1}, 0.26, 0.18};
constexpr Ellipsoid kColumella{{0.0, -4.1, 9.75}, {0.42, 0.42, 0.6}};
constexpr double kTipFillet = 0.45, kPyramidFillet = 0.3, kFleshFillet = 0.3, kWingFillet = 0.45;
constexpr double kWingToTipFillet = 0.3, kRimFillet = 0.25, kColumellaFillet = 0.3;

// The sides of the nose, from the root between the eyes down to the tip: they slope from under the ridge
// down into the cheeks, as a pyramid's do, so that the ridge does not stand on the face as a tube.
double nasalPyramid(const Vec3& p)
{
    const double t = std::clamp((kRootY - p.y) / (kRootY - kTipY), 0.0, 1.0);
    const double ridgeZ = kRootZ + (kTipZ - kRootZ) * t;
    const double round = kRootRounding + kRoundingGain * t; // the ridge is narrow at the root and broadens to the tip
    const double slope = kRootSlope + kSlopeGain * t;
    const double surface = ridgeZ - slope * (std::hypot(p.x, round) - round);
    double d = (p.z - surface) / std::hypot(1.0, slope);
    d = smoothIntersect(d, p.y - kPyramidTop, kCutRounding);                     // hidden in the brow above the root
    d = smoothIntersect(d, kPyramidBottom - p.y, kCutRounding);                  // the tip and the wings end it below
    d = smoothIntersect(d, std::abs(p.x) - kPyramidHalfWidth, kSideCutRounding); // it never reaches past the cheeks
    return smoothIntersect(d, kPyramidBack - p.z, kCutRounding);                 // nor through the back of the head
}

// The wing of the left nostril (x > 0). It draws in towards its top, so that from the front it flares out
// over its base instead of standing on the face as a ball.
double noseWing(const Vec3& s)
{
    const double drawnIn = 1.0 + kWingDrawnIn * smoothstep(kWingDrawnInHeights, s.y);
    return ellipsoid({kWingCentreX + (s.x - kWingCentreX) * drawnIn, s.y, s.z}, kWing);
}

} // namespace

double nose(const Vec3& p)
{
    // The ridge: narrow from between the eyes down to above the tip.
    const Vec3 narrowed{p.x * kRidgeNarrowing, p.y, p.z};
    double d = taperedCapsule(narrowed, kRidge);
    // The tip: two domes either side of the midline, which a light picks out as two highlights. It stands about 2 cm
    // ahead of the corner under the nose, as adults' tips do.
    const Vec3 s = leftSide(p);
    d = smoothUnion(d, ellipsoid(s, kTipDome), kTipFillet);
    d = smoothUnion(d, nasalPyramid(p), kPyramidFillet);
    // Flesh between the tip, the wings and the face, so that the nostrils open into the nose and not into a
    // hollow left between its parts.
    d = smoothUnion(d, ellipsoid(p, kFleshBehindTip), kFleshFillet);
    // Wings of the nostrils and the column between them. The wings sit back from the column, so that the
    // column's foot shows in profile.
    d = smoothUnion(d, noseWing(s), kWingFillet);
    // Each wing runs forwards into the tip over the outside of its nostril, and its rim below it, thinning as
    // they go, so that the tip and the wings read as one nose and not as a ball between two lumps. The rim
    // hangs nearly as low as the columella's foot, beside the opening's outer edge: higher up, the inside of
    // the nostril would show under the wing from the side as a dark slot between the wing and the cheek
    // (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    d = smoothUnion(d, taperedCapsule(s, kWingToTip), kWingToTipFillet);
    d = smoothUnion(d, taperedCapsule(s, kRim), kRimFillet);
    return smoothUnion(d, ellipsoid(p, kColumella), kColumellaFillet);
}

namespace {

// The left nostril's frame: the middle of its opening, the axis that runs up into the nose from it, and the
// opening's long axis from its round back end towards its point under the tip.
struct NostrilFrame {
    Vec3 opening{0.58, -4.2, 9.65};
    // Steep: leaning further back, the opening's back wall would reach down below the wing's rim, where a view
    // from the side sees it (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    Vec3 up = normalized(Vec3{-0.2, 0.85, -0.4});
    Vec3 along = normalized(Vec3{-0.42, 0.0, 1.0});
    Vec3 across = normalized(cross(up, along));
    double depth = 0.6;
};

// The hollow's section: a teardrop between its back end and its point, narrowing by kHollowNarrowing up to
// the frame's depth; and where it ends below the opening, with the roundings of its roof and of its end. Its point
// stays 2 to 3 mm inside the skin under the tip: nearer, the skin folds round it and shades as a dark dent.
constexpr TaperedCapsule kTeardrop{{-0.32, 0.0, 0.0}, {0.36, 0.0, 0.0}, 0.26, 0.1};
constexpr double kHollowNarrowing = 0.4;
constexpr double kHollowEnd = -0.4, kRoofRounding = 0.2, kEndRounding = 0.1;

// Where p lies in the left nostril: its height up the axis and its place across the opening.
struct NostrilPlace {
    double height, along, across;
};

NostrilPlace nostrilPlace(const Vec3& p)
{
    static const NostrilFrame f;
    const Vec3 q = leftSide(p) - f.opening;
    const double height = dot(q, f.up);
    const Vec3 inPlane = q - f.up * height;
    return {height, dot(inPlane, f.along), dot(inPlane, f.across)};
}

// The left nostril's hollow (negative inside): a teardrop, round at the back and pointed towards the tip,
// that narrows as it runs up into the nose and ends in a rounded roof.
double nostril(const Vec3& p)
{
    static const NostrilFrame f;
    const NostrilPlace n = nostrilPlace(p);
    const double narrowing = 1.0 - kHollowNarrowing * smoothstep(0.0, f.depth, n.height);
    const Vec3 section{n.along / narrowing, 0.0, n.across / narrowing};
    // Its point is blunt: a sharp one would close up under the tip before the skin's rays could reach into it.
    const double teardrop = taperedCapsule(section, kTeardrop) * narrowing;
    // It ends a little below the opening, so that it cannot cut into the wing's outer side.
    return smoothIntersect(smoothIntersect(teardrop, n.height - f.depth, kRoofRounding), kHollowEnd - n.height,
                           kEndRounding);
}

constexpr double kNostrilWall = 0.06; // the rounding of a nostril's edge

// The alar groove: its depth (cm), and how far out of the wing's surface it runs, and how wide.
constexpr double kGrooveDepth = 0.12;
constexpr Band kGrooveOffWing{0.2, 0.2};
// Its lower end: its height behind the wing, how much higher round the wing's outer side (over kOuterSide)
// and how much lower round the back of the rim (kRimBack), and the height over which it fades in above it.
constexpr double kGrooveEnd = -4.55, kOuterSideRise = 0.25, kRimBackDrop = 0.15, kGrooveFadeIn = 0.45;
constexpr Ramp kOuterSide{1.7, 1.95};
constexpr Band kRimBack{1.55, 0.1};
// It fades out towards the tip and towards the midline.
constexpr Ramp kGrooveDepths{9.4, 8.9}, kGrooveSides{0.9, 1.4};

} // namespace

double openNostrils(double head, const Vec3& p)
{
    return smoothSubtract(head, nostril(p), kNostrilWall);
}

// The groove that parts the back and top of a nostril's wing from the cheek, which the broad fillet
// between the nose and the face fills in. Added to the field as a relief (cm).
double alarGroove(const Vec3& p)
{
    const Vec3 s = leftSide(p);
    const double round = gaussian(kGrooveOffWing, noseWing(s));
    // Where the groove ends below. Round the wing's outer side it stops above the foot of the rim: running
    // on lower, it would cut a dent into the lip under the rim, which would overhang it as a dark line seen
    // from the front. Round the back of the rim it runs a little lower, so that the rim's foot turns up into the face
    // and a view from above the side still sees the foot of the nose's column under it.
    const double end =
        kGrooveEnd + kOuterSideRise * smoothstep(kOuterSide, s.x) - kRimBackDrop * gaussian(kRimBack, s.x);
    return kGrooveDepth * round * smoothstep(end, end + kGrooveFadeIn, s.y) * smoothstep(kGrooveDepths, s.z) *
           smoothstep(kGrooveSides, s.x);
}

double nostrilDepth(const Vec3& p)
{
    const double onWall = 1.0 - smoothstep(0.0, 2.0 * kNostrilWall, nostril(p));
    return std::max(0.0, nostrilPlace(p).height) * onWall;
}

NostrilAxis leftNostrilAxis()
{
    const NostrilFrame f;
    return {f.opening, f.up};
}

} // namespace modelgen
