#include "ravelfit/model/QanSurfTopology.h"

#include "MatrixPrinting.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/maths/MvTriangle2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <vector>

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
        // The same answer from the triangles the cache projected once.
        facet = -7;
        ASSERT_TRUE(qanPickProjectedFacet(grid, c.x, c.y, facet));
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
    ASSERT_TRUE(grid.facets[0].degenerate);
    for (const float y : {0.1f, 0.12f}) {
        std::int32_t byTransform = -7, byRecords = -7;
        const bool found = qanPickProjectedFacet(surface, surface.vertices(), grid, 0.1f, y, byTransform, halfXY());
        EXPECT_EQ(qanPickProjectedFacet(grid, 0.1f, y, byRecords), found) << y;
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

// Triangles of every shape the sub-cells must not lose a point of: ordinary ones, slivers,
// specks, ones with coinciding corners, ones reaching far beyond the frame.
QanSurface triangleSoup()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(-2.5f, 2.5f), near(-0.03f, 0.03f), tiny(-1e-5f, 1e-5f);
    QanSurface::Parts parts;
    for (std::uint32_t t = 0; t < 3000; ++t) {
        const MvVec3f a(anywhere(random), anywhere(random), anywhere(random));
        MvVec3f b, c;
        switch (t % 5) {
        case 0: // ordinary
            b = a + MvVec3f(near(random), near(random), 0);
            c = a + MvVec3f(near(random), near(random), 0);
            break;
        case 1: // sliver along a long edge
            b = a + MvVec3f(10 * near(random), 10 * near(random), 0);
            c = (a + b) * 0.5f + MvVec3f(tiny(random), tiny(random), 0);
            break;
        case 2: // speck
            b = a + MvVec3f(tiny(random), tiny(random), 0);
            c = a + MvVec3f(tiny(random), tiny(random), 0);
            break;
        case 3: // two corners at one place, every other one along a row: a line without end
            b = a;
            c = a + MvVec3f(near(random), t % 2 == 0 ? 0.0f : near(random), 0);
            break;
        default: // long and reaching out of the frame
            b = MvVec3f(anywhere(random), anywhere(random), 0);
            c = a + MvVec3f(near(random), near(random), 0);
        }
        parts.vertices.insert(parts.vertices.end(), {a, b, c});
        parts.triangles.push_back({3 * t, 3 * t + 1, 3 * t + 2});
    }
    return QanSurface(std::move(parts));
}

// The pick as it runs over a whole 64 x 64 cell; nullopt when its weight check fails.
std::optional<std::int32_t> pickOverWholeCell(const ImgCache& grid, float x, float y)
{
    const auto cellOf = [](float c) { return unsigned(std::clamp(mvTruncToInt((c + 1.0f) * 0.5f * 64.0f), 0, 63)); };
    float bestDepth = std::numeric_limits<float>::max();
    std::int32_t facet = -1;
    for (std::uint32_t t : grid.grid.cell(cellOf(y), cellOf(x))) {
        const QanProjectedFacet& f = grid.facets[t];
        MvVec2f p[3];
        float z[3];
        for (int i = 0; i < 3; ++i) {
            const MvVec3f& v = i == 0 ? f.P0 : i == 1 ? f.P1 : f.P2;
            p[i] = MvVec2f(v.m[0], v.m[1]);
            z[i] = v.m[2];
        }
        if (!mvPointInTriangle(p[0], p[1], p[2], x, y))
            continue;
        const MvBarycentricWeights b = mvBarycentricSafe(p[0], p[1], p[2], x, y);
        for (float w : {b.w0, b.w1, b.w2})
            if (!(w >= -1.01f && w <= 1.01f))
                return std::nullopt;
        const float depth = b.w0 * z[0] + b.w1 * z[1] + b.w2 * z[2];
        if (depth < bestDepth) {
            bestDepth = depth;
            facet = std::int32_t(t);
        }
    }
    return facet;
}

TEST(QanPickProjectedFacet, SubCellsGiveTheAnswerOfTheWholeCell)
{
    const QanSurface surface = triangleSoup();
    const ImgCache grid = qanImgCache(surface, surface.vertices(), MvMat4f::identity());
    // Points anywhere, on corners, on edges and a hair beside them, and along rows through corners.
    std::mt19937 random(12);
    std::uniform_real_distribution<float> anywhere(-2.6f, 2.6f), share(0.0f, 1.0f), hair(-1e-6f, 1e-6f);
    std::vector<MvVec2f> points;
    for (int i = 0; i < 20000; ++i)
        points.emplace_back(anywhere(random), anywhere(random));
    for (const MvTriIndices& t : surface.triangles())
        for (int i = 0; i < 3; ++i) {
            const MvVec3f& a = surface.vertices()[t.m[i]];
            const MvVec3f& b = surface.vertices()[t.m[(i + 1) % 3]];
            const MvVec3f on = a + (b - a) * share(random);
            points.emplace_back(a.m[0], a.m[1]);
            points.emplace_back(on.m[0], on.m[1]);
            points.emplace_back(on.m[0] + hair(random), on.m[1] + hair(random));
            points.emplace_back(anywhere(random), a.m[1]); // on the rows of those lines
        }
    int found = 0;
    for (const MvVec2f& p : points) {
        const std::optional<std::int32_t> expected = pickOverWholeCell(grid, p.m[0], p.m[1]);
        std::int32_t facet = -1;
        std::optional<std::int32_t> actual;
        try {
            qanPickProjectedFacet(grid, p.m[0], p.m[1], facet);
            actual = facet;
        } catch (const MvException&) {
        }
        ASSERT_EQ(actual, expected) << p.m[0] << ", " << p.m[1];
        found += facet >= 0;
    }
    EXPECT_GT(found, 10000); // the points do hit triangles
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
