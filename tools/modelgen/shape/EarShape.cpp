#include "EarShape.h"

#include "Anatomy.h"
#include "modelgen/common/SegmentFoot.h"
#include "SmoothJoin.h"

#include <algorithm>
#include <cmath>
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
double topLift(const Plate& q)
{
    return 0.5 * smoothstep(1.8, 3.4, q.v) * smoothstep(-0.6, 0.6, q.u);
}

// How far the ear behind its bowl stands further out than its plate (cm): it turns out by kTurnOutSlope per cm
// behind a line 1 cm behind the canal, bending round that line over a few millimetres, and less over the lobe.
// So the rim stands out from the head and from the front shows as a plate with the bowl partly in sight
// (EarMesh.TheRimStandsOutFromTheHeadSoThatTheEarShowsFromTheFront); turning the whole plate further would swing
// the rim's front, where it runs into the head, into a sharp fold.
constexpr double kTurnOutHinge = 1.0, kTurnOutSlope = 0.6, kTurnOutBend = 0.4;
double turnOut(const Plate& q)
{
    const double behind = q.u - kTurnOutHinge;
    // The lobe, about 2.5 cm below the canal, turns out only a third as far as the ear above it.
    const double aboveLobe = 0.3 + 0.7 * smoothstep(-2.5, 0.0, q.v);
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

double halfWidthAt(double v)
{
    return kHalfWidth * (1.0 - 0.2 * smoothstep(-0.3, -2.6, v));
}

// Signed distance in the plate from its outline, negative inside (first order, exact on the outline).
double outlineDistance(const Plate& q)
{
    const double a = halfWidthAt(q.v);
    const double x = (q.u - kCentreU) / a, y = (q.v - kCentreV) / kHalfLength;
    const double r = std::max(std::hypot(x, y), 1e-6);
    const double gradient = std::hypot(x / a, y / kHalfLength) / r;
    return (r - 1.0) / std::max(gradient, 1e-6);
}

// Angle round the outline: 0 at the back, pi/2 at the top, +-pi at the front.
double outlineAngle(const Plate& q)
{
    return std::atan2((q.v - kCentreV) / kHalfLength, (q.u - kCentreU) / halfWidthAt(q.v));
}

double polylineDistance(const Plate& q, const std::vector<Plate>& points)
{
    double d = 1e9;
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
    std::vector<Plate> line(corners);
    for (int round = 0; round < 4; ++round) {
        std::vector<Plate> cut{line.front()};
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const Plate& a = line[k];
            const Plate& b = line[k + 1];
            if (k > 0)
                cut.push_back({0.75 * a.u + 0.25 * b.u, 0.75 * a.v + 0.25 * b.v});
            if (k + 2 < line.size())
                cut.push_back({0.25 * a.u + 0.75 * b.u, 0.25 * a.v + 0.75 * b.v});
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
constexpr double kBowlFloor = -0.75; // under the plate

// How far q lies from the canal's axis at height h, and the funnel's radius there.
double fromCanalAxis(const Plate& q, double h)
{
    return std::hypot(q.u - kCanalMouth.u - kCanalLean.u * h, q.v - kCanalMouth.v - kCanalLean.v * h);
}
double canalRadius(double h)
{
    return 0.3 * (h + kCanalDepth);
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
double standingOff(double angle)
{
    return smoothstep(-1.4, -0.8, angle) * smoothstep(2.9, 2.5, angle);
}

// Height of the ear's outer face above the plate (cm).
double relief(const Plate& q)
{
    const double inside = -outlineDistance(q);
    const double angle = outlineAngle(q);
    // The rim runs from the lobe round the back and the top to where it enters the bowl at the front, above
    // the flap before the canal.
    const double along = smoothstep(-1.2, -0.6, angle) * smoothstep(2.9, 2.45, angle);
    double h = roll(inside - 0.4, 0.55, 0.52) * along;
    // The inner ridge rises from above the lobe and forks under the top of the rim; where the two arms
    // part, the taller one is kept, as their sum would stand up as a knob.
    static const std::vector<Plate> antihelixLine =
        roundedCorners({{0.75, -1.0}, {1.35, -0.35}, {1.6, 0.5}, {1.5, 1.4}, {1.2, 2.3}, {0.9, 2.75}});
    static const std::vector<Plate> lowerArmLine = roundedCorners({{1.5, 1.4}, {0.8, 1.6}, {0.15, 1.45}});
    const double antihelix = ridge(polylineDistance(q, antihelixLine), 0.5, 0.33);
    const double lowerArm = ridge(polylineDistance(q, lowerArmLine), 0.35, 0.3);
    h -= smoothUnion(-antihelix, -lowerArm, 0.1);
    // The rim's root crosses the bowl above the canal.
    h += ridge(footOnSegment({q.u, q.v}, {-0.6, 1.25}, {0.5, 0.8}).distance, 0.3, 0.25);
    // The flap in front of the canal and its partner below the inner ridge.
    h += blob(q, {-0.4, -0.05}, 0.36, 0.5, 0.7);
    h += blob(q, {0.7, -1.0}, 0.35, 0.35, 0.4);
    // The lobe is thick and soft.
    h += 0.35 * smoothstep(-1.0, -2.0, q.v);
    return h;
}

// Depth of the free flap's back under the plate at its edge over the top (cm), and how much deeper it lies per cm
// in from the edge, and how far its roof comes down towards the end of the slot under the front of the top.
constexpr double kFlapBack = 0.15, kFlapBackFall = 0.2, kSlotClosing = 0.6;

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
    const double thickness = 0.3 + 0.3 * gaussian(inside - 0.3, 0.4);
    const double curl = 0.45 * std::pow(smoothstep(0.2, 1.0, inside / std::max(depth, 0.3)), 2.0);
    const double shell = relief(q) - thickness - curl;
    const double flat =
        -kFlapBack - kFlapBackFall * smoothstep(2.2, 1.6, angle) * inside - kSlotClosing * smoothstep(2.4, 2.75, angle);
    return shell + (flat - shell) * smoothstep(0.8, 1.4, angle);
}

// How much of the outline at `angle` stands free of the head: from where the rim meets the head above the
// flap before the canal, round the top, the back and the lobe; only the front, where the rim's root and the
// lobe's front run into the cheek, stays joined on.
double freeOfTheHead(double angle)
{
    return smoothstep(-2.4, -1.4, angle) * smoothstep(2.75, 2.2, angle);
}

// How far in from the outline the gap behind the ear may reach (cm): deepest at the back, less under the top
// of the rim and behind the lobe.
double gapDepth(double angle)
{
    return freeOfTheHead(angle) * (1.0 + 0.5 * smoothstep(-1.2, -0.4, angle) * smoothstep(1.4, 0.8, angle));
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
double underTheFrontOfTheRim(const EarPoint& e)
{
    const double angle = outlineAngle(e.q);
    const double reach = 0.4 + 0.3 * smoothstep(2.1, 2.5, angle);
    return 0.8 * smoothstep(1.2, 2.2, angle) * smoothstep(2.9, 2.6, angle) *
           smoothstep(-reach, 0.1, -outlineDistance(e.q)) * smoothstep(-1.5, -0.3, e.h);
}

// The ear's solid, open inwards into the head, in the ear's frame. At the back and the top its side
// leans in towards the head. Behind the rim the flap stands free over a gap (see flapBack); under the front of
// the top the gap is a slot of even height, which closes at its end more roundly than a wedge.
double earSolid(const EarPoint& e)
{
    const auto& [q, h] = e;
    const double angle = outlineAngle(q);
    const double side = outlineDistance(q) + 0.32 * standingOff(angle) * (-0.1 - h);
    // It ends inside the head, short of the far side.
    const double solid = std::max(smoothIntersect(h - relief(q), side, 0.3), -2.5 - h);
    const double inside = -outlineDistance(q);
    const double depth = gapDepth(angle);
    const double gap = smoothIntersect(h - flapBack(q, inside, angle, depth), inside - depth, 0.15);
    return smoothSubtract(solid, gap, 0.1);
}

// The bowl in front of the inner ridge, sunk into the head, and the mouth of the canal at its front, a
// funnel that runs in along the skin's rays, forwards and down. The walls of both flare outwards, so that
// the rays of the skin grid see them.
double bowl(const EarPoint& e)
{
    const auto& [q, h] = e;
    const double across = std::hypot((q.u - 0.4) / 0.62, (q.v - 0.05) / 0.95);
    const double rim = (across - 1.0) * 0.62 - 0.5 * h;
    const double floor = kBowlFloor - h;
    const double canal = fromCanalAxis(q, h) - canalRadius(h);
    const double funnel = smoothIntersect(canal, kCanalFloor - kCanalDepth - h, 0.1);
    return smoothUnion(smoothIntersect(rim, floor, 0.3), funnel, 0.15);
}

} // namespace

double withEars(double head, const Vec3& p)
{
    const EarPoint e = inEarFrame({std::abs(p.x), p.y, p.z});
    // Away from the ear neither it nor its bowl moves the head's surface; most of the head is spared the
    // relief's cost.
    if (std::abs(e.h) > 3.0 || e.q.u < -2.5 || e.q.u > 4.5 || e.q.v < -4.5 || e.q.v > 5.5)
        return head;
    // A narrower fillet where the ear stands off keeps the groove behind it.
    const double fillet = 0.45 - 0.3 * standingOff(outlineAngle(e.q));
    return smoothSubtract(smoothUnion(head + underTheFrontOfTheRim(e), earSolid(e), fillet), bowl(e), 0.2);
}

double earCanalDepth(const Vec3& p)
{
    const EarPoint e = inEarFrame({std::abs(p.x), p.y, p.z});
    const double inFunnel = 1.0 - smoothstep(0.05, 0.2, fromCanalAxis(e.q, e.h) - canalRadius(e.h));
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
    return outlineDistance(e.q) > -0.25 && e.h > -0.3;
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
    const EarPoint e = inEarFrame({std::abs(p.x), p.y, p.z});
    return (1.0 - smoothstep(0.0, 0.3, outlineDistance(e.q))) * freeOfTheHead(outlineAngle(e.q)) *
           smoothstep(-3.0, -2.5, e.h) * smoothstep(0.6, 0.3, e.h);
}

std::array<Vec3, 8> leftEarBoxCorners()
{
    const EarAxes& f = leftEarAxes();
    std::array<Vec3, 8> corners;
    for (int k = 0; k < 8; ++k)
        corners[k] =
            f.canal + f.back * (k & 1 ? 2.8 : -0.8) + f.up * (k & 2 ? 3.7 : -2.7) + f.out * (k & 4 ? 1.0 : -0.4);
    return corners;
}

} // namespace modelgen
