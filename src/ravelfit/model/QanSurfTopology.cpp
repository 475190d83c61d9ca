#include "ravelfit/model/QanSurfTopology.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/maths/MvTriangle2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncated toward zero, then clamped to the grid.
unsigned cellOf(float scaled)
{
    return unsigned(std::clamp(mvTruncToInt(scaled), 0, int(MvUvTriangleGrid::side) - 1));
}

MvVec2f xy(const MvVec3f& p)
{
    return MvVec2f(p.m[0], p.m[1]);
}

bool weightsInRange(const MvBarycentricWeights& b)
{
    const auto inRange = [](float w) { return w >= -1.01f && w <= 1.01f; };
    return inRange(b.w0) && inRange(b.w1) && inRange(b.w2);
}

} // namespace

TexCache mvUvTriangleGrid(const QanSurface& surface)
{
    return mvUvTriangleGrid(surface.texCoords(), surface.texTriangles());
}

namespace {

// Points and corners within this range of the origin are sure to be judged by the sub-cells:
// it bounds the rounding of the point-in-triangle test (about 1e-5 of an edge's length).
const float sureRange = 4.0f;
// A triangle that reaches no closer than this to a sub-cell cannot hold its points...
const double reachMargin = 4e-3;
// ... and the sub-cell of a point is found to within far less than this.
const double subCellSlack = 1e-4;

// Where a triangle can hold points: within reachMargin of its bounding box when it is well
// shaped enough (no height below 1e-4, no angle below 3 degrees) that the test's rounding
// cannot take in a point that far off; anywhere in its cells otherwise.
struct Reach {
    bool anywhere = true;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

Reach reachOf(const MvVec3f& p0, const MvVec3f& p1, const MvVec3f& p2)
{
    Reach reach;
    const MvVec3f* corners[3] = {&p0, &p1, &p2};
    for (const MvVec3f* c : corners)
        if (!(std::abs(c->m[0]) <= sureRange && std::abs(c->m[1]) <= sureRange))
            return reach;
    const double x[3] = {p0.m[0], p1.m[0], p2.m[0]}, y[3] = {p0.m[1], p1.m[1], p2.m[1]};
    double length[3], longest = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        length[i] = std::hypot(x[j] - x[i], y[j] - y[i]);
        longest = std::max(longest, length[i]);
    }
    const double area2 = std::abs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    const double sinSmallest = 0.0523; // sin 3 degrees
    if (!(area2 >= 1e-4 * longest))
        return reach;
    for (int i = 0; i < 3; ++i)
        if (!(area2 >= sinSmallest * length[i] * length[(i + 2) % 3]))
            return reach;
    reach.anywhere = false;
    reach.x0 = std::min({x[0], x[1], x[2]}) - reachMargin;
    reach.x1 = std::max({x[0], x[1], x[2]}) + reachMargin;
    reach.y0 = std::min({y[0], y[1], y[2]}) - reachMargin;
    reach.y1 = std::max({y[0], y[1], y[2]}) + reachMargin;
    return reach;
}

// The image-plane span of sub-cell row (or column) k, widened by the slack; the outer ones
// also take everything beyond the grid, as the outer cells do.
void subSpan(unsigned k, double& low, double& high)
{
    const double step = 2.0 / ImgCache::subSide;
    low = k == 0 ? -HUGE_VAL : k * step - 1.0 - subCellSlack;
    high = k + 1 == ImgCache::subSide ? HUGE_VAL : (k + 1) * step - 1.0 + subCellSlack;
}

bool reaches(const Reach& reach, unsigned subRow, unsigned subColumn)
{
    if (reach.anywhere)
        return true;
    double x0, x1, y0, y1;
    subSpan(subColumn, x0, x1);
    subSpan(subRow, y0, y1);
    return reach.x0 <= x1 && x0 <= reach.x1 && reach.y0 <= y1 && y0 <= reach.y1;
}

// Calls f(sub-cell index, triangle) for every triangle of every cell that reaches each of the
// cell's sub-cells, cell by cell in cell order.
template <class F>
void forEachSubCellTriangle(const ImgCache& cache, const std::vector<Reach>& reach, F f)
{
    const unsigned side = MvUvTriangleGrid::side, split = ImgCache::split;
    for (unsigned row = 0; row < side; ++row)
        for (unsigned column = 0; column < side; ++column)
            for (std::uint32_t t : cache.grid.cell(row, column))
                for (unsigned j = 0; j < split; ++j)
                    for (unsigned i = 0; i < split; ++i) {
                        const unsigned subRow = row * split + j, subColumn = column * split + i;
                        if (reaches(reach[t], subRow, subColumn))
                            f(std::size_t(subRow) * ImgCache::subSide + subColumn, t);
                    }
}

struct Candidates {
    const std::uint32_t* begin;
    const std::uint32_t* end;
};

// The triangles to test for the point (x, y): its sub-cell's, or all of its cell's when the
// point is too far out for the sub-cells to be sure.
Candidates candidatesAt(const ImgCache& cache, float x, float y)
{
    const float cells = float(MvUvTriangleGrid::side);
    const unsigned row = cellOf((y + 1.0f) * 0.5f * cells), column = cellOf((x + 1.0f) * 0.5f * cells);
    if (!(std::abs(x) <= sureRange && std::abs(y) <= sureRange)) {
        const std::vector<std::uint32_t>& cell = cache.grid.cell(row, column);
        return {cell.data(), cell.data() + cell.size()};
    }
    const unsigned split = ImgCache::split;
    const float subCells = float(ImgCache::subSide);
    const auto subOf = [&](float scaled, unsigned cell) {
        return cell * split + unsigned(std::clamp(mvTruncToInt(scaled) - int(cell * split), 0, int(split) - 1));
    };
    const std::size_t k = std::size_t(subOf((y + 1.0f) * 0.5f * subCells, row)) * ImgCache::subSide +
                          subOf((x + 1.0f) * 0.5f * subCells, column);
    const std::uint32_t* all = cache.subTriangles.data();
    return {all + cache.subStart[k], all + cache.subStart[k + 1]};
}

QanProjectedFacet projectedFacet(const MvVec3f& P0, const MvVec3f& P1, const MvVec3f& P2)
{
    return {P0, P1, P2, mvHasZeroLengthEdge(xy(P0), xy(P1), xy(P2))};
}

QanProjectedFacet projectedFacet(const QanSurface& surface, std::uint32_t t, const std::vector<MvVec3f>& vertices,
                                 const MvMat4f& transform)
{
    const MvTriIndices& corners = surface.triangles()[t];
    return projectedFacet(mvTransformHomogeneous(transform, vertices[corners.m[0]]),
                          mvTransformHomogeneous(transform, vertices[corners.m[1]]),
                          mvTransformHomogeneous(transform, vertices[corners.m[2]]));
}

} // namespace

