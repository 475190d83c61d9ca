#include "NostrilLining.h"

#include "AngleBracket.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/HeadShape.h"
#include "SpokeSection.h"
#include "ZipStrip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace modelgen {

namespace {

constexpr int kSections = 24;
// Where a ring lies along each section: a share of the wall's length from the pole to the rim, plus a length
// along the section (cm; negative is back towards the pole), plus a share of the way on from the rim to the
// loop.
struct RingPlace {
    double ofWall, fromRim, ofOutside;
};
// Three rings up the wall, one that closes in on the rim from inside, the rim's own, one just outside it, and
// one half-way from the rim to the loop, where the strip that zips the lining to the loop starts. The rings
// either side of the rim hold the skin's slope there to the rim's own rounding.
constexpr RingPlace kRings[] = {{0.25, 0.0, 0.0}, {0.5, 0.0, 0.0}, {0.75, 0.0, 0.0}, {1.0, -0.1, 0.0},
                                {1.0, 0.0, 0.0},  {1.0, 0.1, 0.0}, {1.0, 0.0, 0.5}};
// The texture's way from the pole to the loop, by length along the section from where the paint that darkens
// the nostril ends: the deep wall, dark throughout, takes little of it and the paint's edge much, as the hole
// has only a few texels across and would draw that edge as a row of steps. The paint ends up the wall at the
// side and front but past the rim at the back, so its edge is found on each section.
struct TextureKnot {
    double fromPaintEdge, share;
};
constexpr TextureKnot kTextureKnots[] = {{-0.3, 0.25}, {0.05, 0.65}};
constexpr double kPaintedDepth = 0.005; // cm up the nostril where the paint starts to darken the skin
// A quad between two rings is cut along its other diagonal only where that leaves triangles this much fatter
// (sine of the smallest angle), so that neighbouring quads are not cut by turns into teeth.
constexpr double kFatter = 0.1;
// How far back from a traced point refining starts: the span must cover one step of the section's tracing,
// even round the rim, so that the test does not yet hold at its start, and stay shorter than the wall.
constexpr double kRefineSpan = 0.1;
// Halvings of kRefineSpan: 20 bring it under 1e-7 cm, finer than a float's step at the head's size.
constexpr int kRefineHalvings = 20;
// Halvings of the step in which the axis crosses the roof, as many as the head's other skin crossings take.
constexpr int kRoofHalvings = 30;

// The polar outline of the loop about the axis: its distance from the axis by angle.
class LoopOutline {
public:
    LoopOutline(const std::vector<Vec3>& loop, const NostrilAngle& angle)
    {
        std::vector<std::pair<double, double>> points; // (angle, radius)
        for (const Vec3& p : loop)
            points.emplace_back(angle(p), angle.radius(p));
        std::sort(points.begin(), points.end());
        for (const auto& [pointAngle, radius] : points) {
            angles_.push_back(pointAngle);
            radii_.push_back(radius);
        }
    }
    double radiusAt(double angle) const
    {
        const AngleBracket at = bracketAngle(angles_, angle);
        return radii_[at.before] + (radii_[at.after] - radii_[at.before]) * at.share;
    }

private:
    std::vector<double> angles_, radii_; // in order of angle
};

// The sine of the triangle's smallest angle: small for a sliver.
double leastSine(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const double area = length(cross(b - a, c - a));
    const double ab = length(b - a), bc = length(c - b), ca = length(a - c);
    return area / std::max({ab * ca, ab * bc, bc * ca});
}

// The measure at which `reached` starts to hold, bisected between the traced point `traced`, where it does,
// and the measure kRefineSpan before it, where it does not yet.
double refined(const SpokeSection& section, double traced, const std::function<bool(const Vec3&)>& reached)
{
    double before = traced - kRefineSpan, after = traced;
    for (int i = 0; i < kRefineHalvings; ++i) {
        const double middle = 0.5 * (before + after);
        (reached(section.at(middle)) ? after : before) = middle;
    }
    return after;
}

// The rim along a section: where, past the wall, the skin turns from facing the axis to facing down out of the
// nostril, half-way round the rim's rounding. How deep the point lies inside the nostril would not do: the
// rim hangs lower at the side than at the front, and rings placed by depth would run along it in waves.
double rimOf(const SpokeSection& section, const Vec3& outwards)
{
    const Vec3 down = leftNostrilAxis().up * -1.0;
    const auto facesDown = [&](const Vec3& p) {
        const Vec3 n = surfaceNormal(p);
        return dot(n, down) > -dot(n, outwards);
    };
    // The roof round the pole faces down too.
    bool pastTheRoof = false;
    const double traced = section.measureTo([&](const Vec3& p) {
        pastTheRoof = pastTheRoof || !facesDown(p);
        return pastTheRoof && facesDown(p);
    });
    return refined(section, traced, facesDown);
}

// The share of the texture's way from the pole to the loop at `measure` along a section whose paint ends at
// `paintEdge` and which reaches the loop at `end`.
double textureShare(double measure, double paintEdge, double end)
{
    double from = 0.0, fromShare = 0.0;
    for (const TextureKnot& knot : kTextureKnots) {
        const double at = paintEdge + knot.fromPaintEdge;
        if (measure <= at)
            return fromShare + (knot.share - fromShare) * (measure - from) / (at - from);
        from = at;
        fromShare = knot.share;
    }
    return fromShare + (1.0 - fromShare) * (measure - from) / (end - from);
}

// Where the axis meets the roof: up from the opening to the first point inside the head.
Vec3 roofPole()
{
    const NostrilAxis axis = leftNostrilAxis();
    constexpr double kStep = 0.01, kReach = 2.0;
    double t = 0.0;
    while (t < kReach && headField(axis.opening + axis.up * t) > 0.0)
        t += kStep;
    if (t >= kReach)
        throw std::runtime_error("the nostril's axis never meets its roof");
    return skinCrossing(axis.opening, axis.up, t, t - kStep, kRoofHalvings);
}

} // namespace

