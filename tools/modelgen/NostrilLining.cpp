#include "NostrilLining.h"

#include "Angles.h"
#include "HeadShape.h"
#include "SpokeSection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace modelgen {

namespace {

constexpr int kSections = 24;
// Where a ring lies along each section: a share of the wall's length from the pole to the rim, plus a length
// (cm, turns counted as the section counts them), plus a share of the way on from the rim to the loop.
struct RingPlace {
    double ofWall, fromRim, ofOutside;
};
// One ring half-way up the wall, two that close in on the rim from inside, the rim's own, one just outside it,
// and one half-way from the rim to the loop, where the strip that zips the lining to the loop starts. The
// rings either side of the rim hold the skin's slope there to the rim's own rounding.
constexpr RingPlace kRings[] = {{0.5, 0.0, 0.0}, {1.0, -0.22, 0.0}, {1.0, -0.08, 0.0},
                                {1.0, 0.0, 0.0}, {1.0, 0.08, 0.0},  {1.0, 0.0, 0.5}};
// The rings' shares of the texture's way from the pole to the loop. The deep wall, dark throughout, takes
// little of it and the rim's neighbourhood much, where the paint turns from skin to the nostril's dark: a
// few texels across the hole would draw that turn as a row of steps.
constexpr double kTextureShares[] = {0.15, 0.3, 0.45, 0.6, 0.72, 0.85};
static_assert(std::size(kTextureShares) == std::size(kRings));
// A quad between two rings is cut along its other diagonal only where that leaves triangles this much fatter
// (sine of the smallest angle), so that neighbouring quads are not cut by turns into teeth.
constexpr double kFatter = 0.1;
// Where a section leaves the nostril: the depth below which a point lies on its rim or outside.
constexpr double kRimDepth = 0.01;

// The polar outline of the loop about the axis: its distance from the axis by angle.
class LoopOutline {
public:
    LoopOutline(const std::vector<Vec3>& loop, const NostrilAngle& angle)
    {
        for (const Vec3& p : loop)
            points_.emplace_back(angle(p), angle.radius(p));
        std::sort(points_.begin(), points_.end());
    }
    double radiusAt(double angle) const
    {
        const auto next = std::lower_bound(points_.begin(), points_.end(), std::pair{angle, -1.0});
        const auto& after = next == points_.end() ? points_.front() : *next;
        const auto& before = next == points_.begin() ? points_.back() : *(next - 1);
        const double span = std::remainder(after.first - before.first, 2.0 * kPi);
        const double f = span > 0.0 ? std::remainder(angle - before.first, 2.0 * kPi) / span : 0.0;
        return before.second + (after.second - before.second) * std::clamp(f, 0.0, 1.0);
    }

private:
    std::vector<std::pair<double, double>> points_; // (angle, radius)
};

// The sine of the triangle's smallest angle: small for a sliver.
double leastSine(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const double area = length(cross(b - a, c - a));
    const double ab = length(b - a), bc = length(c - b), ca = length(a - c);
    return area / std::max({ab * ca, ab * bc, bc * ca});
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
    return skinCrossing(axis.opening, axis.up, t, t - kStep, 30);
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
    lining.textureShares.assign(std::begin(kTextureShares), std::end(kTextureShares));
    for (int m = 0; m < kSections; ++m) {
        const double turn = 2.0 * kPi * m / kSections - kPi;
        const SpokeSection section(lining.pole, leftNostrilAxis().up, angle.outwards(turn), within);
        const double rim = section.measureTo([](const Vec3& p) { return nostrilDepth(p) < kRimDepth; });
        const double end = section.measure();
        if (rim >= end)
            throw std::runtime_error("a section of the nostril's lining never left the nostril");
        for (size_t k = 0; k < std::size(kRings); ++k)
            lining.rings[k].push_back(
                section.at(kRings[k].ofWall * rim + kRings[k].fromRim + kRings[k].ofOutside * (end - rim)));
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
    // The strip: from the edge between the outermost ring's first point and the loop's last, each step advances
    // along the ring or the loop, whichever's next point comes first by angle.
    const NostrilAngle angle;
    size_t i = 0, j = 0;
    int from = loop.back();
    while (i < static_cast<size_t>(sections) || j < loop.size()) {
        const double ringNext = i + 1 < static_cast<size_t>(sections) ? lining.angles[i + 1] : kPi;
        const int here = ringPoint(rings - 1, static_cast<int>(i));
        if (j == loop.size() || (i < static_cast<size_t>(sections) && ringNext <= angle(loopPoints[j]))) {
            triangles.push_back({here, ringPoint(rings - 1, static_cast<int>(i) + 1), from});
            ++i;
        } else {
            triangles.push_back({here, loop[j], from});
            from = loop[j++];
        }
    }
    return triangles;
}

} // namespace modelgen
