#include "ravelfit/render/MvTriangleHash.h"

#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/diagnostics/MvException.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace {

// Cells per triangle of the grid.
const float cellsPerTriangle = 0.7f;

// round(sqrt(cells x a / b)), at least 1: the side of a grid of about `cells` cells shaped like
// the box a x b.
std::uint32_t gridSide(std::size_t triangleCount, float a, float b)
{
    const double side = std::sqrt(double(cellsPerTriangle) * double(triangleCount) * a / b) + 0.5;
    const std::int32_t truncated = mvTruncToInt(side);
    return truncated < 1 ? 1u : std::uint32_t(truncated);
}

// Inclusive range of cells covered along one axis: the truncated cell coordinates of the
// triangle's smallest and largest corner (the map to cell coordinates keeps their order), kept
// inside the grid even for corners that are not numbers.
struct CellRange {
    std::uint32_t first;
    std::uint32_t last;
};

// The truncated coordinate kept inside 0 .. count - 1, 0 for a NaN, without going through
// double and a 32-bit integer: below 0 (or NaN) truncation can only give 0 or less, at count or
// above only count or more. The minimum holds where float(count) rounds above count.
std::uint32_t cellIndex(float at, std::uint32_t count)
{
    if (!(at >= 0.0f))
        return 0;
    return at < float(count) ? std::min(std::uint32_t(at), count - 1) : count - 1;
}

// Always inlined, like cellBlock below, which the compiler called it from for every triangle.
[[gnu::always_inline]] inline CellRange cellRange(float lo, float hi, std::uint32_t count)
{
    return {cellIndex(lo, count), cellIndex(hi, count)};
}

// Covers no cell: the loops over a block run from first to last inclusive.
const MvCellBlock noCells{1, 0, 1, 0};

// Whether a triangle's box (x min, y min, -x max, -y max) meets the window, edges included. A
// box that is not a number stays in, as in a hash without a window: it is never hit anyway.
bool meetsWindow(const MvVec4f& box, const MvMat2f& window)
{
    return !(-box.m[2] < window(0, 0) || box.m[0] > window(0, 1) || -box.m[3] < window(1, 0) ||
             box.m[1] > window(1, 1));
}

// Always inlined (the compiler left it apart): called apart, it hands the block back through
// memory, and its four 32-bit stores stall the 128-bit load that reads the block again, as a
// store is not forwarded to a wider load; that stall cost a fifth of a build.
[[gnu::always_inline]] inline MvCellBlock cellBlock(const MvTriangleHash& hash, std::size_t t, const MvMat2f& window)
{
    const MvVec4f& box = hash.triangleBounds[t];
    if (!meetsWindow(box, window))
        return noCells;
    const MvVec2f lo = mvOffsetAndScale(MvVec2f(box.m[0], box.m[1]), hash.cellMap);
    const MvVec2f hi = mvOffsetAndScale(MvVec2f(-box.m[2], -box.m[3]), hash.cellMap);
    const CellRange columns = cellRange(lo.m[0], hi.m[0], hash.columns);
    const CellRange rows = cellRange(lo.m[1], hi.m[1], hash.rows);
    return {columns.first, columns.last, rows.first, rows.last};
}

// The block and the column count are copied first: the visits write counts and indices of the
// same type, which the compiler would otherwise reload them after, at every cell.
template <class Visit>
void forEachCell(const MvTriangleHash& hash, const MvCellBlock& block, Visit visit)
{
    const MvCellBlock b = block;
    const std::uint32_t columns = hash.columns;
    for (std::uint32_t r = b.firstRow; r <= b.lastRow; ++r) {
        const std::uint32_t rowStart = r * columns;
        for (std::uint32_t c = b.firstColumn; c <= b.lastColumn; ++c)
            visit(rowStart + c);
    }
}

// How many triangles ahead the second pass of a build asks for a triangle's block of cells.
const std::size_t blockPrefetchDistance = 16;

