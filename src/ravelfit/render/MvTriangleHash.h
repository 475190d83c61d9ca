#pragma once

#include "ravelfit/core/maths/MvBounds.h"
#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvTriangle2d.h"
#include "ravelfit/core/maths/MvUvTriangleGrid.h"

#include <cstdint>
#include <vector>
#include <xmmintrin.h>

// The cells (column, row) with firstColumn <= column <= lastColumn, firstRow <= row <= lastRow.
struct MvCellBlock {
    std::uint32_t firstColumn;
    std::uint32_t lastColumn;
    std::uint32_t firstRow;
    std::uint32_t lastRow;
};

// A uniform grid over the bounds of projected mesh points, about 0.7 cells per triangle and
// shaped like the bounds so that cells are nearly square. Each cell lists every triangle whose
// bounding box touches it, in ascending order or in an order the builder was given, so a point
// is tested only against one cell. Built once per rendered image; it copies its inputs and
// lookups only read it.
struct MvTriangleHash {
    // The grid stretches the bounds by this factor so that the largest corner still lies in
    // the last column and row.
    static constexpr float boundsStretch = 1.0000005f;

    std::vector<MvVec2f> points;
    std::vector<MvTriIndices> triangles;
    // Per triangle (x min, y min, -x max, -y max) of its corners: a cell lists every triangle
    // whose box touches it, and most of them are passed over by this box alone, in one
    // four-lane comparison with (x, y, -x, -y).
    std::vector<MvVec4f> triangleBounds;
    MvOffsetScale2f cellMap{MvVec2f(0.0f, 0.0f), MvVec2f(1.0f, 1.0f)};
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    // Per triangle the cells its box covers, found once for both passes of the build.
    std::vector<MvCellBlock> triangleCells;
    // Scratch of a build's counting pass, kept for the next build: (columns + 1) x (rows + 1).
    std::vector<std::uint32_t> cellCountMarks;
    // Cell (c, r) lists cellTriangles[cellStart[i] .. cellStart[i + 1]) with i = r x columns + c:
    // one flat list instead of a list per cell, so a build allocates twice, not once per cell.
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> cellTriangles;

    std::uint32_t cellCount() const { return columns * rows; }
    // The triangles of cell (column, row), in the build's order.
    const std::uint32_t* cellBegin(std::uint32_t column, std::uint32_t row) const
    {
        return cellTriangles.data() + cellStart[row * columns + column];
    }
    const std::uint32_t* cellEnd(std::uint32_t column, std::uint32_t row) const
    {
        return cellTriangles.data() + cellStart[row * columns + column + 1];
    }
};

// One triangle that holds a query point: its index, its corners in the order of the triangle
// list and the point's barycentric weights for them (summing to 1).
struct MvTriangleHit {
    std::uint32_t triangle;
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
    float wa;
    float wb;
    float wc;
};

// Builds the hash over points and triangles (indices within points). Points without extent
// in x or y, or with an extent that is not finite, and an empty triangle list are internal
// errors.
void mvHashTriangles(const std::vector<MvVec2f>& points, const std::vector<MvTriIndices>& triangles,
                     MvTriangleHash& hash);
// The same hash over the triangles that `order` lists, each cell listing them in that order
// (more entries than triangles, or an index beyond them, is an internal error; repeats are not
// checked): a caller that looks for one best hit lists the likely winners first, and leaves out
// triangles it knows no lookup needs. Only the listed triangles whose box meets `window` (per
// axis minimum and maximum, edges included) are hashed, and the grid covers only the window's
// part of the bounds: a renderer asks only inside its image, and the rest of a mesh would cost a
// build as much as the part it sees. Lookups inside the window find every listed triangle that
// the hash without one finds; outside it they may miss triangles.
void mvHashTriangles(const std::vector<MvVec2f>& points, const std::vector<MvTriIndices>& triangles,
                     const std::vector<std::uint32_t>& order, const MvMat2f& window, MvTriangleHash& hash);

// Calls visit(hit) for every triangle of the point's cell that holds the point (edges and
// corners count as inside, either winding), in the cell's order, while goOn(triangle) holds for
// the next listed triangle: the first false ends the lookup. Triangles of zero area are skipped.
// A point outside the grid, or with a coordinate that is not a number, has no hits. Allocates
// nothing: the renderer calls it for every sample.
template <class GoOn, class Visit>
void mvForEachTriangleHitWhile(const MvTriangleHash& hash, float x, float y, GoOn&& goOn, Visit&& visit)
{
    const MvVec2f query(x, y);
    const MvVec2f cell = mvOffsetAndScale(query, hash.cellMap);
    // Written so that a NaN coordinate fails the test as well.
    if (!(cell.m[0] >= 0.0f && cell.m[1] >= 0.0f && cell.m[0] < float(hash.columns) && cell.m[1] < float(hash.rows)))
        return;
    const auto column = std::uint32_t(cell.m[0]);
    const auto row = std::uint32_t(cell.m[1]);
    static_assert(sizeof(MvVec4f) == sizeof(__m128), "a box is four packed floats");
    const __m128 q = _mm_setr_ps(x, y, -x, -y);
    const std::uint32_t* const end = hash.cellEnd(column, row);
    for (const std::uint32_t* t = hash.cellBegin(column, row); t != end; ++t) {
        if (!goOn(*t))
            return;
        // Inclusive, like the containment test: a point on an edge lies in the box. Negation is
        // exact, so -x < -x max is x max < x, and a NaN bound rejects nothing, as it would alone.
        // One mask of the four lanes' signs: extracting and joining the lanes one by one cost
        // more than the rest of a rejected triangle.
        if (_mm_movemask_ps(_mm_cmplt_ps(q, _mm_loadu_ps(hash.triangleBounds[*t].m))) != 0)
            continue;
        const MvTriIndices& corners = hash.triangles[*t];
        const MvSubAreas areas =
            mvSubAreas(query, hash.points[corners.m[0]], hash.points[corners.m[1]], hash.points[corners.m[2]]);
        if (areas.S == 0.0 || mvOutsideForCertain(areas))
            continue;
        const MvBarycentricWeights w = mvWeightsOf(areas);
        if (w.w0 >= 0.0f && w.w1 >= 0.0f && w.w2 >= 0.0f)
            visit(MvTriangleHit{*t, corners.m[0], corners.m[1], corners.m[2], w.w0, w.w1, w.w2});
    }
}

// mvForEachTriangleHitWhile over the whole cell.
template <class Visit>
void mvForEachTriangleHit(const MvTriangleHash& hash, float x, float y, Visit&& visit)
{
    mvForEachTriangleHitWhile(
        hash, x, y, [](std::uint32_t) { return true; }, visit);
}

// The hits of mvForEachTriangleHit as a list.
std::vector<MvTriangleHit> mvHashTrianglesLookup(const MvTriangleHash& hash, float x, float y);
