#include "ravelfit/render/Mv3SoftRender.h"

#include "ravelfit/render/Shader.h"

#include "../core/CheckIds.h"
#include "SceneMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>

namespace {

using Colour = QimRgbaT<float>;
using Image = QimImgT<Colour>;

// Tiny scenes seen by a camera at the origin looking along -z, with P = identity: a vertex
// (x, y, z) lands at clip (x, y), so x and y from -1 to 1 span the image.
struct Scene : SceneMesh {
    // A rectangle x0..x1 by y0..y1 at depth z (two triangles), its normal n at every corner.
    // Every corner samples the middle of the 2 x 2 texture, which holds one value: the
    // render then shows the shading alone.
    void addRectangle(float x0, float x1, float y0, float y1, float z, const MvVec3f& n)
    {
        const auto first = std::uint32_t(vertices.size());
        for (const MvVec3f& p : {MvVec3f(x0, y0, z), MvVec3f(x1, y0, z), MvVec3f(x0, y1, z), MvVec3f(x1, y1, z)}) {
            vertices.push_back(p);
            normals.push_back(n);
            uvs.emplace_back(0.5f, 0.5f);
        }
        for (const MvTriIndices& t :
             {MvTriIndices(first, first + 1, first + 2), MvTriIndices(first + 1, first + 3, first + 2)}) {
            triangles.push_back(t);
            uvTriangles.push_back(t);
        }
    }
};

const MvVec3f towardCamera(0, 0, 1);
const MvVec3f awayFromCamera(0, 0, -1);

// Ambient 0.5 and a white light 1.0 far behind the camera, so that it falls along -z on the
// whole image: (0, 0, 1e4 w) with w = 2, to see the position divided by w.
QmoShadeParams distantLight()
{
    QmoShadeParams shading;
    for (int c = 0; c < 3; ++c) {
        shading.ambient[c] = 0.5f;
        shading.lights[0].colour[c] = 1.0f;
    }
    shading.lights[0].enabled = true;
    shading.lights[0].position[2] = 2e4f;
    shading.lights[0].position[3] = 2.0f;
    return shading;
}

Image uniformTexture(float value)
{
    return Image(2, 2, Colour(value, value, value, 255.0f));
}

Image render(const Scene& scene, unsigned level, const QmoShadeParams& shading = distantLight(),
             const MvMat4f& P = MvMat4f::identity())
{
    const Image texture = uniformTexture(100.0f);
    Image out;
    mv3SoftRender(level, scene.normals, scene.mesh(), scene.vertices, texture, shading, out, MvMat4f::identity(), P);
    return out;
}

void expectPixel(const Image& image, unsigned x, unsigned y, const Colour& expected)
{
    const Colour& p = image.at(x, y);
    for (unsigned c = 0; c < 4; ++c)
        EXPECT_NEAR(p[c], expected[c], 1e-3f) << "pixel " << x << ", " << y << " channel " << c;
}

} // namespace

TEST(Mv3SoftRender, LevelsGiveSquaresOf512ShiftedRight)
{
    Scene scene;
    scene.addRectangle(-2, 2, -2, 2, -10, towardCamera);
    for (unsigned level : {0u, 3u}) {
        const Image image = render(scene, level);
        EXPECT_EQ(image.width(), 512u >> level);
        EXPECT_EQ(image.height(), 512u >> level);
        expectPixel(image, 7, 5, Colour(150, 150, 150, 255));
    }
    expectInternalError([&] { render(scene, 4); }, mvid::softRenderLevel);
}