// Finds every triangle's block of cells and writes each cell's count of covering blocks into
// start[cell], from four marks per block on a grid one larger each way: +1 at the block's first
// cell, -1 beyond its last column and beyond its last row, +1 beyond both; the sums over all
// marks up to a cell are its count. Four writes per triangle instead of one per covered cell,
// which cost most of the counting. The sums wrap around like the marks, so the unsigned counts
// come out exact. A block of no cells puts its four marks on one cell, where they cancel.
template <class Listing>
void countCells(MvTriangleHash& hash, const MvMat2f& window, const Listing& listing, std::vector<std::uint32_t>& start)
{
    const std::uint32_t columns = hash.columns, rows = hash.rows, stride = columns + 1;
    std::vector<std::uint32_t>& marks = hash.cellCountMarks;
    marks.assign(std::size_t(stride) * (rows + 1), 0);
    hash.triangleCells.resize(hash.triangles.size());
    for (std::size_t k = 0; k < listing.count; ++k) {
        const std::uint32_t t = listing.at(k);
        const MvCellBlock b = cellBlock(hash, t, window);
        hash.triangleCells[t] = b;
        const std::size_t first = std::size_t(b.firstRow) * stride, beyond = std::size_t(b.lastRow + 1) * stride;
        ++marks[first + b.firstColumn];
        --marks[first + b.lastColumn + 1];
        --marks[beyond + b.firstColumn];
        ++marks[beyond + b.lastColumn + 1];
    }
    // Row r of marks becomes the counts of row r: its running sum plus the counts above.
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint32_t* const row = marks.data() + std::size_t(r) * stride;
        const std::uint32_t* const above = r > 0 ? row - stride : nullptr;
        std::uint32_t run = 0;
        for (std::uint32_t c = 0; c < columns; ++c) {
            run += row[c];
            row[c] = above ? run + above[c] : run;
            start[std::size_t(r) * columns + c] = row[c];
        }
    }
}

// Lists every triangle of the listing in each cell of its bounding box, in the listing's order,
// without lists of its own (the renderer reuses the hash's storage from render to render): one
// pass counts the entries per cell, the second fills each cell from its end, last triangle
// first.
template <class Listing>
void fillCells(MvTriangleHash& hash, const MvMat2f& window, const Listing& listing)
{
    const std::uint32_t cellCount = hash.cellCount();
    std::vector<std::uint32_t>& start = hash.cellStart;
    start.assign(std::size_t(cellCount) + 1, 0);
    countCells(hash, window, listing, start);
    // start[c] becomes the end of cell c; start[cellCount], left 0 by the count, the total.
    for (std::uint32_t cell = 1; cell <= cellCount; ++cell)
        start[cell] += start[cell - 1];

    hash.cellTriangles.resize(start[cellCount]);
    for (std::size_t k = listing.count; k-- > 0;) {
        // A given order visits the blocks at random: each would wait for memory without a
        // request made some triangles ahead.
        if (k >= blockPrefetchDistance)
            _mm_prefetch(reinterpret_cast<const char*>(&hash.triangleCells[listing.at(k - blockPrefetchDistance)]),
                         _MM_HINT_T0);
        const std::uint32_t t = listing.at(k);
        forEachCell(hash, hash.triangleCells[t], [&](std::uint32_t cell) { hash.cellTriangles[--start[cell]] = t; });
    }
}

// The box of every triangle of the listing, and how many of the boxes meet the window, counted
// in the same pass rather than in one more over the boxes; a listed index beyond the triangles
// is an internal error. A corner that is not a number is left out, which changes no answer: the
// weights of such a triangle are never all >= 0.
template <class Listing>
std::size_t boundTriangles(MvTriangleHash& hash, const MvMat2f& window, const Listing& listing)
{
    hash.triangleBounds.resize(hash.triangles.size());
    std::size_t listed = 0;
    for (std::size_t k = 0; k < listing.count; ++k) {
        const std::uint32_t t = listing.at(k);
        mvCheckInternal(t < hash.triangles.size(), mvid::hashTrianglesOrder);
        const MvTriIndices& c = hash.triangles[t];
        const MvMat2f box = mvBounds(hash.points[c.m[0]], hash.points[c.m[1]], hash.points[c.m[2]]);
        hash.triangleBounds[t] = MvVec4f(box(0, 0), box(1, 0), -box(0, 1), -box(1, 1));
        listed += meetsWindow(hash.triangleBounds[t], window) ? 1 : 0;
    }
    return listed;
}

