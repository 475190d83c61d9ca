#pragma once
// Which point of the mean skin each texel of a square skin-layout texture shows, so that colours
// can be painted by position on the head. Texels of no triangle take their nearest covered
// neighbour's point, so filtering at the edges of the layout never picks up unpainted texels.
// Each texel also carries the factor by which the head's own shading darkens the colour there, and the
// area of skin it shows.
#include "modelgen/mesh/HeadMesh.h"

#include <vector>

namespace modelgen {

struct TexelSurface {
    int side = 0;
    std::vector<Vec3> points;  // row-major, row 0 at the top
    std::vector<char> covered; // 1 where a triangle of the skin covers the texel
    std::vector<float> shade;  // 1 on open skin, less in sockets and creases
    std::vector<double> area;  // cm2 of skin under a covered texel, 0 elsewhere
};

// vertexShade holds the shade factor of every skin vertex; texels between them blend it.
TexelSurface mapSkinTexels(const MeshPart& skin, int side, const std::vector<double>& vertexShade);

} // namespace modelgen
