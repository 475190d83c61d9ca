/*
 * Tests the 3D viewer window by rendering with real OpenGL and checking the result. A suite
 * fixture writes a dome mesh and a plain orange texture to disk, loads them as one part of a
 * model, and creates a single hidden 160 x 120 viewer that every test shares. Each test's SetUp
 * makes that viewer's context current and resets wireframe, underlay, texture, view and shading,
 * so tests may change these freely. Any other state a test changes it must restore itself. Tests
 * drive the viewer with window messages (key characters, mouse moves, clicks). They check pixels
 * read back from the frame buffer, texture state queried from OpenGL, or captured standard output.
 * A second fixture loads the generated face model set and skips when the build has not produced
 * it.
 */
#include "plastiq/view/QanWin3dCSam.h"

#include "FileDialogUser.h"
#include "MessagePump.h"
#include "modelfiles/TriWriter.h"
#include "support/InternalErrorRecorder.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// 16 steps per side give 17 x 17 = 289 vertices and 16 x 16 = 256 quads.
constexpr int gridSteps = 16;
// Orange with r > g > b; the hue checks on the face's middle depend on this ordering.
constexpr QimRgba8 textureColour{230, 120, 40, 255};
// isBackground matches this colour exactly, so both must change together.
constexpr COLORREF background = RGB(0, 0, 80);

// A dome of quads bulging towards +z over [-1, 1]^2, one texture coordinate per vertex.
modelfiles::TriContent domeMesh()
{
    modelfiles::TriContent mesh;
    mesh.hasTextureCoordinates = true;
    for (int j = 0; j <= gridSteps; ++j)
        for (int i = 0; i <= gridSteps; ++i) {
            // Maps i in 0..16 onto x in -1..1; for example i = 4 gives -1 + 8/16 = -0.5.
            const float x = -1.0f + 2.0f * i / gridSteps;
            const float y = -1.0f + 2.0f * j / gridSteps;
            // Height 0.5 * (1 - (x² + y²) / 2): 0.5 at the centre, 0.25 at an edge's middle (x =
            // 1, y = 0), and 0 at the corners, where x² + y² = 2.
            mesh.vertices.push_back({x, y, 0.5f * (1.0f - (x * x + y * y) / 2.0f)});
            // Stretches [-1, 1] onto [0, 1] so the texture covers the dome once.
            mesh.textureCoordinates.push_back({(x + 1.0f) / 2.0f, (y + 1.0f) / 2.0f});
        }
    // Row-major vertex index matching the loops above; for example at(1, 1) = 1 * 17 + 1 = 18.
    const auto at = [](int i, int j) { return j * (gridSteps + 1) + i; };
    for (int j = 0; j < gridSteps; ++j)
        for (int i = 0; i < gridSteps; ++i)
            mesh.quads.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return mesh;
}

// The viewer in a hidden window of a fixed client size.
class TestViewer : public QanWin3dCSamC {
public:
    TestViewer() : QanWin3dCSamC(false) {}
    void getCreateParams(CREATESTRUCTA& params) override
    {
        // A popup window without caption or border has no non-client area, so the requested 160 x
        // 120 window size is also the client size that frames are read back at.
        params.style = WS_POPUP;
        QanWin3dCSamC::getCreateParams(params);
    }
    QimRgbaImage frame()
    {
        // render(false) draws without the light indicator sphere; tests that want the indicator
        // call render(true) and read the buffer themselves.
        render(false);
        QimRgbaImage image;
        readFrameBuffer(image, true, 1, 1);
        return image;
    }
    // Exposes the protected texture names so the tests can query their OpenGL state.
    unsigned int lightingTextureName() const { return lightingTexture; }
    unsigned int underlayTextureName() const { return underlayTexture; }
};

// What OpenGL holds of a texture object: its sampling and its first level.
struct TextureObjectState {
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    GLint width = 0, height = 0;
    std::vector<QimRgba8> texels;
};

// Binds the named texture to GL_TEXTURE_2D in whatever context is current, leaving it bound
// afterwards; the owning viewer's context must be current for the name to mean that texture.
TextureObjectState textureObjectState(unsigned int name)
{
    TextureObjectState state;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &state.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &state.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &state.wrapT);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.height);
    // The sizes are widened to size_t before multiplying; a name without a level 0 reports 0 x 0,
    // which leaves the vector empty.
    state.texels.resize(static_cast<size_t>(state.width) * static_cast<size_t>(state.height));
    if (!state.texels.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, state.texels.data());
    return state;
}

