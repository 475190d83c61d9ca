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

std::optional<MeshHit> castRay(const MeshPart& mesh, const Vec3& origin, const Vec3& dir);

Vec3 pointOf(const MeshPart& mesh, const MeshHit& hit);

} // namespace modelgen
