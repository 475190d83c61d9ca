#pragma once
// A drawing pass's triangle corners as one vertex array and one index list, drawn by a single
// glDrawElements. Corners that share a vertex and a texture coordinate (and, in smooth shading,
// the vertex's normal) are one entry, so the driver transforms and lights each of them once.
// One call per attribute of every corner made sending the face most of a frame; by index the
// corners go out in a third of the time and the triangles rasterise as fast as before (the
// drawing forms of plastiq_ui_bench time each form, taking turns).

#include "plastiq/face/SurfaceTypes.h"
#include "plastiq/face/Vec3.h"

#include <cstdint>
#include <vector>

// What makes a corner: its vertex, its texture coordinate (-1: none) and, for a normal of its
// facet rather than of its vertex, the facet (-1: the vertex's normal).
struct QanCornerKey {
    int32_t vertex;
    int32_t texCoord;
    int32_t facet;
    bool operator==(const QanCornerKey& other) const
    {
        return vertex == other.vertex && texCoord == other.texCoord && facet == other.facet;
    }
};

// The distinct corners of a pass in the order of their first use, and the index of every corner
// of every triangle into them. Rebuilt only when the keys differ from the last pass's.
class QanCornerTable {
public:
    void update(const std::vector<QanCornerKey>& keys);
    const std::vector<QanCornerKey>& distinct() const { return distinct_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<QanCornerKey> keys_;
    std::vector<QanCornerKey> distinct_;
    std::vector<uint32_t> indices_;
};

struct QanCorner {
    QanVec3f normal{};
    QanUv texCoord{};
    QanVec3f position{};
};

// Which attributes of the corners the pass sends besides the position.
struct QanCornerAttributes {
    bool normals = false;
    bool texCoords = false;
};

// Draws the indexed corners, three indices to a triangle, as GL_TRIANGLES.
void qanDrawCorners(const std::vector<QanCorner>& corners, const std::vector<uint32_t>& indices,
                    QanCornerAttributes attributes);