// Sampling within and between the levels of a chain, repeated at the edges.
void expectTrilinearSampling(const TextureObjectState& state, const char* texture)
{
    // Labels any failing expectation below with the texture being checked, since this helper runs
    // several times per test.
    SCOPED_TRACE(texture);
    EXPECT_EQ(state.minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(state.magFilter, GL_LINEAR);
    EXPECT_EQ(state.wrapS, GL_REPEAT);
    EXPECT_EQ(state.wrapT, GL_REPEAT);
}

bool isBackground(const QimRgba8& p)
{
    // An exact match, so any lit, blended or tinted pixel counts as not background.
    return p.r == 0 && p.g == 0 && p.b == 80;
}
// Wire lines are drawn unlit in (0, 0, 0.4).
bool isWire(const QimRgba8& p)
{
    // 0.4 * 255 is 102; the blue window 95..110 allows for rounding and line smoothing around that
    // value.
    return p.r < 30 && p.g < 30 && p.b >= 95 && p.b <= 110;
}

int countPixels(const QimRgbaImage& image, bool (*test)(const QimRgba8&))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y));
    return count;
}

class QanWin3dCSamTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Files are written to the current directory and loaded back from there below.
        ASSERT_TRUE(modelfiles::writeTriFile("dome.tri", domeMesh()));
        QimRgbaImage texture(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                texture.setPixel(x, y, textureColour);
        ASSERT_TRUE(qimSaveBmp("dome.bmp", texture));

        model_ = new QanCompSamC;
        // The model gets its graphics object before any part is added.
        model_->setGraphics(&graphics_);
        QanPartFiles files;
        files.tri = "dome.tri";
        files.texture = "dome.bmp";
        // Later tests fetch this part by the name "dome".
        ASSERT_TRUE(model_->addPart(files));
        viewer_ = new TestViewer;
        // No instance handle is passed; the first test checks that the viewer then uses this
        // module's handle.
        ASSERT_TRUE(viewer_->create(model_, nullptr, nullptr, 0, 0, 160, 120));
        // SetUp does not reset the background, so this colour holds for every test in the suite.
        viewer_->setBackgroundColour(background);
    }
    static void TearDownTestSuite()
    {
        // The viewer, which was created over the model, is deleted before the model.
        delete viewer_;
        delete model_;
    }
    void SetUp() override
    {
        // Another viewer's context may have become current during the previous test, and the
        // resets below, as well as any OpenGL query a test makes, need this viewer's context.
        viewer_->makeCurrent();
        viewer_->wireframe = false;
        viewer_->underlayBehind = false;
        viewer_->clearUnderlay();
        viewer_->setTextureOn(true);
        viewer_->resetView();
        // Shading mode 0; EveryDisplayModeLightsTheFace also uses mode 1, the sphere-lit mode.
        model_->setShadingMode(0);
    }

    static QanViewGraphicsC graphics_;
    static QanCompSamC* model_;
    static TestViewer* viewer_;
};
QanViewGraphicsC QanWin3dCSamTest::graphics_;
QanCompSamC* QanWin3dCSamTest::model_ = nullptr;
TestViewer* QanWin3dCSamTest::viewer_ = nullptr;

} // namespace

TEST_F(QanWin3dCSamTest, NeedsAModelAndTakesThisModuleForAMissingInstance)
{
    // The fixture's viewer was created without an instance.
    EXPECT_EQ(viewer_->instance(), GetModuleHandleA(nullptr));
    // A second viewer on the stack, used only to show that creating without a model fails and
    // leaves no window handle.
    TestViewer empty;
    EXPECT_FALSE(empty.create(nullptr, nullptr, nullptr, 0, 0, 40, 40));
    EXPECT_EQ(empty.handle(), nullptr);
    // Switches back to the fixture viewer's context so the OpenGL state that follows belongs to
    // it.
    viewer_->makeCurrent();
}

