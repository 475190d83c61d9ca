#pragma once
// Plain records of the surface family.

#include "common/EgmFile.h"
#include "common/QanTriMesh.h"
#include "plastiq/image/QimQimFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using QanUv = std::array<float, 2>;
using QanTriangle = std::array<int32_t, 3>;
using QanQuad = std::array<int32_t, 4>;
// A grid of texture coordinates over a detail image; cells of (-1, -1) hold none.
using QanTexCoordGrid = QimTexCoordGrid;

struct QanRenderVertex {
    QanVec3f position{};
    QanVec3f normal{};
};

enum QanMorphTargetKind { QAN_DELTA_MORPH = 0, QAN_TARGET_MORPH = 1 };

struct QanMorphTarget {
    float value = 0.0f;
    int32_t kind = QAN_DELTA_MORPH;
    int32_t baseIndex = 0;         // target morph: its first vertex in the extra vertices
    std::vector<int32_t> vertices; // target morph: the mesh vertices it moves
    std::vector<QanVec3f> deltas;  // delta morph: one displacement per vertex
};

// A labelled point on a surface: a facet and the weights of its three corners.
struct QanSurfacePoint {
    int32_t facet = 0;
    float w0 = 0.0f;
    float w1 = 0.0f;
    float w2 = 0.0f;
    std::string label;
};

// A directional light: colour 0..1, direction in eye coordinates (x right, y up, z to the viewer).
struct QanLight {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
