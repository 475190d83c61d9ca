#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

#include <cstdint>
#include <vector>

using MvTriIndices = MvMatrixC<std::uint32_t, 3, 1>;

// A 64 x 64 grid over texture space [0, 1]^2 (or normalised device space [-1, 1]^2) whose cells
// list, in ascending order, the triangles whose bounding box touches them: candidates, found by
// scaling and clamping alone. Row r covers v (or y) in [r/64, (r+1)/64); the outer rows and
// columns also take everything beyond the range.
struct MvUvTriangleGrid {
    static constexpr unsigned side = 64;

    std::vector<std::vector<std::uint32_t>> cells = std::vector<std::vector<std::uint32_t>>(side * side);

    static unsigned cellIndex(unsigned row, unsigned column) { return row * side + column; }
    const std::vector<std::uint32_t>& cell(unsigned row, unsigned column) const
    {
        return cells[cellIndex(row, column)];
    }
};

// Texture-space grid of a mesh: triangle t has the texture corners uvs[uvTriangles[t][i]].
// The corner indices must lie within uvs (the mesh's loader checks them).
MvUvTriangleGrid mvUvTriangleGrid(const std::vector<MvVec2f>& uvs, const std::vector<MvTriIndices>& uvTriangles);

// The same over the positions of a mesh's corners mapped by M into [-1, 1]^2.
MvUvTriangleGrid mvUvTriangleGridProjected(const std::vector<MvTriIndices>& triangles,
                                           const std::vector<MvVec3f>& vertices, const MvMat4f& M);
