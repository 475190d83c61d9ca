#include "ravelfit/render/MvCameraMesh.h"

#include "LayeredScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <numeric>
#include <random>

namespace {

// The nearest hit as the renderer defines it: every hit of the point's cell in ascending
// triangle order, the first of the least depth kept; its surface sample interpolated with the
// hit's weights. Counts the points where another hit reaches that depth too.
struct Reference {
    bool found = false;
    MvSurfaceSample sample;
};

Reference referenceNearest(const LayeredScene& scene, const MvTriangleHash& ascending, float x, float y, int& ties)
{
    MvTriangleHit best{};
    float bestDepth = FLT_MAX;
    bool found = false;
    std::vector<float> depths;
    mvForEachTriangleHit(ascending, x, y, [&](const MvTriangleHit& hit) {
        const float depth = hit.wa * -scene.vertices[hit.a].m[2] + hit.wb * -scene.vertices[hit.b].m[2] +
                            hit.wc * -scene.vertices[hit.c].m[2];
        depths.push_back(depth);
        if (depth < bestDepth) {
            bestDepth = depth;
            best = hit;
            found = true;
        }
    });
    Reference r;
    r.found = found;
    if (!found)
        return r;
    ties += std::count(depths.begin(), depths.end(), bestDepth) > 1 ? 1 : 0;
    const std::vector<MvVec3f>& p = scene.vertices;
    const std::vector<MvVec3f>& n = scene.normals;
    r.sample.position = p[best.a] * best.wa + p[best.b] * best.wb + p[best.c] * best.wc;
    const MvVec3f normal = n[best.a] * best.wa + n[best.b] * best.wb + n[best.c] * best.wc;
    r.sample.normal = normal / std::sqrt(normal.mag2());
    const MvTriIndices& t = scene.uvTriangles[best.triangle];
    r.sample.uv = scene.uvs[t.m[0]] * best.wa + scene.uvs[t.m[1]] * best.wb + scene.uvs[t.m[2]] * best.wc;
    return r;
}

void expectSameVector(const float* a, const float* b, unsigned n, const char* what, float x, float y)
{
    for (unsigned k = 0; k < n; ++k)
        EXPECT_EQ(a[k], b[k]) << what << " " << k << " at " << x << ", " << y;
}

} // namespace

// The camera mesh tests near triangles first and stops early, and leaves out what lies beside
// the image; whatever it skips, it must find the very hit of the full ascending scan inside the
// image, ties at shared corners and edges included. The second camera enlarges the scene beyond
// the image.
TEST(MvCameraMesh, NearestEqualsTheFirstLeastDepthHitOfTheAscendingScan)
{
    MvMat4f enlarging = MvMat4f::identity();
    enlarging(0, 0) = enlarging(1, 1) = 1.6f;
    for (std::uint32_t seed : {1u, 2u, 3u})
        for (const MvMat4f& P : {MvMat4f::identity(), enlarging}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", scale " << P(0, 0));
            const LayeredScene scene(seed);
            const MvRenderMesh mesh = scene.mesh();
            const MvCameraMesh cameraMesh(scene.normals, mesh, scene.vertices, MvMat4f::identity(), P);
            MvTriangleHash ascending;
            mvHashTriangles(cameraMesh.projectedPoints(), scene.triangles, ascending);

            // Every vertex (where the triangles around it tie), the middles of the grid's edges,
            // points strewn over the image and beyond it, and the image's edges.
            std::vector<MvVec2f> points = cameraMesh.projectedPoints();
            for (const MvTriIndices& t : scene.triangles)
                points.push_back((points[t.m[0]] + points[t.m[1]]) * 0.5f);
            std::mt19937 random(seed);
            std::uniform_real_distribution<float> beyond(-0.1f, 1.1f);
            for (unsigned k = 0; k < 4000; ++k)
                points.emplace_back(beyond(random), beyond(random));
            // The image's own edges, which samples reach.
            for (unsigned k = 0; k <= 64; ++k) {
                const float along = float(k) / 64.0f;
                points.insert(points.end(), {{0.0f, along}, {1.0f, along}, {along, 0.0f}, {along, 1.0f}});
            }

            int ties = 0;
            for (const MvVec2f& q : points) {
                const float x = q.m[0], y = q.m[1];
                if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f))
                    continue;
                const Reference expected = referenceNearest(scene, ascending, x, y, ties);
                MvSurfaceSample got;
                ASSERT_EQ(cameraMesh.nearest(x, y, got), expected.found) << "at " << x << ", " << y;
                if (!expected.found)
                    continue;
                expectSameVector(got.position.m, expected.sample.position.m, 3, "position", x, y);
                expectSameVector(got.normal.m, expected.sample.normal.m, 3, "normal", x, y);
                expectSameVector(got.uv.m, expected.sample.uv.m, 2, "uv", x, y);
            }
            EXPECT_GT(ties, 20) << "the points should meet ties of depth";
        }
}

