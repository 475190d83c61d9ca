#include "ravelfit/model/QanSurfTopology.h"

#include "MatrixPrinting.h"

#include <gtest/gtest.h>

namespace {

// Two triangles with corners of their own that meet along the diagonal from (-1, -1) to
// (1, 1) of the square [-1, 1]^2, each at its own depth; the transform halves x and y, so the
// picks see the square [-0.5, 0.5]^2.
QanSurface diagonalPair(float depthA, float depthB)
{
    QanSurface::Parts parts;
    parts.vertices = {{-1, -1, depthA}, {1, -1, depthA}, {1, 1, depthA},
                      {-1, -1, depthB}, {1, 1, depthB},  {-1, 1, depthB}};
    parts.triangles = {{0u, 1u, 2u}, {3u, 4u, 5u}};
    return QanSurface(std::move(parts));
}

MvMat4f halfXY()
{
    MvMat4f m = MvMat4f::identity();
    m(0, 0) = 0.5f;
    m(1, 1) = 0.5f;
    return m;
}

struct DepthCase {
    float depthA, depthB;
    float x, y;
    std::int32_t expected;
};

TEST(QanPickProjectedFacet, TakesTheNearestTriangleAndTheEarlierOnTies)
{
    const DepthCase cases[] = {
        {0.2f, 0.1f, 0.1f, 0.1f, 1},                               // on the shared edge: the smaller depth wins
        {0.1f, 0.2f, 0.1f, 0.1f, 0},  {0.3f, 0.3f, 0.1f, 0.1f, 0}, // equal depths: the earlier in cell order
        {0.9f, 0.1f, 0.3f, -0.2f, 0},                              // inside the first only
        {0.1f, 0.9f, -0.3f, 0.2f, 1},                              // inside the second only
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "depths " << c.depthA << ", " << c.depthB << " at " << c.x << ", " << c.y);
        const QanSurface surface = diagonalPair(c.depthA, c.depthB);
        const ImgCache grid = qanImgCache(surface, surface.vertices(), halfXY());
        std::int32_t facet = -7;
        ASSERT_TRUE(qanPickProjectedFacet(surface, surface.vertices(), grid, c.x, c.y, facet, halfXY()));
        EXPECT_EQ(facet, c.expected);
        // The same answer from the triangles projected once.
        const std::vector<QanProjectedFacet> facets = qanProjectFacets(surface, surface.vertices(), halfXY());
        facet = -7;
        ASSERT_TRUE(qanPickProjectedFacet(facets, grid, c.x, c.y, facet));
        EXPECT_EQ(facet, c.expected);
    }
}

// A triangle with a zero-length edge holds only the points of its line: the projected records
// mark it and pick it as the transform does.
TEST(QanPickProjectedFacet, ZeroLengthEdgeHoldsOnlyItsLine)
{
    QanSurface::Parts parts;
    parts.vertices = {{-1, -1, 0.5f}, {-1, -1, 0.5f}, {1, 1, 0.5f}};
    parts.triangles = {{0u, 1u, 2u}};
    const QanSurface surface(std::move(parts));
    const ImgCache grid = qanImgCache(surface, surface.vertices(), halfXY());
    const std::vector<QanProjectedFacet> facets = qanProjectFacets(surface, surface.vertices(), halfXY());
    ASSERT_TRUE(facets[0].degenerate);
    for (const float y : {0.1f, 0.12f}) {
        std::int32_t byTransform = -7, byRecords = -7;
        const bool found = qanPickProjectedFacet(surface, surface.vertices(), grid, 0.1f, y, byTransform, halfXY());
        EXPECT_EQ(qanPickProjectedFacet(facets, grid, 0.1f, y, byRecords), found) << y;
        EXPECT_EQ(found, y == 0.1f) << y;
        EXPECT_EQ(byRecords, byTransform) << y;
    }
}

TEST(QanPickProjectedFacet, MissLeavesTheFacetUnwritten)
{
    const QanSurface surface = diagonalPair(0.1f, 0.2f);
    const ImgCache grid = qanImgCache(surface, surface.vertices(), halfXY());
    std::int32_t facet = -7;
    EXPECT_FALSE(qanPickProjectedFacet(surface, surface.vertices(), grid, 0.9f, 0.9f, facet, halfXY())); // empty cell
    EXPECT_FALSE(
        qanPickProjectedFacet(surface, surface.vertices(), grid, 0.52f, 0.49f, facet, halfXY())); // listed, outside
    EXPECT_EQ(facet, -7);
}

// Two texture triangles, stored with v down the image: (0, 0) (0.5, 0) (0, 0.5) and
// (0.5, 0.5) (1, 0.5) (0.5, 1), over 3D corners of our own.
QanSurface textureHalves()
{
    QanSurface::Parts parts;
    parts.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 20}};
    parts.triangles = {{0u, 1u, 2u}, {1u, 2u, 3u}};
    parts.texCoords = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}};
    parts.texTriangles = {{0u, 1u, 2u}, {3u, 4u, 5u}};
    return QanSurface(std::move(parts));
}

TEST(QanPickTexturePoint, FindsTheTriangleHoldingTheTexel)
{
    const QanSurface surface = textureHalves();
    const TexCache grid = mvUvTriangleGrid(surface);
    std::int32_t facet = -1;
    MvVec3f point;
    // v = 0.9 in the file's direction is row 0.1 of the image: weights (0.6, 0.2, 0.2).
    ASSERT_TRUE(qanPickTexturePoint(surface, facet, point, surface.vertices(), grid, 0.1f, 0.9f));
    EXPECT_EQ(facet, 0);
    EXPECT_NEAR(point.m[0], 2.0f, 1e-5f);
    EXPECT_NEAR(point.m[1], 2.0f, 1e-5f);
    EXPECT_EQ(point.m[2], 0.0f);

    ASSERT_TRUE(qanPickTexturePoint(surface, facet, point, surface.vertices(), grid, 0.6f, 0.4f));
    EXPECT_EQ(facet, 1);
}

TEST(QanPickTexturePoint, MissLeavesTheOutputsUnwritten)
{
    const QanSurface surface = textureHalves();
    const TexCache grid = mvUvTriangleGrid(surface);
    std::int32_t facet = -1;
    MvVec3f point(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(qanPickTexturePoint(surface, facet, point, surface.vertices(), grid, 0.9f, 0.9f)); // empty cell
    EXPECT_FALSE(qanPickTexturePoint(surface, facet, point, surface.vertices(), grid, 0.9f, 0.1f)); // listed, outside
    EXPECT_EQ(facet, -1);
    EXPECT_EQ(point, MvVec3f(7.0f, 7.0f, 7.0f));
}

} // namespace
