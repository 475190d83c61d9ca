/*
 * Tests loading a TRI file into a QanSurface through qanLoadSurface. Each test writes a mesh with
 * modelfiles::writeTriFile, loads it, and checks the one-line summary printed to the console, the
 * vertices moved into the fitting frame, the kept triangles and the texture coordinates stored
 * with v flipped. Other tests check that a rejected file or a failed read leaves the surface as it
 * was. The rest check that surface points and facet points are placed as weighted sums of corners
 * over any vertex list of the surface's size, and that out-of-range indices raise assertions known
 * by their mvid ids.
 */
#include "ravelfit/model/QanSurface.h"

#include "SurfaceFixtures.h"
#include "common/LastError.h"
#include "../core/CheckIds.h"
#include "MatrixPrinting.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <gtest/gtest.h>

namespace {

// Writes the content to path, loads it while the console is captured, and returns the captured
// summary; a failed write or load is reported but the text is still returned.
std::string loadSummary(const modelfiles::TriContent& content, const std::string& path, QanSurface& surface)
{
    EXPECT_TRUE(modelfiles::writeTriFile(path, content));
    CoutCapture console;
    EXPECT_TRUE(qanLoadSurface(path, surface));
    // Flushed before reading the capture so the summary still held by mvout reaches the text.
    mvout.flush();
    return console.text();
}

TEST(QanSurface, LoadsIntoTheFittingFrame)
{
    QanSurface surface;
    const std::string summary = loadSummary(fanMesh(), "frame.tri", surface);
    EXPECT_EQ(summary, "\nframe.tri -  Verts: 5 (5 model, 0 stat morphs) Tris: 3 Quads: 0 TexCoords: None\n");

    // Centred on (1, 5, 3), scaled by 0.04131 and turned (x, y, z) -> (y, -x, z).
    ASSERT_EQ(surface.vertices().size(), 5u);
    // With the turn (x, y, z) -> (y, -x, z) and scale s = 0.04131, vertex 0 lies at the centre,
    // vertex 1 sat one unit along x from it (giving (0, -s, 0)) and vertex 3 two units along y
    // (giving (2s, 0, 0)).
    EXPECT_EQ(surface.vertices()[0], MvVec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(surface.vertices()[1], MvVec3f(0.0f, -0.04131f, 0.0f));
    EXPECT_EQ(surface.vertices()[3], MvVec3f(2.0f * 0.04131f, 0.0f, 0.0f));
    ASSERT_EQ(surface.triangles().size(), 3u);
    EXPECT_EQ(surface.triangles()[1], MvTriIndices(0u, 3u, 2u));
    EXPECT_TRUE(surface.texCoords().empty());
    EXPECT_TRUE(surface.texTriangles().empty());
}

struct TextureCase {
    const char* name;
    bool perFacet;
    const char* summaryTail;
};

TEST(QanSurface, TakesTextureCoordinatesOfEitherKind)
{
    // Per vertex gives one coordinate for each of the five model vertices; per facet gives four
    // coordinates reached through index lists, so the summary reports their count.
    for (const TextureCase& c :
         {TextureCase{"per vertex", false, "Per vertex\n"}, TextureCase{"per facet", true, "4 (per facet)"}}) {
        SCOPED_TRACE(c.name);
        modelfiles::TriContent mesh = fanMesh();
        mesh.hasTextureCoordinates = true;
        // A quad is added so the summary counts it and the test can see that the surface drops it.
        mesh.quads = {{0, 1, 3, 2}};
        if (c.perFacet) {
            mesh.textureCoordinates = {{0.0f, 0.0f}, {1.0f, 0.25f}, {0.5f, 1.0f}, {0.25f, 0.75f}};
            // The third triangle's third texture corner is coordinate 3, which the facetTexCoords
            // check below relies on.
            mesh.triangleTextureIndices = {{0, 1, 2}, {3, 2, 1}, {0, 0, 3}};
            mesh.quadTextureIndices = {{0, 1, 2, 3}};
        } else {
            mesh.textureCoordinates = {{0.0f, 0.0f}, {1.0f, 0.25f}, {0.5f, 1.0f}, {0.25f, 0.75f}, {0.5f, 0.5f}};
        }
        QanSurface surface;
        const std::string summary = loadSummary(mesh, "texture.tri", surface);
        EXPECT_EQ(summary,
                  std::string("\ntexture.tri -  Verts: 5 (5 model, 0 stat morphs) Tris: 3 Quads: 1 TexCoords: ") +
                      c.summaryTail);

        ASSERT_EQ(surface.texCoords().size(), mesh.textureCoordinates.size());
        // Each v is stored as 1 - v: for example, (1, 0.25) in the file becomes (1, 0.75).
        for (std::size_t i = 0; i < mesh.textureCoordinates.size(); ++i)
            EXPECT_EQ(surface.texCoords()[i],
                      MvVec2f(mesh.textureCoordinates[i][0], 1.0f - mesh.textureCoordinates[i][1]));
        // The quads are dropped, texture quads with them.
        ASSERT_EQ(surface.texTriangles().size(), 3u);
        // Per facet, the texture triangle takes the file's texture indices; per vertex, it repeats
        // the geometry triangle (0, 3, 2).
        EXPECT_EQ(surface.texTriangles()[1], c.perFacet ? MvTriIndices(3u, 2u, 1u) : MvTriIndices(0u, 3u, 2u));
        MvVec2f t0, t1, t2;
        // The third corner of facet 2 is texture coordinate 3 per facet, or vertex 4's coordinate
        // per vertex.
        surface.facetTexCoords(2, t0, t1, t2);
        EXPECT_EQ(t2, surface.texCoords()[c.perFacet ? 3 : 4]);
    }
}

TEST(QanSurface, KeepsTargetMorphVerticesAndCountsThem)
{
    modelfiles::TriContent mesh = fanMesh();
    // The target morph adds two extra vertices, so the summary counts 7 = 5 model + 2 stat morphs.
    mesh.targetMorphs = {{u"smile", {1, 2}, {{2, 6, 3}, {0, 6, 3}}}};
    QanSurface surface;
    const std::string summary = loadSummary(mesh, "targets.tri", surface);
    EXPECT_EQ(summary, "\ntargets.tri -  Verts: 7 (5 model, 2 stat morphs) Tris: 3 Quads: 0 TexCoords: None\n");
    EXPECT_EQ(surface.vertices().size(), 7u);

    // Per-vertex coordinates cover the model vertices only, not the extra ones.
    mesh.hasTextureCoordinates = true;
    // Five coordinates cover only the model vertices, while the surface has 7 vertices, so the
    // load raises surfacePerVertexTexCoords.
    mesh.textureCoordinates.assign(5, {0.5f, 0.5f});
    ASSERT_TRUE(modelfiles::writeTriFile("targets.tri", mesh));
    const QuietLog quiet;
    expectAssertion([&] { qanLoadSurface("targets.tri", surface); }, mvid::surfacePerVertexTexCoords);
    // The surface still holds the earlier load: no coordinates, 7 vertices.
    EXPECT_TRUE(surface.texCoords().empty()) << "a failed load leaves the surface as it was";
    EXPECT_EQ(surface.vertices().size(), 7u);
}

TEST(QanSurface, ReaderFailureLeavesTheSurfaceAndTheLastError)
{
    QanSurface surface = loadedSurface(fanMesh(), "kept.tri");
    lastErrorClear();
    // A file that cannot be read returns false and sets a last error whose detail is the path,
    // while the surface keeps its 3 triangles.
    EXPECT_FALSE(qanLoadSurface("missing.tri", surface));
    std::string detail;
    EXPECT_NE(lastErrorGet(detail), LE_NONE);
    EXPECT_EQ(detail, "missing.tri");
    EXPECT_EQ(surface.triangles().size(), 3u);
    // Cleared again so the error does not carry into later tests.
    lastErrorClear();
}

TEST(QanSurface, PlacesSurfacePointsOnTheGivenGeometry)
{
    modelfiles::TriContent mesh = fanMesh();
    mesh.surfacePoints = {{1, {0.5f, 0.25f, 0.25f}, u"NOSE_TIP"}, {2, {0.0f, 1.0f, 0.0f}, u"CHIN"}};
    const QanSurface surface = loadedSurface(mesh, "points.tri");

    // The list is prefilled with three stale entries to show that the call replaces the contents
    // rather than appending to them.
    std::vector<std::string> names{"stale", "stale", "stale"};
    surface.surfacePointNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"NOSE_TIP", "CHIN"}));

    // Any vertex list of the surface's size: here one of our own.
    const std::vector<MvVec3f> vertices{{0, 0, 0}, {4, 0, 0}, {0, 8, 0}, {0, 0, 16}, {1, 1, 1}};
    // 0.5 P0 + 0.25 P3 + 0.25 P2 of triangle (0, 3, 2).
    EXPECT_EQ(surface.surfacePointPosition(0, vertices), MvVec3f(0.0f, 2.0f, 4.0f));
    // Point 1 puts weight 1 on the second corner of facet 2, which is vertex 2, (0, 8, 0), in this
    // list.
    EXPECT_EQ(surface.surfacePointPosition(1, vertices), MvVec3f(0.0f, 8.0f, 0.0f));
    // Half of vertex 1 (4, 0, 0) plus half of vertex 3 (0, 0, 16).
    EXPECT_EQ(surface.facetPoint(0, 0.0f, 0.5f, 0.5f, vertices), MvVec3f(2.0f, 0.0f, 8.0f));

    // There are two points, so index 2 is out of range; facets 3 and -1 fall outside the three
    // triangles.
    expectAssertion([&] { surface.surfacePointPosition(2, vertices); }, mvid::surfacePointIndex);
    expectAssertion([&] { surface.facetPoint(3, 1, 0, 0, vertices); }, mvid::surfaceFacetIndex);
    expectAssertion([&] { surface.facetPoint(-1, 1, 0, 0, vertices); }, mvid::surfaceFacetIndex);
}

TEST(QanSurface, SurfacePointOnAQuadFailsWhenPlaced)
{
    // A surface point may name a facet of the file's quads, which the surface does not keep.
    modelfiles::TriContent mesh = fanMesh();
    mesh.quads = {{0, 1, 3, 2}};
    mesh.surfacePoints = {{3, {1.0f, 0.0f, 0.0f}, u"ON_QUAD"}};
    const QanSurface surface = loadedSurface(mesh, "quadpoint.tri");
    // The load itself succeeds; only placing the point raises surfacePointFacet, because facet 3
    // lies past the three kept triangles.
    expectAssertion([&] { surface.surfacePointPosition(0, surface.vertices()); }, mvid::surfacePointFacet);
}

} // namespace
