#include "EarMesh.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/HeadShape.h"
#include "SpokeSection.h"
#include "ZipStrip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace modelgen {

namespace {

// Sections fanning out from the canal, spread along the ear's outline and round the canal, and rings of points
// along them: kInnerRings out to the rim, the rest on to the block's border. Round the canal, where the
// sections lie close together, a ring keeps only every second, fourth or eighth section between two of its
// points that lie no more than kSpacing apart; from kFullRing out every ring keeps every section.
constexpr int kSpokes = 64;
constexpr int kFullRing = 11;
constexpr int kRings = 29, kInnerRings = 14;
constexpr double kSpacing = 0.55;    // cm
constexpr double kBorderStrip = 0.2; // cm from the outermost ring to the border
constexpr int kLeastRingPoints = 8;  // round the canal's floor
constexpr double kLeastSine = 0.2;   // of a triangle's smallest angle, where a quad may be cut either way
constexpr int kOutlineSteps = 720;   // for measuring the outline
constexpr double kAngleWeight = 6.0; // cm a radian about the axis, against length along the outline
// Round the end of the slot under the front of the rim's top the sections lie kSlotCrowding times closer, so that
// the rings follow its roof coming down.
constexpr double kSlotCrowding = 3.0;

// Angles about the canal's axis, seen from outside the ear.
class AxisAngle {
public:
    explicit AxisAngle(const Vec3& axis)
        : axis_(axis), across_(normalized(cross(axis, {0.0, 1.0, 0.0}))), along_(cross(axis_, across_))
    {}
    double operator()(const Vec3& p) const
    {
        const Vec3 d = p - anatomy::rayCentre;
        return std::atan2(dot(d, along_), dot(d, across_));
    }
    // The unit direction out from the axis towards p.
    Vec3 outwardsTo(const Vec3& p) const
    {
        const Vec3 d = p - anatomy::rayCentre;
        return normalized(d - axis_ * dot(d, axis_));
    }

private:
    Vec3 axis_, across_, along_;
};

// The sections' directions out from the axis, in order of their angle about it: spread evenly by length
// along the ear's outline, which keeps them close where the rim lies far from the canal, and by angle, which
// keeps them apart round the canal.
struct Spoke {
    Vec3 outwards;
    bool crowded; // round the slot's end
};
std::vector<Spoke> spokeDirections(const AxisAngle& angle)
{
    std::vector<Vec3> outline;
    std::vector<double> measure{0.0};
    for (int k = 0; k <= kOutlineSteps; ++k) {
        const double around = 2.0 * kPi * k / kOutlineSteps;
        outline.push_back(leftEarOutline(around));
        if (k > 0) {
            const double turn = std::abs(std::remainder(angle(outline[k]) - angle(outline[k - 1]), 2.0 * kPi));
            const double crowding =
                1.0 + (kSlotCrowding - 1.0) * smoothstep(2.3, 2.45, around) * smoothstep(2.95, 2.8, around);
            measure.push_back(measure.back() + crowding * (length(outline[k] - outline[k - 1]) + kAngleWeight * turn));
        }
    }
    std::vector<Spoke> directions;
    size_t k = 1;
    for (int m = 0; m < kSpokes; ++m) {
        const double target = measure.back() * m / kSpokes;
        while (measure[k] < target)
            ++k;
        const double f = (target - measure[k - 1]) / (measure[k] - measure[k - 1]);
        const double around = 2.0 * kPi * (k - 1 + f) / kOutlineSteps;
        directions.push_back(
            {angle.outwardsTo(outline[k - 1] + (outline[k] - outline[k - 1]) * f), around > 2.3 && around < 2.95});
    }
    std::sort(directions.begin(), directions.end(), [&](const Spoke& a, const Spoke& b) {
        return angle(anatomy::rayCentre + a.outwards) < angle(anatomy::rayCentre + b.outwards);
    });
    return directions;
}

// The left ear's sections, sampled: the pole on the canal's floor, then rings of points out to the last one
// before the block's border, with their texture parameters.
struct Fan {
    Vec3 pole;
    GridParam poleParam;
    std::vector<std::vector<Vec3>> rings;       // [ring][section]; ring 0 is the pole's and stays empty
    std::vector<std::vector<GridParam>> params; // likewise
    std::vector<bool> crowded;                  // [section]: whether it lies round the slot's end
    std::vector<std::vector<int>> kept;         // the sections each ring keeps a point on, in order
};

// Every how many sections each ring keeps a point away from the slot's end: the most that keeps every two
// neighbours on it within kSpacing of each other, at least kLeastRingPoints points a ring, and at most twice as
// many as the ring inside it (ring 0 stands for the pole).
std::vector<int> ringStrides(const std::vector<std::vector<Vec3>>& rings)
{
    std::vector<int> stride(rings.size(), 2 * kSpokes / kLeastRingPoints);
    for (size_t k = 1; k < rings.size(); ++k) {
        const auto widest = [&](int step) {
            double most = 0.0;
            for (int m = 0; m < kSpokes; m += step)
                most = std::max(most, length(rings[k][(m + step) % kSpokes] - rings[k][m]));
            return most;
        };
        int wanted = kSpokes / kLeastRingPoints;
        while (wanted > 1 && widest(wanted) > kSpacing)
            wanted /= 2;
        stride[k] = std::max(stride[k - 1] / 2, std::min(stride[k - 1], wanted));
    }
    return stride;
}

// The sections each ring keeps a point on: kLeastRingPoints evenly on the first ring; each ring further out
// keeps those of the ring inside it and the section halfway between two of them where they lie further apart
// than its stride away from the slot's end, more than kSpacing apart on it, or anywhere from kFullRing out.
std::vector<std::vector<int>> keptSections(const std::vector<std::vector<Vec3>>& rings,
                                           const std::vector<bool>& crowded)
{
    const std::vector<int> stride = ringStrides(rings);
    std::vector<std::vector<int>> kept(rings.size());
    for (int m = 0; m < kSpokes; m += kSpokes / kLeastRingPoints)
        kept[1].push_back(m);
    for (size_t k = 2; k < rings.size(); ++k) {
        const std::vector<int>& inner = kept[k - 1];
        for (size_t i = 0; i < inner.size(); ++i) {
            const int from = inner[i], to = inner[(i + 1) % inner.size()];
            const int span = (to - from + kSpokes - 1) % kSpokes + 1;
            kept[k].push_back(from);
            const bool apart = length(rings[k][to] - rings[k][from]) > kSpacing;
            const bool strided = span > stride[k] && !(crowded[from] && crowded[to]);
            if (span > 1 && (apart || strided || int(k) >= kFullRing))
                kept[k].push_back(from + span / 2);
        }
    }
    return kept;
}

// Whether no skin lies further out than p, a point of the skin, along the grid's ray through it. Nothing stands
// further off the head than the ear, so the ray is sampled only a few centimetres beyond p, every kStep down
// to one step from p: skin nearer p than that is not seen.
bool openToTheRays(const Vec3& p)
{
    constexpr double kBeyond = 4.0, kStep = 0.05; // cm
    const Vec3 outwards = normalized(p - anatomy::rayCentre);
    for (double t = kBeyond; t >= kStep; t -= kStep)
        if (headField(p + outwards * t) < 0.0)
            return false;
    return true;
}

// How far along the section, past the rim, the head's skin lies open to the grid's rays all the way on to the
// border: past the ear's back and the gap behind it. Found in steps back from the border, then by halving the
// last step.
double openFrom(const SpokeSection& section, double rim)
{
    constexpr double kStep = 0.1; // cm
    constexpr int kHalvings = 3;
    double open = section.measure();
    while (open - kStep > rim && openToTheRays(section.at(open - kStep)))
        open -= kStep;
    double hidden = std::max(open - kStep, rim);
    for (int i = 0; i < kHalvings; ++i) {
        const double middle = 0.5 * (open + hidden);
        (openToTheRays(section.at(middle)) ? open : hidden) = middle;
    }
    return open;
}

// Traces the left ear's sections from the canal's floor to the border of the grid parameters [first, last].
Fan traceFan(const GridParam& first, const GridParam& last)
{
    const Vec3 axis = leftEarCanalAxis();
    const AxisAngle angle(axis);
    Fan fan;
    fan.pole = outerSurfacePoint(anatomy::rayCentre, axis);
    fan.poleParam = gridParamOf(fan.pole);
    const auto within = [&](const Vec3& p) {
        const GridParam g = gridParamOf(p);
        return g.t > first.t && g.t < last.t && g.s > first.s && g.s < last.s;
    };
    fan.rings.assign(kRings, {});
    fan.params.assign(kRings, {});
    for (const auto& [outwards, crowded] : spokeDirections(angle)) {
        fan.crowded.push_back(crowded);
        const SpokeSection section(fan.pole, axis, outwards, within);
        // A section that left the block before it came out from behind the ear would zip the rim to the grid.
        if (!openToTheRays(section.at(section.measure())))
            throw std::runtime_error("a section of the ear left its block behind the ear");
        // The inner rings reach out to the rim, so that each ring crosses the bowl and the ridges at
        // about the same place on every section; the outer ones reach on over the rim, the ear's back and the
        // gap behind it to the border, keeping their distance from it, where the strip that zips them to the
        // grid lies.
        const double rim = section.measureTo(pastLeftEarRim);
        const double reach = section.measure() - kBorderStrip;
        // The open skin past the ear takes the texels of its own rays, as the grid beyond the border does, so
        // that the hair's edge can run there as finely drawn as elsewhere; the ear, its back and the gap share
        // the texels from the canal out to there, spread by length along the section.
        const double open = openFrom(section, rim);
        const GridParam openParam = gridParamOf(section.at(open));
        for (int k = 1; k < kRings; ++k) {
            const double measure = k <= kInnerRings
                                       ? rim * k / kInnerRings
                                       : rim + (reach - rim) * (k - kInnerRings) / (kRings - 1 - kInnerRings);
            const Vec3 point = section.at(measure);
            const double f = measure / open;
            fan.rings[k].push_back(point);
            fan.params[k].push_back(measure >= open ? gridParamOf(point)
                                                    : GridParam{fan.poleParam.t + (openParam.t - fan.poleParam.t) * f,
                                                                fan.poleParam.s + (openParam.s - fan.poleParam.s) * f});
        }
    }
    fan.kept = keptSections(fan.rings, fan.crowded);
    return fan;
}

// Triangles between one ring and the next, in section order and wound the same way round in the plane of
// (section, ring): where the outer ring keeps more points between two of the inner ring's, each of its extra
// point takes a triangle. `inner` and `outer` hold the rings' vertices by section, -1 on those a ring skips.
void addBand(const std::vector<int>& innerKept, const std::vector<int>& inner, const std::vector<int>& outer,
             const std::vector<Vec3>& p, std::vector<Triangle>& triangles)
{
    const auto deviation = [&](int a, int b) { return std::abs(headField((p[a] + p[b]) * 0.5)); };
    // The sine of the smallest angle of triangle a-b-c.
    const auto leastSine = [&](int a, int b, int c) {
        const double area = length(cross(p[b] - p[a], p[c] - p[a]));
        const double ab = length(p[b] - p[a]), bc = length(p[c] - p[b]), ca = length(p[a] - p[c]);
        return area / std::max({ab * ca, ab * bc, bc * ca});
    };
    for (size_t i = 0; i < innerKept.size(); ++i) {
        const int m = innerKept[i], next = innerKept[(i + 1) % innerKept.size()];
        const int a = inner[m], b = inner[next], c = outer[next], d = outer[m];
        const int middle = outer[(m + ((next - m + kSpokes - 1) % kSpokes + 1) / 2) % kSpokes];
        if (middle != -1 && middle != d) {
            triangles.push_back({a, b, middle});
            triangles.push_back({a, middle, d});
            triangles.push_back({b, c, middle});
            continue;
        }
        // Each quad is cut the same way round, from its inner ring's later point to its outer ring's earlier
        // one: cut along whichever diagonal lay nearer the skin, neighbouring quads on the rolled rim would take
        // turns and the rim's shading would show a row of teeth
        // (EarMesh.TheRimAndItsGroovesShadeSmoothlyAlongTheirLength). Where the sections run askew, that cut may leave
        // a sliver or fold the quad sharply, and the other cut is taken if it does neither; where both would, the one
        // whose middle lies nearer the skin.
        const auto sound = [&](const Triangle& s, const Triangle& t) {
            const Vec3 ns = cross(p[s[1]] - p[s[0]], p[s[2]] - p[s[0]]);
            const Vec3 nt = cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
            return std::min(leastSine(s[0], s[1], s[2]), leastSine(t[0], t[1], t[2])) >= kLeastSine &&
                   dot(ns, nt) > 0.0;
        };
        const bool nearer = deviation(a, c) <= deviation(b, d);
        const bool soundAC = sound({a, b, c}, {a, c, d}), soundBD = sound({a, b, d}, {b, c, d});
        const bool acrossAC = !soundBD && (soundAC || nearer);
        if (acrossAC) {
            triangles.push_back({a, b, c});
            triangles.push_back({a, c, d});
        } else {
            triangles.push_back({a, b, d});
            triangles.push_back({b, c, d});
        }
    }
}

// The strip between the outermost ring and the block's border, both in order of angle about the axis.
void addZip(const std::vector<int>& ring, const std::vector<int>& border, const std::vector<Vec3>& p,
            std::vector<Triangle>& triangles)
{
    const AxisAngle angle(leftEarCanalAxis());
    const double start = angle(p[ring[0]]);
    const auto turned = [&](int v) {
        const double a = angle(p[v]) - start;
        return a < 0.0 ? a + 2.0 * kPi : a;
    };
    std::vector<int> outer = border;
    std::sort(outer.begin(), outer.end(), [&](int a, int b) { return turned(a) < turned(b); });
    // Each step takes the shorter of the two diagonals it may add.
    const auto shorterAlongRing = [&](size_t i, size_t j, int from) {
        return length(p[ring[(i + 1) % ring.size()]] - p[from]) < length(p[ring[i]] - p[outer[j]]);
    };
    const std::vector<Triangle> strip = zipStrip(ring, outer, shorterAlongRing);
    triangles.insert(triangles.end(), strip.begin(), strip.end());
}

} // namespace

