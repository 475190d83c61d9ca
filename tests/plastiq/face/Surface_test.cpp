/*
 * Checks how the surface class loads and edits meshes: counts and log lines on load, per-vertex
 * and per-facet texture coordinates, surface points and marked vertices, morph targets, normals
 * and winding, quad facet numbering, range checks reported as internal errors, texture loading and
 * keyword files. Each test starts from a cleared last error and the model set written into the
 * "surface" folder with default sizes, and collects the face log into log_; several tests compare
 * log_ character for character, so the log text is part of what they check.
 */
#include "plastiq/face/SurfMix.h"

#include "support/InternalErrorRecorder.h"
#include "TestModelSet.h"
#include "common/LastError.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <direct.h>

using namespace modelfiles;

namespace {

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lastErrorClear();
        _mkdir("surface");
        testmodel::writeModelSet("surface", {});
        // Captures this, so the sink is cleared in TearDown before log_ goes away.
        qanSetFaceLogSink([this](const std::string& line) { log_ += line; });
    }
    void TearDown() override { qanSetFaceLogSink(nullptr); }

    std::string log_;
};

// Reads the render vertices, which carry morphed positions, not the base positions.
QanVec3f positionOf(const QanSurfaceC& s, int v)
{
    return s.renderVertices()[size_t(v)].position;
}

TEST_F(SurfaceTest, MeshWithPerVertexCoordinatesAndMorphs)
{
    QanSurfMixC head;
    ASSERT_TRUE(head.loadMesh("surface/head.tri"));
    // The 5 x 3 grid gives 15 vertices; the 2 extra are the JawOpen target's stored positions,
    // logged as stat morphs.
    EXPECT_EQ(head.vertexCount(), 15);
    EXPECT_EQ(head.extraVertexCount(), 2);
    // Four columns by two rows of cells: the first row as 8 triangles, the second as 4 quads
    // counted as two facets each.
    EXPECT_EQ(head.facetCount(), 8 + 2 * 4);
    // Per-vertex coordinates reuse the geometry's corner indices.
    EXPECT_EQ(head.texTriangles(), head.triangles());
    EXPECT_EQ(head.texQuads(), head.quads());
    EXPECT_EQ(log_, "surface/head.tri -  Verts: 17 (15 model, 2 stat morphs) Tris: 8 Quads: 4 TexCoords: Per vertex\n");
    std::vector<std::wstring> names;
    head.morphTargetNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"JawOpen", L"Smile"}));
    // A flat grid wound counter-clockwise faces +z everywhere.
    for (const QanRenderVertex& v : head.renderVertices())
        EXPECT_EQ(v.normal, (QanVec3f{0.0f, 0.0f, 1.0f}));
}

TEST_F(SurfaceTest, PerFacetCoordinatesAndLabelledPointsComeFromTheFile)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    tri.quads = {{0, 1, 2, 3}};
    tri.hasTextureCoordinates = true;
    tri.textureCoordinates = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}, {9, 9}};
    tri.quadTextureIndices = {{0, 1, 2, 3}};
    tri.surfacePoints = {{1, {0.25f, 0.25f, 0.5f}, u"Tip"}};
    ASSERT_TRUE(writeTriFile("perfacet.tri", tri));
    QanSurfMixC s;
    ASSERT_TRUE(s.loadMesh("perfacet.tri"));
    EXPECT_EQ(log_, "perfacet.tri -  Verts: 4 (4 model, 0 stat morphs) Tris: 0 Quads: 1 TexCoords: 5 (per facet)\n");
    // The fifth coordinate (9, 9) is used by no corner but is still kept, giving 5.
    EXPECT_EQ(s.texCoords().size(), 5u);
    EXPECT_EQ(s.texQuads(), (std::vector<QanQuad>{{0, 1, 2, 3}}));
    // The second half of the quad is (q2, q3, q0).
    EXPECT_EQ(s.facetTexCoords(1), (std::array<QanUv, 3>{QanUv{0.5f, 0.5f}, QanUv{0, 0.5f}, QanUv{0, 0}}));
    ASSERT_EQ(s.surfacePoints().size(), 1u);
    EXPECT_EQ(s.surfacePoints()[0].label, "Tip");
    // Facet 1 is the second half of the only quad, as no triangles come before it.
    EXPECT_EQ(s.surfacePoints()[0].facet, 1);
    EXPECT_EQ(s.surfacePoints()[0].w2, 0.5f);

    s.addSurfacePoint({0, 1, 0, 0, "Fiducial"});
    s.popSurfacePoint();
    // Pushing and popping a point leaves only the one read from the file.
    EXPECT_EQ(s.surfacePoints().size(), 1u);
    s.markVertex(2);
    s.markVertex(2);
    s.markVertex(3);
    s.popMarkedVertex();
    // Marking 2 twice keeps one entry, so popping 3 leaves {2} and not {2, 2}.
    EXPECT_EQ(s.markedVertices(), std::vector<int32_t>{2});
}

