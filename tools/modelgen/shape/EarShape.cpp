#include "EarShape.h"

#include "Anatomy.h"
#include "modelgen/common/SegmentFoot.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace modelgen {

// The plate's outer face turns forwards so that its back edge stands off the head; the canal's mouth
// lies a little off the side of the head.
const EarAxes& leftEarAxes()
{
    static const EarAxes frame = [] {
        constexpr double kTurn = 0.45; // radians the outer face turns forwards
        constexpr double kLean = 0.25; // radians the long axis leans back
        const Vec3 out{std::cos(kTurn), 0.0, std::sin(kTurn)};
        const Vec3 level{std::sin(kTurn), 0.0, -std::cos(kTurn)};
        const Vec3 vertical{0.0, 1.0, 0.0};
        return EarAxes{anatomy::leftEarCanal, level * std::cos(kLean) - vertical * std::sin(kLean),
                       vertical * std::cos(kLean) + level * std::sin(kLean), out};
    }();
    return frame;
}

namespace {

struct Plate {
    double u, v; // across (backwards) and along (upwards) the plate, from the canal
};

// A point in the ear's frame: across and along the plate, and its height h above it.
struct EarPoint {
    Plate q;
    double h;
};

// How far the ear's upper part stands further out than its plate (cm): the ear is joined on along its front,
// and the head curves in above it, so without this the top of the rim would lie on the head.
constexpr double kTopLift = 0.5;
constexpr Ramp kTopLiftHeights{1.8, 3.4}, kTopLiftAcross{-0.6, 0.6};
double topLift(const Plate& q)
{
    return kTopLift * smoothstep(kTopLiftHeights, q.v) * smoothstep(kTopLiftAcross, q.u);
}

// How far the ear behind its bowl stands further out than its plate (cm): it turns out by kTurnOutSlope per cm
// behind a line 1 cm behind the canal, bending round that line over a few millimetres, and less over the lobe.
// So the rim stands out from the head and from the front shows as a plate with the bowl partly in sight
// (EarMesh.TheRimStandsOutFromTheHeadSoThatTheEarShowsFromTheFront); turning the whole plate further would swing
// the rim's front, where it runs into the head, into a sharp fold.
constexpr double kTurnOutHinge = 1.0, kTurnOutSlope = 0.6, kTurnOutBend = 0.4;
constexpr double kLobeTurnOut = 0.3, kTurnOutAboveLobe = 0.7; // the lobe's share of the turn, and the rest
constexpr Ramp kAboveLobe{-2.5, 0.0};
double turnOut(const Plate& q)
{
    const double behind = q.u - kTurnOutHinge;
    // The lobe, about 2.5 cm below the canal, turns out only a third as far as the ear above it.
    const double aboveLobe = kLobeTurnOut + kTurnOutAboveLobe * smoothstep(kAboveLobe, q.v);
    return kTurnOutSlope * aboveLobe * 0.5 * (behind + std::hypot(behind, kTurnOutBend));
}

EarPoint inEarFrame(const Vec3& p)
{
    const EarAxes& f = leftEarAxes();
    const Vec3 d = p - f.canal;
    const Plate q{dot(d, f.back), dot(d, f.up)};
    return {q, dot(d, f.out) - topLift(q) - turnOut(q)};
}

constexpr double kCentreU = kEarPlateOval.centreU, kCentreV = kEarPlateOval.centreV;
constexpr double kHalfLength = kEarPlateOval.halfLength, kHalfWidth = kEarPlateOval.halfWidth;

// The plate narrows by this share towards the lobe.
constexpr double kLobeNarrowing = 0.2;
constexpr Ramp kLobeHeights{-0.3, -2.6};
// Guards against dividing by nothing at the oval's centre.
constexpr double kTiny = 1e-6;

double halfWidthAt(double v)
{
    return kHalfWidth * (1.0 - kLobeNarrowing * smoothstep(kLobeHeights, v));
}

// Signed distance in the plate from its outline, negative inside (first order, exact on the outline).
double outlineDistance(const Plate& q)
{
    const double a = halfWidthAt(q.v);
    const double x = (q.u - kCentreU) / a, y = (q.v - kCentreV) / kHalfLength;
    const double r = std::max(std::hypot(x, y), kTiny);
    const double gradient = std::hypot(x / a, y / kHalfLength) / r;
    return (r - 1.0) / std::max(gradient, kTiny);
}

// Angle round the outline: 0 at the back, pi/2 at the top, +-pi at the front.
double outlineAngle(const Plate& q)
{
    return std::atan2((q.v - kCentreV) / kHalfLength, (q.u - kCentreU) / halfWidthAt(q.v));
}

double polylineDistance(const Plate& q, const std::vector<Plate>& points)
{
    double d = std::numeric_limits<double>::max();
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const Plate &a = points[k], &b = points[k + 1];
        d = std::min(d, footOnSegment({q.u, q.v}, {a.u, a.v}, {b.u, b.v}).distance);
    }
    return d;
}

