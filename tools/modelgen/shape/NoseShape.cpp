#include "NoseShape.h"

#include "HeadShape.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The sides of the nose, from the root between the eyes down to the tip: they slope from under the ridge
// down into the cheeks, as a pyramid's do, so that the ridge does not stand on the face as a tube.
double nasalPyramid(const Vec3& p)
{
    constexpr double kRootY = 0.5, kRootZ = 8.4, kTipY = -3.2, kTipZ = 11.0;
    const double t = std::clamp((kRootY - p.y) / (kRootY - kTipY), 0.0, 1.0);
    const double ridgeZ = kRootZ + (kTipZ - kRootZ) * t;
    const double round = 0.3 + 0.2 * t; // the ridge is narrow at the root and broadens to the tip
    const double slope = 1.4 + 1.4 * t; // depth lost per unit of width on its sides
    const double surface = ridgeZ - slope * (std::hypot(p.x, round) - round);
    double d = (p.z - surface) / std::hypot(1.0, slope);
    d = smoothIntersect(d, p.y - 1.5, 0.5);           // hidden in the brow above the root
    d = smoothIntersect(d, -3.0 - p.y, 0.5);          // the tip and the wings end it below
    d = smoothIntersect(d, std::abs(p.x) - 2.0, 0.6); // it never reaches past the cheeks
    return smoothIntersect(d, 6.5 - p.z, 0.5);        // nor through the back of the head
}

// The wing of the left nostril (x > 0). It draws in towards its top, so that from the front it flares out
// over its base instead of standing on the face as a ball.
double noseWing(const Vec3& s)
{
    constexpr double kCentreX = 1.3;
    const double drawnIn = 1.0 + 0.4 * smoothstep(-4.0, -3.35, s.y);
    return ellipsoid({kCentreX + (s.x - kCentreX) * drawnIn, s.y, s.z}, {kCentreX, -3.85, 8.7}, {0.68, 0.52, 0.9});
}

} // namespace

double nose(const Vec3& p)
{
    // The ridge: narrow from between the eyes down to above the tip.
    const Vec3 narrowed{p.x * 1.1, p.y, p.z};
    double d = taperedCapsule(narrowed, {0.0, 0.5, 8.0}, {0.0, -3.0, 10.5}, 0.5, 0.6);
    // The tip: two domes either side of the midline, which a light picks out as two highlights.
    const Vec3 s = leftSide(p);
    d = smoothUnion(d, ellipsoid(s, {0.24, -3.35, 10.68}, {0.68, 0.8, 0.82}), 0.45);
    d = smoothUnion(d, nasalPyramid(p), 0.3);
    // Flesh between the tip, the wings and the face, so that the nostrils open into the nose and not into a
    // hollow left between its parts.
    d = smoothUnion(d, ellipsoid(p, {0.0, -3.45, 9.4}, {0.75, 0.5, 0.9}), 0.3);
    // Wings of the nostrils and the column between them. The wings sit back from the column, so that the
    // column's foot shows in profile.
    d = smoothUnion(d, noseWing(s), 0.45);
    // Each wing runs forwards into the tip over the outside of its nostril, and its rim below it, thinning as
    // they go, so that the tip and the wings read as one nose and not as a ball between two lumps. The rim
    // hangs nearly as low as the columella's foot, beside the opening's outer edge: higher up, the inside of
    // the nostril would show under the wing from the side as a dark slot between the wing and the cheek
    // (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    d = smoothUnion(d, taperedCapsule(s, {1.25, -3.85, 9.1}, {0.62, -3.62, 10.42}, 0.32, 0.26), 0.3);
    d = smoothUnion(d, taperedCapsule(s, {1.34, -4.02, 9.12}, {0.64, -4.16, 10.3}, 0.26, 0.18), 0.25);
    return smoothUnion(d, ellipsoid(p, {0.0, -4.1, 9.9}, {0.42, 0.42, 0.75}), 0.3);
}

namespace {

// The left nostril's frame: the middle of its opening, the axis that runs up into the nose from it, and the
// opening's long axis from its round back end towards its point under the tip.
struct NostrilFrame {
    Vec3 opening{0.58, -4.2, 9.72};
    // Steep: leaning further back, the opening's back wall would reach down below the wing's rim, where a view
    // from the side sees it (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    Vec3 up = normalized(Vec3{-0.2, 0.85, -0.4});
    Vec3 along = normalized(Vec3{-0.42, 0.0, 1.0});
    Vec3 across = normalized(cross(up, along));
    double depth = 0.6;
};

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
    const double narrowing = 1.0 - 0.4 * smoothstep(0.0, f.depth, n.height);
    const Vec3 section{n.along / narrowing, 0.0, n.across / narrowing};
    // Its point is blunt: a sharp one closed up under the tip before the skin's rays could reach into it.
    const double teardrop = taperedCapsule(section, {-0.38, 0.0, 0.0}, {0.42, 0.0, 0.0}, 0.26, 0.1) * narrowing;
    // It ends a little below the opening, so that it cannot cut into the wing's outer side.
    return smoothIntersect(smoothIntersect(teardrop, n.height - f.depth, 0.2), -0.4 - n.height, 0.1);
}

constexpr double kNostrilWall = 0.06; // the rounding of a nostril's edge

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
    const double round = gaussian(noseWing(s) - 0.2, 0.2);
    // Where the groove ends below. Round the wing's outer side it stops above the foot of the rim: running
    // on lower, it would cut a dent into the lip under the rim, which would overhang it as a dark line seen
    // from the front. Round the back of the rim it runs a little lower, so that the rim's foot turns up into the face
    // and a view from above the side still sees the foot of the nose's column under it.
    const double end = -4.55 + 0.25 * smoothstep(1.7, 1.95, s.x) - 0.15 * gaussian(s.x - 1.55, 0.1);
    return 0.12 * round * smoothstep(end, end + 0.45, s.y) * smoothstep(9.4, 8.9, s.z) * smoothstep(0.9, 1.4, s.x);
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
