#pragma once
// The mesh of the mean head: the skin, a closed surface from the crown down to a cap under the neck
// with an opening for each eye, and the two visible eyeball caps that fill those openings. Every
// eye-cap rim vertex coincides with a skin vertex on the lid margin, so the parts weld at the seams.
#include "modelgen/common/Vec3.h"

#include <array>
#include <vector>

namespace modelgen {

struct TexCoord {
    double u = 0.0;
    double v = 0.0; // upwards, as the mesh files store it
};

using Triangle = std::array<int, 3>;

struct MeshPart {
    std::vector<Vec3> positions;
    std::vector<Triangle> triangles;
    std::vector<TexCoord> texCoords;
    std::vector<Triangle> texTriangles; // one per triangle, indices into texCoords
};

struct HeadMesh {
    MeshPart skin;     // texture coordinates of the skin layout
    MeshPart eyeRight; // texture coordinates of an eye texture of its own, the pupil at (0.5, 0.5)
    MeshPart eyeLeft;
    // Mirror partner of every vertex of skin, eyeRight and eyeLeft taken one after another.
    std::vector<int> mirror;
    // The skin's vertex indices round each eye opening, in the order of the eye part's rim.
    std::vector<int> rimRight;
    std::vector<int> rimLeft;
};

HeadMesh buildHeadMesh();

// The vertices of skin, eyeRight and eyeLeft taken one after another.
std::vector<Vec3> allPositions(const HeadMesh& mesh);

// Area-weighted unit normals at the vertices `p`, on the side the triangles' winding gives.
std::vector<Vec3> vertexNormals(const std::vector<Vec3>& p, const std::vector<Triangle>& triangles);

} // namespace modelgen