// The polyline with its corners cut off four times over (Chaikin's scheme), which leaves a line that bends
// smoothly through many small corners: the distance from a sharp corner creases along its bisector, and a
// ridge laid along it shows the crease as a line across its slope.
std::vector<Plate> roundedCorners(std::initializer_list<Plate> corners)
{
    constexpr int kRounds = 4;
    constexpr double kNear = 0.75, kFar = 0.25; // each cut keeps the quarter points of its segment
    std::vector<Plate> line(corners);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Plate> cut{line.front()};
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const Plate& a = line[k];
            const Plate& b = line[k + 1];
            if (k > 0)
                cut.push_back({kNear * a.u + kFar * b.u, kNear * a.v + kFar * b.v});
            if (k + 2 < line.size())
                cut.push_back({kFar * a.u + kNear * b.u, kFar * a.v + kNear * b.v});
        }
        cut.push_back(line.back());
        line = std::move(cut);
    }
    return line;
}

double ridge(double distance, double height, double width)
{
    return height * gaussian(distance, width);
}

double blob(const Plate& q, const Plate& centre, double ru, double rv, double height)
{
    const double du = (q.u - centre.u) / ru, dv = (q.v - centre.v) / rv;
    return height * std::exp(-(du * du + dv * dv));
}

// The canal's funnel: round an axis that leans back and up out of the plate, narrowing towards a point
// kCanalDepth under it; its floor lies kCanalFloor above that point, wide enough for the skin's mesh to fan
// out from.
constexpr double kCanalDepth = 1.4, kCanalFloor = 0.45;
constexpr Plate kCanalMouth{0.05, -0.05}, kCanalLean{0.35, 0.33};
constexpr double kBowlFloor = -0.75;    // under the plate
constexpr double kFunnelWidening = 0.3; // cm of radius per cm up from its point

// How far q lies from the canal's axis at height h, and the funnel's radius there.
double fromCanalAxis(const Plate& q, double h)
{
    return std::hypot(q.u - kCanalMouth.u - kCanalLean.u * h, q.v - kCanalMouth.v - kCanalLean.v * h);
}
double canalRadius(double h)
{
    return kFunnelWidening * (h + kCanalDepth);
}

// A ridge with a round top and a short foot, for the rolled rim: a gaussian's long foot would fill the
// groove inside it.
double roll(double distance, double height, double width)
{
    const double t = clamp01(1.0 - (distance * distance) / (width * width));
    return height * t * t;
}

// How much of the outline at `angle` lies at the back, the top and the front of the top, where the ear stands
// off the head.
constexpr Ramp kStandsOffFromBelow{-1.4, -0.8}, kStandsOffToTheFront{2.9, 2.5};
double standingOff(double angle)
{
    return smoothstep(kStandsOffFromBelow, angle) * smoothstep(kStandsOffToTheFront, angle);
}

