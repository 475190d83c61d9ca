#pragma once
// The fitting library's head mesh: triangles only, one list of texture coordinates with one
// texture triangle per triangle, and the mesh file's named surface points. Filled once while
// the library is initialised and read only afterwards.

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvUvTriangleGrid.h"

#include <cstdint>
#include <string>
#include <vector>

// A named point on a triangle, as barycentric weights of its first, second and third corner.
struct QanSurfacePoint {
    std::int32_t facet = 0;
    float w0 = 0.0f;
    float w1 = 0.0f;
    float w2 = 0.0f;
    std::string name;
};

class QanSurface {
public:
    // The mesh as given; texTriangles must be empty or hold one entry per triangle.
    struct Parts {
        std::vector<MvVec3f> vertices;
        std::vector<MvTriIndices> triangles;
        std::vector<MvVec2f> texCoords;
        std::vector<MvTriIndices> texTriangles;
        std::vector<QanSurfacePoint> surfacePoints;
    };

    // The frame of the fitting model: centred vertices are scaled by this, then turned so that
    // (x, y, z) becomes (y, -x, z). Geometry modes get the same scale and turn.
    static constexpr float frameScale = 0.04131f;
    static MvVec3f turnToFrame(const MvVec3f& v) { return MvVec3f(v.m[1], -v.m[0], v.m[2]); }

    QanSurface() = default;
    // Refuses texture triangles that do not match the triangles (the per-vertex check).
    explicit QanSurface(Parts parts);

    const std::vector<MvVec3f>& vertices() const { return parts_.vertices; }
    const std::vector<MvTriIndices>& triangles() const { return parts_.triangles; }
    // v runs down the texture image (the file's v is turned to 1 - v).
    const std::vector<MvVec2f>& texCoords() const { return parts_.texCoords; }
    const std::vector<MvTriIndices>& texTriangles() const { return parts_.texTriangles; }
    const std::vector<QanSurfacePoint>& surfacePoints() const { return parts_.surfacePoints; }

    // The stored texture coordinates of the triangle's corners. No range check.
    void facetTexCoords(std::int32_t facet, MvVec2f& t0, MvVec2f& t1, MvVec2f& t2) const;

    // w0 P0 + w1 P1 + w2 P2 with the triangle's corners taken from `vertices` (the caller's
    // current geometry). The facet must be a triangle index.
    MvVec3f facetPoint(std::int32_t facet, float w0, float w1, float w2, const std::vector<MvVec3f>& vertices) const;

    // The position of surface point `index` over `vertices`.
    MvVec3f surfacePointPosition(std::uint32_t index, const std::vector<MvVec3f>& vertices) const;

    // Resizes `names` to the surface-point count and copies the names in order.
    void surfacePointNames(std::vector<std::string>& names) const;

private:
    Parts parts_;
};

// Reads a TRI file into `surface`, centred, scaled and turned into the fitting model's frame,
// and logs a summary line. False, surface untouched, when the TRI reader fails (it has set the
// last error). Per-vertex texture coordinates whose number differs from the vertex count fail
// an assertion, also leaving the surface untouched.
bool qanLoadSurface(const std::string& path, QanSurface& surface);
