#include "BakedShading.h"

#include "modelgen/common/Angles.h"
#include "modelgen/mesh/MeshRay.h"
#include "modelgen/shape/HeadShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace modelgen {

namespace {

// Only the head's local relief shades: rays further than this would darken whole regions evenly (the
// far cheek seen from the side of the nose).
constexpr double kReach = 5.0;
// Ray origins stand this far off the skin, so that a ray cannot meet the triangles it starts on.
constexpr double kLift = 0.01;
constexpr int kDirections = 96;
// How much of the occlusion shows in the colour: enough for sockets and creases to read under a frontal
// light, little enough that the previews' own light does not make them look sooty. The deepest grooves
// (behind the ears, the nostrils) stop at the floor.
constexpr double kStrength = 1.3;
constexpr double kDarkest = 0.5;

using Corners = std::array<Vec3, 3>;

struct Box {
    Vec3 lo{1e30, 1e30, 1e30};
    Vec3 hi{-1e30, -1e30, -1e30};
    void grow(const Vec3& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

double axis(const Vec3& v, int a)
{
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

// Entry distance of a ray into a box (slab test), or a value beyond `reach` when it misses.
double entryDistance(const Box& b, const Vec3& origin, const Vec3& inverseDir, double reach)
{
    double enter = 0.0, leave = reach;
    for (int a = 0; a < 3; ++a) {
        const double o = axis(origin, a), inv = axis(inverseDir, a);
        double t0 = (axis(b.lo, a) - o) * inv, t1 = (axis(b.hi, a) - o) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return reach + 1.0;
    }
    return enter;
}

// A bounding-volume tree over the triangles of every part of the head: some hundred rays per vertex
// against every triangle would take minutes.
class Occluders {
public:
    explicit Occluders(const HeadMesh& mesh)
    {
        for (const MeshPart* part : {&mesh.skin, &mesh.eyeRight, &mesh.eyeLeft})
            for (const Triangle& t : part->triangles)
                triangles_.push_back({part->positions[t[0]], part->positions[t[1]], part->positions[t[2]]});
        build(0, static_cast<int>(triangles_.size()));
    }

    // Distance to the nearest triangle along the ray, or `reach` when none lies within it.
    double nearestHit(const Vec3& origin, const Vec3& dir, double reach) const
    {
        const Vec3 inverse{1.0 / dir.x, 1.0 / dir.y, 1.0 / dir.z};
        double best = reach;
        int stack[64];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes_[stack[--depth]];
            if (entryDistance(node.box, origin, inverse, best) >= best)
                continue;
            if (node.count > 0) {
                for (int k = node.first; k < node.first + node.count; ++k) {
                    const Corners& c = triangles_[k];
                    if (const std::optional<TriangleCrossing> x = crossTriangle(c[0], c[1], c[2], origin, dir))
                        best = std::min(best, x->distance);
                }
                continue;
            }
            stack[depth++] = node.left;
            stack[depth++] = node.right;
        }
        return best;
    }

private:
    struct Node {
        Box box;
        int first = 0;
        int count = 0; // triangles of a leaf; 0 for an inner node
        int left = 0;
        int right = 0;
    };

    static Vec3 centroid(const Corners& c) { return (c[0] + c[1] + c[2]) * (1.0 / 3.0); }

    // Splits at the median along the widest extent of the centroids; a leaf holds a few triangles.
    int build(int first, int count)
    {
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        Box box, centres;
        for (int k = first; k < first + count; ++k) {
            for (const Vec3& p : triangles_[k])
                box.grow(p);
            centres.grow(centroid(triangles_[k]));
        }
        nodes_[index].box = box;
        if (count <= 4) {
            nodes_[index].first = first;
            nodes_[index].count = count;
            return index;
        }
        const Vec3 extent = centres.hi - centres.lo;
        const int a = extent.x > extent.y && extent.x > extent.z ? 0 : (extent.y > extent.z ? 1 : 2);
        const int half = count / 2;
        std::nth_element(
            triangles_.begin() + first, triangles_.begin() + first + half, triangles_.begin() + first + count,
            [a](const Corners& p, const Corners& q) { return axis(centroid(p), a) < axis(centroid(q), a); });
        const int left = build(first, half);
        const int right = build(first + half, count - half);
        nodes_[index].left = left;
        nodes_[index].right = right;
        return index;
    }

    std::vector<Corners> triangles_;
    std::vector<Node> nodes_;
};

// Area-weighted vertex normals of the skin, turned outwards whatever the winding.
std::vector<Vec3> outwardNormals(const MeshPart& skin)
{
    std::vector<Vec3> normals = vertexNormals(skin.positions, skin.triangles);
    double volume = 0.0;
    for (const Triangle& t : skin.triangles)
        volume += dot(skin.positions[t[0]], cross(skin.positions[t[1]], skin.positions[t[2]]));
    for (Vec3& n : normals)
        n = n * (volume < 0.0 ? -1.0 : 1.0);
    return normals;
}

// Cosine-weighted directions over the hemisphere round +z on a golden-angle spiral, turned by `spin`.
Vec3 hemisphereDirection(int k, double spin)
{
    constexpr double kGoldenAngle = 2.39996322972865332;
    const double r = std::sqrt((k + 0.5) / kDirections);
    const double phi = k * kGoldenAngle + spin;
    return {r * std::cos(phi), r * std::sin(phi), std::sqrt(1.0 - r * r)};
}

// Skin outside the nostrils takes the nostrils' walls for open sky: the hollows are painted dark already, and
// the rims, half of whose sky lies down the hollow, would darken to the floor on a ring narrower than a texel,
// which the tip's outline shows as a dotted dark line in three-quarter view.
double openness(const Occluders& occluders, const Vec3& p, const Vec3& n, double spin, bool outsideTheNostrils)
{
    const Vec3 helper = std::abs(n.x) < 0.9 ? Vec3{1.0, 0.0, 0.0} : Vec3{0.0, 1.0, 0.0};
    const Vec3 u = normalized(cross(helper, n)), v = cross(n, u);
    const Vec3 origin = p + n * kLift;
    double closed = 0.0;
    for (int k = 0; k < kDirections; ++k) {
        const Vec3 d = hemisphereDirection(k, spin);
        const Vec3 dir = normalized(u * d.x + v * d.y + n * d.z);
        const double hit = occluders.nearestHit(origin, dir, kReach);
        if (outsideTheNostrils && hit < kReach && nostrilDepth(origin + dir * hit) > 0.0)
            continue;
        // Near skin closes more of the sky than skin at the edge of reach.
        closed += 1.0 - hit / kReach;
    }
    return 1.0 - closed / kDirections;
}

// One pass of averaging with the neighbours: each vertex's own turn of the spiral leaves a fine grain. The skin
// outside a nostril does not average with the wall inside it, whose darkness would spread onto the rim.
std::vector<double> smoothed(const MeshPart& skin, const std::vector<char>& inNostril, const std::vector<double>& value)
{
    std::vector<double> sum(value.size(), 0.0);
    std::vector<int> count(value.size(), 0);
    for (const Triangle& t : skin.triangles)
        for (int k = 0; k < 3; ++k)
            for (int j = 1; j < 3; ++j) {
                const int neighbour = t[(k + j) % 3];
                if (inNostril[neighbour] && !inNostril[t[k]])
                    continue;
                sum[t[k]] += value[neighbour];
                count[t[k]] += 1;
            }
    std::vector<double> out(value.size());
    for (size_t i = 0; i < value.size(); ++i)
        out[i] = count[i] > 0 ? 0.5 * value[i] + 0.5 * sum[i] / count[i] : value[i];
    return out;
}

} // namespace

std::vector<double> skinOpenness(const HeadMesh& mesh)
{
    const Occluders occluders(mesh);
    const MeshPart& skin = mesh.skin;
    const std::vector<Vec3> normals = outwardNormals(skin);
    std::vector<double> open(skin.positions.size());
    std::vector<char> inNostril(skin.positions.size());
    constexpr double kGoldenFraction = 0.61803398874989485;
    for (size_t i = 0; i < open.size(); ++i) {
        const double spin = 2.0 * kPi * std::fmod(i * kGoldenFraction, 1.0);
        inNostril[i] = nostrilDepth(skin.positions[i]) > 0.0;
        open[i] = openness(occluders, skin.positions[i], normals[i], spin, !inNostril[i]);
    }
    open = smoothed(skin, inNostril, smoothed(skin, inNostril, open));
    std::vector<double> symmetric(open.size());
    for (size_t i = 0; i < open.size(); ++i)
        symmetric[i] = 0.5 * (open[i] + open[static_cast<size_t>(mesh.mirror[i])]);
    return symmetric;
}

double bakedShade(double openness)
{
    return std::max(kDarkest, 1.0 - kStrength * (1.0 - clamp01(openness)));
}

} // namespace modelgen
