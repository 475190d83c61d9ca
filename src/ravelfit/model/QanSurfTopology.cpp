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

// The pick over corners given by corner(vertex index), whichever way they were projected.
template <class Corner>
bool pickProjectedFacet(const QanSurface& surface, const ImgCache& grid, float x, float y, std::int32_t& facet,
                        Corner corner)
{
    const float cells = float(MvUvTriangleGrid::side);
    const auto& cell = grid.cell(cellOf((y + 1.0f) * 0.5f * cells), cellOf((x + 1.0f) * 0.5f * cells));
    float bestDepth = std::numeric_limits<float>::max();
    bool found = false;
    for (std::uint32_t t : cell) {
        const MvTriIndices& corners = surface.triangles()[t];
        const MvVec3f P0 = corner(corners.m[0]);
        const MvVec3f P1 = corner(corners.m[1]);
        const MvVec3f P2 = corner(corners.m[2]);
        if (!mvPointInTriangle(xy(P0), xy(P1), xy(P2), x, y))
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
    return pickProjectedFacet(surface, grid, x, y, facet,
                              [&](std::uint32_t v) { return mvTransformHomogeneous(transform, vertices[v]); });
}

std::vector<MvVec3f> qanProjectVertices(const std::vector<MvVec3f>& vertices, const MvMat4f& transform)
{
    std::vector<MvVec3f> projected(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        projected[v] = mvTransformHomogeneous(transform, vertices[v]);
    return projected;
}

bool qanPickProjectedFacet(const QanSurface& surface, const std::vector<MvVec3f>& projected, const ImgCache& grid,
                           float x, float y, std::int32_t& facet)
{
    return pickProjectedFacet(surface, grid, x, y, facet, [&](std::uint32_t v) { return projected[v]; });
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
