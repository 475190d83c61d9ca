#pragma once
// The content of a TRI mesh file as read: the mesh's vertices followed by the target
// positions of its target morphs, its triangles and quads, named vertices and surface
// points, texture coordinates and animation morphs.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A named record keeps its name in the string that matches the file's character width
// (`wide` set: 16-bit characters) and leaves the other string empty.
struct QanTriLabelledVertex {
    int32_t vertexIndex = 0;
    std::string name;
    std::wstring wideName;
    bool wide = false;
};

struct QanTriSurfacePoint {
    int32_t facetIndex = 0;
    std::array<float, 3> position = {};
    std::string name;
    std::wstring wideName;
    bool wide = false;
};

struct QanTriDeltaMorph {
    bool wide = false;
    std::wstring wideName;
    std::string name;
    std::vector<std::array<float, 3>> deltas; // one per mesh vertex, already scaled
};

// Moves its listed base vertices to the extra vertices baseIndex, baseIndex + 1, ...
struct QanTriTargetMorph {
    bool wide = false;
    std::wstring wideName;
    std::string name;
    int32_t baseIndex = 0;
    std::vector<int32_t> vertexIndices;
};

struct QanTriMesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::array<int32_t, 4>> quads;
    // Either one per texture-coordinate index (with the two index arrays) or one per vertex
    // (index arrays empty), or none.
    std::vector<std::array<float, 2>> textureCoordinates;
    std::vector<std::array<int32_t, 3>> triangleTextureIndices;
    std::vector<std::array<int32_t, 4>> quadTextureIndices;
    std::vector<QanTriLabelledVertex> labelledVertices;
    std::vector<QanTriSurfacePoint> surfacePoints;
    std::vector<QanTriDeltaMorph> deltaMorphs;
    std::vector<QanTriTargetMorph> targetMorphs;

    // The vertices that belong to the mesh proper: up to the first target position.
    unsigned baseVertexCount() const;
};