TEST_F(QanWin3dCSamTest, DrawsTheTexturedFaceOnTheBackground)
{
    const QimRgbaImage image = viewer_->frame();
    ASSERT_EQ(image.width(), 160);
    ASSERT_EQ(image.height(), 120);
    // Corner pixels lie outside the dome's outline at the default view.
    EXPECT_TRUE(isBackground(image.pixel(1, 1)));
    EXPECT_TRUE(isBackground(image.pixel(158, 118)));
    // The face's middle shows the texture's hue, lit.
    const QimRgba8 middle = image.pixel(80, 60);
    // The texture is 230, 120, 40, and lighting is expected to keep the order r > g > b.
    EXPECT_GT(middle.r, middle.g);
    EXPECT_GT(middle.g, middle.b);
    EXPECT_GT(middle.r, 100);
    // A snapshot for a person to look at, with the wire lines and the light indicator, opaque.
    viewer_->wireframe = true;
    viewer_->render(true);
    QimRgbaImage snapshot;
    viewer_->readFrameBuffer(snapshot, true, 1, 1);
    // Alpha is forced to 255 so the saved image is opaque; the frame buffer's alpha can be 0 where
    // only background was drawn, as the face test expects.
    for (int y = 0; y < snapshot.height(); ++y)
        for (int x = 0; x < snapshot.width(); ++x)
            snapshot.writableRow(y)[x].a = 255;
    ASSERT_TRUE(qimSaveBmp("viewer.bmp", snapshot));
}

TEST_F(QanWin3dCSamTest, EveryDisplayModeLightsTheFace)
{
    struct Mode {
        const char* name;
        bool textured;
        bool flat;
        uint8_t shading;
        bool grey; // untextured parts are drawn grey
    };
    const Mode modes[] = {
        {"textured smooth", true, false, 0, false},
        {"textured flat", true, true, 0, false},
        {"textured sphere-lit", true, false, 1, false},
        {"grey smooth", false, false, 0, true},
        {"grey flat", false, true, 0, true},
        {"grey sphere-lit", false, false, 1, true},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        viewer_->setTextureOn(mode.textured);
        model_->setShadingMode(mode.shading);
        // 's' toggles smooth shading, so it is sent only when the current state differs; for
        // example, wanting flat while isSmooth() is true gives true != false, and one press
        // switches to flat.
        if (mode.flat != !viewer_->isSmooth())
            SendMessageA(viewer_->handle(), WM_CHAR, 's', 0);
        const QimRgbaImage image = viewer_->frame();
        const QimRgba8 middle = image.pixel(80, 60);
        EXPECT_FALSE(isBackground(middle));
        // A lit face's channels add to well over 150, while a face lit only by ambient light would
        // not.
        EXPECT_GT(middle.r + middle.g + middle.b, 150);
        if (mode.grey) {
            EXPECT_NEAR(middle.r, middle.g, 8);
            EXPECT_NEAR(middle.g, middle.b, 8);
        } else {
            // The orange texture keeps red well above blue, by at least 60.
            EXPECT_GT(middle.r, middle.b + 60);
        }
        EXPECT_TRUE(isBackground(image.pixel(2, 2)));
    }
    // SetUp does not reset smooth shading, so the loop's last flat mode must be undone here.
    if (!viewer_->isSmooth())
        SendMessageA(viewer_->handle(), WM_CHAR, 's', 0);
}

TEST_F(QanWin3dCSamTest, WireframeDrawsDarkBlueLinesOverTheFace)
{
    viewer_->setTextureOn(false);
    // With wireframe off and the face untextured, no pixel falls in the wire colour range.
    const int without = countPixels(viewer_->frame(), isWire);
    // 'l' toggles wireframe; SetUp left it off, so one press turns it on.
    SendMessageA(viewer_->handle(), WM_CHAR, 'l', 0);
    EXPECT_TRUE(viewer_->wireframe);
    const int with = countPixels(viewer_->frame(), isWire);
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 200);
}

