#include "LidRings.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"
#include "LidSection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace modelgen {

namespace {

// Rings from the margin out to the upper lid's crease (or the lower lid's groove), as fractions of the
// skin's length between the two: closest at the margin and at the crease.
constexpr std::array<double, 5> kBandRings{0.2, 0.45, 0.7, 0.9, 1.0};
// Rings beyond the crease: one at the end of the fold's underside, which runs flat back from the crease to
// the fold's edge, a little beyond it so that it stays apart from the crease where the fold has none...
constexpr std::array<double, 1> kUndersideRings{1.0};
constexpr std::array<double, 1> kUndersideSteps{0.04};
// ...and over the fold's front, which stands out of the band within a few millimetres (cm beyond its edge).
constexpr std::array<double, 3> kFoldRings{0.11, 0.31, 0.56};
// Rings beyond them, as fractions of the rest of the way to the rectangle.
constexpr std::array<double, 3> kOuterRings{0.25, 0.5, 0.75};
constexpr double kBand = anatomy::eyeballRadius + anatomy::lidThickness; // the lid's height over the eyeball's centre
// The lid level at which a section without a turn back under the fold has reached the crease: a little short
// of 1, where the round end of the air under a fold that barely hangs over the lid lies.
constexpr double kCreaseLevel = 0.95;
// How far out of the band of lid the skin has left it (cm).
constexpr double kLeavesBand = 0.04;
// The length of skin from the margin to the crease where the lids meet at the corners and have none (cm).
constexpr double kCornerCrease = 0.6;

// Where the line from the opening's middle through `towards` crosses the lid margin.
EyeAngles rimCrossing(const EyeAngles& towards)
{
    const EyeAngles centre{0.0, 0.5 * (upperLid(0.0) + lowerLid(0.0))};
    const EyeAngles d{towards.ax - centre.ax, towards.ay - centre.ay};
    const auto at = [&](double t) { return EyeAngles{centre.ax + t * d.ax, centre.ay + t * d.ay}; };
    // Points beside the inner corner lie far in front of the eyeball, at angles still inside the opening.
    double lo = 0.0, hi = 1.0;
    while (openingField(at(hi)) < 0.0)
        hi *= 2.0;
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        (openingField(at(mid)) < 0.0 ? lo : hi) = mid;
    }
    return at(lo);
}

// The spokes nearest the two corners end exactly on them, so that the opening keeps its points.
void pinCorners(std::vector<EyeAngles>& rim)
{
    for (const double ax : {anatomy::openingHalfWidth, -anatomy::openingHalfWidth}) {
        const EyeAngles corner{ax, upperLid(ax)};
        const auto nearest = std::min_element(rim.begin(), rim.end(), [&](const EyeAngles& a, const EyeAngles& b) {
            return std::hypot(a.ax - ax, a.ay - corner.ay) < std::hypot(b.ax - ax, b.ay - corner.ay);
        });
        *nearest = corner;
    }
}

GridParam along(const GridParam& from, const GridParam& to, double f)
{
    return {from.t + f * (to.t - from.t), from.s + f * (to.s - from.s)};
}

// Where the section runs round the crease and back along the fold's underside: the length walked to the
// crease, where it stops turning away from the margin round the eyeball's centre, and on to the fold's edge,
// where it turns away again. Both are 0 where the fold does not hang over the lid.
struct Overhang {
    double crease = 0.0, edge = 0.0;
};