// The rim: where it runs round the outline, its roll's distance in from the outline, height and width.
constexpr Ramp kRimFromTheLobe{-1.2, -0.6}, kRimToTheBowl{2.9, 2.45};
constexpr double kRimIn = 0.4, kRimHeight = 0.55, kRimWidth = 0.52;
// The inner ridge and its lower arm (heights and widths, cm), and the fillet where they part.
constexpr double kAntihelix = 0.5, kAntihelixWidth = 0.33, kLowerArm = 0.35, kLowerArmWidth = 0.3;
constexpr double kArmsFillet = 0.1;
// The rim's root across the bowl, between two points of the plate.
constexpr Plate kRootFrom{-0.6, 1.25}, kRootTo{0.5, 0.8};
constexpr double kRoot = 0.3, kRootWidth = 0.25;
// The flap before the canal and its partner below the inner ridge: centre, spreads and height.
constexpr Plate kTragusCentre{-0.4, -0.05}, kAntitragusCentre{0.7, -1.0};
constexpr double kTragusSpreadU = 0.36, kTragusSpreadV = 0.5, kTragus = 0.7;
constexpr double kAntitragusSpread = 0.35, kAntitragus = 0.4;
// The lobe's thickness, and where it starts.
constexpr double kLobe = 0.35;
constexpr Ramp kLobeTop{-1.0, -2.0};

// Height of the ear's outer face above the plate (cm).
double relief(const Plate& q)
{
    const double inside = -outlineDistance(q);
    const double angle = outlineAngle(q);
    // The rim runs from the lobe round the back and the top to where it enters the bowl at the front, above
    // the flap before the canal.
    const double along = smoothstep(kRimFromTheLobe, angle) * smoothstep(kRimToTheBowl, angle);
    double h = roll(inside - kRimIn, kRimHeight, kRimWidth) * along;
    // The inner ridge rises from above the lobe and forks under the top of the rim; where the two arms
    // part, the taller one is kept, as their sum would stand up as a knob.
    static const std::vector<Plate> antihelixLine =
        roundedCorners({{0.75, -1.0}, {1.35, -0.35}, {1.6, 0.5}, {1.5, 1.4}, {1.2, 2.3}, {0.9, 2.75}});
    static const std::vector<Plate> lowerArmLine = roundedCorners({{1.5, 1.4}, {0.8, 1.6}, {0.15, 1.45}});
    const double antihelix = ridge(polylineDistance(q, antihelixLine), kAntihelix, kAntihelixWidth);
    const double lowerArm = ridge(polylineDistance(q, lowerArmLine), kLowerArm, kLowerArmWidth);
    h -= smoothUnion(-antihelix, -lowerArm, kArmsFillet);
    // The rim's root crosses the bowl above the canal.
    h += ridge(footOnSegment({q.u, q.v}, {kRootFrom.u, kRootFrom.v}, {kRootTo.u, kRootTo.v}).distance, kRoot,
               kRootWidth);
    // The flap in front of the canal and its partner below the inner ridge.
    h += blob(q, kTragusCentre, kTragusSpreadU, kTragusSpreadV, kTragus);
    h += blob(q, kAntitragusCentre, kAntitragusSpread, kAntitragusSpread, kAntitragus);
    // The lobe is thick and soft.
    h += kLobe * smoothstep(kLobeTop, q.v);
    return h;
}

// Depth of the free flap's back under the plate at its edge over the top (cm), and how much deeper it lies per cm
// in from the edge, and how far its roof comes down towards the end of the slot under the front of the top.
constexpr double kFlapBack = 0.15, kFlapBackFall = 0.2, kSlotClosing = 0.6;
// The shell's thickness, and how much thicker over the rim's roll.
constexpr double kShell = 0.3, kShellOverRim = 0.3;
constexpr Band kOverTheRim{0.3, 0.4};
// How far the back curls down towards the gap's end (cm), over which share of the gap's depth (but no less than
// kShortestGap), as the square of a ramp.
constexpr double kCurl = 0.45, kShortestGap = 0.3, kCurlPower = 2.0;
constexpr Ramp kCurlAlongTheGap{0.2, 1.0};
// Round the outline: where the back falls further in over the top, where the slot closes, and where the back
// lies flat rather than following the shell.
constexpr Ramp kFallsOverTheTop{2.2, 1.6}, kSlotEnd{2.4, 2.75}, kFlatOverTheTop{0.8, 1.4};