TEST_F(QanWin3dCSamTest, ShowsAPhotographBehindAndOverTheFace)
{
    // A 640 x 480 photograph, red with a white top row band.
    QimRgbaImage photo(640, 480);
    // The white band is the top 48 of 480 rows, 10 percent of the height.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            photo.setPixel(x, y, y < 48 ? QimRgba8{255, 255, 255, 255} : QimRgba8{255, 0, 0, 255});
    viewer_->setUnderlayImage(photo);
    // 640 x 480 is expected to become a first level of 512 x 256, the largest powers of two not
    // above each side; the 4:3 aspect ratio is kept separately.
    EXPECT_EQ(viewer_->underlayChain().levels.front().width(), 512);
    EXPECT_EQ(viewer_->underlayChain().levels.front().height(), 256);
    EXPECT_FLOAT_EQ(viewer_->underlayAspectRatio(), 4.0f / 3.0f);

    viewer_->underlayBehind = true;
    viewer_->setUnderlayOpacity(1.0f);
    QimRgbaImage image = viewer_->frame();
    // The photograph (aspect 4:3 in a 4:3 view) fills the view; its first rows are at the top.
    const QimRgba8 top = image.pixel(3, 3);
    const QimRgba8 below = image.pixel(3, 100);
    EXPECT_GE(std::min({top.r, top.g, top.b}), 250);
    EXPECT_GE(below.r, 250);
    EXPECT_LE(std::max(below.g, below.b), 5);

    // At opacity 0.5 the photograph tints the face it covers.
    viewer_->underlayBehind = false;
    viewer_->setUnderlayOpacity(0.5f);
    image = viewer_->frame();
    const QimRgba8 outside = image.pixel(3, 100);
    // Half of red 255 over the background (0, 0, 80) gives about (127, 0, 40).
    EXPECT_NEAR(outside.r, 127, 3);
    EXPECT_EQ(outside.g, 0);
    EXPECT_NEAR(outside.b, 40, 3);
    // Where the orange face lies under the half-opaque red, red stays above 150.
    EXPECT_GT(image.pixel(80, 60).r, 150);
}

TEST_F(QanWin3dCSamTest, APhotographIsShownAgainInTheNextWindow)
{
    // A new model set makes the window anew while the object, and its photograph, live on.
    QimRgbaImage green(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            green.setPixel(x, y, QimRgba8{0, 200, 0, 255});
    // A square 64 x 64 image, so its aspect ratio is 1.
    viewer_->setUnderlayImage(green);
    viewer_->setUnderlayOpacity(1.0f);
    viewer_->underlayBehind = true;
    expectTrilinearSampling(textureObjectState(viewer_->underlayTextureName()), "the photograph");
    // Closing and creating again gives the same object a new window and OpenGL context.
    viewer_->close();
    ASSERT_TRUE(viewer_->create(model_, nullptr, nullptr, 0, 0, 160, 120));
    // A texture name left over from the old context would draw as a blank white quad. The
    // square photograph fills the view's height.
    EXPECT_EQ(viewer_->frame().pixel(80, 3), (QimRgba8{0, 200, 0, 255}));
    expectTrilinearSampling(textureObjectState(viewer_->underlayTextureName()), "the photograph in the next window");
}

TEST_F(QanWin3dCSamTest, TheNextWindowGivesEveryTextureANameOfItsOwn)
{
    // The indicator's small white highlight comes from its own specular map; a name shared with
    // the part's (black) map in the next window's context would leave the sphere without it.
    const auto brightestIndicatorPixel = [] {
        // render(true) adds the light indicator in the lower-left corner, which the loops below
        // scan (x 0..59, y 85..119).
        viewer_->render(true);
        QimRgbaImage frame;
        viewer_->readFrameBuffer(frame, true, 1, 1);
        int brightest = 0;
        for (int y = 85; y < 120; ++y)
            for (int x = 0; x < 60; ++x) {
                const QimRgba8 p = frame.pixel(x, y);
                // The smallest channel measures how close a pixel is to white; the largest such
                // value over the corner is the highlight's brightness.
                brightest = std::max(brightest, static_cast<int>(std::min({p.r, p.g, p.b})));
            }
        return brightest;
    };
    const int before = brightestIndicatorPixel();
    EXPECT_GT(before, 195);
    viewer_->close();
    ASSERT_TRUE(viewer_->create(model_, nullptr, nullptr, 0, 0, 160, 120));
    // The highlight must be exactly as bright in the new context as in the old one.
    EXPECT_EQ(brightestIndicatorPixel(), before);
}

TEST_F(QanWin3dCSamTest, CameraLimitsAndDrags)
{
    viewer_->setFovAngle(120.0f);
    // A field of view of 120 degrees is limited to 90.
    EXPECT_EQ(viewer_->fieldOfView(), 90.0f);
    viewer_->setDistanceRatio(0.5f);
    EXPECT_EQ(viewer_->cameraDistance(), viewer_->sizeOfModel());

    // 200 pixels of left drag turn the turntable by one radian; the elevation stops at pi/2.
    viewer_->resetView();
    const float before = viewer_->azimuthAngle();
    // The first move carries no button, so it only records the position that the next drag is
    // measured from.
    SendMessageA(viewer_->handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); // no button: only remembered
    // A 200-pixel drag to the right at 200 pixels per radian turns the azimuth by 1.
    SendMessageA(viewer_->handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 10));
    EXPECT_NEAR(viewer_->azimuthAngle(), before + 1.0f, 1e-6);
    // A long downward drag takes elevation past its limit, and it is expected to stop at exactly
    // pi / 2.
    SendMessageA(viewer_->handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 1000));
    EXPECT_FLOAT_EQ(viewer_->elevationAngle(), 3.14159265f / 2.0f);

    // Ctrl with the left button alone does nothing.
    const QanMat3 rotation = viewer_->rotation();
    SendMessageA(viewer_->handle(), WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(0, 0));
    EXPECT_EQ(viewer_->rotation(), rotation);

    int sx = 0;
    int sy = 0;
    // Returns false yet still writes a scale of 1 to both outputs.
    EXPECT_FALSE(viewer_->measurePixelScale(&sx, &sy));
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
}