TEST_F(SurfaceTest, MorphTargetsAddUpAndUndoExactly)
{
    QanSurfMixC head;
    ASSERT_TRUE(head.loadMesh("surface/head.tri"));
    const std::vector<QanVec3f> before = head.positions();
    ASSERT_TRUE(head.setMorphTargetValue(L"JawOpen", 1.0f));
    // JawOpen at 1 moves vertices 0 and 1 to their stored targets, both at y = -0.2; vertex 2 has
    // no target and stays.
    EXPECT_NEAR(positionOf(head, 0)[1], -0.2f, 1e-6f);
    EXPECT_NEAR(positionOf(head, 1)[1], -0.2f, 1e-6f);
    EXPECT_EQ(positionOf(head, 2), before[2]);
    ASSERT_TRUE(head.setMorphTargetValue(L"Smile", 0.5f));
    // Smile's delta for vertex 1 is (0, 10, 50) at scale 0.001, so weight 0.5 adds 0.025 in z and
    // 0.005 in y on top of the jaw.
    EXPECT_NEAR(positionOf(head, 1)[2], 0.5f * 0.05f, 1e-6f);
    EXPECT_NEAR(positionOf(head, 1)[1], -0.2f + 0.5f * 0.01f, 1e-6f);
    float value = 0.0f;
    EXPECT_TRUE(head.morphTargetValue(L"Smile", value));
    EXPECT_EQ(value, 0.5f);
    // Names are matched case for case: "smile" does not find "Smile".
    EXPECT_FALSE(head.setMorphTargetValue(L"smile", 1.0f));
    head.resetMorphTargets();
    for (int v = 0; v < head.vertexCount(); ++v)
        EXPECT_EQ(positionOf(head, v), before[size_t(v)]) << v;
}

TEST_F(SurfaceTest, ALaterMorphOfTheSameNameReplacesTheEarlierOne)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.triangles = {{0, 1, 2}};
    tri.deltaMorphs = {{u"Lift", 1.0f, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
                       {u"Lift", 1.0f, {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}};
    tri.wideNames = true;
    ASSERT_TRUE(writeTriFile("twice.tri", tri));
    QanSurfMixC s;
    ASSERT_TRUE(s.loadMesh("twice.tri"));
    // The two delta morphs named Lift become one target.
    ASSERT_EQ(s.morphTargets().size(), 1u);
    ASSERT_TRUE(s.setMorphTargetValue(L"Lift", 1.0f));
    // The second Lift (z delta 2, scale 1) is the one applied: vertex 2 rises from z 0 to 2.
    EXPECT_EQ(positionOf(s, 2)[2], 2.0f);
}

TEST_F(SurfaceTest, FlippedWindingNegatesEveryNormalAndDegenerateFacetsHaveNone)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    tri.triangles = {{0, 1, 2}, {3, 4, 5}};
    ASSERT_TRUE(writeTriFile("degenerate.tri", tri));
    QanSurfMixC s;
    ASSERT_TRUE(s.loadMesh("degenerate.tri"));
    // (1, 0, 0) x (0, 1, 0) = (0, 0, 1) for triangle 0.
    EXPECT_EQ(s.triangleNormals()[0], (QanVec3f{0, 0, 1}));
    // Triangle 1's corners lie on one line, so its cross product and normal are zero; vertex 4
    // belongs only to it and gets a zero normal too.
    EXPECT_EQ(s.triangleNormals()[1], (QanVec3f{0, 0, 0}));
    EXPECT_EQ(s.renderVertices()[4].normal, (QanVec3f{0, 0, 0}));
    EXPECT_EQ(log_, "degenerate.tri -  Verts: 6 (6 model, 0 stat morphs) Tris: 2 Quads: 0 TexCoords: None\n");
    s.setWinding(true);
    EXPECT_EQ(s.triangleNormals()[0], (QanVec3f{0, 0, -1}));
    // Flipping the winding gives facet and vertex normals the opposite sign.
    EXPECT_EQ(s.renderVertices()[0].normal, (QanVec3f{0, 0, -1}));
}