// A render takes its pixels' corners and centres from the grid, found triangle by triangle; at
// every one of them the grid must give the very surface point that nearest finds, at the
// coordinates the adaptive sampler forms. Sheets whose corners and edges fall on grid points
// meet the inside test's edges and the depth ties there; the enlarged camera leaves triangles
// beyond the image.
TEST(MvCameraMesh, GridGivesTheNearestSurfaceAtEveryPixelCornerAndCentre)
{
    MvMat4f enlarging = MvMat4f::identity();
    enlarging(0, 0) = enlarging(1, 1) = 1.6f;
    MvGridHits grid;
    for (std::uint32_t seed : {1u, 2u})
        for (float reach : {0.9f, 1.0f})
            for (const MvMat4f& P : {MvMat4f::identity(), enlarging})
                for (unsigned side : {8u, 64u, 128u}) {
                    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", reach " << reach << ", scale " << P(0, 0)
                                                      << ", side " << side);
                    const LayeredScene scene(seed, reach);
                    const MvCameraMesh cameraMesh(scene.normals, scene.mesh(), scene.vertices, MvMat4f::identity(), P);
                    cameraMesh.nearestOnGrid(side, grid);
                    ASSERT_EQ(grid.corners.size(), std::size_t(side + 1) * (side + 1));
                    ASSERT_EQ(grid.centres.size(), std::size_t(side) * side);

                    unsigned hits = 0;
                    const auto expectNearest = [&](const MvGridHits::Point& point, float x, float y) {
                        MvSurfaceSample expected, got;
                        const bool found = cameraMesh.nearest(x, y, expected);
                        ASSERT_EQ(cameraMesh.surfaceOnGrid(point, x, y, got), found) << "at " << x << ", " << y;
                        if (!found)
                            return;
                        ++hits;
                        expectSameVector(got.position.m, expected.position.m, 3, "position", x, y);
                        expectSameVector(got.normal.m, expected.normal.m, 3, "normal", x, y);
                        expectSameVector(got.uv.m, expected.uv.m, 2, "uv", x, y);
                    };
                    for (unsigned j = 0; j <= side; ++j)
                        for (unsigned i = 0; i <= side; ++i) {
                            const float x = float(i) / float(side), y = float(j) / float(side);
                            ASSERT_EQ(grid.cornerAt[i], x);
                            expectNearest(grid.corners[j * (side + 1) + i], x, y);
                        }
                    const auto centreAt = [side](unsigned i) {
                        const float x0 = float(i) / float(side), x1 = float(i + 1) / float(side);
                        return x0 + (x1 - x0) * 0.5f;
                    };
                    for (unsigned j = 0; j < side; ++j)
                        for (unsigned i = 0; i < side; ++i) {
                            ASSERT_EQ(grid.centreAt[i], centreAt(i));
                            expectNearest(grid.centres[j * side + i], centreAt(i), centreAt(j));
                        }
                    EXPECT_GT(hits, side * side / 2) << "the sheets should cover most of the image";
                }
}