NostrilAngle::NostrilAngle()
{
    const NostrilAxis axis = leftNostrilAxis();
    opening_ = axis.opening;
    up_ = axis.up;
    // Across the face towards the subject's left and, perpendicular to it, forwards.
    across_ = normalized(Vec3{1.0, 0.0, 0.0} - up_ * up_.x);
    along_ = cross(across_, up_);
}

double NostrilAngle::operator()(const Vec3& p) const
{
    const Vec3 d = p - opening_;
    return std::atan2(dot(d, along_), dot(d, across_));
}

double NostrilAngle::radius(const Vec3& p) const
{
    const Vec3 d = p - opening_;
    return length(d - up_ * dot(d, up_));
}

Vec3 NostrilAngle::outwards(double angle) const
{
    return across_ * std::cos(angle) + along_ * std::sin(angle);
}

NostrilLining lineLeftNostril(const std::vector<Vec3>& loop)
{
    const NostrilAngle angle;
    const LoopOutline outline(loop, angle);
    const auto within = [&](const Vec3& p) { return angle.radius(p) < outline.radiusAt(angle(p)); };
    NostrilLining lining;
    lining.pole = roofPole();
    lining.rings.assign(std::size(kRings), {});
    lining.textureShares.assign(std::size(kRings), {});
    for (int m = 0; m < kSections; ++m) {
        const double turn = 2.0 * kPi * m / kSections - kPi;
        const SpokeSection section(lining.pole, leftNostrilAxis().up, angle.outwards(turn), within);
        const double rim = rimOf(section, angle.outwards(turn));
        const auto unpainted = [](const Vec3& p) { return nostrilDepth(p) < kPaintedDepth; };
        const double paintEdge = refined(section, section.measureTo(unpainted), unpainted);
        const double end = section.measure();
        std::vector<double> measures;
        for (const RingPlace& ring : kRings)
            measures.push_back(ring.ofWall * rim + ring.fromRim + ring.ofOutside * (end - rim));
        measures.push_back(end);
        const bool inOrder =
            std::adjacent_find(measures.begin(), measures.end(), std::greater_equal<>()) == measures.end();
        if (!inOrder || paintEdge + kTextureKnots[0].fromPaintEdge <= 0.0 ||
            paintEdge + kTextureKnots[1].fromPaintEdge >= end)
            throw std::runtime_error("a nostril's wall or the skin round its rim is too short for its lining");
        for (size_t k = 0; k < std::size(kRings); ++k) {
            lining.rings[k].push_back(section.at(measures[k]));
            lining.textureShares[k].push_back(textureShare(measures[k], paintEdge, end));
        }
        lining.angles.push_back(turn);
    }
    return lining;
}

std::vector<Triangle> liningTriangles(const NostrilLining& lining, int first, const std::vector<int>& loop,
                                      const std::vector<Vec3>& loopPoints)
{
    const int sections = static_cast<int>(lining.angles.size()), rings = static_cast<int>(lining.rings.size());
    const auto ringPoint = [&](int k, int m) { return first + 1 + k * sections + (m % sections); };
    std::vector<Triangle> triangles;
    // The fan round the pole.
    for (int m = 0; m < sections; ++m)
        triangles.push_back({first, ringPoint(0, m), ringPoint(0, m + 1)});
    // The bands between the rings: each quad is cut from its inner ring's earlier point to its outer ring's
    // later one unless the other cut leaves fatter triangles.
    for (int k = 0; k + 1 < rings; ++k)
        for (int m = 0; m < sections; ++m) {
            const auto& in = lining.rings[k];
            const auto& out = lining.rings[k + 1];
            const int n = (m + 1) % sections;
            const double rising = std::min(leastSine(in[m], in[n], out[n]), leastSine(in[m], out[n], out[m]));
            const double falling = std::min(leastSine(in[m], in[n], out[m]), leastSine(in[n], out[n], out[m]));
            const int a = ringPoint(k, m), b = ringPoint(k, m + 1), c = ringPoint(k + 1, m + 1),
                      d = ringPoint(k + 1, m);
            if (falling > rising + kFatter) {
                triangles.push_back({a, b, d});
                triangles.push_back({b, c, d});
            } else {
                triangles.push_back({a, b, c});
                triangles.push_back({a, c, d});
            }
        }
    // The strip: each step advances along the ring or the loop, whichever's next point comes first by angle.
    const NostrilAngle angle;
    std::vector<int> ring;
    for (int m = 0; m < sections; ++m)
        ring.push_back(ringPoint(rings - 1, m));
    const auto ringComesFirst = [&](size_t i, size_t j, int) {
        const double ringNext = i + 1 < static_cast<size_t>(sections) ? lining.angles[i + 1] : kPi;
        return ringNext <= angle(loopPoints[j]);
    };
    const std::vector<Triangle> strip = zipStrip(ring, loop, ringComesFirst);
    triangles.insert(triangles.end(), strip.begin(), strip.end());
    return triangles;
}

} // namespace modelgen