TEST(Mv3SoftRender, ShadesTextureByAmbientPlusLightFacingItAndAmbientAlonePastIt)
{
    struct Case {
        MvVec3f normal;
        MvVec4f light; // position, w
        float value;
    };
    const float s = std::sqrt(0.5f);
    const MvVec4f distant(0, 0, 2e4f, 2);
    const Case cases[] = {
        {towardCamera, distant, 150},  // 100 x (0.5 + 1)
        {awayFromCamera, distant, 50}, // 100 x 0.5
        {MvVec3f(0, s, s), distant, 50 + 100 * s},
        {MvVec3f(0, 0, 0), distant, 50}, // no normal: unlit, not NaN
        // The light at (10, 0, 0) after the division by w lies along the normal of the point
        // (0, 0, -10) in the middle of the image.
        {MvVec3f(s, 0, s), MvVec4f(20, 0, 0, 2), 150},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.addRectangle(-2, 2, -2, 2, -10, c.normal);
        QmoShadeParams shading = distantLight();
        for (unsigned k = 0; k < 4; ++k)
            shading.lights[0].position[k] = c.light.m[k];
        const Image image = render(scene, 3, shading);
        const Colour centre = image.at(32, 32);
        EXPECT_NEAR(centre.r, c.value, 1e-2f) << c.normal.m[0] << ", " << c.normal.m[1] << ", " << c.normal.m[2];
        EXPECT_EQ(centre.a, 255.0f);
    }
}

TEST(Mv3SoftRender, NearestOfTwoOverlappingTrianglesShowsWhicheverWayItFaces)
{
    struct Case {
        float firstZ, secondZ;
        MvVec3f firstNormal, secondNormal;
        float value;
    };
    const Case cases[] = {
        {-10, -20, towardCamera, awayFromCamera, 150},
        {-20, -10, towardCamera, awayFromCamera, 50},
        {-10, -20, awayFromCamera, towardCamera, 50},
        {-20, -10, awayFromCamera, towardCamera, 150},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.addRectangle(-2, 2, -2, 2, c.firstZ, c.firstNormal);
        scene.addRectangle(-2, 2, -2, 2, c.secondZ, c.secondNormal);
        const Image image = render(scene, 3);
        EXPECT_NEAR(image.at(20, 40).r, c.value, 1e-3f) << c.firstZ << " before " << c.secondZ;
    }
}

TEST(Mv3SoftRender, SilhouettePixelsHoldTheCoveredFractionPremultiplied)
{
    // The rectangle's right edge runs down the middle of pixel column 32 of 64.
    const float edge = 2.0f * 32.5f / 64.0f - 1.0f;
    Scene scene;
    scene.addRectangle(-2, edge, -2, 2, -10, towardCamera);
    const Image image = render(scene, 3);
    for (unsigned y : {0u, 17u, 63u}) {
        expectPixel(image, 31, y, Colour(150, 150, 150, 255));
        expectPixel(image, 33, y, Colour(0.0f));
        const Colour half = image.at(32, y);
        EXPECT_NEAR(half.a, 127.5f, 16.0f) << "row " << y;
        EXPECT_NEAR(half.r / half.a, 150.0f / 255.0f, 1e-4f) << "row " << y;
    }
}

TEST(Mv3SoftRender, TextureLookupIsBilinearAndFadesBeyondTheBorder)
{
    Image texture(2, 1);
    texture.at(0, 0) = Colour(0, 10, 20, 255);
    texture.at(1, 0) = Colour(100, 110, 120, 255);
    struct Case {
        float u, v;
        double red, alpha;
    };
    // Texel centres at u = 0.25 and 0.75, the row's centre at v = 0.5.
    const Case cases[] = {
        {0.25f, 0.5f, 0, 255},     {0.75f, 0.5f, 100, 255},      {0.5f, 0.5f, 50, 255},   {0.0f, 0.5f, 0, 127.5},
        {1.0f, 0.5f, 50, 127.5},   {0.999f, 0.5f, 50.2, 128.01}, {1.25f, 0.5f, 0, 0},     {-0.25f, 0.5f, 0, 0},
        {-0.125f, 0.5f, 0, 63.75}, {0.5f, 0.0f, 25, 127.5},      {0.5f, 1.0f, 25, 127.5}, {std::nanf(""), 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        const MvVec4d t = mvSampleTexture(texture, c.u, c.v);
        EXPECT_NEAR(t.m[0], c.red, 1e-3) << "u " << c.u << " v " << c.v;
        EXPECT_NEAR(t.m[3], c.alpha, 1e-3) << "u " << c.u << " v " << c.v;
    }
}

// The lookup as defined: the 2 x 2 block from floor(x), floor(y) with texel centres at
// (i + 0.5) / W, each texel inside the texture added in row order, from 0, in doubles.
namespace {
MvVec4d definedLookup(const Image& texture, float u, float v)
{
    const int W = int(texture.width()), H = int(texture.height());
    const float x = float(W) * u - 0.5f, y = float(H) * v - 0.5f;
    const float x0 = std::floor(x), y0 = std::floor(y);
    const double fx = double(x - x0), fy = double(y - y0);
    MvVec4d sum;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int column = int(x0) + i, row = int(y0) + j;
            if (column < 0 || column >= W || row < 0 || row >= H)
                continue;
            const Colour& texel = texture.at(unsigned(column), unsigned(row));
            const double w = (i == 0 ? 1.0 - fx : fx) * (j == 0 ? 1.0 - fy : fy);
            sum += MvVec4d(w * texel.r, w * texel.g, w * texel.b, w * texel.a);
        }
    return sum;
}
} // namespace

