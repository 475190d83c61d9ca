#pragma once
// Writer of TRI mesh files ("QXTRI003", plain): for test fixtures and the model generator.
// Names are UTF-16; with 8-bit names each character is stored as its low byte.
#include "LeBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelfiles {

struct TriLabelledVertex {
    int32_t vertexIndex = 0;
    std::u16string name;
};

struct TriSurfacePoint {
    int32_t facetIndex = 0;
    std::array<float, 3> position = {};
    std::u16string name;
};

// Stored as int16 values; a delta is value x scale.
struct TriDeltaMorph {
    std::u16string name;
    float scale = 1.0f;
    std::vector<std::array<int16_t, 3>> deltas; // one per mesh vertex
};

// Moves vertexIndices[k] to targets[k]; the targets become the file's extra vertices.
struct TriTargetMorph {
    std::u16string name;
    std::vector<int32_t> vertexIndices;
    std::vector<std::array<float, 3>> targets;
};

struct TriContent {
    bool wideNames = false;
    std::vector<std::array<float, 3>> vertices; // the mesh's own vertices
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::array<int32_t, 4>> quads;
    std::vector<TriLabelledVertex> labelledVertices;
    std::vector<TriSurfacePoint> surfacePoints;
    // Written when set: with index arrays the coordinates are indexed, without them there is
    // one coordinate per vertex.
    bool hasTextureCoordinates = false;
    std::vector<std::array<float, 2>> textureCoordinates;
    std::vector<std::array<int32_t, 3>> triangleTextureIndices;
    std::vector<std::array<int32_t, 4>> quadTextureIndices;
    std::vector<TriDeltaMorph> deltaMorphs;
    std::vector<TriTargetMorph> targetMorphs;
};

// The file cut as a reader reads it: unit 0 is the signature and the 56-byte header, each
// further unit one read call of the body (a scrambled file enciphers unit by unit).
std::vector<Bytes> encodeTriUnits(const TriContent& content);
Bytes joinUnits(const std::vector<Bytes>& units);
bool writeTriFile(const std::string& path, const TriContent& content);

} // namespace modelfiles