// Height of the free flap's back above the plate (cm), with the gap reaching `depth` in from the outline. Round
// the back and under the lobe it is the ear's outer face less a shell's thickness, so that from behind the rim
// shows as a roll standing off the head and the back follows the ridges in front; the lobe keeps its own
// swelling (EarMesh.TheEarsBackIsAThinShellBehindTheRim). The shell is 3 mm thick, and 6 mm over the rim's roll,
// so that the skin turns round the rim's edge no more sharply than the sections' rings follow. Towards the gap's
// end the back curls down into the head, as the back of the bowl does, so that the gap closes in a round groove
// rather than against a wall. Over the top the back lies flat under the plate, falling towards the head further in
// but for the slot under the front of the top, where a thin shell would fold the mesh round the rim's top. Towards
// the slot's end its roof comes down to close it over a few tenths of a radian, so that the slot does not end in a
// wall, seen end-on as a dark notch (EarMesh.TheSlotUnderTheFrontOfTheRimClosesGradually).
double flapBack(const Plate& q, double inside, double angle, double depth)
{
    const double thickness = kShell + kShellOverRim * gaussian(kOverTheRim, inside);
    const double curl =
        kCurl * std::pow(smoothstep(kCurlAlongTheGap, inside / std::max(depth, kShortestGap)), kCurlPower);
    const double shell = relief(q) - thickness - curl;
    const double flat = -kFlapBack - kFlapBackFall * smoothstep(kFallsOverTheTop, angle) * inside -
                        kSlotClosing * smoothstep(kSlotEnd, angle);
    return shell + (flat - shell) * smoothstep(kFlatOverTheTop, angle);
}

// How much of the outline at `angle` stands free of the head: from where the rim meets the head above the
// flap before the canal, round the top, the back and the lobe; only the front, where the rim's root and the
// lobe's front run into the cheek, stays joined on.
constexpr Ramp kFreeFromBelow{-2.4, -1.4}, kFreeToTheFront{2.75, 2.2};
double freeOfTheHead(double angle)
{
    return smoothstep(kFreeFromBelow, angle) * smoothstep(kFreeToTheFront, angle);
}

// The gap reaches this much deeper at the back, between the lobe and the top.
constexpr double kDeeperAtTheBack = 0.5;
constexpr Ramp kBackFromBelow{-1.2, -0.4}, kBackToTheTop{1.4, 0.8};

// How far in from the outline the gap behind the ear may reach (cm): deepest at the back, less under the top
// of the rim and behind the lobe.
double gapDepth(double angle)
{
    return freeOfTheHead(angle) *
           (1.0 + kDeeperAtTheBack * smoothstep(kBackFromBelow, angle) * smoothstep(kBackToTheTop, angle));
}

// How far the head sinks under the front of the rim's top (cm), where it lies as high as the ear's plate: so
// the rim stands free there over a gap as it does further back, and the head keeps no shelf under it. The gap's
// floor runs on a little past the outline, so that its mouth stays open wherever it has air, and towards the front
// the gap grows shallower before it loses its air, so that the skin folds into it ever less deeply instead of
// closing over it at once. The dip lasts a little past where the gap ends, so that the rim's front does not stand
// on the head's rising floor as a kink (EarMesh.TheFrontOfTheRimRunsIntoTheHeadWithoutAKink). It reaches 4 mm past
// the outline under the top, no further, so that the bare skin above shows no hollow
// (EarShape.TheHeadAboveTheFrontOfTheRimRisesOutOfItsDipWithoutAHollow), and 7 mm towards where the rim meets the
// head, so that the skin there does not fold.
constexpr double kDip = 0.8, kDipReach = 0.4, kDipFurtherReach = 0.3, kDipInside = 0.1;
constexpr Ramp kFurtherReach{2.1, 2.5}, kDipFromTheTop{1.2, 2.2}, kDipToTheFront{2.9, 2.6};
constexpr Ramp kDipHeights{-1.5, -0.3};
double underTheFrontOfTheRim(const EarPoint& e)
{
    const double angle = outlineAngle(e.q);
    const double reach = kDipReach + kDipFurtherReach * smoothstep(kFurtherReach, angle);
    return kDip * smoothstep(kDipFromTheTop, angle) * smoothstep(kDipToTheFront, angle) *
           smoothstep(-reach, kDipInside, -outlineDistance(e.q)) * smoothstep(kDipHeights, e.h);
}