// Inside the texture, along its border and beyond it, the lookup gives the defined sum bit for
// bit, whichever way it takes.
TEST(Mv3SoftRender, TextureLookupEqualsItsDefinitionBitForBit)
{
    Image texture(5, 4);
    std::mt19937 random(20261216);
    std::uniform_real_distribution<float> value(0.0f, 255.0f);
    for (Colour& texel : texture)
        texel = Colour(value(random), value(random), value(random), value(random));
    for (float u = -0.3f; u < 1.3f; u += 0.0371f)
        for (float v = -0.3f; v < 1.3f; v += 0.0419f) {
            const MvVec4d got = mvSampleTexture(texture, u, v);
            const MvVec4d expected = definedLookup(texture, u, v);
            for (unsigned c = 0; c < 4; ++c)
                ASSERT_EQ(got.m[c], expected.m[c]) << "channel " << c << " at u " << u << " v " << v;
        }
}

TEST(Mv3SoftRender, RefusesLightsVerticesAndListsItCannotRender)
{
    Scene scene;
    scene.addRectangle(-0.5f, 0.5f, -0.5f, 0.5f, -10, towardCamera);

    QmoShadeParams twoLights = distantLight();
    twoLights.lights[1].enabled = true;
    QmoShadeParams noLight = distantLight();
    noLight.lights[0].enabled = false;
    QmoShadeParams thirdLight = distantLight();
    thirdLight.lights[2].enabled = true;
    QmoShadeParams lightAtInfinity = distantLight();
    lightAtInfinity.lights[0].position[3] = 0.0f;
    for (const QmoShadeParams& shading : {twoLights, noLight, thirdLight})
        expectInternalError([&] { render(scene, 3, shading); }, mvid::softRenderLights);
    expectInternalError([&] { render(scene, 3, lightAtInfinity); }, mvid::softRenderLightW);

    // One corner at the camera plane fails the whole render, visible or not.
    Scene behind = scene;
    behind.vertices[2].m[2] = 0.0f;
    expectInternalError([&] { render(behind, 3); }, mvid::softRenderVertexBehind,
                        "vertex 2 is not in front of the camera");

    MvMat4f flat = MvMat4f::identity();
    flat(3, 3) = 0.0f;
    expectInternalError([&] { render(scene, 3, distantLight(), flat); }, mvid::softRenderProjectedW);

    Scene missingNormal = scene;
    missingNormal.normals.pop_back();
    expectInternalError([&] { render(missingNormal, 3); }, mvid::softRenderMeshLists);
}