TEST_F(SurfaceTest, FacetNumberingSplitsQuadsIntoTwoHalves)
{
    QanSurfMixC head;
    ASSERT_TRUE(head.loadMesh("surface/head.tri"));
    const QanQuad& q = head.quads()[1];
    // Triangles are numbered first (0 to 7); quad k then gives facet 8 + 2k as (q0, q1, q2) and 8
    // + 2k + 1 as (q2, q3, q0), so quad 1 is facets 10 and 11.
    EXPECT_EQ(head.facetCorners(8 + 2), (std::array<int32_t, 3>{q[0], q[1], q[2]}));
    EXPECT_EQ(head.facetCorners(8 + 3), (std::array<int32_t, 3>{q[2], q[3], q[0]}));
    // Weights (0.5, 0.5, 0) on facet 11 give the midpoint of q2 and q3, at z 0 on the flat grid.
    const QanVec3f p = head.facetPoint(8 + 3, 0.5f, 0.5f, 0.0f);
    const QanVec3f& a = head.renderVertices()[size_t(q[2])].position;
    const QanVec3f& b = head.renderVertices()[size_t(q[3])].position;
    EXPECT_EQ(p, (QanVec3f{0.5f * a[0] + 0.5f * b[0], 0.5f * a[1] + 0.5f * b[1], 0.0f}));
    InternalErrorRecorder recorder;
    // Facets run 0 to 15, so 16 is out of range.
    head.facetPoint(16, 1, 0, 0);
    head.addSurfacePoint({-1, 1, 0, 0, "bad"});
    // Vertex 15 is past the 15 model vertices even though the two target vertices follow it.
    head.markVertex(15);
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfaceFacetPointRange));
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfaceSurfacePointFacet));
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfaceMarkedVertexRange));
    // Each rejected call leaves its list unchanged.
    EXPECT_TRUE(head.surfacePoints().empty());
    EXPECT_TRUE(head.markedVertices().empty());
}

TEST_F(SurfaceTest, TooFewVerticesIsAnInternalError)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_TRUE(writeTriFile("two.tri", tri));
    tri.vertices.push_back({0, 1, 0});
    ASSERT_TRUE(writeTriFile("three.tri", tri));
    QanSurfMixC three;
    // Three vertices with no facets are enough to load.
    EXPECT_TRUE(three.loadMesh("three.tri"));
    InternalErrorRecorder recorder;
    QanSurfMixC two;
    // The result is not checked; only the reported error is.
    two.loadMesh("two.tri");
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfaceTooFewVertices));
}

