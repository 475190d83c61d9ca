#include "plastiq/view/QanSurfRender.h"

#include "MessagePump.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/view/QanMipMapBuild.h"
#include "plastiq/view/QanWin3d.h"
#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

constexpr int viewSize = 32;

class HiddenGlWindow : public QanWin3dC {
public:
    HiddenGlWindow() : QanWin3dC(false) {}
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }
};

// A fresh context per test, with identity matrices over a small viewport.
class QanSurfRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window_.registerAndCreate(testInstance(), nullptr, 0, 0, viewSize, viewSize));
        glViewport(0, 0, viewSize, viewSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    HiddenGlWindow window_;
};

struct TextureLevel {
    int width = 0;
    int height = 0;
    std::vector<QimRgba8> texels;
    const QimRgba8& at(int x, int y) const { return texels[static_cast<size_t>(y * width + x)]; }
};

TextureLevel readTextureLevel(int32_t name, int level)
{
    TextureLevel read;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &read.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &read.height);
    read.texels.resize(static_cast<size_t>(read.width) * static_cast<size_t>(read.height));
    if (!read.texels.empty())
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.texels.data());
    return read;
}

// Two triangles over the whole view, facing the viewer, with or without texture coordinates.
modelfiles::TriContent screenSquare(bool withTextureCoordinates)
{
    modelfiles::TriContent mesh;
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.triangles = {{0, 1, 2}, {2, 3, 0}};
    mesh.hasTextureCoordinates = withTextureCoordinates;
    if (withTextureCoordinates)
        mesh.textureCoordinates = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return mesh;
}

const QanLight lightFromViewer{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};

struct ShadingMode {
    const char* name;
    bool smooth, sphereLit;
};

// The mesh with the texture of `bmp`, lit from the viewer, with its specular map.
void prepareTexturedMesh(QanSurfGlMixC& part, const modelfiles::TriContent& mesh, const char* bmp, float fresnel,
                         float shininess)
{
    ASSERT_TRUE(modelfiles::writeTriFile("mesh.tri", mesh));
    ASSERT_TRUE(part.loadMesh("mesh.tri"));
    ASSERT_TRUE(part.loadTexture(bmp));
    ASSERT_TRUE(part.initGl(0));
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    part.buildSpecularMap(fresnel, fresnel, shininess, {lightFromViewer});
}

// The screen square with the texture of `bmp`, lit from the viewer, with its specular map.
void prepareTexturedSquare(QanSurfGlMixC& part, const char* bmp, float fresnel, float shininess)
{
    prepareTexturedMesh(part, screenSquare(true), bmp, fresnel, shininess);
}

const ShadingMode everyShadingMode[] = {{"flat", false, false}, {"smooth", true, false}, {"sphere-lit", true, true}};

// The part drawn textured in the mode over black.
void drawOnBlack(QanSurfGlMixC& part, const ShadingMode& mode)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    part.render(false, true, mode.smooth, false, mode.sphereLit);
}

} // namespace

TEST_F(QanSurfRenderTest, SpecularMapScalesWithTheFresnelTermsInsideTheDisk)
{
    struct Case {
        float fresnelLow, fresnelHigh;
        int centre; // the texel facing the viewer reflects the light straight back
    };
    // exp(-k |R - L|^2) is 0.989 at the texel next to the centre with the default shininess.
    const Case cases[] = {{0.0f, 0.0f, 0}, {0.5f, 0.5f, 126}, {1.0f, 1.0f, 252}, {2.0f, 3.0f, 255}};
    QanSurfGlMixC part;
    ASSERT_TRUE(part.initGl(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fresnelLow << ", " << c.fresnelHigh);
        part.buildSpecularMap(c.fresnelLow, c.fresnelHigh, 0.15f, {lightFromViewer});
        const TextureLevel map = readTextureLevel(part.specularTextureName(), 0);
        ASSERT_EQ(map.width, 128);
        ASSERT_EQ(map.height, 128);
        EXPECT_NEAR(map.at(64, 64).r, c.centre, 1);
        EXPECT_EQ(map.at(64, 64).g, map.at(64, 64).r);
        EXPECT_EQ(map.at(64, 64).a, 255);
        // Outside the unit disk only the alpha of 1 is written.
        EXPECT_EQ(map.at(0, 0), (QimRgba8{0, 0, 0, 1}));
    }
}

