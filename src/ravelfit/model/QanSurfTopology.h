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
// Projected image plane: the cells its corners span after the image's 4 x 4 transform.
using ImgCache = MvUvTriangleGrid;

TexCache mvUvTriangleGrid(const QanSurface& surface);
// The grid of the surface's triangles over `vertices` under `transform` (with division by w);
// qanPickProjectedFacet must be given the same transform.
ImgCache qanImgCache(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const MvMat4f& transform);

// The visible triangle under the image-plane point (x, y): of the triangles of the point's
// cell that hold it, the one with the smallest interpolated depth, the earlier on ties.
// `facet` is written only when the result is true.
bool qanPickProjectedFacet(const QanSurface& surface, const std::vector<MvVec3f>& vertices, const ImgCache& grid,
                           float x, float y, std::int32_t& facet, const MvMat4f& transform);

// A triangle's corners under an image's transform (with division by w), as the pick above
// computes them, and whether an edge of it has zero length in the image plane. A
// reconstruction job makes them once: its pick then reads one record per candidate and tests
// most candidates with their three edge products alone.
struct QanProjectedFacet {
    MvVec3f P0, P1, P2;
    bool degenerate;
};
std::vector<QanProjectedFacet> qanProjectFacets(const QanSurface& surface, const std::vector<MvVec3f>& vertices,
                                                const MvMat4f& transform);
// The same pick over the surface's triangles projected by qanProjectFacets, with the same answer.
bool qanPickProjectedFacet(const std::vector<QanProjectedFacet>& facets, const ImgCache& grid, float x, float y,
                           std::int32_t& facet);

// The first triangle of the cell whose texture triangle holds (u, v), v in the file's upward
// direction, and the point there over `vertices`. The outputs are written only on success.
bool qanPickTexturePoint(const QanSurface& surface, std::int32_t& facet, MvVec3f& point,
                         const std::vector<MvVec3f>& vertices, const TexCache& grid, float u, float v);