// The side's lean in towards the head where the ear stands off (cm per cm above kLeanFrom), its depth inside the
// head, and the roundings of its edge, of the gap and of the gap's mouth.
constexpr double kSideLean = 0.32, kLeanFrom = -0.1, kSolidDepth = 2.5;
constexpr double kEdgeRounding = 0.3, kGapRounding = 0.15, kGapMouthRounding = 0.1;

// The ear's solid, open inwards into the head, in the ear's frame. At the back and the top its side
// leans in towards the head. Behind the rim the flap stands free over a gap (see flapBack); under the front of
// the top the gap is a slot of even height, which closes at its end more roundly than a wedge.
double earSolid(const EarPoint& e)
{
    const auto& [q, h] = e;
    const double angle = outlineAngle(q);
    const double side = outlineDistance(q) + kSideLean * standingOff(angle) * (kLeanFrom - h);
    // It ends inside the head, short of the far side.
    const double solid = std::max(smoothIntersect(h - relief(q), side, kEdgeRounding), -kSolidDepth - h);
    const double inside = -outlineDistance(q);
    const double depth = gapDepth(angle);
    const double gap = smoothIntersect(h - flapBack(q, inside, angle, depth), inside - depth, kGapRounding);
    return smoothSubtract(solid, gap, kGapMouthRounding);
}

// The bowl in front of the inner ridge, sunk into the head, and the mouth of the canal at its front, a
// funnel that runs in along the skin's rays, forwards and down. The walls of both flare outwards, so that
// the rays of the skin grid see them.
// The bowl's oval on the plate, its walls' flare (cm out per cm up), and the roundings of its floor, of the
// funnel's floor and of the funnel's mouth.
constexpr Plate kBowlCentre{0.4, 0.05};
constexpr double kBowlHalfWidth = 0.62, kBowlHalfLength = 0.95, kBowlFlare = 0.5;
constexpr double kBowlFloorRounding = 0.3, kFunnelFloorRounding = 0.1, kFunnelMouthRounding = 0.15;

double bowl(const EarPoint& e)
{
    const auto& [q, h] = e;
    const double across = std::hypot((q.u - kBowlCentre.u) / kBowlHalfWidth, (q.v - kBowlCentre.v) / kBowlHalfLength);
    const double rim = (across - 1.0) * kBowlHalfWidth - kBowlFlare * h;
    const double floor = kBowlFloor - h;
    const double canal = fromCanalAxis(q, h) - canalRadius(h);
    const double funnel = smoothIntersect(canal, kCanalFloor - kCanalDepth - h, kFunnelFloorRounding);
    return smoothUnion(smoothIntersect(rim, floor, kBowlFloorRounding), funnel, kFunnelMouthRounding);
}