Overhang findOverhang(const LidSection& section)
{
    // Less of a turn back is the trace's own unevenness.
    constexpr double kLeastTurnBack = 0.002;
    // The fold's edge hangs close over the lid; beside the nose the skin turns back a little as it runs out of
    // the socket, far from the lid.
    constexpr double kMostEdgeOut = 0.3;
    const std::vector<double>& turn = section.turn();
    // The crease lies within this length of skin from the margin; beyond it the skin rising into the brow
    // may turn back a little too.
    constexpr double kFurthestCrease = 1.2;
    // Sections across the fold obliquely meet its edge further from the crease than the overhang.
    constexpr double kFoldReach = 1.5 * kFoldOverhang;
    for (size_t k = 1; k + 1 < turn.size() && section.measure()[k] < kFurthestCrease; ++k)
        if (turn[k] >= turn[k - 1] && turn[k] > turn[k + 1]) {
            // The fold's edge: where the section stops turning back, within the fold's reach of the crease.
            size_t e = k;
            while (e + 1 < turn.size() && turn[e + 1] <= turn[e] &&
                   section.measure()[e + 1] < section.measure()[k] + kFoldReach)
                ++e;
            const double edgeOut = length(section.points()[e] - anatomy::leftEyeCentre) - kBand;
            if (turn[k] - turn[e] > kLeastTurnBack && edgeOut < kMostEdgeOut)
                return {section.measure()[k], section.measure()[e]};
        }
    return {};
}

// The length of skin from the margin to the crease: where the section turns back under the fold, or else
// where it reaches the crease's level or leaves the band of lid (beside the nose and towards the temple the
// socket's wall comes down to the lid below the crease's level). Where the lid shows its relief that sets the
// rings' spacing; at the corners, where the lids meet, a typical lid's does, and between the two they blend.
double creaseLength(const LidSection& section, const Overhang& overhang, double strength)
{
    if (overhang.crease > 0.0)
        return overhang.crease;
    for (size_t k = 1; k < section.points().size(); ++k) {
        const Vec3& p = section.points()[k];
        const EyeAngles a = eyeAnglesOf(p, true);
        const bool upper = a.ay > 0.5 * (upperLid(a.ax) + lowerLid(a.ax));
        if (lidLevel(a) >= kCreaseLevel || (upper && length(p - anatomy::leftEyeCentre) - kBand > kLeavesBand))
            return strength * section.measure()[k] + (1.0 - strength) * kCornerCrease;
    }
    return kCornerCrease;
}

// Towards the corners, where the lids have no fold or groove to follow, the rings drawn together there
// would only cut long slivers between the spokes that fan into the corner: they spread evenly instead.
std::vector<double> evenedTowardsTheCorners(std::vector<double> lengths, double total, double strength)
{
    const double count = static_cast<double>(lengths.size() + 1);
    for (size_t r = 0; r < lengths.size(); ++r)
        lengths[r] = strength * lengths[r] + (1.0 - strength) * total * static_cast<double>(r + 1) / count;
    return lengths;
}

// The lengths along the section at which the rings cross it, from the margin outwards.
std::vector<double> ringLengths(const LidSection& section, double strength)
{
    const double total = section.length();
    const Overhang overhang = findOverhang(section);
    const double crease = std::min(creaseLength(section, overhang, strength), 0.6 * total);
    std::vector<double> lengths;
    for (const double r : kBandRings)
        lengths.push_back(r * crease);
    // A short underside is left to the rings beyond the crease, which follow it as they follow the fold's
    // front: rings laid along it would stand across the end of the air under the fold, where it closes.
    constexpr double kShortestUnderside = 0.15;
    const double underside =
        overhang.edge - overhang.crease < kShortestUnderside ? 0.0 : overhang.edge - overhang.crease;
    // Where the rectangle lies close, the rings beyond the crease close up to leave room for the outer ones.
    const double foldScale =
        std::min(1.0, 0.5 * (total - crease - underside) / (kUndersideSteps.back() + kFoldRings.back()));
    for (size_t r = 0; r < kUndersideRings.size(); ++r)
        lengths.push_back(crease + kUndersideRings[r] * underside + kUndersideSteps[r] * foldScale);
    const double edge = lengths.back();
    for (const double r : kFoldRings)
        lengths.push_back(edge + r * foldScale);
    const double inner = lengths.back();
    for (const double r : kOuterRings)
        lengths.push_back(inner + r * (total - inner));
    return evenedTowardsTheCorners(lengths, total, strength);
}

