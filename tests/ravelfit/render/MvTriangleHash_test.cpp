#include "ravelfit/render/MvTriangleHash.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

std::vector<std::uint32_t> hitTriangles(const MvTriangleHash& hash, float x, float y)
{
    std::vector<std::uint32_t> triangles;
    for (const MvTriangleHit& hit : mvHashTrianglesLookup(hash, x, y))
        triangles.push_back(hit.triangle);
    return triangles;
}

// n copies of one small triangle near the origin plus one far corner point: the bounds are
// (0, 0)..(w, h) whatever n is.
MvTriangleHash hashOfBox(unsigned n, float w, float h)
{
    const std::vector<MvVec2f> points{{0, 0}, {0.1f, 0}, {0, 0.1f}, {w, h}};
    const std::vector<MvTriIndices> triangles(n, MvTriIndices(0u, 1u, 2u));
    MvTriangleHash hash;
    mvHashTriangles(points, triangles, hash);
    return hash;
}

// Two triangles sharing the edge (1, 0)-(0, 1) of the unit square, the second wound the other way.
MvTriangleHash unitSquare()
{
    const std::vector<MvVec2f> points{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<MvTriIndices> triangles{{0u, 1u, 2u}, {1u, 2u, 3u}};
    MvTriangleHash hash;
    mvHashTriangles(points, triangles, hash);
    return hash;
}

} // namespace

TEST(MvTriangleHash, GridHasAboutSevenTenthsOfACellPerTriangleShapedLikeTheBounds)
{
    struct Case {
        unsigned triangles;
        float width, height;
        std::uint32_t columns, rows;
    };
    const Case cases[] = {
        {10, 4, 1, 5, 1}, {10, 1, 1, 3, 3}, {10, 1, 4, 1, 5}, {1, 1, 1, 1, 1}, {1, 100, 1, 8, 1}, {1000, 2, 1, 37, 19},
    };
    for (const Case& c : cases) {
        const MvTriangleHash hash = hashOfBox(c.triangles, c.width, c.height);
        EXPECT_EQ(hash.columns, c.columns) << c.triangles << " over " << c.width << " x " << c.height;
        EXPECT_EQ(hash.rows, c.rows) << c.triangles << " over " << c.width << " x " << c.height;
        EXPECT_EQ(hash.cellStart.size(), std::size_t(c.columns) * c.rows + 1);
    }
}

TEST(MvTriangleHash, SharedEdgesAndCornersYieldEveryTriangleInAscendingOrder)
{
    const MvTriangleHash hash = unitSquare();
    struct Case {
        float x, y;
        std::vector<std::uint32_t> triangles;
    };
    const Case cases[] = {
        {0.25f, 0.25f, {0}},       {0.75f, 0.75f, {1}}, {0.5f, 0.5f, {0, 1}}, {1.0f, 0.0f, {0, 1}},
        {0.0f, 0.0f, {0}},         {1.0f, 1.0f, {1}},   {0.0f, 1.0f, {0, 1}}, {-0.001f, 0.5f, {}},
        {0.5f, -0.001f, {}},       {1.001f, 0.5f, {}},  {0.5f, 1.001f, {}},   {std::nanf(""), 0.5f, {}},
        {0.5f, std::nanf(""), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTriangles(hash, c.x, c.y), c.triangles) << "at " << c.x << ", " << c.y;

    // The weights belong to the corners in the triangle list's order, whatever the winding.
    const std::vector<MvTriangleHit> hits = mvHashTrianglesLookup(hash, 1.0f, 1.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].a, 1u);
    EXPECT_EQ(hits[0].c, 3u);
    EXPECT_EQ(hits[0].wa, 0.0f);
    EXPECT_EQ(hits[0].wc, 1.0f);
}