TEST_F(QanWin3dCSamTest, FollowsTheWindowSizeAndShowsTheLightIndicatorOnRequest)
{
    // SWP_NOMOVE keeps the position, so only the size changes; the size is restored below because
    // SetUp does not reset it.
    SetWindowPos(viewer_->handle(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    QimRgbaImage image = viewer_->frame();
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.height(), 100);
    SetWindowPos(viewer_->handle(), nullptr, 0, 0, 160, 120, SWP_NOZORDER | SWP_NOMOVE);

    // The indicator sphere sits in the lower-left corner, over the background.
    const auto cornerBackground = [](const QimRgbaImage& frame) {
        int count = 0;
        for (int y = 100; y < 120; ++y)
            for (int x = 0; x < 20; ++x)
                count += isBackground(frame.pixel(x, y));
        return count;
    };
    const int without = cornerBackground(viewer_->frame());
    viewer_->render(true);
    QimRgbaImage withIndicator;
    viewer_->readFrameBuffer(withIndicator, true, 1, 1);
    // The indicator must cover more than 50 of the corner's 20 x 20 = 400 pixels.
    EXPECT_LT(cornerBackground(withIndicator), without - 50);
}

TEST_F(QanWin3dCSamTest, LightPresetsSetEveryLight)
{
    // Preset 2 turns on lights 0 to 2 and puts light 1 at azimuth -55.
    viewer_->setLightPreset(2);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(viewer_->lightsEnabled[i]) << i;
    EXPECT_FLOAT_EQ(viewer_->lightAzimuth(1), -55.0f);
    // Preset 0 turns lights 1 and 2 off and sets their angles and levels to 0.
    viewer_->setLightPreset(0);
    EXPECT_FALSE(viewer_->lightsEnabled[1]);
    EXPECT_FALSE(viewer_->lightsEnabled[2]);
    EXPECT_EQ(viewer_->lightAzimuth(1), 0.0f);
    EXPECT_EQ(viewer_->lightElevation(2), 0.0f);
    EXPECT_EQ(viewer_->lightLevel(7), 0.0f);
    // A light from behind leaves the face's middle at the ambient level only.
    viewer_->setTextureOn(false);
    const int front = viewer_->frame().pixel(80, 60).r;
    viewer_->setLightAzimuth(0, 180.0f);
    // The new azimuth is passed to OpenGL by applyLights before the frame is drawn.
    viewer_->applyLights();
    const int behind = viewer_->frame().pixel(80, 60).r;
    EXPECT_LT(behind, front - 40);
    // SetUp does not reset the lights, so the preset is restored here.
    viewer_->setLightPreset(0);
}

TEST_F(QanWin3dCSamTest, KeyListGoesToStandardOutput)
{
    testing::internal::CaptureStdout();
    SendMessageA(viewer_->handle(), WM_CHAR, 'h', 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with these lines.
    EXPECT_EQ(printed.rfind("\nh Help: prints this list\ni Image snapshot of current render\n", 0), 0u);
    EXPECT_NE(printed.find("\nCtrl-R Toggle 3DOF / Azimuth-Elevation rotation\n"), std::string::npos);

    // 'P' switches to the orthographic camera and back.
    SendMessageA(viewer_->handle(), WM_CHAR, 'P', 0);
    EXPECT_FALSE(viewer_->isPerspective());
    SendMessageA(viewer_->handle(), WM_CHAR, 'P', 0);
    EXPECT_TRUE(viewer_->isPerspective());
}

TEST_F(QanWin3dCSamTest, PicksAVertexOnlyWhilePickingIsOn)
{
    QanSurfMixC* part = model_->part("dome");
    ASSERT_NE(part, nullptr);
    // Without picking the click changes nothing.
    SendMessageA(viewer_->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 60));
    EXPECT_TRUE(part->markedVertices().empty());

    SendMessageA(viewer_->handle(), WM_CHAR, 'z', 0);
    EXPECT_TRUE(viewer_->vertexPicking);
    testing::internal::CaptureStdout();
    SendMessageA(viewer_->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 60));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(part->markedVertices().size(), 1u);
    EXPECT_EQ(printed, "vtxId = " + std::to_string(part->markedVertices()[0]) + "\n");
    // The marked vertex shows as a green point.
    viewer_->setTextureOn(false);
    const QimRgbaImage image = viewer_->frame();
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            green += image.pixel(x, y).g > 200 && image.pixel(x, y).r < 60;
    EXPECT_GT(green, 0);

    // 'u' removes the marked vertex, and a second 'z' turns picking off again.
    SendMessageA(viewer_->handle(), WM_CHAR, 'u', 0);
    EXPECT_TRUE(part->markedVertices().empty());
    SendMessageA(viewer_->handle(), WM_CHAR, 'z', 0);
    EXPECT_FALSE(viewer_->vertexPicking);
}

