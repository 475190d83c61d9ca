#pragma once

#include "ravelfit/render/MvCameraMesh.h"

#include <cstdint>
#include <vector>

// The surface points under every sample of one render of a camera mesh at one level, in the
// adaptive sampler's own order: the corner grid, and per pixel a tree of squares, each with its
// centre and, where the render split it, its four edge midpoints and quarters. A later render
// of the same mesh and level with another texture or other lights shades these points without
// looking them up in the mesh again; where its colours split a square that this render did not
// split, it looks the new points up itself.
struct MvSampleRecord {
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    struct Point {
        MvSurfaceSample surface;
        bool hit = false;
    };
    struct Square {
        Point centre;
        Point edges[4];
        // The first of its four quarters, or none where the render did not split it.
        std::uint32_t quarters = none;
    };

    // The level the record was made at, or none while it holds nothing.
    std::uint32_t level = none;
    std::vector<Point> corners;
    // Pixel (i, j)'s square at j x side + i, the quarters after them.
    std::vector<Square> squares;

    void clear() { level = none; }
};