// The box in the ear's frame outside which the ear changes nothing: its height range and its extent on the plate.
constexpr double kReliefHeight = 3.0;
constexpr Plate kReliefLow{-2.5, -4.5}, kReliefHigh{4.5, 5.5};
// The fillet where the ear joins the head, narrower by kStandingOffNarrowing where it stands off, and the rounding
// of the bowl's edge.
constexpr double kEarFillet = 0.45, kStandingOffNarrowing = 0.3, kBowlEdgeRounding = 0.2;
// How far off the funnel's wall a point still counts as in the canal.
constexpr Ramp kOffTheFunnel{0.05, 0.2};
// Past the rim: at most this far in from the outline and this far under the plate.
constexpr double kRimCrestIn = -0.25, kUnderThePlate = -0.3;
// The skin behind the ear: within kBehindTheOutline of it, between the heights of kBehindFrom and kBehindTo.
constexpr Ramp kBehindTheOutline{0.0, 0.3}, kBehindFrom{-3.0, -2.5}, kBehindTo{0.6, 0.3};
// The box round the ear: its extents back, up and out of the plate.
constexpr Plate kBoxLow{-0.8, -2.7}, kBoxHigh{2.8, 3.7};
constexpr double kBoxUnder = -0.4, kBoxOver = 1.0;

} // namespace

double withEars(double head, const Vec3& p)
{
    const EarPoint e = inEarFrame(leftSide(p));
    // Away from the ear neither it nor its bowl moves the head's surface; most of the head is spared the
    // relief's cost.
    if (std::abs(e.h) > kReliefHeight || e.q.u < kReliefLow.u || e.q.u > kReliefHigh.u || e.q.v < kReliefLow.v ||
        e.q.v > kReliefHigh.v)
        return head;
    // A narrower fillet where the ear stands off keeps the groove behind it.
    const double fillet = kEarFillet - kStandingOffNarrowing * standingOff(outlineAngle(e.q));
    return smoothSubtract(smoothUnion(head + underTheFrontOfTheRim(e), earSolid(e), fillet), bowl(e),
                          kBowlEdgeRounding);
}

double earCanalDepth(const Vec3& p)
{
    const EarPoint e = inEarFrame(leftSide(p));
    const double inFunnel = 1.0 - smoothstep(kOffTheFunnel, fromCanalAxis(e.q, e.h) - canalRadius(e.h));
    return std::max(0.0, kBowlFloor - e.h) * inFunnel;
}

Vec3 leftEarCanalAxis()
{
    const EarAxes& f = leftEarAxes();
    const Vec3 mouth = f.canal + f.back * kCanalMouth.u + f.up * kCanalMouth.v;
    return normalized(mouth - f.out * kCanalDepth + (f.back * kCanalLean.u + f.up * kCanalLean.v) * -kCanalDepth -
                      anatomy::rayCentre);
}

bool pastLeftEarRim(const Vec3& p)
{
    // The rim's crest lies about 0.4 cm in from the outline; the canal's walls, which come as near the outline
    // at the front, lie under the plate.
    const EarPoint e = inEarFrame(p);
    return outlineDistance(e.q) > kRimCrestIn && e.h > kUnderThePlate;
}

double leftEarOutlineDistance(const Vec3& p)
{
    return outlineDistance(inEarFrame(p).q);
}

Vec3 leftEarOutline(double angle)
{
    const EarAxes& f = leftEarAxes();
    const double v = kCentreV + kHalfLength * std::sin(angle);
    const Plate q{kCentreU + halfWidthAt(v) * std::cos(angle), v};
    return f.canal + f.back * q.u + f.up * q.v + f.out * (topLift(q) + turnOut(q));
}

double behindEars(const Vec3& p)
{
    const EarPoint e = inEarFrame(leftSide(p));
    return (1.0 - smoothstep(kBehindTheOutline, outlineDistance(e.q))) * freeOfTheHead(outlineAngle(e.q)) *
           smoothstep(kBehindFrom, e.h) * smoothstep(kBehindTo, e.h);
}

std::array<Vec3, 8> leftEarBoxCorners()
{
    const EarAxes& f = leftEarAxes();
    std::array<Vec3, 8> corners;
    for (std::size_t k = 0; k < corners.size(); ++k)
        corners[k] = f.canal + f.back * (k & 1 ? kBoxHigh.u : kBoxLow.u) + f.up * (k & 2 ? kBoxHigh.v : kBoxLow.v) +
                     f.out * (k & 4 ? kBoxOver : kBoxUnder);
    return corners;
}

} // namespace modelgen