TEST(MvTriangleHash, CellsListAGivenOrderAndALookupEndsWhereItsCallerStops)
{
    const std::vector<MvVec2f> points{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<MvTriIndices> triangles{{0u, 1u, 2u}, {1u, 2u, 3u}, {0u, 1u, 3u}};
    MvTriangleHash hash;
    mvHashTriangles(points, triangles, {2u, 0u, 1u}, MvMat2f(0, 1, 0, 1), hash);
    EXPECT_EQ(hitTriangles(hash, 0.5f, 0.5f), (std::vector<std::uint32_t>{2, 0, 1}));

    // The lookup asks before each listed triangle, hit or not, and stops at the first refusal.
    std::vector<std::uint32_t> asked, hits;
    mvForEachTriangleHitWhile(
        hash, 0.9f, 0.05f,
        [&](std::uint32_t t) {
            asked.push_back(t);
            return t != 1u;
        },
        [&](const MvTriangleHit& hit) { hits.push_back(hit.triangle); });
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{2, 0, 1}));
    EXPECT_EQ(hits, (std::vector<std::uint32_t>{2, 0}));

    // Triangles the order leaves out are never found; more entries than triangles, or an index
    // beyond them, are internal errors.
    mvHashTriangles(points, triangles, {1u, 0u}, MvMat2f(0, 1, 0, 1), hash);
    EXPECT_EQ(hitTriangles(hash, 0.5f, 0.5f), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(hitTriangles(hash, 0.9f, 0.05f), (std::vector<std::uint32_t>{0}));
    for (const std::vector<std::uint32_t>& order :
         {std::vector<std::uint32_t>{0u, 1u, 2u, 0u}, std::vector<std::uint32_t>{0u, 3u}})
        expectInternalError([&] { mvHashTriangles(points, triangles, order, MvMat2f(0, 1, 0, 1), hash); },
                            mvid::hashTrianglesOrder);
}

TEST(MvTriangleHash, LargestCornerOfTheBoundsLiesInTheLastCell)
{
    const MvTriangleHash hash = hashOfBox(10, 4, 1);
    const MvVec2f cell = mvOffsetAndScale(MvVec2f(4, 1), hash.cellMap);
    EXPECT_EQ(std::uint32_t(cell.m[0]), hash.columns - 1);
    EXPECT_EQ(std::uint32_t(cell.m[1]), hash.rows - 1);

    // A triangle with its corner there is found at that corner.
    const std::vector<MvVec2f> points{{0, 0}, {3, 1}, {4, 0}, {4, 1}};
    MvTriangleHash far;
    mvHashTriangles(points, {{0u, 1u, 2u}, {1u, 3u, 2u}}, far);
    EXPECT_EQ(hitTriangles(far, 4, 1), (std::vector<std::uint32_t>{1}));
}

TEST(MvTriangleHash, ZeroAreaTrianglesAreSkippedAndASpanningTriangleIsInEveryCell)
{
    std::vector<MvVec2f> points{{0, 0}, {2, 0}, {0, 2}, {0.5f, 0.5f}, {1, 1}};
    // Triangle 0 has zero area (its corners on one line), triangle 1 spans the bounds' box.
    const std::vector<MvTriIndices> triangles{{3u, 4u, 0u}, {0u, 1u, 2u}, {0u, 3u, 1u}, {0u, 3u, 2u}};
    MvTriangleHash hash;
    mvHashTriangles(points, triangles, hash);
    EXPECT_EQ(hitTriangles(hash, 0.5f, 0.5f), (std::vector<std::uint32_t>{1, 2, 3}));
    for (std::uint32_t r = 0; r < hash.rows; ++r)
        for (std::uint32_t c = 0; c < hash.columns; ++c)
            EXPECT_NE(std::find(hash.cellBegin(c, r), hash.cellEnd(c, r), 1u), hash.cellEnd(c, r))
                << "cell " << c << ", " << r;

    // The hash keeps copies: changing the caller's points afterwards changes nothing.
    points[3] = MvVec2f(5, 5);
    EXPECT_EQ(hitTriangles(hash, 0.5f, 0.5f), (std::vector<std::uint32_t>{1, 2, 3}));
}

// A jittered 12 x 9 grid mesh, both windings.
struct JitteredGrid {
    std::vector<MvVec2f> points;
    std::vector<MvTriIndices> triangles;