// Extents of a box.
float width(const MvMat2f& box)
{
    return box(0, 1) - box(0, 0);
}

float height(const MvMat2f& box)
{
    return box(1, 1) - box(1, 0);
}

// Where the grid lies: the part of the bounds inside the window, or all the bounds where that
// part has no area (a mesh that misses the window, or only touches its edge): those hold every
// listed triangle too.
MvMat2f gridBox(const MvMat2f& bounds, const MvMat2f& window)
{
    MvMat2f box = bounds;
    for (unsigned axis = 0; axis < 2; ++axis) {
        box(axis, 0) = std::max(box(axis, 0), window(axis, 0));
        box(axis, 1) = std::min(box(axis, 1), window(axis, 1));
    }
    return width(box) > 0.0f && height(box) > 0.0f ? box : bounds;
}

// The triangles a hash lists, in the cells' order: count of them, the k-th by at(k).
struct AllTriangles {
    std::size_t count;
    std::uint32_t at(std::size_t k) const { return std::uint32_t(k); }
};

struct GivenTriangles {
    const std::vector<std::uint32_t>& order;
    std::size_t count;
    std::uint32_t at(std::size_t k) const { return order[k]; }
};

template <class Listing>
void hashTriangles(const std::vector<MvVec2f>& points, const std::vector<MvTriIndices>& triangles,
                   const MvMat2f& window, MvTriangleHash& hash, const Listing& listing)
{
    hash.points = points;
    hash.triangles = triangles;

    const MvMat2f bounds = mvBounds(hash.points);
    const float dx = width(bounds), dy = height(bounds);
    // Also an infinite extent: its scale would be 0 and every cell coordinate 0 or NaN.
    mvCheckInternal(std::min(dx, dy) > 0.0f && std::isfinite(dx) && std::isfinite(dy), mvid::hashTrianglesExtent);
    mvCheckInternal(!hash.triangles.empty(), mvid::hashTrianglesEmpty);

    const std::size_t listed = boundTriangles(hash, window, listing);
    const MvMat2f grid = gridBox(bounds, window);
    const float gx = width(grid), gy = height(grid);
    hash.columns = gridSide(listed, gx, gy);
    hash.rows = gridSide(listed, gy, gx);
    const float k = MvTriangleHash::boundsStretch;
    hash.cellMap.offset = MvVec2f(-grid(0, 0), -grid(1, 0));
    hash.cellMap.scale = MvVec2f(float(hash.columns) / (gx * k), float(hash.rows) / (gy * k));
    fillCells(hash, window, listing);
}

// A window that holds every point: nothing is left out.
MvMat2f everywhere()
{
    return MvMat2f(-INFINITY, INFINITY, -INFINITY, INFINITY);
}

} // namespace

void mvHashTriangles(const std::vector<MvVec2f>& points, const std::vector<MvTriIndices>& triangles,
                     MvTriangleHash& hash)
{
    hashTriangles(points, triangles, everywhere(), hash, AllTriangles{triangles.size()});
}

void mvHashTriangles(const std::vector<MvVec2f>& points, const std::vector<MvTriIndices>& triangles,
                     const std::vector<std::uint32_t>& order, const MvMat2f& window, MvTriangleHash& hash)
{
    mvCheckInternal(order.size() <= triangles.size(), mvid::hashTrianglesOrder);
    hashTriangles(points, triangles, window, hash, GivenTriangles{order, order.size()});
}

std::vector<MvTriangleHit> mvHashTrianglesLookup(const MvTriangleHash& hash, float x, float y)
{
    std::vector<MvTriangleHit> hits;
    mvForEachTriangleHit(hash, x, y, [&](const MvTriangleHit& hit) { hits.push_back(hit); });
    return hits;
}
