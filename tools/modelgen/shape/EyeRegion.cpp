#include "EyeRegion.h"

#include "Anatomy.h"
#include "EyeOpening.h"
#include "HeadShape.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The socket: an ellipsoid set off the eyeball's centre, its roof leaning forwards by kRoofLean and its floor by
// kFloorLean (cm per cm from the eye line, rounded over kEyeLineRounding), carved into the face with a fillet.
constexpr Vec3 kSocketOffset{0.1, 0.2, 2.7};
constexpr Vec3 kSocketRadii{2.25, 1.6, 2.0};
constexpr double kRoofLean = 0.25, kFloorLean = 0.15, kEyeLineRounding = 0.1, kSocketFillet = 0.6;
// The blend of the lids into the face: kLidBlend, broader by kCheekBlend under the lower lid (kUnderLowerLid).
constexpr double kLidBlend = 0.12, kCheekBlend = 0.18;
constexpr Ramp kUnderLowerLid{-0.2, -0.4};
// How far out of the lids' shell the lower lid's sink fades out.
constexpr Ramp kSinkOffTheLids{0.3, 0.6};

// The upper lid's fold shows only above the lower lid (radians below the upper margin).
constexpr Ramp kAboveLowerLid{-0.45, -0.25};
// The cut's room leans forwards by this many radians per cm out of the band.
constexpr double kRoomLean = 0.2;
// How deep the skin under the brow is cut back, and how much less towards the outer corner (radians round).
constexpr double kDeepestCut = 0.3, kOuterCutLoss = 0.18;
constexpr Ramp kTowardsOuterCorner{0.4, 1.2};
// The fillets (cm) of the band kept, of the cut, of the cut's depth limit and of the fold's front.
constexpr double kKeptFillet = 0.05, kCutFillet = 0.06, kDepthLimitFillet = 0.1, kFrontFillet = 0.05;
// The slot under the fold: it reaches its full width at a third of the fold's overhang, opens from its narrowest
// to kOpensOver times that, reaches kSlotPastOverhang beyond the overhang, and rounds the fold's lower edge by
// kEdgeRounding of its width (at least kLeastRounding cm).
constexpr double kFullSlotAt = 3.0, kOpensOver = 2.5, kSlotPastOverhang = 0.05;
constexpr double kEdgeRounding = 0.3, kLeastRounding = 1e-4;

// The roll under the lower lid, in grooves below its margin: full from kRollFull, rising over kRollRise above
// it and easing off down to kRollEnd; kRoll high, with a kGrooveRise of soft skin on the groove itself.
constexpr double kRollFull = 0.35, kRollRise = 0.3, kRollEnd = 1.1;
constexpr double kRoll = 0.08, kGrooveRise = 0.04;
constexpr Band kOnTheGroove{1.0, 0.3};
constexpr Ramp kBelowLowerMargin{-0.2, 0.0};

// How much of the lids' reliefs is left towards the outer corner. They follow the margins, which turn sharply
// into the corner and run on level past it: carried past the corner, that turn would run up and down the temple
// as a crease (a seam in three-quarter views), so they end at the corner.
double beforeTheOuterCorner(double ax)
{
    constexpr double kFadeFrom = 1.0; // radians round the eye, where the margins begin to turn into the corner
    return 1.0 - smoothstep(kFadeFrom, anatomy::openingHalfWidth, ax);
}

// The upper lid shows as a narrow band on the eyeball; above it a fold of skin hangs down over the lid and
// hides it up to the crease, where the lid's skin rolls over into the fold's underside. The fold's front
// stands upright over its edge, as a distance from the eyeball's vertical axis rather than from its centre,
// so that it does not sink back with the eyeball's curve, and runs on up into the socket's roof and the brow.
// Where the roof would come down over the lid it is cut back to the band and the fold's front; the cut's room
// widens steadily from a little above the fold's edge, so that the roof comes back without a step.
// `a` and `r` are the point's angles and distance round the eyeball's centre.
double upperLidFold(const EyeAngles& a, double r, double field)
{
    constexpr double kBand = anatomy::eyeballRadius + anatomy::lidThickness;
    constexpr double kFold = 0.2;        // how far the fold's edge stands out of the band (cm)
    constexpr double kFullFold = 0.4;    // the overhang (cm) from which it stands out that far
    constexpr double kFrontLean = 0.1;   // cm forwards per cm up the fold's front
    constexpr double kRoll = 0.08;       // the rounding of the fold's edge (cm)
    constexpr double kRoomFrom = 0.45;   // cm above the fold's edge where the cut's room starts to widen
    constexpr double kRoomWidens = 30.0; // cm of room per square radian above that
    const double h = a.ay - upperLid(a.ax);
    const double above = h - creaseHeight(a.ax); // radians above the crease
    // cm along the band from the crease, and out of the band.
    const double along = above * kBand, out = r - kBand;
    const double hang = foldOverhang(a.ax);
    // Nothing changes below the lower lid.
    const double strength = lidReliefStrength(a.ax) * beforeTheOuterCorner(a.ax) * smoothstep(kAboveLowerLid, h);
    // The fold stands out less where it barely hangs over the lid, towards the corners, so that it ends there
    // without a wall over the crease. It eases into its full height: a ramp with a corner would kink the fold's
    // front, a line running up it from the fold's inner end.
    const double edgeHeight = upperLid(a.ax) + creaseHeight(a.ax) - hang / kBand;
    const double ramp = std::min(1.0, hang / kFullFold);
    const double standsOut = kFold * ramp * (2.0 - ramp);
    const double reach = (kBand + standsOut) * std::cos(edgeHeight) + kFrontLean * std::max(along + hang, 0.0);
    const double fromAxis = r * std::cos(a.ay);
    const double fold = smoothIntersect(fromAxis - reach, -hang - along, kRoll);
    // The room left by the cut leans forwards as it stands out of the band, so that it leaves the brow alone.
    const double rise = std::max((along + hang - kRoomFrom) / kBand + kRoomLean * std::max(out, 0.0), 0.0);
    const double room = smoothIntersect(fromAxis - reach - kRoomWidens * rise * rise, -hang - along, kRoll);
    // Beside the nose and towards the temple the skin under the brow stands far out; it is cut back no deeper
    // than the socket's roof in the middle of the lid, and less towards the outer corner.
    const double deepest = kDeepestCut - kOuterCutLoss * smoothstep(kTowardsOuterCorner, a.ax);
    const double kept = smoothUnion(r - kBand, room, kKeptFillet);
    const double cutBack = smoothUnion(smoothIntersect(field, kept, kCutFillet), field + deepest, kDepthLimitFillet);
    const double front = smoothUnion(cutBack, fold, kFrontFillet);
    const double shaped = field + strength * (front - field);
    // The air between the lid and the fold's underside: a slot over the band, closed at the crease by a round
    // end, so that the skin rolls over there instead of meeting in a groove. It keeps its width until the fold
    // barely hangs over the lid, so that a short underside is still open; narrower than a few of the lid
    // sections' steps it is left out, or a section could slip into it. It shrinks to nothing first: a slot
    // ending at full depth would leave a notch for the spoke there to dip into, a hook at the crease's end.
    constexpr double kNarrowestGap = 0.012;
    const double gap = kFoldGap * smoothstep(0.0, kFoldOverhang / kFullSlotAt, hang);
    if (gap < kNarrowestGap)
        return shaped;
    const double open = smoothstep(kNarrowestGap, kOpensOver * kNarrowestGap, gap);
    const double slot =
        std::hypot(std::clamp(along, -hang - kSlotPastOverhang * open, -0.5 * gap) - along, 0.5 * gap - out) -
        0.5 * gap * open;
    // The fold's lower edge rounded, by less where the slot narrows towards the corners.
    return smoothIntersect(shaped, -slot, kEdgeRounding * gap + kLeastRounding);
}