    explicit JitteredGrid(std::mt19937& random)
    {
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        const unsigned nx = 12, ny = 9;
        for (unsigned j = 0; j <= ny; ++j)
            for (unsigned i = 0; i <= nx; ++i)
                points.emplace_back(float(i) + jitter(random), float(j) + jitter(random));
        for (unsigned j = 0; j < ny; ++j)
            for (unsigned i = 0; i < nx; ++i) {
                const std::uint32_t p = j * (nx + 1) + i;
                triangles.emplace_back(p, p + 1, p + nx + 1);
                triangles.emplace_back(p + nx + 2, p + 1, p + nx + 1);
            }
    }

    // Every triangle that holds (x, y), in ascending order, by a test of each.
    std::vector<std::uint32_t> holding(float x, float y) const
    {
        std::vector<std::uint32_t> found;
        for (std::uint32_t t = 0; t < triangles.size(); ++t) {
            MvBarycentricWeights w;
            const MvTriIndices& c = triangles[t];
            if (mvBarycentric(MvVec2f(x, y), points[c.m[0]], points[c.m[1]], points[c.m[2]], w) && w.w0 >= 0 &&
                w.w1 >= 0 && w.w2 >= 0)
                found.push_back(t);
        }
        return found;
    }
};

TEST(MvTriangleHash, FindsWhatATestOfEveryTriangleFinds)
{
    const unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const JitteredGrid mesh(random);
    MvTriangleHash hash;
    mvHashTriangles(mesh.points, mesh.triangles, hash);

    std::uniform_real_distribution<float> anywhere(-0.5f, 12.5f);
    for (int k = 0; k < 2000; ++k) {
        const float x = anywhere(random), y = anywhere(random);
        ASSERT_EQ(hitTriangles(hash, x, y), mesh.holding(x, y)) << "at " << x << ", " << y;
    }
}

// A hash limited to a window answers inside it, edges included, as a test of every triangle
// does; outside it, it may miss triangles but never finds one that does not hold the point.
// Windows through the mesh, around all of it, touching only the mesh's right edge (the grid then
// covers the whole mesh), and beside the mesh.
TEST(MvTriangleHash, AWindowedHashFindsEverythingInsideItsWindow)
{
    const unsigned seed = 20261216;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const JitteredGrid mesh(random);
    const MvMat2f bounds = mvBounds(mesh.points);
    const float right = bounds(0, 1);
    const MvMat2f windows[] = {
        MvMat2f(3.25f, 7.5f, -1.0f, 4.75f),
        MvMat2f(-5.0f, 20.0f, -5.0f, 20.0f),
        MvMat2f(right, right + 1.0f, -1.0f, 10.0f),
        MvMat2f(20.0f, 21.0f, 0.0f, 1.0f),
    };
    std::vector<std::uint32_t> order(mesh.triangles.size());
    for (std::uint32_t t = 0; t < order.size(); ++t)
        order[t] = t;
    for (const MvMat2f& window : windows) {
        SCOPED_TRACE(::testing::Message() << "window x " << window(0, 0) << ".." << window(0, 1) << ", y "
                                          << window(1, 0) << ".." << window(1, 1));
        MvTriangleHash hash;
        mvHashTriangles(mesh.points, mesh.triangles, order, window, hash);
        // Points strewn over the window and around it, the window's corners, and every corner
        // of the mesh.
        std::vector<MvVec2f> queries = mesh.points;
        for (unsigned c = 0; c < 4; ++c)
            queries.emplace_back(window(0, c & 1), window(1, c >> 1));
        std::uniform_real_distribution<float> x(window(0, 0) - 1.0f, window(0, 1) + 1.0f);
        std::uniform_real_distribution<float> y(window(1, 0) - 1.0f, window(1, 1) + 1.0f);
        for (int k = 0; k < 1000; ++k)
            queries.emplace_back(x(random), y(random));
        for (const MvVec2f& q : queries) {
            const bool inside =
                q.m[0] >= window(0, 0) && q.m[0] <= window(0, 1) && q.m[1] >= window(1, 0) && q.m[1] <= window(1, 1);
            const std::vector<std::uint32_t> expected = mesh.holding(q.m[0], q.m[1]);
            const std::vector<std::uint32_t> found = hitTriangles(hash, q.m[0], q.m[1]);
            if (inside)
                ASSERT_EQ(found, expected) << "at " << q.m[0] << ", " << q.m[1];
            else
                ASSERT_TRUE(std::includes(expected.begin(), expected.end(), found.begin(), found.end()))
                    << "at " << q.m[0] << ", " << q.m[1];
        }
    }
}

