#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvUvTriangleGrid.h"

#include <vector>

// The lists of a mesh that the renderer draws, borrowed from their owner for one render:
// triangles (vertex index triples), texture coordinates ((u, v) with v = 0 the top texture row)
// and one texture triangle per triangle (index triples into the texture coordinates).
struct MvRenderMesh {
    const std::vector<MvTriIndices>& triangles;
    const std::vector<MvVec2f>& textureCoordinates;
    const std::vector<MvTriIndices>& textureTriangles;
};
