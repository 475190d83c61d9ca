/*
 * Builds the candidate grid. Each triangle's three corners are scaled to cell units: texture
 * coordinates are multiplied by 64, and projected positions are shifted from [-1, 1] to [0, 64].
 * The triangle's index is then appended to every cell of the corners' clamped bounding box.
 * Triangles are visited in ascending index order, so each cell's list comes out ascending and
 * never holds an index twice.
 */
#include "ravelfit/core/maths/MvUvTriangleGrid.h"

#include "ravelfit/core/maths/MvTransform.h"

#include <algorithm>

namespace {

// A cell coordinate from a position already scaled to cells: toward zero, then clamped, so
// NaN and far-off positions land in the outer cells without undefined conversions.
int cellOf(float scaled)
{
    // Example: 63.9 gives 63, both 64.0 and 1e30 clamp to 63, and -0.5 truncates to 0.
    return std::clamp(mvTruncToInt(scaled), 0, int(MvUvTriangleGrid::side) - 1);
}

struct CellBox {
    int column0, column1, row0, row1;
};

CellBox boxOf(const MvVec2f (&corner)[3])
{
    // The box starts as corner 0's cell and widens over the other two corners, so it always covers
    // at least one cell.
    CellBox box{cellOf(corner[0].m[0]), cellOf(corner[0].m[0]), cellOf(corner[0].m[1]), cellOf(corner[0].m[1])};
    for (int i = 1; i < 3; ++i) {
        box.column0 = std::min(box.column0, cellOf(corner[i].m[0]));
        box.column1 = std::max(box.column1, cellOf(corner[i].m[0]));
        box.row0 = std::min(box.row0, cellOf(corner[i].m[1]));
        box.row1 = std::max(box.row1, cellOf(corner[i].m[1]));
    }
    return box;
}

void insert(MvUvTriangleGrid& grid, std::uint32_t triangle, const MvVec2f (&corner)[3])
{
    const CellBox box = boxOf(corner);
    for (int row = box.row0; row <= box.row1; ++row)
        for (int column = box.column0; column <= box.column1; ++column)
            grid.cells[MvUvTriangleGrid::cellIndex(row, column)].push_back(triangle);
}

} // namespace

MvUvTriangleGrid mvUvTriangleGrid(const std::vector<MvVec2f>& uvs, const std::vector<MvTriIndices>& uvTriangles)
{
    const float cells = float(MvUvTriangleGrid::side);
    MvUvTriangleGrid grid;
    for (std::uint32_t t = 0; t < uvTriangles.size(); ++t) {
        MvVec2f corner[3];
        for (int i = 0; i < 3; ++i)
            corner[i] = uvs[uvTriangles[t].m[i]] * cells;
        insert(grid, t, corner);
    }
    return grid;
}

MvUvTriangleGrid mvUvTriangleGridProjected(const std::vector<MvTriIndices>& triangles,
                                           const std::vector<MvVec3f>& vertices, const MvMat4f& M)
{
    const float cells = float(MvUvTriangleGrid::side);
    MvUvTriangleGrid grid;
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        MvVec2f corner[3];
        for (int i = 0; i < 3; ++i) {
            const MvVec3f p = mvTransformHomogeneous(M, vertices[triangles[t].m[i]]);
            // x = -1 maps to 0, 0 maps to 32, and 1 maps to 64, which cellOf clamps into the last
            // column.
            corner[i] = MvVec2f((p.m[0] + 1.0f) * 0.5f * cells, (p.m[1] + 1.0f) * 0.5f * cells);
        }
        insert(grid, t, corner);
    }
    return grid;
}
