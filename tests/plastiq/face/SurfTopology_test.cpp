/*
 * Checks the surface class's topology queries: boundary seams of open and closed meshes, picking a
 * facet or vertex through a view, the 2D point-in-triangle and barycentric helpers on degenerate
 * triangles, and sphere generation with its limits. The fixture mutes the face log in SetUp and
 * clears the sink in TearDown. Its load helper writes a mesh to one fixed file and loads it into
 * the shared surface_, so a test calls load before querying surface_.
 */
#include "plastiq/face/SurfMix.h"

#include "support/InternalErrorRecorder.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/face/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelfiles;

namespace {

class Topology : public ::testing::Test {
protected:
    void SetUp() override
    {
        qanSetFaceLogSink([](const std::string&) {});
    }
    void TearDown() override { qanSetFaceLogSink(nullptr); }

    // Uses EXPECT rather than ASSERT, so a failed write or load still returns surface_ and the
    // test fails later on its own checks.
    QanSurfMixC& load(const TriContent& tri)
    {
        EXPECT_TRUE(writeTriFile("topology.tri", tri));
        EXPECT_TRUE(surface_.loadMesh("topology.tri"));
        return surface_;
    }

    QanSurfMixC surface_;
};

// The identity view over a 200 x 200 viewport: NDC (x, y) is pixel (100 + 100x - 0.5, 100 - 100y - 0.5).
QanPickView identityView()
{
    QanPickView view;
    view.viewportWidth = 200;
    view.viewportHeight = 200;
    // A 16-float matrix keeps its diagonal at every fifth index (0, 5, 10, 15); this sets it to 1
    // in both matrices.
    for (int i = 0; i < 4; ++i)
        view.projection[5 * i] = view.modelView[5 * i] = 1.0f;
    return view;
}

TEST_F(Topology, SeamsOfOpenAndClosedMeshes)
{
    TriContent quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.quads = {{0, 1, 2, 3}};
    // The lone quad's four outer edges form one loop, returned in vertex order 0, 1, 2, 3.
    ASSERT_EQ(load(quad).findSeams(), 1);
    std::vector<int32_t> seam;
    ASSERT_TRUE(surface_.seam(seam, 0));
    EXPECT_EQ(seam, (std::vector<int32_t>{0, 1, 2, 3}));
    // Indices below zero or at the seam count (here 1) are rejected.
    EXPECT_FALSE(surface_.seam(seam, -1));
    EXPECT_FALSE(surface_.seam(seam, 1));
    surface_.markVertex(2);
    surface_.markSeam(0);
    // Vertex 2 was marked first, yet the list holds each seam vertex once in seam order, not 2
    // followed by the loop.
    EXPECT_EQ(surface_.markedVertices(), (std::vector<int32_t>{0, 1, 2, 3}));

    TriContent tetrahedron;
    tetrahedron.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tetrahedron.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    QanSurfMixC closed;
    ASSERT_TRUE(writeTriFile("closed.tri", tetrahedron));
    ASSERT_TRUE(closed.loadMesh("closed.tri"));
    // Each tetrahedron edge is used by two faces in opposite directions, so every edge cancels and
    // no seam remains.
    EXPECT_EQ(closed.findSeams(), 0);

    // Wound the same way, the shared edge does not cancel: both copies stay on the boundary.
    TriContent same;
    same.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    same.triangles = {{0, 1, 2}, {2, 0, 3}};
    QanSurfMixC twice;
    ASSERT_TRUE(writeTriFile("same.tri", same));
    ASSERT_TRUE(twice.loadMesh("same.tri"));
    twice.findSeams();
    size_t boundaryVertices = 0;
    // How the six boundary edges split into loops is not pinned down, so vertex counts are summed
    // over all seams.
    for (int i = 0; i < twice.seamCount(); ++i) {
        twice.seam(seam, i);
        boundaryVertices += seam.size();
    }
    EXPECT_EQ(boundaryVertices, 6u);
}

TEST_F(Topology, PickingTakesTheNearestFacetAndTheLowerNumberOnTies)
{
    // Two triangles sharing the diagonal at one depth, and a third one, facing away, in front
    // of the right half.
    TriContent tri;
    tri.vertices = {{-0.5f, -0.5f, 0},    {0.5f, -0.5f, 0},     {0.5f, 0.5f, 0},    {-0.5f, 0.5f, 0},
                    {0.0f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.0f, -0.5f}};
    tri.triangles = {{0, 1, 2}, {2, 3, 0}, {4, 6, 5}};
    load(tri);
    const QanPickView view = identityView();
    QanSurfacePick pick;
    // Pixel (100, 100) is NDC (0.005, -0.005): just below the diagonal, in triangle 0 only.
    ASSERT_TRUE(surface_.pickSurfacePoint(100, 100, view, pick));
    EXPECT_EQ(pick.facet, 0);
    EXPECT_NEAR(pick.point[0], 0.005f, 1e-6f);
    EXPECT_NEAR(pick.point[1], -0.005f, 1e-6f);
    EXPECT_EQ(pick.corners[1], (QanVec3f{0.5f, -0.5f, 0.0f}));
    // NDC (0, 0) lies on the shared diagonal.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t facet = -1;
    std::array<float, 3> weights{};
    float depth = 0.0f;
    // Triangles 0 and 1 both contain the point at depth 0; the tie goes to the lower facet number.
    ASSERT_TRUE(surface_.pickFacet(0.0f, 0.0f, m, facet, weights, depth));
    EXPECT_EQ(facet, 0);
    // NDC (0.3, -0.3) lies in triangle 0 and in triangle 2 (below y = x - 0.5 = -0.2); triangle 2
    // wins with the smaller depth -0.5 even though it faces away.
    ASSERT_TRUE(surface_.pickFacet(0.3f, -0.3f, m, facet, weights, depth));
    EXPECT_EQ(facet, 2);
    EXPECT_FLOAT_EQ(depth, -0.5f);
    EXPECT_NEAR(weights[0] + weights[1] + weights[2], 1.0f, 1e-6f);
    // NDC (0.9, 0.9) is outside the square every triangle lies in, so nothing is hit.
    EXPECT_FALSE(surface_.pickFacet(0.9f, 0.9f, m, facet, weights, depth));

    // Pixel (149, 149) is NDC (0.495, -0.495): in the front triangle, next to its corner 5.
    EXPECT_EQ(surface_.pickVertex(149, 149, view), 5);
    // Pixel (2, 2) is NDC (-0.975, 0.975), outside every facet.
    EXPECT_EQ(surface_.pickVertex(2, 2, view), -1);
}

TEST_F(Topology, DegenerateTrianglesInPointTests)
{
    const std::array<QanPoint2, 3> point = {{{1, 1}, {1, 1}, {1, 1}}};
    // Three equal corners act as a point: (1, 1) is inside, (1.1, 1) is 0.1 away, past the 0.01
    // tolerance.
    EXPECT_TRUE(qanPointInTriangle2d({1.0f, 1.0f}, point, 0.01f));
    EXPECT_FALSE(qanPointInTriangle2d({1.1f, 1.0f}, point, 0.01f));
    const std::array<QanPoint2, 3> segment = {{{0, 0}, {0, 0}, {2, 0}}};
    // With two corners equal the triangle is the segment (0, 0) to (2, 0); (1, 0.005) is 0.005
    // from it, within the tolerance.
    EXPECT_TRUE(qanPointInTriangle2d({1.0f, 0.005f}, segment, 0.01f));
    // Collinear corners: (1, 0) is split between the outer corners (0, 0) and (4, 0) as 0.75 and
    // 0.25, and the middle corner gets 0.
    EXPECT_EQ(qanBarycentric2d({1.0f, 0.0f}, {{{0, 0}, {2, 0}, {4, 0}}}), (std::array<float, 3>{0.75f, 0.0f, 0.25f}));
    EXPECT_EQ(qanBarycentric2d({0.0f, 0.0f}, point), (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    const std::array<float, 3> b = qanBarycentric2d({0.25f, 0.25f}, {{{0, 0}, {1, 0}, {0, 1}}});
    // In the unit right triangle, 1 - 0.25 - 0.25 = 0.5 goes to the corner at the origin.
    EXPECT_EQ(b, (std::array<float, 3>{0.5f, 0.25f, 0.25f}));
}

TEST_F(Topology, SphereOfFourLevels)
{
    QanSurfMixC sphere;
    sphere.makeSphere(2.0f, 4);
    // A closed triangle mesh has E = 3F / 2, so Euler's V - E + F = 2 gives V = 2 + 1024 / 2 =
    // 514.
    EXPECT_EQ(sphere.triangleCount(), 1024);
    EXPECT_EQ(sphere.vertexCount(), 514);
    for (const QanRenderVertex& v : sphere.renderVertices()) {
        EXPECT_NEAR(qanLength(v.position), 2.0f, 1e-5f);
        // A unit radial normal n = p / 2 gives n . p = |p|^2 / 2 = 4 / 2 = 2.
        EXPECT_NEAR(qanDot3(v.normal, v.position), 2.0f, 1e-5f);
    }
    EXPECT_EQ(sphere.findSeams(), 0);
    InternalErrorRecorder recorder;
    sphere.makeSphere(1.0f, 1);
    // Building into a surface that already holds a sphere is reported and leaves its 514 vertices
    // as they were.
    EXPECT_TRUE(recorder.saw(internal_error_ids::topologySphereNotEmpty));
    EXPECT_EQ(sphere.vertexCount(), 514);

    QanSurfMixC tooFine;
    tooFine.makeSphere(1.0f, 10);
    EXPECT_TRUE(recorder.saw(internal_error_ids::topologySphereLevels));
    // Ten levels is over the limit: reported, and no vertices are made.
    EXPECT_EQ(tooFine.vertexCount(), 0);
}

} // namespace
