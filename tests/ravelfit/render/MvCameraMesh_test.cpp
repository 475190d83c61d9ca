#include "ravelfit/render/MvCameraMesh.h"

#include "SceneMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <numeric>
#include <random>

namespace {

// Two bumpy sheets over the image, one behind the other, and a few large slanted triangles
// through both, with the triangle list shuffled: the near and the far layers interleave in
// index order, so that a near triangle often has a higher index than a far one. Each triangle
// has texture coordinates of its own, so triangles that meet at one depth (around a shared
// corner) give different samples there. The camera is the identity with P = identity: a
// vertex (x, y, z) lands at clip (x, y).
struct LayeredScene : SceneMesh {
    explicit LayeredScene(std::uint32_t seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const unsigned side = 9;
        for (float layerDepth : {-2.0f, -3.0f}) {
            const auto first = std::uint32_t(vertices.size());
            for (unsigned j = 0; j < side; ++j)
                for (unsigned i = 0; i < side; ++i)
                    addVertex(MvVec3f(-0.9f + 1.8f * float(i) / float(side - 1),
                                      -0.9f + 1.8f * float(j) / float(side - 1), layerDepth + bump(random)),
                              random);
            for (unsigned j = 0; j + 1 < side; ++j)
                for (unsigned i = 0; i + 1 < side; ++i) {
                    const std::uint32_t a = first + j * side + i;
                    triangles.emplace_back(a, a + 1, a + side);
                    triangles.emplace_back(a + 1, a + side + 1, a + side);
                }
        }
        for (unsigned k = 0; k < 6; ++k) {
            const auto first = std::uint32_t(vertices.size());
            for (unsigned c = 0; c < 3; ++c)
                addVertex(MvVec3f(unit(random), unit(random), -2.5f + unit(random)), random);
            triangles.emplace_back(first, first + 1, first + 2);
        }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::uniform_real_distribution<float> texture(0.0f, 1.0f);
        for (std::uint32_t t = 0; t < triangles.size(); ++t) {
            uvTriangles.emplace_back(3 * t, 3 * t + 1, 3 * t + 2);
            for (unsigned c = 0; c < 3; ++c)
                uvs.emplace_back(texture(random), texture(random));
        }
    }

    void addVertex(const MvVec3f& p, std::mt19937& random)
    {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        vertices.push_back(p);
        MvVec3f n(unit(random), unit(random), 1.0f);
        normals.push_back(n / std::sqrt(n.mag2()));
    }
};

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