TEST_F(QanWin3dCSamTest, PicksASurfacePointAndReportsItsPlace)
{
    QanSurfMixC* part = model_->part("dome");
    SendMessageA(viewer_->handle(), WM_CHAR, 'x', 0);
    EXPECT_TRUE(viewer_->surfacePointPicking);
    testing::internal::CaptureStdout();
    SendMessageA(viewer_->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 60));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(part->surfacePoints().size(), 1u);
    const QanSurfacePoint& point = part->surfacePoints()[0];
    EXPECT_EQ(point.label, "Fiducial");
    // The three weights place the point inside its facet, so they add up to 1.
    EXPECT_NEAR(point.w0 + point.w1 + point.w2, 1.0f, 1e-5);
    // "Index: f trilinear: (+w0,+w1,+w2) position: (x,y,z)"
    EXPECT_EQ(printed.rfind("Index: " + std::to_string(point.facet) + " trilinear: (+", 0), 0u) << printed;
    EXPECT_NE(printed.find(") position: ("), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\n');

    SendMessageA(viewer_->handle(), WM_CHAR, 'u', 0);
    EXPECT_TRUE(part->surfacePoints().empty());
    SendMessageA(viewer_->handle(), WM_CHAR, 'x', 0);
    EXPECT_FALSE(viewer_->surfacePointPicking);

    // The display window may turn both kinds on: one click then does both.
    viewer_->vertexPicking = viewer_->surfacePointPicking = true;
    testing::internal::CaptureStdout();
    SendMessageA(viewer_->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 60));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(part->markedVertices().size(), 1u);
    EXPECT_EQ(part->surfacePoints().size(), 1u);
    viewer_->vertexPicking = viewer_->surfacePointPicking = false;
    // The model is shared by the whole suite, so the marks this click made are removed to leave
    // the part empty.
    part->popMarkedVertex();
    part->popSurfacePoint();
}