EarMesh::EarMesh(const EarCells& left, int columns) : left_(left), columns_(columns)
{}

bool EarMesh::holds(int row, int column) const
{
    const bool rows = row >= left_.i0 && row < left_.i1;
    return rows && ((column >= left_.j0 && column < left_.j1) ||
                    (column >= columns_ - left_.j1 && column < columns_ - left_.j0));
}

bool EarMesh::replaces(int row, int column) const
{
    const bool rows = row > left_.i0 && row < left_.i1;
    return rows &&
           ((column > left_.j0 && column < left_.j1) || (column > columns_ - left_.j1 && column < columns_ - left_.j0));
}

std::vector<std::pair<int, int>> EarMesh::border() const
{
    std::vector<std::pair<int, int>> points;
    for (int j = left_.j0; j < left_.j1; ++j)
        points.emplace_back(left_.i0, j);
    for (int i = left_.i0; i < left_.i1; ++i)
        points.emplace_back(i, left_.j1);
    for (int j = left_.j1; j > left_.j0; --j)
        points.emplace_back(left_.i1, j);
    for (int i = left_.i1; i > left_.i0; --i)
        points.emplace_back(i, left_.j0);
    return points;
}

int EarMesh::rightOf(int left) const
{
    if (left >= firstLeft_ && left < firstLeft_ + count_)
        return left - firstLeft_ + firstRight_;
    return rightBorder_.at(left);
}