// Each cell lists exactly the triangles whose box covers it, in the given order: a triangle
// covers the cells from the truncated cell coordinates of its box's least corner to those of its
// greatest, kept inside the grid, unless its box misses the window. Windows around the mesh,
// through it and beside it (every triangle left out), in a shuffled order.
TEST(MvTriangleHash, EachCellListsExactlyTheTrianglesWhoseBoxCoversIt)
{
    const unsigned seed = 20261217;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const JitteredGrid mesh(random);
    std::vector<std::uint32_t> order(mesh.triangles.size());
    for (std::uint32_t t = 0; t < order.size(); ++t)
        order[t] = t;
    std::shuffle(order.begin(), order.end(), random);
    const float inf = std::numeric_limits<float>::infinity();
    const MvMat2f windows[] = {MvMat2f(-inf, inf, -inf, inf), MvMat2f(3.25f, 7.5f, -1.0f, 4.75f),
                               MvMat2f(20.0f, 21.0f, 0.0f, 1.0f)};
    for (const MvMat2f& window : windows) {
        SCOPED_TRACE(::testing::Message() << "window x " << window(0, 0) << ".." << window(0, 1));
        MvTriangleHash hash;
        mvHashTriangles(mesh.points, mesh.triangles, order, window, hash);
        const auto cellOf = [](float at, std::uint32_t count) {
            return at <= 0.0f ? 0u : std::min(std::uint32_t(std::min(at, float(count))), count - 1);
        };
        std::vector<std::vector<std::uint32_t>> expected(hash.cellCount());
        for (const std::uint32_t t : order) {
            const MvTriIndices& c = mesh.triangles[t];
            const MvMat2f box = mvBounds(mesh.points[c.m[0]], mesh.points[c.m[1]], mesh.points[c.m[2]]);
            if (box(0, 1) < window(0, 0) || box(0, 0) > window(0, 1) || box(1, 1) < window(1, 0) ||
                box(1, 0) > window(1, 1))
                continue;
            const MvVec2f lo = mvOffsetAndScale(MvVec2f(box(0, 0), box(1, 0)), hash.cellMap);
            const MvVec2f hi = mvOffsetAndScale(MvVec2f(box(0, 1), box(1, 1)), hash.cellMap);
            for (std::uint32_t r = cellOf(lo.m[1], hash.rows); r <= cellOf(hi.m[1], hash.rows); ++r)
                for (std::uint32_t col = cellOf(lo.m[0], hash.columns); col <= cellOf(hi.m[0], hash.columns); ++col)
                    expected[r * hash.columns + col].push_back(t);
        }
        for (std::uint32_t r = 0; r < hash.rows; ++r)
            for (std::uint32_t col = 0; col < hash.columns; ++col)
                ASSERT_EQ(std::vector<std::uint32_t>(hash.cellBegin(col, r), hash.cellEnd(col, r)),
                          expected[r * hash.columns + col])
                    << "cell " << col << ", " << r;
    }
}

TEST(MvTriangleHash, PointsWithoutExtentOrNoTrianglesAreInternalErrors)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<MvTriIndices> one{{0u, 1u, 2u}};
    struct Case {
        std::vector<MvVec2f> points;
        std::vector<MvTriIndices> triangles;
        MvCheckId id;
    };
    const Case cases[] = {
        {{{1, 0}, {1, 1}, {1, 2}}, one, mvid::hashTrianglesExtent},
        {{{0, 3}, {1, 3}, {2, 3}}, one, mvid::hashTrianglesExtent},
        {{{1, 1}, {1, 1}, {1, 1}}, one, mvid::hashTrianglesExtent},
        {{{0, 0}, {inf, 0}, {0, 1}}, one, mvid::hashTrianglesExtent},
        {{{0, 0}, {1, 0}, {0, 1}}, {}, mvid::hashTrianglesEmpty},
    };
    for (const Case& c : cases) {
        MvTriangleHash hash;
        expectInternalError([&] { mvHashTriangles(c.points, c.triangles, hash); }, c.id);
    }
}