TEST_F(QanSurfRenderTest, UploadsFromTheFirstLevelThatFitsTheLimit)
{
    QimRgbaImage image(8, 8, 0.0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y,
                           QimRgba8{static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 30), 7, 255});
    QimMipMapT<QimRgba8> chain;
    qanBuildMipMap(image, chain);
    GLuint names[2] = {};
    glGenTextures(2, names);

    // Levels of 8 exceed a limit of 4: the 4 x 4 level becomes OpenGL's level 0.
    qanUploadMipLevels(names[0], chain, 4);
    const TextureLevel level0 = readTextureLevel(static_cast<int32_t>(names[0]), 0);
    ASSERT_EQ(level0.width, 4);
    ASSERT_EQ(level0.height, 4);
    EXPECT_EQ(level0.at(1, 2), chain.levels[1].pixel(1, 2));
    EXPECT_EQ(readTextureLevel(static_cast<int32_t>(names[0]), 2).width, 1);
    EXPECT_EQ(readTextureLevel(static_cast<int32_t>(names[0]), 3).width, 0);

    // A limit below every level is reported and uploads nothing.
    {
        InternalErrorRecorder errors;
        qanUploadMipLevels(names[1], chain, 0);
        EXPECT_TRUE(errors.sawExactly({internal_error_ids::mipMapWidthNoLevel}));
    }
    EXPECT_EQ(readTextureLevel(static_cast<int32_t>(names[1]), 0).width, 0);
    glDeleteTextures(2, names);
}

// A colour change rebuilds the chain in place and replaces the texels of levels already defined:
// every level must then hold the new image's chain, as a fresh build and upload would.
TEST_F(QanSurfRenderTest, AChainRebuiltInPlaceReplacesEveryLevelsTexels)
{
    const auto pattern = [](int seed) {
        QimRgbaImage image(8, 4, 0.0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y,
                               QimRgba8{static_cast<unsigned char>(seed * 50 + x * 20),
                                        static_cast<unsigned char>(y * 60), static_cast<unsigned char>(seed), 255});
        return image;
    };
    QimMipMapT<QimRgba8> chain;
    qanBuildMipMap(pattern(1), chain);
    GLuint name = 0;
    glGenTextures(1, &name);
    qanUploadMipLevels(name, chain, 64);

    const QimRgbaImage changed = pattern(3);
    qanBuildMipMap(changed, chain);
    QimMipMapT<QimRgba8> fresh;
    qanBuildMipMap(changed, fresh);
    qanUploadMipLevels(name, chain, 64, true);
    ASSERT_EQ(chain.levels.size(), fresh.levels.size());
    for (size_t i = 0; i < fresh.levels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << i);
        const QimRgbaImage& level = fresh.levels[i];
        const TextureLevel read = readTextureLevel(static_cast<int32_t>(name), static_cast<int>(i));
        ASSERT_EQ(read.width, level.width());
        ASSERT_EQ(read.height, level.height());
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                EXPECT_EQ(chain.levels[i].pixel(x, y), level.pixel(x, y)) << x << ", " << y;
                EXPECT_EQ(read.at(x, y), level.pixel(x, y)) << x << ", " << y;
            }
    }
    glDeleteTextures(1, &name);
}