TEST_F(QanWin3dCSamTest, SavesASnapshotThroughTheSaveDialog)
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "\\snapshot.bmp";
    // Any older file is removed, so a successful load below proves that this save wrote it.
    DeleteFileA(path.c_str());
    // The dialog opens on its first filter, Windows Bitmap.
    nextDialogTypes(path);
    SendMessageA(viewer_->handle(), WM_CHAR, 'v', 0);
    // The dialog must have been answered before the file can exist.
    ASSERT_TRUE(dialogUser.acted);
    QimRgbaImage saved;
    ASSERT_TRUE(qimLoadBmp(path, saved));
    EXPECT_EQ(saved.width(), 160);
    EXPECT_EQ(saved.height(), 120);
}

TEST_F(QanWin3dCSamTest, AlphaFacetsSortFarthestFirst)
{
    // Three triangles at depths 0.5, -0.5 and 0.5 under identity matrices: the two far ones
    // come first, the later of them before the earlier.
    modelfiles::TriContent tri;
    tri.vertices = {{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, {0, 0, -0.5f}, {1, 0, -0.5f}, {0, 1, -0.5f}};
    tri.triangles = {{0, 1, 2}, {3, 4, 5}, {2, 1, 0}};
    ASSERT_TRUE(modelfiles::writeTriFile("layers.tri", tri));
    // A mesh loaded on its own, outside the fixture's model, sorted in the current context.
    QanSurfGlMixC layers;
    ASSERT_TRUE(layers.loadMesh("layers.tri"));
    // Identity projection and modelview make each facet's depth follow its vertices' z directly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    layers.sortFacetsByDepth();
    EXPECT_EQ(layers.sortedFacetOrder(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(QanWin3dCSamTest, InvalidLightsPresetsAndOpacitiesAreReported)
{
    namespace ids = internal_error_ids;
    // Collects the internal error reports made while it exists.
    InternalErrorRecorder errors;
    const float opacity = viewer_->underlayAlpha();
    viewer_->setLightPreset(4);
    viewer_->setLightAzimuth(3, 10.0f);
    viewer_->setUnderlayOpacity(1.5f);
    viewer_->setUnderlayOpacity(-0.5f);

    // Each of the four invalid calls must report exactly once, in call order.
    ASSERT_EQ(errors.count(), 4u);
    const InternalErrorId expected[] = {ids::viewerLightPreset, ids::viewerLightAzimuthIndex,
                                        ids::viewerOpacityAboveOne, ids::viewerOpacityBelowZero};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(errors.reports()[i].id.source, expected[i].source) << i;
        // A report is identified by its source and line, so both must match the expected id.
        EXPECT_EQ(errors.reports()[i].id.line, expected[i].line) << i;
    }
    // The rejected preset 4 leaves the earlier choice, preset 0, in place, and the rejected
    // opacities leave the opacity as it was.
    EXPECT_EQ(viewer_->chosenLightPreset(), 0u);
    EXPECT_EQ(viewer_->underlayAlpha(), opacity);
}

// The model set the build generates, loaded as the program loads it at start.
class QanWin3dCSamFace : public testing::Test {
protected:
    void SetUp() override
    {
        // Skips the whole test when the model set has not been generated in the program folder.
        if (GetFileAttributesA((root + "/csamDefault/main.qx3d").c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "the build has not generated the model set in " << root;
        face.setGraphics(&graphics);
        // Controls are loaded before the parts are added from their base files.
        ASSERT_TRUE(face.loadControls(root + "/qd.ctl"));
        for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
            ASSERT_TRUE(face.addPartFromBase(root + "/csamDefault/" + part)) << part;
    }

    const std::string root = PLASTIQ_PROGRAM_FOLDER;
    QanViewGraphicsC graphics;
    QanCompSamC face;
};

// A face for a person to look at (face.bmp).
TEST_F(QanWin3dCSamFace, ShowsTheGeneratedModelSet)
{
    TestViewer viewer;
    ASSERT_TRUE(viewer.loadModelInfo(root + "/csamDefault/main.qx3d"));
    ASSERT_TRUE(viewer.create(&face, nullptr, nullptr, 0, 0, 240, 320));
    viewer.setBackgroundColour(RGB(40, 40, 60));

    QimRgbaImage image = viewer.frame();
    const QimRgba8 middle = image.pixel(120, 160);
    EXPECT_GT(middle.r, middle.b) << "skin is warmer than the background";
    // The background pixel keeps alpha 0 in the frame buffer.
    EXPECT_EQ(image.pixel(2, 2), (QimRgba8{40, 40, 60, 0}));

    // The digit keys choose a texture control, at most the last; '+' raises it by 0.5.
    const int controls = face.sliderCount(1, 0);
    ASSERT_GT(controls, 0);
    SendMessageA(viewer.handle(), WM_CHAR, '9', 0);
    // '9' picks control 9, limited to the last control; for example, with 4 controls it picks
    // control 3.
    EXPECT_EQ(viewer.selectedTextureControl(), std::min(9, controls - 1));
    const float before = face.sliderValue(1, 0, viewer.selectedTextureControl());
    SendMessageA(viewer.handle(), WM_CHAR, '+', 0);
    EXPECT_NEAR(face.sliderValue(1, 0, viewer.selectedTextureControl()), before + 0.5f, 1e-3);
    // '-' takes the 0.5 back off the selected control.
    SendMessageA(viewer.handle(), WM_CHAR, '-', 0);

    image = viewer.frame();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.writableRow(y)[x].a = 255;
    ASSERT_TRUE(qimSaveBmp("face.bmp", image));
}

// A part removed and added again, as Change Model Parts shows it again, holds the texture the part
// loaded with the model held: the same size and sampling, and the same texels with the detail
// texture, the gamma and the coefficients applied.
TEST_F(QanWin3dCSamFace, APartAddedAgainHoldsTheTextureOfThePartLoadedWithTheModel)
{
    TestViewer viewer;
    ASSERT_TRUE(viewer.create(&face, nullptr, nullptr, 0, 0, 240, 320));
    // The detail texture, gamma and slider values are set before the loaded part's texture is
    // read, so its texels include them.
    ASSERT_TRUE(face.addDetailTexture(root + "/Detail/Pores.bmp"));
    ASSERT_TRUE(face.selectDetailTexture(1));
    face.setTextureGamma(1.8f);
    face.setSliderValue(1, 0, 0, 2.0f);
    face.setSliderValue(0, 0, 0, -1.5f);
    expectTrilinearSampling(textureObjectState(viewer.lightingTextureName()), "the lighting map");

    const QanSurfGlMixC* skin = dynamic_cast<const QanSurfGlMixC*>(face.part("skin_hi"));
    ASSERT_NE(skin, nullptr);
    const TextureObjectState loaded = textureObjectState(static_cast<unsigned int>(skin->colourTextureName()));
    expectTrilinearSampling(loaded, "the loaded part's colour");
    expectTrilinearSampling(textureObjectState(static_cast<unsigned int>(skin->specularTextureName())),
                            "the loaded part's highlights");

    // What Change Model Parts does with a part hidden and then shown again.
    const QanCoeffSet coeffs = face.coeffs();
    face.removePart("skin_hi");
    // Draws a frame while the skin part is missing, as the window would between removing and
    // adding it again.
    viewer.frame();
    ASSERT_TRUE(face.addPartFromBase(root + "/csamDefault/skin_hi"));
    face.refreshPart("skin_hi");
    face.setCoeffs(coeffs);
    face.setTextureGamma(1.8f);
    viewer.setTextureOn(true);

    skin = dynamic_cast<const QanSurfGlMixC*>(face.part("skin_hi"));
    ASSERT_NE(skin, nullptr);
    const TextureObjectState again = textureObjectState(static_cast<unsigned int>(skin->colourTextureName()));
    expectTrilinearSampling(again, "the colour of the part added again");
    expectTrilinearSampling(textureObjectState(static_cast<unsigned int>(skin->specularTextureName())),
                            "the highlights of the part added again");
    ASSERT_EQ(again.width, loaded.width);
    ASSERT_EQ(again.height, loaded.height);
    // Pairs the texels with not_equal_to and sums the results with plus, counting the texels that
    // differ; for example, 3 unequal texels give 0 + 1 + 1 + 1 = 3. The sizes were asserted equal
    // above, so both ranges have the same length.
    const auto differing = std::inner_product(again.texels.begin(), again.texels.end(), loaded.texels.begin(), 0,
                                              std::plus<>(), std::not_equal_to<>());
    EXPECT_EQ(differing, 0) << "texels apart: the detail, gamma and coefficients reach the part again";
}