void EarMesh::addVertices(SkinGrid& grid)
{
    const Fan fan = traceFan(grid.gridParam(left_.i0, left_.j0), grid.gridParam(left_.i1, left_.j1));
    // The left ear's vertices, then the right ear's mirror images in the same order.
    std::vector<std::vector<int>> ids(kRings, std::vector<int>(kSpokes, -1));
    for (const bool right : {false, true}) {
        const auto add = [&](const Vec3& p, const GridParam& g) {
            const int v = right ? grid.addVertex(mirrored(p), {-g.t, g.s}) : grid.addVertex(p, g);
            placed_.push_back(v);
            return v;
        };
        (right ? firstRight_ : firstLeft_) = add(fan.pole, fan.poleParam);
        for (int k = 1; k < kRings; ++k)
            for (const int m : fan.kept[k]) {
                const int v = add(fan.rings[k][m], fan.params[k][m]);
                if (!right)
                    ids[k][m] = v;
            }
    }
    count_ = firstRight_ - firstLeft_;
    const std::vector<Vec3>& p = grid.positions();
    // The pole's fan, the bands between the rings and the strip to the border.
    std::vector<Triangle> triangles;
    for (size_t i = 0; i < fan.kept[1].size(); ++i)
        triangles.push_back({firstLeft_, ids[1][fan.kept[1][(i + 1) % fan.kept[1].size()]], ids[1][fan.kept[1][i]]});
    for (int k = 1; k + 1 < kRings; ++k)
        addBand(fan.kept[k], ids[k], ids[k + 1], p, triangles);
    std::vector<int> outermost, edge;
    for (const int m : fan.kept.back())
        outermost.push_back(ids.back()[m]);
    for (const auto& [i, j] : border()) {
        edge.push_back(grid.gridVertex(i, j));
        rightBorder_[edge.back()] = grid.gridVertex(i, (columns_ - j) % columns_);
        placed_.push_back(edge.back());
        placed_.push_back(rightBorder_[edge.back()]);
    }
    addZip(outermost, edge, p, triangles);
    // The strip lies on plain skin, which faces away from the grid's centre: it tells which way all of them
    // face.
    int outwards = 0;
    for (size_t f = triangles.size() - edge.size() - outermost.size(); f < triangles.size(); ++f) {
        const Triangle& t = triangles[f];
        outwards += dot(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]), p[t[0]] - anatomy::rayCentre) > 0.0 ? 1 : -1;
    }
    for (Triangle& t : triangles)
        if (outwards < 0)
            std::swap(t[1], t[2]);
    leftTriangles_ = std::move(triangles);
}

void EarMesh::addTriangles(SkinGrid& grid)
{
    for (const Triangle& t : leftTriangles_) {
        grid.addTriangle(t);
        // A mirror image winds the other way round.
        grid.addTriangle({rightOf(t[0]), rightOf(t[2]), rightOf(t[1])});
    }
}

void EarMesh::addMirrorPairs(std::vector<int>& mirror) const
{
    for (int k = 0; k < count_; ++k) {
        mirror[firstLeft_ + k] = firstRight_ + k;
        mirror[firstRight_ + k] = firstLeft_ + k;
    }
}

} // namespace modelgen
