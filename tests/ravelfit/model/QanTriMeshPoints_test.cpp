/*
 * Tests qanLabelledVertexPositions and qanSurfacePointPositions on one small mesh. Records whose
 * index names no vertex or facet are skipped. Each remaining surface point is the weighted sum of
 * its facet's corners, with each quad counted after the triangles as two triangular halves.
 */
#include "ravelfit/model/QanTriMeshPoints.h"

#include <gtest/gtest.h>

namespace {

// Two triangles and one quad over six vertices on the x axis and one above.
QanTriMesh meshWithLabels()
{
    QanTriMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {0, 6, 0}};
    mesh.triangles = {{0, 1, 6}, {1, 2, 6}};
    mesh.quads = {{2, 3, 4, 5}};
    // Indices 7 and -1 lie outside vertices 0 to 6, so only 3 and 6 give positions.
    for (std::int32_t index : {3, 7, -1, 6})
        mesh.labelledVertices.push_back({index, "v", L"", false});
    return mesh;
}

void expectPoints(const std::vector<MvVec3f>& actual, const std::vector<MvVec3f>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(actual[i].m[k], expected[i].m[k]) << "point " << i << " axis " << k;
}

} // namespace

TEST(QanTriMeshPoints, LabelledVerticesOutsideTheVertexListAreSkipped)
{
    // The prefilled (9, 9, 9) is absent from the result, so the output is replaced rather than
    // appended to.
    std::vector<MvVec3f> out{MvVec3f(9, 9, 9)};
    qanLabelledVertexPositions(meshWithLabels(), out);
    expectPoints(out, {MvVec3f(3, 0, 0), MvVec3f(0, 6, 0)});
}

TEST(QanTriMeshPoints, SurfacePointsLieOnTrianglesAndOnEitherHalfOfAQuad)
{
    QanTriMesh mesh = meshWithLabels();
    struct Case {
        std::int32_t facet;
        std::array<float, 3> weights;
    };
    // Facets: 0, 1 triangles; 2 the even half of quad 0 (corners 2, 3, 4); 3 its odd half
    // (corners 4, 5, 2); 4 and -1 name nothing.
    for (const Case& c : {Case{1, {0.5f, 0.5f, 0}}, Case{2, {0, 0, 1}}, Case{3, {0, 1, 0}}, Case{4, {1, 0, 0}},
                          Case{-1, {1, 0, 0}}, Case{0, {0, 0.25f, 0.75f}}})
        mesh.surfacePoints.push_back({c.facet, c.weights, "p", L"", false});
    std::vector<MvVec3f> out;
    qanSurfacePointPositions(mesh, out);
    // Facet 1 (1, 2, 6) at (0.5, 0.5, 0) gives (1.5, 0, 0); facet 0 at (0, 0.25, 0.75) gives 0.25
    // (1, 0, 0) + 0.75 (0, 6, 0) = (0.25, 4.5, 0); facets 4 and -1 are dropped, and the order of
    // the rest is kept.
    expectPoints(out, {MvVec3f(1.5f, 0, 0), MvVec3f(4, 0, 0), MvVec3f(5, 0, 0), MvVec3f(0.25f, 4.5f, 0)});
}