// Flat, smooth and sphere-lit drawing each show the colour texture on a textured part.
TEST_F(QanSurfRenderTest, EveryShadingModeDrawsTheTexture)
{
    QimRgbaImage red(4, 4, 0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.setPixel(x, y, QimRgba8{255, 0, 0, 255});
    ASSERT_TRUE(qimSaveBmp("red.bmp", red));
    QanSurfGlMixC part;
    ASSERT_NO_FATAL_FAILURE(prepareTexturedSquare(part, "red.bmp", 0.0f, 0.15f));
    for (const ShadingMode& c : everyShadingMode) {
        SCOPED_TRACE(c.name);
        drawOnBlack(part, c);
        QimRgba8 centre{};
        glReadPixels(viewSize / 2, viewSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &centre);
        EXPECT_GE(centre.r, 200);
        EXPECT_LE(centre.g, 5);
    }
}

TEST_F(QanSurfRenderTest, ASurfaceWithoutTextureCoordinatesIsDrawnGreyEvenWhenTextured)
{
    QimRgbaImage red(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.setPixel(x, y, QimRgba8{255, 0, 0, 255});
    ASSERT_TRUE(qimSaveBmp("red.bmp", red));

    for (bool withTextureCoordinates : {false, true}) {
        SCOPED_TRACE(withTextureCoordinates ? "with texture coordinates" : "without texture coordinates");
        ASSERT_TRUE(modelfiles::writeTriFile("square.tri", screenSquare(withTextureCoordinates)));
        QanSurfGlMixC part;
        ASSERT_TRUE(part.loadMesh("square.tri"));
        // The texture is refused without coordinates, so that part has no colour texture.
        EXPECT_EQ(part.loadTexture("red.bmp"), withTextureCoordinates);
        ASSERT_TRUE(part.initGl(0));
        EXPECT_EQ(part.colourTextureName() != -1, withTextureCoordinates);
        // One white light from the viewer and no highlight.
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        part.buildSpecularMap(0.0f, 0.0f, 0.15f, {lightFromViewer});

        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        part.render(false, true, true, false, false);
        QimRgba8 centre{};
        glReadPixels(viewSize / 2, viewSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &centre);
        if (withTextureCoordinates) {
            EXPECT_GE(centre.r, 250);
            EXPECT_LE(centre.g, 5);
        } else {
            // The grey material (0.7) under the white light and the default ambient of 0.2.
            EXPECT_NEAR(centre.r, 0.7 * 1.2 * 255, 3);
            EXPECT_EQ(centre.g, centre.r);
            EXPECT_EQ(centre.b, centre.r);
        }
    }
}

// The screen square's picture as the view reads it back.
std::vector<uint8_t> viewPicture()
{
    std::vector<uint8_t> pixels(4 * viewSize * viewSize);
    glReadPixels(0, 0, viewSize, viewSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void saveRampTexture()
{
    QimRgbaImage texture(4, 4, 0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture.setPixel(x, y, QimRgba8{uint8_t(60 * x), 200, uint8_t(60 * y), 255});
    ASSERT_TRUE(qimSaveBmp("ramp.bmp", texture));
}

// Drawing the same surface again replays what the first drawings sent; a change of its normals
// (as seam welding makes), of its positions (as a shape slider makes) or of its facets is drawn
// at once, never the picture kept from before.
TEST_F(QanSurfRenderTest, ASurfaceDrawnAgainShowsTheSamePictureAndFollowsItsNormals)
{
    ASSERT_NO_FATAL_FAILURE(saveRampTexture());
    struct Change {
        const char* name;
        void (*make)(QanSurfGlMixC& part);
        bool dropsUpperLeftTriangle = false;
    };
    const Change changes[] = {
        {"normals",
         [](QanSurfGlMixC& part) {
             for (int v = 0; v < 4; ++v)
                 part.setRenderNormal(v, {0.6f, 0.0f, 0.8f});
         }},
        {"positions",
         [](QanSurfGlMixC& part) {
             part.setGeometry({{-0.5f, -1, 0}, {0.5f, -1, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}});
         }},
        {"facets",
         [](QanSurfGlMixC& part) {
             modelfiles::TriContent half = screenSquare(true);
             half.triangles.pop_back();
             ASSERT_TRUE(modelfiles::writeTriFile("half.tri", half));
             ASSERT_TRUE(part.loadMesh("half.tri"));
         },
         true},
    };
    const ShadingMode cases[] = {{"smooth", true, false}, {"sphere-lit", true, true}};
    for (const ShadingMode& c : cases)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(c.name) + ", " + change.name);
            QanSurfGlMixC part;
            ASSERT_NO_FATAL_FAILURE(prepareTexturedSquare(part, "ramp.bmp", 1.0f, 0.3f));
            const auto draw = [&] {
                drawOnBlack(part, c);
                return viewPicture();
            };
            const std::vector<uint8_t> first = draw();
            EXPECT_EQ(draw(), first) << "second drawing";
            EXPECT_EQ(draw(), first) << "third drawing";

            change.make(part);
            const std::vector<uint8_t> turned = draw();
            EXPECT_NE(turned, first);
            if (change.dropsUpperLeftTriangle) {
                const size_t upperLeft = 4 * size_t(3 * viewSize / 4 * viewSize + viewSize / 4);
                EXPECT_EQ(turned[upperLeft] + turned[upperLeft + 1] + turned[upperLeft + 2], 0);
            }
            EXPECT_EQ(draw(), turned) << "second drawing after the change";
            EXPECT_EQ(draw(), turned) << "third drawing after the change";
        }
}

// A surface drawn several times in one shading mode, then in another, shows the other mode's
// picture, as a surface drawn in it from the start does.
TEST_F(QanSurfRenderTest, ASurfaceDrawnAgainInAnotherShadingModeShowsThatMode)
{
    ASSERT_NO_FATAL_FAILURE(saveRampTexture());
    // Vertex normals that lean apart, so that smooth and flat shading differ.
    const auto prepare = [](QanSurfGlMixC& part) {
        prepareTexturedSquare(part, "ramp.bmp", 1.0f, 0.3f);
        const QanVec3f leaning[4] = {{-0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {0, -0.6f, 0.8f}};
        for (int v = 0; v < 4; ++v)
            part.setRenderNormal(v, leaning[v]);
    };
    for (const ShadingMode& from : everyShadingMode)
        for (const ShadingMode& to : everyShadingMode) {
            // Without the view's lighting map the two smooth modes draw alike.
            if (from.smooth == to.smooth)
                continue;
            SCOPED_TRACE(std::string(from.name) + " then " + to.name);
            QanSurfGlMixC fresh;
            ASSERT_NO_FATAL_FAILURE(prepare(fresh));
            drawOnBlack(fresh, to);
            const std::vector<uint8_t> expected = viewPicture();

            QanSurfGlMixC part;
            ASSERT_NO_FATAL_FAILURE(prepare(part));
            for (int drawing = 0; drawing < 3; ++drawing)
                drawOnBlack(part, from);
            EXPECT_NE(viewPicture(), expected);
            drawOnBlack(part, to);
            EXPECT_EQ(viewPicture(), expected);
        }
}

// A vertex on a texture seam has a texture coordinate in each of its facets: each facet shows
// its own side of the texture, in every shading mode.
TEST_F(QanSurfRenderTest, EachFacetShowsItsOwnTextureCoordinatesAtASharedVertex)
{
    // Red in the left half, blue in the right.
    QimRgbaImage halves(4, 4, 0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            halves.setPixel(x, y, x < 2 ? QimRgba8{255, 0, 0, 255} : QimRgba8{0, 0, 255, 255});
    ASSERT_TRUE(qimSaveBmp("halves.bmp", halves));
    // The lower right triangle samples the red texel column, the upper left the blue one; both
    // share the vertices 0 and 2.
    modelfiles::TriContent mesh = screenSquare(true);
    mesh.textureCoordinates = {{0.125f, 0.1f}, {0.125f, 0.5f}, {0.125f, 0.9f},
                               {0.875f, 0.9f}, {0.875f, 0.5f}, {0.875f, 0.1f}};
    mesh.triangleTextureIndices = {{0, 1, 2}, {3, 4, 5}};
    QanSurfGlMixC part;
    ASSERT_NO_FATAL_FAILURE(prepareTexturedMesh(part, mesh, "halves.bmp", 0.0f, 0.15f));
    for (const ShadingMode& c : everyShadingMode) {
        SCOPED_TRACE(c.name);
        drawOnBlack(part, c);
        QimRgba8 lowerRight{}, upperLeft{};
        glReadPixels(3 * viewSize / 4, viewSize / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &lowerRight);
        glReadPixels(viewSize / 4, 3 * viewSize / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &upperLeft);
        EXPECT_GE(lowerRight.r, 200);
        EXPECT_LE(lowerRight.b, 5);
        EXPECT_LE(upperLeft.r, 5);
        EXPECT_GE(upperLeft.b, 200);
    }
}