TEST(Mv3SoftRender, RendersOnSeveralThreadsAtOnceAlikeAndAgain)
{
    // Two overlapping rectangles at a slant, so that every pixel class (inside, silhouette,
    // nearest of two) occurs; each thread renders twice, the second time with the lists its
    // first render left behind.
    Scene scene;
    scene.addRectangle(-0.8f, 0.5f, -0.6f, 0.7f, -10, towardCamera);
    scene.addRectangle(-0.2f, 0.9f, -0.9f, 0.3f, -12, MvVec3f(0, std::sqrt(0.5f), std::sqrt(0.5f)));
    scene.vertices[1].m[2] = -14;
    const Image reference = render(scene, 2);

    for (unsigned threadCount : {1u, 2u, 3u, 4u}) {
        std::vector<Image> images(2 * threadCount);
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < threadCount; ++t)
            threads.emplace_back([&, t] {
                images[2 * t] = render(scene, 2);
                images[2 * t + 1] = render(scene, 2);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (const Image& image : images)
            ASSERT_TRUE(std::equal(image.begin(), image.end(), reference.begin())) << threadCount << " threads";
    }
}

// A render that replays the surface points another render of the same mesh recorded gives the
// bits of a render from nothing, also where its colours split squares that the recorded render
// did not split (and so where it must look points up itself), and a record of another level
// is made anew.
TEST(Mv3SoftRender, ReplayedSamplesGiveTheBitsOfAFreshRender)
{
    // A tilted square over most of the image whose texture coordinates span the whole texture,
    // and a smaller square in front of it, each facing a little away from the other.
    SceneMesh scene;
    const auto quad = [&scene](float x0, float x1, float y0, float y1, float z0, float z1, const MvVec3f& n) {
        const auto first = std::uint32_t(scene.vertices.size());
        const float corners[4][4] = {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x0, y1, 0, 0}, {x1, y1, 1, 0}};
        for (const auto& c : corners) {
            scene.vertices.emplace_back(c[0], c[1], c[0] < 0 ? z0 : z1);
            scene.normals.push_back(n / std::sqrt(n.mag2()));
            scene.uvs.emplace_back(c[2], c[3]);
        }
        for (const MvTriIndices& t :
             {MvTriIndices(first, first + 1, first + 2), MvTriIndices(first + 1, first + 3, first + 2)}) {
            scene.triangles.push_back(t);
            scene.uvTriangles.push_back(t);
        }
    };
    quad(-0.9f, 0.9f, -0.8f, 0.85f, -3.0f, -4.0f, MvVec3f(0.3f, 0.1f, 1.0f));
    quad(-0.3f, 0.4f, -0.2f, 0.5f, -2.0f, -2.2f, MvVec3f(-0.4f, 0.2f, 1.0f));
    const MvCameraMesh mesh(scene.normals, scene.mesh(), scene.vertices, MvMat4f::identity(), MvMat4f::identity());

    // Checkerboards of other sizes and contrasts: their edges lie in other places.
    const auto checkers = [](unsigned side, float dark, float light) {
        Image texture(side, side);
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x) {
                const float v = (x + y) % 2 == 0 ? dark : light;
                texture.at(x, y) = Colour(v, 0.5f * v, 255.0f - v, 255.0f);
            }
        return texture;
    };
    QmoShadeParams nearLight = distantLight();
    nearLight.lights[0].position[0] = 2.0f;
    nearLight.lights[0].position[2] = 1.0f;
    nearLight.lights[0].position[3] = 1.0f;
    struct Look {
        Image texture;
        QmoShadeParams shading;
    };
    const Look looks[] = {{checkers(4, 40.0f, 200.0f), distantLight()},
                          {checkers(16, 90.0f, 160.0f), nearLight},
                          {checkers(7, 0.0f, 255.0f), distantLight()}};

    MvSampleRecord record;
    for (unsigned level : {3u, 2u})
        for (const Look& look : looks) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", texture side " << look.texture.width());
            Image replayed, fresh;
            mv3SoftRender(level, mesh, record, look.texture, look.shading, replayed);
            EXPECT_EQ(level, record.level);
            mv3SoftRender(level, mesh, look.texture, look.shading, fresh);
            ASSERT_EQ(fresh.width(), replayed.width());
            EXPECT_EQ(0, std::memcmp(&*fresh.begin(), &*replayed.begin(),
                                     std::size_t(fresh.width()) * fresh.height() * sizeof(Colour)));
        }
}
