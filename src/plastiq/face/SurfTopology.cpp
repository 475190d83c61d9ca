/*
 * Answers questions about the surface's mesh as a whole. Picking projects every render vertex once
 * with the combined projection and model-view matrix. It then tests the cursor's normalized device
 * position against each projected facet and keeps the smallest interpolated depth;
 * pickSurfacePoint and pickVertex build on pickFacet. findSeams cancels the edges that two facets
 * share, chains the remaining edges into vertex paths stored in seams_, and markSeam turns one of
 * those paths into vertex marks. makeSphere grows a tetrahedron in an empty surface, alternately
 * pushing its vertices onto the sphere and splitting each triangle into four.
 */
#include "plastiq/face/SurfTopology.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/face/Mat4.h"
#include "plastiq/face/Vec3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

namespace ids = internal_error_ids;

namespace {

// Single-precision machine epsilon. pickFacet scales it by the largest projected coordinate to get
// the tolerance for thin projected triangles.
constexpr float kFloatEpsilon = 1.1920929e-7f;
// Nine levels turn the tetrahedron's 4 triangles into 4 x 4^9 = 1,048,576 triangles.
constexpr unsigned kMaxSphereLevels = 9;

float distance2d(const QanPoint2& a, const QanPoint2& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Distance from p to the line through a and b.
float distanceToLine(const QanPoint2& p, const QanPoint2& a, const QanPoint2& b)
{
    const float cross = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
    // The cross product's magnitude is the area of the parallelogram on a-b and a-p. Dividing it
    // by the base length a-b gives the height, which is the distance.
    return std::fabs(cross) / distance2d(a, b);
}

QanPoint2 midpoint(const QanPoint2& a, const QanPoint2& b)
{
    return {(a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f};
}

float squaredDistance2d(const QanPoint2& a, const QanPoint2& b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// The combined matrix projection x model-view, rows first.
void combinedMatrix(const QanPickView& view, float combined[16])
{
    float projection[16];
    float modelView[16];
    // The view's arrays are columns first, so swapping i and j transposes both into rows first
    // before they are multiplied.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            projection[4 * i + j] = view.projection[4 * j + i];
            modelView[4 * i + j] = view.modelView[4 * j + i];
        }
    qanMat4Multiply(projection, modelView, combined);
}

// Removes the reversed edge when it is listed, else lists the edge: edges shared by two
// consistently wound facets cancel and the open boundary stays.
void toggleEdge(std::vector<std::array<int32_t, 2>>& edges, int32_t a, int32_t b)
{
    // Linear search over the edges that are still open.
    const auto reversed = std::find(edges.begin(), edges.end(), std::array<int32_t, 2>{b, a});
    if (reversed != edges.end())
        edges.erase(reversed);
    else
        edges.push_back({a, b});
}

// Greedily grows paths. An edge (a, b) extends the first seam that ends in a or starts in b, or
// else it starts a new seam. The order of the edges can split one boundary into several pieces,
// which mergeSeams then joins.
void chainEdges(const std::vector<std::array<int32_t, 2>>& edges, std::vector<std::vector<int32_t>>& seams)
{
    for (const auto& [a, b] : edges) {
        bool placed = false;
        for (auto& s : seams) {
            if (a == s.back()) {
                s.push_back(b);
                placed = true;
            } else if (b == s.front()) {
                s.insert(s.begin(), a);
                placed = true;
            }
            if (placed)
                break;
        }
        if (!placed)
            seams.push_back({a, b});
    }
}

void mergeSeams(std::vector<std::vector<int32_t>>& seams)
{
    // Walks from the last seam down to the second. Each later seam is spliced onto the first
    // earlier seam it touches end to start, the joint vertex is kept once, and the later seam is
    // erased. Example: [1,2,3] and a later [3,4] become [1,2,3,4].
    for (size_t d = seams.size(); d-- > 1;) {
        for (size_t e = d; e-- > 0;) {
            std::vector<int32_t>& later = seams[d];
            std::vector<int32_t>& earlier = seams[e];
            if (later.front() == earlier.back()) {
                earlier.insert(earlier.end(), later.begin() + 1, later.end());
            } else if (later.back() == earlier.front()) {
                // The later seam ends where the earlier one starts, so the later seam minus its
                // last vertex goes in front. Example: [5,6] before [6,7] gives [5,6,7].
                earlier.insert(earlier.begin(), later.begin(), later.end() - 1);
            } else {
                continue;
            }
            // Erasing d only shifts the seams after d, and the downward walk has already passed
            // those.
            seams.erase(seams.begin() + std::ptrdiff_t(d));
            break;
        }
    }
}

} // namespace

// When two or more sides are within t, the triangle is treated as a point and tested by distance
// to its centroid. One short side makes it a segment from that side's midpoint to the opposite
// corner, tested by distance to that line. Otherwise the three edge functions must agree in sign,
// which accepts either winding.
bool qanPointInTriangle2d(const QanPoint2& p, const std::array<QanPoint2, 3>& tri, float t)
{
    const float l01 = distance2d(tri[0], tri[1]);
    const float l12 = distance2d(tri[1], tri[2]);
    const float l20 = distance2d(tri[2], tri[0]);
    const int shortEdges = (l01 <= t) + (l12 <= t) + (l20 <= t);
    if (shortEdges >= 2) {
        const QanPoint2 centre = {(tri[0][0] + tri[1][0] + tri[2][0]) / 3.0f,
                                  (tri[0][1] + tri[1][1] + tri[2][1]) / 3.0f};
        return distance2d(p, centre) <= t;
    }
    if (l01 <= t)
        return distanceToLine(p, midpoint(tri[0], tri[1]), tri[2]) <= t;
    if (l12 <= t)
        return distanceToLine(p, midpoint(tri[1], tri[2]), tri[0]) <= t;
    if (l20 <= t)
        return distanceToLine(p, midpoint(tri[2], tri[0]), tri[1]) <= t;
    const auto edge = [&p](const QanPoint2& a, const QanPoint2& b) {
        return (a[1] - b[1]) * (p[0] - b[0]) - (p[1] - b[1]) * (a[0] - b[0]);
    };
    const float e0 = edge(tri[0], tri[1]);
    const float e1 = edge(tri[1], tri[2]);
    const float e2 = edge(tri[2], tri[0]);
    // Either all non-negative or all non-positive, so a zero on an edge counts as inside for both
    // windings.
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Solves p = tri0 + r(tri1 - tri0) + s(tri2 - tri0) by Cramer's rule; h is twice the signed area.
std::array<float, 3> qanBarycentric2d(const QanPoint2& p, const std::array<QanPoint2, 3>& tri)
{
    const float x0 = tri[0][0], y0 = tri[0][1];
    const float h = (tri[2][1] - y0) * (tri[1][0] - x0) - (tri[1][1] - y0) * (tri[2][0] - x0);
    if (h != 0.0f) {
        const float r = ((tri[2][1] - y0) * (p[0] - x0) - (tri[2][0] - x0) * (p[1] - y0)) / h;
        const float s = ((tri[1][0] - x0) * (p[1] - y0) - (tri[1][1] - y0) * (p[0] - x0)) / h;
        return {1.0f - r - s, r, s};
    }
    // A degenerate triangle: place p on its longest edge.
    const float d01 = squaredDistance2d(tri[0], tri[1]);
    const float d12 = squaredDistance2d(tri[1], tri[2]);
    const float d20 = squaredDistance2d(tri[2], tri[0]);
    if (d01 != 0.0f && d01 >= d12 && d01 >= d20) {
        // The weight is the distance from the edge's first end divided by the edge length. A point
        // beyond the far end therefore gets a weight above 1.
        const float r = distance2d(p, tri[0]) / std::sqrt(d01);
        return {1.0f - r, r, 0.0f};
    }
    if (d12 != 0.0f && d12 >= d20) {
        const float s = distance2d(p, tri[1]) / std::sqrt(d12);
        return {0.0f, 1.0f - s, s};
    }
    if (d20 != 0.0f) {
        const float s = distance2d(p, tri[0]) / std::sqrt(d20);
        return {1.0f - s, 0.0f, s};
    }
    // All three corners coincide, so the whole weight goes to corner 0.
    return {1.0f, 0.0f, 0.0f};
}

// The tolerance grows with the largest absolute projected coordinate, so it stays relative to the
// scene's scale. A facet that passes the tolerant inside test but yields a weight beyond ±1.01 is
// skipped. facet, weights and depth are written only when some facet is found.
bool QanSurfTopologyC::pickFacet(float x, float y, const float m[16], int32_t& facet, std::array<float, 3>& weights,
                                 float& depth) const
{
    std::vector<QanVec3f> projected;
    projected.reserve(renderVertices().size());
    float largest = 0.0f;
    for (const QanRenderVertex& v : renderVertices()) {
        projected.push_back(qanProjectPoint(m, v.position));
        for (float c : projected.back())
            largest = std::max(largest, std::fabs(c));
    }
    // Example: a largest coordinate of 2 gives a tolerance of about 2.4e-7.
    const float tolerance = largest * kFloatEpsilon;
    float best = FLT_MAX;
    bool found = false;
    for (int f = 0; f < facetCount(); ++f) {
        const std::array<int32_t, 3> c = facetCorners(f);
        const QanVec3f& p0 = projected[size_t(c[0])];
        const QanVec3f& p1 = projected[size_t(c[1])];
        const QanVec3f& p2 = projected[size_t(c[2])];
        const std::array<QanPoint2, 3> tri = {{{p0[0], p0[1]}, {p1[0], p1[1]}, {p2[0], p2[1]}}};
        if (!qanPointInTriangle2d({x, y}, tri, tolerance))
            continue;
        const std::array<float, 3> b = qanBarycentric2d({x, y}, tri);
        if (std::fabs(b[0]) > 1.01f || std::fabs(b[1]) > 1.01f || std::fabs(b[2]) > 1.01f)
            continue;
        // Depth is interpolated linearly in projected space, and the smallest value wins as the
        // nearest.
        const float z = b[0] * p0[2] + b[1] * p1[2] + b[2] * p2[2];
        if (z < best) {
            best = z;
            facet = f;
            weights = b;
            depth = z;
            found = true;
        }
    }
    return found;
}

// pick.point and pick.corners hold normalized device x, y and depth, so they can be compared on
// screen.
bool QanSurfTopologyC::pickSurfacePoint(int x, int y, const QanPickView& view, QanSurfacePick& pick) const
{
    if (view.viewportWidth <= 0 || view.viewportHeight <= 0)
        return false;
    float m[16];
    combinedMatrix(view, m);
    const float w = float(view.viewportWidth);
    const float h = float(view.viewportHeight);
    // Maps pixel centres to normalized device coordinates. With width 100, x = 0 gives -0.99 and x
    // = 99 gives 0.99. y is negated because window rows grow downward.
    const float ndcX = (float(x) - (w / 2.0f - 0.5f)) * 2.0f / w;
    const float ndcY = (float(y) - (h / 2.0f - 0.5f)) * -2.0f / h;
    float depth = 0.0f;
    if (!pickFacet(ndcX, ndcY, m, pick.facet, pick.weights, depth))
        return false;
    // Re-projects the 3D point at the chosen weights, which gives x, y and depth for the same
    // spot.
    pick.point = qanProjectPoint(m, facetPoint(pick.facet, pick.weights[0], pick.weights[1], pick.weights[2]));
    const std::array<int32_t, 3> corners = facetCorners(pick.facet);
    for (int k = 0; k < 3; ++k)
        pick.corners[size_t(k)] = qanProjectPoint(m, renderVertices()[size_t(corners[size_t(k)])].position);
    return true;
}

int QanSurfTopologyC::pickVertex(int x, int y, const QanPickView& view) const
{
    QanSurfacePick pick;
    if (!pickSurfacePoint(x, y, view, pick))
        return -1;
    const std::array<int32_t, 3> corners = facetCorners(pick.facet);
    int nearest = 0;
    float nearestDistance = FLT_MAX;
    // Only screen x and y are compared; depth plays no part.
    for (int k = 0; k < 3; ++k) {
        const float d =
            distance2d({pick.corners[size_t(k)][0], pick.corners[size_t(k)][1]}, {pick.point[0], pick.point[1]});
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = k;
        }
    }
    return corners[size_t(nearest)];
}

// Each facet's three edges are toggled in winding order. An interior edge seen once in each
// direction cancels, so only edges used by one facet remain. A closed loop comes back with its
// first vertex repeated at the end; the repeat is dropped so the loop lists that vertex once.
int QanSurfTopologyC::findSeams()
{
    seams_.clear();
    std::vector<std::array<int32_t, 2>> edges;
    for (int f = 0; f < facetCount(); ++f) {
        const std::array<int32_t, 3> c = facetCorners(f);
        toggleEdge(edges, c[0], c[1]);
        toggleEdge(edges, c[1], c[2]);
        toggleEdge(edges, c[2], c[0]);
    }
    if (edges.empty())
        return 0;
    chainEdges(edges, seams_);
    mergeSeams(seams_);
    for (auto& s : seams_)
        if (s.size() > 1 && s.front() == s.back())
            s.pop_back();
    return int(seams_.size());
}

bool QanSurfTopologyC::seam(std::vector<int32_t>& vertices, int i) const
{
    if (i < 0 || i >= seamCount())
        return false;
    // Copies the seam. When i is out of range, the caller's vector is left as it was.
    vertices = seams_[size_t(i)];
    return true;
}

void QanSurfTopologyC::markSeam(unsigned i)
{
    if (i >= seams_.size())
        return;
    // Old marks are cleared first, and markVertex skips indices that are already marked.
    clearMarkedVertices();
    for (int32_t v : seams_[i])
        markVertex(v);
}

void QanSurfTopologyC::makeSphere(float radius, unsigned levels)
{
    // Either report leaves the surface as it was: more levels would take unbounded work, and a
    // sphere over an existing mesh would mix the two.
    const bool levelsSupported = internalCheck(levels <= kMaxSphereLevels, ids::topologySphereLevels);
    const bool surfaceEmpty = internalCheck(vertexCount() == 0, ids::topologySphereNotEmpty);
    if (!levelsSupported || !surfaceEmpty)
        return;
    std::vector<QanRenderVertex>& vertices = writableRenderVertices();
    // The corners of a regular tetrahedron centred on the origin, each at distance sqrt(3); their
    // normals start empty.
    for (const QanVec3f& p : {QanVec3f{1, 1, 1}, QanVec3f{1, -1, -1}, QanVec3f{-1, 1, -1}, QanVec3f{-1, -1, 1}})
        vertices.push_back({p, {}});
    // Triangle {0, 1, 2} has the cross product (4, 4, -4), which points the same way as its
    // centroid, that is, outward.
    writableTriangles() = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
    // Scaling before each split makes every midpoint come from points already on the sphere. The
    // final scale then puts the last midpoints on the sphere as well.
    for (unsigned level = 0; level < levels; ++level) {
        scaleToRadius(radius);
        subdivide();
    }
    scaleToRadius(radius);
    // On a sphere centred at the origin, a point's direction is its exact normal, so facet
    // averaging is not used here.
    for (QanRenderVertex& v : writableRenderVertices())
        v.normal = (1.0f / qanLength(v.position)) * v.position;
}

void QanSurfTopologyC::scaleToRadius(float radius)
{
    // Moves every vertex along its ray from the origin to distance radius.
    for (QanRenderVertex& v : writableRenderVertices())
        v.position = (radius / qanLength(v.position)) * v.position;
}

void QanSurfTopologyC::subdivide()
{
    // Per-vertex texture coordinates would not cover the new vertices, so a textured surface is
    // left unchanged.
    if (!internalCheck(texCoords().empty(), ids::topologySubdivideTexCoords))
        return;
    std::vector<QanRenderVertex>& vertices = writableRenderVertices();
    const int32_t oldCount = int32_t(vertices.size());
    // Midpoints are shared between neighbouring triangles: an exactly equal point is found again.
    std::map<QanVec3f, int32_t> pointIndex;
    std::vector<QanVec3f> newPoints;
    const auto findOrAddPoint = [&](const QanVec3f& p) {
        // A new point's index continues after the old vertices in insertion order, which matches
        // where the loop below appends it.
        const auto [it, added] = pointIndex.emplace(p, oldCount + int32_t(newPoints.size()));
        if (added)
            newPoints.push_back(p);
        return it->second;
    };
    std::vector<QanTriangle> result;
    result.reserve(triangles().size() * 4);
    for (const QanTriangle& t : triangles()) {
        const QanVec3f& pa = vertices[size_t(t[0])].position;
        const QanVec3f& pb = vertices[size_t(t[1])].position;
        const QanVec3f& pc = vertices[size_t(t[2])].position;
        // Float addition is commutative, so a neighbour that walks the same edge in the other
        // direction computes bit-identical midpoints and reuses their indices.
        const int32_t ab = findOrAddPoint(0.5f * (pb + pa));
        const int32_t bc = findOrAddPoint(0.5f * (pb + pc));
        const int32_t ca = findOrAddPoint(0.5f * (pa + pc));
        // Three corner triangles keep the parent's winding and a fourth joins the midpoints.
        // Example: the tetrahedron's 4 vertices and 4 triangles become 10 vertices and 16
        // triangles.
        result.push_back({t[0], ab, ca});
        result.push_back({ab, t[1], bc});
        result.push_back({bc, t[2], ca});
        result.push_back({ab, bc, ca});
    }
    for (const QanVec3f& p : newPoints)
        vertices.push_back({p, {}});
    writableTriangles() = std::move(result);
}