// Under the lower lid's margin a soft roll that stays full down the lid and eases off where the lid meets the
// cheek: a ridge that fell back to the shell before the cheek rose would draw a second line along the lid.
double lowerLidRelief(const EyeAngles& a, double field)
{
    const double below = (lowerLid(a.ax) - a.ay) / kLowerGrooveDepth;
    const double roll =
        below < kRollFull ? gaussian(below - kRollFull, kRollRise) : 1.0 - smoothstep(kRollFull, kRollEnd, below);
    const double relief = kRoll * roll + kGrooveRise * gaussian(kOnTheGroove, below);
    return field - relief * lidReliefStrength(a.ax) * beforeTheOuterCorner(a.ax) * smoothstep(kBelowLowerMargin, below);
}

} // namespace

// Socket around the eye and the lids standing on the eyeball around the opening.
double eyeRegion(const Vec3& p, double face)
{
    const Vec3 s = leftSide(p);
    const Vec3& centre = anatomy::leftEyeCentre;
    // The socket's roof leans forwards up to the brow, so that the brow does not hang over the upper lid,
    // and its floor a little, so that the lower lid runs into the cheek without the edge of a bag.
    const double above = s.y - centre.y;
    const double bend = std::sqrt(above * above + kEyeLineRounding); // about |above|, rounded at the eye line
    const Vec3 leaning{s.x, s.y, s.z - kRoofLean * (bend + above) - kFloorLean * (bend - above)};
    const double socket = ellipsoid(leaning, centre + kSocketOffset, kSocketRadii);
    const double carved = smoothSubtract(face, socket, kSocketFillet);
    const double r = length(s - centre);
    const EyeAngles a = eyeAnglesOf(s, true);
    const double shell = r - (anatomy::eyeballRadius + anatomy::lidThickness);
    const double opening = openingField(a) * anatomy::eyeballRadius;
    // Under the lower lid the cheek meets the lids' shell steeply; a broad blend runs the lid into it softly.
    const double blend = kLidBlend + kCheekBlend * smoothstep(kUnderLowerLid, a.ay);
    const double lids = smoothUnion(carved, std::max(shell, -opening), blend);
    // The lids' relief fades out well within this distance of the eyeball's centre; the rest of the head
    // is spared the work.
    constexpr double kLidReach = 4.5;
    if (r > kLidReach)
        return lids;
    // The lower lid's sink at the outer corner stays on the lids, off the temple further out at the same angles.
    const double nearLids = 1.0 - smoothstep(kSinkOffTheLids, shell);
    return lowerLidRelief(a, upperLidFold(a, r, lids)) + lowerLidSink(a) * nearLids;
}

Vec3 eyeballPoint(const EyeAngles& a, bool leftEye)
{
    const Vec3 local{std::sin(a.ax) * std::cos(a.ay), std::sin(a.ay), std::cos(a.ax) * std::cos(a.ay)};
    const Vec3 p = anatomy::leftEyeCentre + local * anatomy::eyeballRadius;
    return leftEye ? p : mirrored(p);
}

EyeAngles eyeAnglesOf(const Vec3& p, bool leftEye)
{
    const Vec3 d = (leftEye ? p : mirrored(p)) - anatomy::leftEyeCentre;
    return {std::atan2(d.x, d.z), std::atan2(d.y, std::hypot(d.x, d.z))};
}

} // namespace modelgen
