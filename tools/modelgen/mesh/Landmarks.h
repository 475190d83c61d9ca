#pragma once
// The 31 named landmarks of the fitting model as labelled points on the surface of the merged
// head (skin, right eye, left eye), at their anatomical places on the mean head.
#include "HeadMesh.h"

#include <array>
#include <string>
#include <vector>

namespace modelgen {

constexpr int kLandmarkCount = 31;
// In the order the fitting library numbers them.
extern const std::array<const char*, kLandmarkCount> kLandmarkNames;

struct SurfacePoint {
    int facet = 0;                   // triangle of the merged mesh
    std::array<double, 3> weights{}; // of its three corners, in corner order
    std::string name;
};

// The merged mesh: skin, then the right eye, then the left eye (the order of HeadMesh::mirror).
MeshPart mergedHead(const HeadMesh& mesh, const std::vector<TexCoord>& eyeTexCoordsRight,
                    const std::vector<TexCoord>& eyeTexCoordsLeft);

std::vector<SurfacePoint> placeLandmarks(const MeshPart& merged);

Vec3 surfacePointPosition(const MeshPart& mesh, const SurfacePoint& point);

} // namespace modelgen