// The fractions of the way from the margin's edge to the rectangle in the texture at which the rings' points
// lie, from the margin outwards. The outer rings lie where the skin's own rays see them, so that the texture
// keeps the grid's density towards the rectangle, but always onwards. The rings from the margin out over the
// fold share the way to the first outer ring by the length of skin between them: the rays see the lid under the
// fold and the fold's front over one another, and a strip by the rays would leave the fold's front a few texels
// deep, which draws its colour out into streaks down it (HeadMesh.TheFoldsFrontShadesWithoutStreaks).
std::vector<double> textureFractions(const std::vector<Vec3>& points, const std::vector<double>& lengths,
                                     const GridParam& edge, const GridParam& outer)
{
    constexpr double kLeastStep = 0.004;
    const double dt = outer.t - edge.t, ds = outer.s - edge.s;
    std::vector<double> fractions;
    double last = 0.0;
    for (size_t r = 0; r < points.size(); ++r) {
        const GridParam g = gridParamOf(points[r]);
        const double seen = ((g.t - edge.t) * dt + (g.s - edge.s) * ds) / (dt * dt + ds * ds);
        const double room = 1.0 - kLeastStep * static_cast<double>(points.size() - r);
        last = std::min(std::max(seen, last + kLeastStep), room);
        fractions.push_back(last);
    }
    constexpr size_t kFirstOuter = kBandRings.size() + kUndersideRings.size() + kFoldRings.size();
    for (size_t r = 0; r < kFirstOuter; ++r)
        fractions[r] = fractions[kFirstOuter] * lengths[r] / lengths[kFirstOuter];
    return fractions;
}

} // namespace

LidRings layLeftLidRings(const std::vector<LidPoint>& perimeter)
{
    LidRings lid;
    for (const LidPoint& p : perimeter)
        lid.rim.push_back(rimCrossing(eyeAnglesOf(p.position, true)));
    pinCorners(lid.rim);
    const size_t n = perimeter.size();
    const size_t traced = kBandRings.size() + kUndersideRings.size() + kFoldRings.size() + kOuterRings.size();
    lid.rings.assign(traced + 2, std::vector<LidPoint>(n));
    for (size_t k = 0; k < n; ++k) {
        const Vec3 rim = eyeballPoint(lid.rim[k], true);
        // The margin's front edge, where the lid's thickness stands on the eyeball: at the corners the skin's
        // rays graze the skin there and cannot find it.
        const double band = kBand - lowerLidSink(lid.rim[k]);
        const Vec3 edge = anatomy::leftEyeCentre + (rim - anatomy::leftEyeCentre) * (band / anatomy::eyeballRadius);
        const GridParam edgeParam = gridParamOf(edge);
        const LidSection section(anatomy::leftEyeCentre, edge, perimeter[k].position);
        const std::vector<double> lengths = ringLengths(section, lidReliefStrength(lid.rim[k].ax));
        const GridParam& outer = perimeter[k].param;
        std::vector<Vec3> points;
        for (const double walked : lengths)
            points.push_back(section.pointAt(walked));
        const std::vector<double> fractions = textureFractions(points, lengths, edgeParam, outer);
        for (size_t r = 0; r < traced; ++r)
            lid.rings[r][k] = {points[traced - 1 - r], along(edgeParam, outer, fractions[traced - 1 - r])};
        lid.rings[traced][k] = {edge, edgeParam};
        lid.rings.back()[k] = {rim, gridParamOf(rim)};
    }
    return lid;
}

bool splitsAlongFirstDiagonal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    // How well a triangle faces the way the skin's field rises at its centroid.
    const auto facing = [](const Vec3& p, const Vec3& q, const Vec3& s) {
        return dot(normalized(cross(q - p, s - p)), surfaceNormal((p + q + s) * (1.0 / 3.0)));
    };
    // Every quad is cut the same way round unless that leaves a triangle facing well away from the skin: cut by
    // whichever diagonal faces it better, neighbouring quads would take turns and streak the fold's front.
    constexpr double kFairFacing = 0.7;
    const double first = std::min(facing(a, b, c), facing(a, c, d));
    return first >= kFairFacing || first >= std::min(facing(a, b, d), facing(b, c, d));
}

LidRings mirroredLidRings(const LidRings& left)
{
    LidRings right = left;
    for (auto& ring : right.rings)
        for (LidPoint& p : ring)
            p = {mirrored(p.position), {-p.param.t, p.param.s}};
    return right;
}

} // namespace modelgen
