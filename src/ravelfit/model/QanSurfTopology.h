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

// The vertices under an image's transform (with division by w), each as the pick above
// computes it: a reconstruction job projects them once instead of three per candidate.
std::vector<MvVec3f> qanProjectVertices(const std::vector<MvVec3f>& vertices, const MvMat4f& transform);
// The same pick over vertices already projected by qanProjectVertices, with the same answer.
bool qanPickProjectedFacet(const QanSurface& surface, const std::vector<MvVec3f>& projected, const ImgCache& grid,
                           float x, float y, std::int32_t& facet);

// The first triangle of the cell whose texture triangle holds (u, v), v in the file's upward
// direction, and the point there over `vertices`. The outputs are written only on success.
bool qanPickTexturePoint(const QanSurface& surface, std::int32_t& facet, MvVec3f& point,
                         const std::vector<MvVec3f>& vertices, const TexCache& grid, float u, float v);
