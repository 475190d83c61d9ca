#pragma once
// A small mesh that a render test builds vertex by vertex and hands to the renderer.

#include "ravelfit/render/MvRenderMesh.h"

#include <vector>

struct SceneMesh {
    std::vector<MvVec3f> vertices;
    std::vector<MvVec3f> normals;
    std::vector<MvTriIndices> triangles;
    std::vector<MvVec2f> uvs;
    std::vector<MvTriIndices> uvTriangles;

    MvRenderMesh mesh() const { return {triangles, uvs, uvTriangles}; }
};
