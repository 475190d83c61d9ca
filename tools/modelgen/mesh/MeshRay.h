#pragma once
// Where a ray meets a mesh: the nearest triangle it crosses, from either side.
#include "HeadMesh.h"

#include <array>
#include <optional>

namespace modelgen {

struct MeshHit {
    int facet = 0;                   // triangle of the mesh
    std::array<double, 3> weights{}; // of its three corners, in corner order
    double distance = 0.0;           // along the ray's unit direction
};

// Where a ray crosses one triangle (a, b, c), from either side: the distance along the unit direction
// and the weights u of b and v of c. Edges count for both their triangles, so that a ray along the
// midline, where edges lie, cannot slip between two.
struct TriangleCrossing {
    double distance = 0.0;
    double u = 0.0;
    double v = 0.0;
};
std::optional<TriangleCrossing> crossTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin,
                                              const Vec3& dir);

std::optional<MeshHit> castRay(const MeshPart& mesh, const Vec3& origin, const Vec3& dir);

// A ray from in front of the face, parallel to the view axis, through (x, y).
std::optional<MeshHit> castFromFront(const MeshPart& mesh, double x, double y);

Vec3 pointOf(const MeshPart& mesh, const MeshHit& hit);

} // namespace modelgen
