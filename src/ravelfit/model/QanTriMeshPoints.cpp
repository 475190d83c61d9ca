/*
 * Computes the positions of a TRI mesh's labelled vertices and surface points directly from the
 * raw mesh, without building a QanSurface. Each index is checked against the mesh before it is
 * read, and entries that fail the check are dropped.
 */
#include "ravelfit/model/QanTriMeshPoints.h"

#include <cstdint>

namespace {

MvVec3f position(const QanTriMesh& mesh, std::int32_t index)
{
    const std::array<float, 3>& v = mesh.vertices[std::size_t(index)];
    return MvVec3f(v[0], v[1], v[2]);
}

bool isVertex(const QanTriMesh& mesh, std::int32_t index)
{
    // The sign test runs first, so the size_t cast never turns a negative index into a huge value.
    return index >= 0 && std::size_t(index) < mesh.vertices.size();
}

// The three corners of facet f, or false when f names no facet (or a corner is no vertex).
bool facetCorners(const QanTriMesh& mesh, std::int32_t f, std::int32_t corners[3])
{
    if (f < 0)
        return false;
    const std::size_t triangleCount = mesh.triangles.size();
    // Facet numbers count the triangles first, then two halves for each quad.
    if (std::size_t(f) < triangleCount) {
        for (unsigned k = 0; k < 3; ++k)
            corners[k] = mesh.triangles[std::size_t(f)][k];
    } else {
        // With 10 triangles, f = 15 gives half 5: quad 2, odd half, corners 2, 3, 0.
        const std::size_t half = std::size_t(f) - triangleCount;
        if (half / 2 >= mesh.quads.size())
            return false;
        const std::array<int32_t, 4>& quad = mesh.quads[half / 2];
        const unsigned order[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (unsigned k = 0; k < 3; ++k)
            corners[k] = quad[order[half % 2][k]];
    }
    // Corners taken from quads are range-checked as well, so position() is only called on valid
    // vertices.
    return isVertex(mesh, corners[0]) && isVertex(mesh, corners[1]) && isVertex(mesh, corners[2]);
}

} // namespace

void qanLabelledVertexPositions(const QanTriMesh& mesh, std::vector<MvVec3f>& out)
{
    out.clear();
    for (const QanTriLabelledVertex& label : mesh.labelledVertices)
        if (isVertex(mesh, label.vertexIndex))
            out.push_back(position(mesh, label.vertexIndex));
}

void qanSurfacePointPositions(const QanTriMesh& mesh, std::vector<MvVec3f>& out)
{
    out.clear();
    for (const QanTriSurfacePoint& point : mesh.surfacePoints) {
        std::int32_t corners[3];
        if (!facetCorners(mesh, point.facetIndex, corners))
            continue;
        const std::array<float, 3>& w = point.position;
        out.push_back(position(mesh, corners[0]) * w[0] + position(mesh, corners[1]) * w[1] +
                      position(mesh, corners[2]) * w[2]);
    }
}
