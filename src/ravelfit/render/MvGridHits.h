#pragma once

#include "ravelfit/render/MvTriangleHash.h"

#include <cfloat>
#include <cstdint>
#include <vector>

// Whether a hit at `depth` of `triangle` beats the nearest hit so far (bestDepth, bestTriangle,
// found): the least depth wins, of equal depths the lowest triangle index. Only depths below
// FLT_MAX count, and a NaN never.
inline bool mvNearer(float depth, std::uint32_t triangle, float bestDepth, bool found, std::uint32_t bestTriangle)
{
    return depth < bestDepth || (found && depth == bestDepth && triangle < bestTriangle);
}

// A hit's depth: its corners' depths interpolated with its weights.
inline float mvHitDepth(const float* depths, const MvTriangleHit& hit)
{
    return hit.wa * depths[hit.a] + hit.wb * depths[hit.b] + hit.wc * depths[hit.c];
}

// The nearest triangle under every pixel corner and every pixel centre of a square render of
// `side` pixels: the regular points every render samples, a little over half of its samples.
// Found triangle by triangle over the points its box covers: where triangles cover several
// points each, that costs less than looking every point up in the hash's cells, most of whose
// triangles miss the point.
struct MvGridHits {
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    // The weights are not kept: mvTriangleHolds gives them again, the same bits, when the point
    // is shaded, and the points stay small while the triangles are walked.
    struct Point {
        float depth;
        std::uint32_t triangle; // none where no triangle holds the point
    };

    unsigned side = 0;
    // (side + 1) x (side + 1) corners and side x side centres, row by row.
    std::vector<Point> corners;
    std::vector<Point> centres;
    // The coordinates of corner i, i / side, and of centre i, as the adaptive sampler forms them.
    std::vector<float> cornerAt;
    std::vector<float> centreAt;
};

// Fills `grid` for a render of `side` pixels (a power of two) of the triangles `listed` (indices
// of hash's triangles, each with its box in the hash), with per-vertex depths and per-triangle
// depth floors: every point gets the hit of mvTriangleHolds that mvNearer keeps among all
// listed triangles, which is what a lookup of the point in the hash answers. A floor lies below
// every depth of its triangle and of the triangles listed after it; a listing nearest first
// lets most far triangles stop at it. A box that is not a number covers no point: such a
// triangle holds none.
void mvNearestOnGrid(const MvTriangleHash& hash, const std::vector<std::uint32_t>& listed,
                     const std::vector<float>& depths, const std::vector<float>& floors, unsigned side,
                     MvGridHits& grid);
