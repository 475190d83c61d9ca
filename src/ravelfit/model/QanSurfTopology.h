#pragma once
// The two 64 x 64 triangle grids of the texture reconstruction and the picks that run over
// them. The picks keep no state and allocate nothing, so worker threads call them at once.

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvUvTriangleGrid.h"
#include "ravelfit/model/QanSurface.h"

#include <cstdint>
#include <vector>

// Texture space: a triangle is listed under the cells its stored texture corners span.
using TexCache = MvUvTriangleGrid;
// A triangle's corners under an image's transform (with division by w), as the pick computes
// them, and whether an edge of it has zero length in the image plane: the pick then reads one
// record per candidate and tests most candidates with their three edge products alone.
struct QanProjectedFacet {
    MvVec3f P0, P1, P2;
    bool degenerate;
};

// Projected image plane: the cells its corners span after the image's 4 x 4 transform. The
// reconstruction asks it for every texel, so each cell is split into sub-cells that keep, in the
// cell's order, only those of its triangles that may hold a point of the sub-cell.
struct ImgCache {
    static constexpr unsigned split = 4; // sub-cells per cell along each axis
    static constexpr unsigned subSide = MvUvTriangleGrid::side * split;

    MvUvTriangleGrid grid;
    std::vector<QanProjectedFacet> facets; // per triangle, under the cache's transform
    std::vector<std::uint32_t> subStart;   // sub-cell k lists subTriangles[subStart[k], subStart[k + 1])
    std::vector<std::uint32_t> subTriangles;
};

TexCache mvUvTriangleGrid(const QanSurface& surface);
// The grid of the surface's triangles over `vertices` under `transform` (with division by w);
// qanPickProjectedFacet must be given the same transform.
ImgCache qanImgCache(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const MvMat4f& transform);

// The visible triangle under the image-plane point (x, y): of the triangles of the point's
// cell that hold it, the one with the smallest interpolated depth, the earlier on ties.
// `facet` is written only when the result is true.
bool qanPickProjectedFacet(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const ImgCache& grid,
                           float x, float y, std::int32_t& facet, const MvMat4f& transform);

// The same pick over the cache's own projected triangles, with the same answer.
bool qanPickProjectedFacet(const ImgCache& grid, float x, float y, std::int32_t& facet);

// The first triangle of the cell whose texture triangle holds (u, v), v in the file's upward
// direction, and the point there over `vertices`. The outputs are written only on success.
bool qanPickTexturePoint(const QanSurface& surface, std::int32_t& facet, MvVec3f& point,
                         const std::vector<MvVec3f>& vertices, const TexCache& grid, float u, float v);
