#include "ravelfit/model/QanSurfTopology.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/maths/MvTriangle2d.h"

#include <algorithm>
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

ImgCache qanImgCache(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const MvMat4f& transform)
{
    return mvUvTriangleGridProjected(surface.triangles(), vertices, transform);
}

namespace {

QanProjectedFacet projectedFacet(const QanSurface& surface, std::uint32_t t, const std::vector<MvVec3f>& vertices,
                                 const MvMat4f& transform)
{
    const MvTriIndices& corners = surface.triangles()[t];
    QanProjectedFacet f;
    f.P0 = mvTransformHomogeneous(transform, vertices[corners.m[0]]);
    f.P1 = mvTransformHomogeneous(transform, vertices[corners.m[1]]);
    f.P2 = mvTransformHomogeneous(transform, vertices[corners.m[2]]);
    f.degenerate = mvHasZeroLengthEdge(xy(f.P0), xy(f.P1), xy(f.P2));
    return f;
}

// The pick over the projected triangles given by facetOf(triangle index).
template <class FacetOf>
bool pickProjectedFacet(const ImgCache& grid, float x, float y, std::int32_t& facet, FacetOf facetOf)
{
    const float cells = float(MvUvTriangleGrid::side);
    const auto& cell = grid.cell(cellOf((y + 1.0f) * 0.5f * cells), cellOf((x + 1.0f) * 0.5f * cells));
    float bestDepth = std::numeric_limits<float>::max();
    bool found = false;
    for (std::uint32_t t : cell) {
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

std::vector<QanProjectedFacet> qanProjectFacets(const QanSurface& surface, const std::vector<MvVec3f>& vertices,
                                                const MvMat4f& transform)
{
    std::vector<QanProjectedFacet> facets(surface.triangles().size());
    for (std::uint32_t t = 0; t < facets.size(); ++t)
        facets[t] = projectedFacet(surface, t, vertices, transform);
    return facets;
}

bool qanPickProjectedFacet(const std::vector<QanProjectedFacet>& facets, const ImgCache& grid, float x, float y,
                           std::int32_t& facet)
{
    return pickProjectedFacet(grid, x, y, facet,
                              [&](std::uint32_t t) -> const QanProjectedFacet& { return facets[t]; });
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