ImgCache qanImgCache(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const MvMat4f& transform)
{
    ImgCache cache;
    cache.grid = mvUvTriangleGridProjected(surface.triangles(), vertices, transform);
    std::vector<MvVec3f> projected(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        projected[v] = mvTransformHomogeneous(transform, vertices[v]);
    const std::vector<MvTriIndices>& triangles = surface.triangles();
    cache.facets.resize(triangles.size());
    std::vector<Reach> reach(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const MvVec3f &P0 = projected[triangles[t].m[0]], &P1 = projected[triangles[t].m[1]],
                      &P2 = projected[triangles[t].m[2]];
        cache.facets[t] = projectedFacet(P0, P1, P2);
        reach[t] = reachOf(P0, P1, P2);
    }

    // Counted first, then filled: one flat list in place of 65536 small ones.
    cache.subStart.assign(std::size_t(ImgCache::subSide) * ImgCache::subSide + 1, 0);
    forEachSubCellTriangle(cache, reach, [&](std::size_t k, std::uint32_t) { ++cache.subStart[k + 1]; });
    for (std::size_t k = 1; k < cache.subStart.size(); ++k)
        cache.subStart[k] += cache.subStart[k - 1];
    cache.subTriangles.resize(cache.subStart.back());
    std::vector<std::uint32_t> next(cache.subStart.begin(), cache.subStart.end() - 1);
    forEachSubCellTriangle(cache, reach, [&](std::size_t k, std::uint32_t t) { cache.subTriangles[next[k]++] = t; });
    return cache;
}

namespace {

// The pick over the projected triangles given by facetOf(triangle index).
template <class FacetOf>
bool pickProjectedFacet(const ImgCache& grid, float x, float y, std::int32_t& facet, FacetOf facetOf)
{
    const Candidates candidates = candidatesAt(grid, x, y);
    float bestDepth = std::numeric_limits<float>::max();
    bool found = false;
    for (const std::uint32_t* it = candidates.begin; it != candidates.end; ++it) {
        const std::uint32_t t = *it;
        const QanProjectedFacet& f = facetOf(t);
        const MvVec3f &P0 = f.P0, &P1 = f.P1, &P2 = f.P2;
        const bool inside = f.degenerate ? mvPointInTriangle(xy(P0), xy(P1), xy(P2), x, y)
                                         : mvPointInTriangleWithEdges(xy(P0), xy(P1), xy(P2), x, y);
        if (!inside)
            continue;
        const MvBarycentricWeights b = mvBarycentricSafe(xy(P0), xy(P1), xy(P2), x, y);
        mvAssert(weightsInRange(b), mvid::pickWeightsRange);
        const float depth = b.w0 * P0.m[2] + b.w1 * P1.m[2] + b.w2 * P2.m[2];
        if (depth < bestDepth) {
            bestDepth = depth;
            facet = std::int32_t(t);
            found = true;
        }
    }
    return found;
}

} // namespace

bool qanPickProjectedFacet(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const ImgCache& grid,
                           float x, float y, std::int32_t& facet, const MvMat4f& transform)
{
    return pickProjectedFacet(grid, x, y, facet,
                              [&](std::uint32_t t) { return projectedFacet(surface, t, vertices, transform); });
}

bool qanPickProjectedFacet(const ImgCache& grid, float x, float y, std::int32_t& facet)
{
    return pickProjectedFacet(grid, x, y, facet,
                              [&](std::uint32_t t) -> const QanProjectedFacet& { return grid.facets[t]; });
}

bool qanPickTexturePoint(const QanSurface& surface, std::int32_t& facet, MvVec3f& point,
                         const std::vector<MvVec3f>& vertices, const TexCache& grid, float u, float v)
{
    const float cells = float(MvUvTriangleGrid::side);
    const float row = 1.0f - v; // the stored direction, down the texture image
    for (std::uint32_t t : grid.cell(cellOf(row * cells), cellOf(u * cells))) {
        MvVec2f t0, t1, t2;
        surface.facetTexCoords(std::int32_t(t), t0, t1, t2);
        if (!mvPointInTriangle(t0, t1, t2, u, row))
            continue;
        const MvBarycentricWeights b = mvBarycentricSafe(t0, t1, t2, u, row);
        point = surface.facetPoint(std::int32_t(t), b.w0, b.w1, b.w2, vertices);
        facet = std::int32_t(t);
        return true;
    }
    return false;
}
