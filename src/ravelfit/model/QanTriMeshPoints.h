#pragma once

#include "common/QanTriMesh.h"
#include "ravelfit/core/maths/MvMatrixC.h"

#include <vector>

// Positions of a TRI mesh's labelled vertices, in the order of the labels; labels whose vertex
// index lies outside the vertex list are skipped. `out` is emptied first.
void qanLabelledVertexPositions(const QanTriMesh& mesh, std::vector<MvVec3f>& out);

// Positions of a TRI mesh's labelled surface points, w0 P0 + w1 P1 + w2 P2 over the corners of
// their facet: a facet index below the triangle count names a triangle, a larger index f half
// of quad (f - triangles) / 2, the even half over corners 0, 1, 2 and the odd half over corners
// 2, 3, 0. Points on no facet are skipped. `out` is emptied first.
void qanSurfacePointPositions(const QanTriMesh& mesh, std::vector<MvVec3f>& out);