TEST_F(SurfaceTest, CornersOutsideTheVerticesAreReportedAndTheirFacetsDropped)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    tri.triangles = {{3, 0, 1}, {0, 3, 1}, {0, 1, 3}, {0, 1, 2}};
    tri.quads = {{3, 0, 1, 2}, {0, 3, 1, 2}, {0, 1, 3, 2}, {0, 1, 2, 3}};
    ASSERT_TRUE(writeTriFile("corners.tri", tri));
    QanSurfMixC surface;
    ASSERT_TRUE(surface.loadMesh("corners.tri"));
    namespace ids = internal_error_ids;
    InternalErrorRecorder recorder;
    // Cutting the vertices to three makes index 3 invalid. Each triangle and quad above puts 3 in
    // a different corner slot, so each corner id is reported once and only triangle (0, 1, 2)
    // survives.
    surface.setGeometry({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_TRUE(recorder.sawExactly({ids::surfaceTriangleCorner0, ids::surfaceTriangleCorner1,
                                     ids::surfaceTriangleCorner2, ids::surfaceQuadCorner0, ids::surfaceQuadCorner1,
                                     ids::surfaceQuadCorner2, ids::surfaceQuadCorner3}));
    EXPECT_EQ(surface.triangles(), (std::vector<QanTriangle>{{0, 1, 2}}));
    EXPECT_TRUE(surface.quads().empty());
    // Normals follow the surviving facets.
    EXPECT_EQ(surface.triangleNormals().size(), 1u);
}

TEST_F(SurfaceTest, StateChecksReportTheirLines)
{
    // Per-vertex coordinates of another count than the vertices: the header's count is cut to 2.
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.hasTextureCoordinates = true;
    tri.textureCoordinates = {{0, 0}, {1, 0}, {0, 1}};
    Bytes bytes = joinUnits(encodeTriUnits(tri));
    bytes[28] = 2;
    ASSERT_TRUE(writeFileBytes("coordcount.tri", bytes));

    namespace ids = internal_error_ids;
    QanSurfMixC coordinates, empty, sphere;
    // Zero levels still builds a sphere, whose first render vertex is checked below.
    sphere.makeSphere(1.0f, 0);
    QanVec3f min{}, max{};
    const InternalCheckCase cases[] = {
        {"per-vertex coordinate count",
         [&] { EXPECT_TRUE(coordinates.loadMesh("coordcount.tri")); },
         {ids::surfaceTexCoordCount}},
        {"bounding box of nothing", [&] { EXPECT_FALSE(empty.boundingBox(min, max)); }, {ids::surfaceBoundingBoxEmpty}},
        {"morph targets without positions", [&] { sphere.applyMorphTargets(); }, {ids::surfaceRenderPositionCounts}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(reportsExactly(c)) << c.call;
    // The mismatched count is reported and the coordinates dropped, yet loadMesh succeeds.
    EXPECT_TRUE(coordinates.texCoords().empty());
    // 1 / sqrt(3) = 0.57735026 on each axis puts the vertex on the unit sphere.
    EXPECT_EQ(sphere.renderVertices()[0].position, (QanVec3f{0.57735026f, 0.57735026f, 0.57735026f}));
}

TEST_F(SurfaceTest, TextureSizeFlipsVOnceAndRescalesAfter)
{
    QanSurfMixC head;
    ASSERT_TRUE(head.loadMesh("surface/head.tri"));
    ASSERT_TRUE(head.loadTexture("surface/head.bmp"));
    // Vertex (0, 0.5) is row 1, column 0 of the 5-wide grid: 1 * 5 + 0 = 5.
    const QanUv first = head.texCoords()[5]; // vertex (0, 0.5)
    head.setTextureSize(8, 8);
    // The first size flips v to 1 - v.
    EXPECT_EQ(head.texCoords()[5], (QanUv{first[0], 1.0f - first[1]}));
    head.setTextureSize(8, 8);
    // Setting the same size again does not flip back.
    EXPECT_EQ(head.texCoords()[5], (QanUv{first[0], 1.0f - first[1]}));
    head.setTextureSize(4, 8);
    // Going from width 8 to 4 scales u by 8 / 4 = 2, while v keeps its single flip.
    EXPECT_EQ(head.texCoords()[5], (QanUv{2.0f * first[0], 1.0f - first[1]}));
}

TEST_F(SurfaceTest, TextureNeedsCoordinatesAndPowerOfTwoSides)
{
    QanSurfMixC ear;
    ASSERT_TRUE(ear.loadMesh("surface/ear.tri"));
    // ear.tri has no texture coordinates, so the texture is refused and the reason lands in the
    // last-error slot.
    EXPECT_FALSE(ear.loadTexture("surface/head.bmp"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
    EXPECT_EQ(detail, "Skipped reading BMP file: surface/head.bmp Current model doesn't have texture coordinates.");
    lastErrorClear();

    QimRgbaImage odd(6, 8, 0.0);
    ASSERT_TRUE(qimSaveBmp("odd.bmp", odd));
    QanSurfMixC head;
    ASSERT_TRUE(head.loadMesh("surface/head.tri"));
    log_.clear();
    EXPECT_FALSE(head.loadTexture("odd.bmp"));
    EXPECT_EQ(log_, "BMP File odd.bmp not a power of 2 in dimension.\n");
    // A side of 6 is not a power of two; this failure is only logged and leaves the last error
    // empty.
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
    EXPECT_FALSE(head.texture().allocated());
}

TEST_F(SurfaceTest, KeywordsCarrySeamAndMaterial)
{
    QutKeywordFileC keywords;
    ASSERT_TRUE(keywords.load("surface/head.qx3d"));
    QanSurfMixC head;
    head.readKeywords(keywords);
    head.readMaterial(keywords);
    // The keyword value "0 1 2" becomes the neck seam.
    EXPECT_EQ(head.neckSeam(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(log_, "Head Seam Indices Loaded\n");
    EXPECT_EQ(head.material().shininess, 0.3f);
    EXPECT_EQ(head.material().fresnelLow, 0.2f);
    // head.qx3d sets no ALPHARENDER, so alpha rendering stays off.
    EXPECT_FALSE(head.material().alphaRender);
    QutKeywordFileC written;
    head.writeKeywords(written);
    std::wstring value;
    EXPECT_TRUE(written.getString("SEAMNECKIDX", value));
    // Written back, each index is followed by a space, the last one included.
    EXPECT_EQ(value, L"0 1 2 ");
}

} // namespace
