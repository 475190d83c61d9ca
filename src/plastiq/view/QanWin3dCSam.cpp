// The face viewer's window, OpenGL set-up, lights and drawing.

#include "plastiq/view/QanWin3dCSam.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/view/QanGlIdentityScope.h"
#include "plastiq/view/QanLightingMap.h"
#include "plastiq/view/QanMipMapBuild.h"
#include "platform/win/ScopedDc.h"

#include <windowsx.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace ids = internal_error_ids;

QanWin3dCSamC::QanWin3dCSamC(bool quitOnDestroy) : QanWin3dC(quitOnDestroy)
{
    title = "Face Model Display";
}

QanWin3dCSamC::~QanWin3dCSamC()
{
    if (underlayTexture != 0)
        glDeleteTextures(1, &underlayTexture);
}

// The model is stored before the window is made, because initGl, which onCreate calls, fails
// without one.
bool QanWin3dCSamC::create(QanCompSamC* faceModel, HINSTANCE instance, HWND parent, int x, int y, int width, int height)
{
    if (faceModel == nullptr)
        return false;
    model = faceModel;
    if (instance == nullptr)
        instance = GetModuleHandleA(nullptr);
    return registerClass(instance) && QanWinBasicC::create(instance, parent, x, y, width, height);
}

void QanWin3dCSamC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = "Face Model Display";
    // With a default size, the outer size is the stored client size grown by the frame that this
    // style and extended style add.
    if (params.cx == CW_USEDEFAULT || params.cy == CW_USEDEFAULT) {
        RECT wanted{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&wanted, static_cast<DWORD>(params.style), FALSE, params.dwExStyle);
        params.cx = wanted.right - wanted.left;
        params.cy = wanted.bottom - wanted.top;
    } else {
        // With a given outer size, the frame is measured on a 100 x 100 client and taken off: if
        // the adjusted rectangle is 116 x 139, an 800 x 600 window leaves a 784 x 561 client.
        RECT frame{0, 0, 100, 100};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(params.style), FALSE, params.dwExStyle);
        clientWidth = params.cx - (frame.right - frame.left - 100);
        clientHeight = params.cy - (frame.bottom - frame.top - 100);
    }
    // Only when both coordinates default is the window put at the work area's top-left corner,
    // which leaves out the taskbar.
    if (params.x == CW_USEDEFAULT && params.y == CW_USEDEFAULT) {
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        params.x = work.left;
        params.y = work.top;
    }
}

LRESULT QanWin3dCSamC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        onChar(window, static_cast<int>(wParam), LOWORD(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, GET_X_LPARAM(lParam), HIWORD(lParam), wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onLButtonDown(window, false, GET_X_LPARAM(lParam), HIWORD(lParam), wParam);
        return 0;
    default:
        // Creation, destruction, sizes and painting.
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool QanWin3dCSamC::onCreate(HWND window, CREATESTRUCTA* params)
{
    // The base makes the context and makes it current; the clear colour and the GL set-up below
    // need it.
    if (!QanWin3dC::onCreate(window, params))
        return false;
    setBackgroundColour(backgroundColour);
    return initGl();
}

void QanWin3dCSamC::onDestroy(HWND window)
{
    // Deleted here while the context still exists, since the base call below releases it, and
    // zeroed so the next context's initGl starts without these names.
    if (lightingTexture != 0) {
        glDeleteTextures(1, &lightingTexture);
        lightingTexture = 0;
    }
    // Texture objects die with the context. The photograph's chain stays with the object, and
    // the next window of the object uploads it into its own context.
    if (underlayTexture != 0) {
        glDeleteTextures(1, &underlayTexture);
        underlayTexture = 0;
    }
    QanWin3dC::onDestroy(window);
}

void QanWin3dCSamC::onSize(HWND window, UINT type, int cx, int cy)
{
    // The base call comes first so the hidden window is large enough before the viewport grows to
    // the new size.
    QanWin3dC::onSize(window, type, cx, cy);
    if (type == SIZE_MINIMIZED)
        return;
    clientWidth = cx;
    clientHeight = cy;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(viewport[0], viewport[1], cx, cy);
    // render dereferences the model, so there is no redraw before one is set.
    if (model != nullptr)
        redraw(false);
}

void QanWin3dCSamC::onPaint(HWND window)
{
    // The frame is drawn through the GL context and shown by presentFrame, not through the paint
    // DC.
    const ScopedPaintDc paint(window);
    redraw(false);
}

bool QanWin3dCSamC::makeCurrent()
{
    const bool current = wglMakeCurrent(hdc.get(), hglrc.get()) != FALSE;
    internalCheck(current, ids::viewerMakeCurrent);
    return current;
}

bool QanWin3dCSamC::initGl()
{
    if (model == nullptr)
        return false;
    resetView();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float noAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With the global ambient black and a non-local viewer, the only ambient light is light 0's
    // term set in applyLights, and highlights use a fixed view direction.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glReadBuffer(GL_BACK);
    glDepthFunc(GL_LEQUAL);

    // One error check covers the whole set-up above; the error is printed and reported, and set-up
    // still continues.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::cout << "OpenGL Intialization: error status: " << error << "\n";
        internalError(ids::viewerGlSetUp);
    }
    // The lighting texture is made once per context: onDestroy deletes it and resets the name to
    // 0, so a later window makes its own.
    if (lightingTexture == 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        glGenTextures(1, &lightingTexture);
        qanSetMipMapSampling(lightingTexture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // Parts forget names from an earlier context before the model gets the lighting texture's name
    // and they claim new ones.
    forgetPartTextureNames();
    model->setTextureOption(static_cast<int32_t>(lightingTexture));
    indicatorSphere.forgetTextureNames();
    indicatorSphere.initGl(0);
    // setTextureOn applies the lights, so the stored light values, the lighting map and the parts'
    // lights all reach this context here.
    textureOn = false;
    setTextureOn(true);
    // After the parts have claimed their texture names in this context, so that the new name
    // cannot be one of theirs.
    if (!underlayMipMap.levels.empty()) {
        glGenTextures(1, &underlayTexture);
        uploadUnderlayTexture();
    }
    return true;
}

void QanWin3dCSamC::forgetPartTextureNames()
{
    // The names a part got in an earlier window's context mean nothing in this one, and this
    // context may hand the same numbers to other textures (the indicator's map, the photograph).
    std::vector<std::string> names;
    model->listPartNames(names);
    for (const std::string& name : names)
        if (auto* drawn = dynamic_cast<QanSurfRenderC*>(model->part(name)))
            drawn->forgetTextureNames();
}

void QanWin3dCSamC::setTextureOn(bool on)
{
    textureOn = on;
    // The model's lights take the texture flag, so a change of it re-applies them.
    applyLights();
}

void QanWin3dCSamC::setBackgroundColour(COLORREF colour)
{
    backgroundColour = colour;
    glClearColor(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f, 0.0f);
}

float QanWin3dCSamC::lightLevel(unsigned i) const
{
    return i < 3 ? lightLevels[i] : 0.0f;
}
float QanWin3dCSamC::lightAzimuth(unsigned i) const
{
    return i < 3 ? lightAzimuths[i] : 0.0f;
}
float QanWin3dCSamC::lightElevation(unsigned i) const
{
    return i < 3 ? lightElevations[i] : 0.0f;
}

void QanWin3dCSamC::setLightLevel(unsigned i, float level)
{
    // A bad index is ignored here without a report, unlike the direction setters, which report it.
    if (i >= 3)
        return;
    lightLevels[i] = level;
    applyLights();
}

void QanWin3dCSamC::setLightEnabled(unsigned i, bool on)
{
    if (i >= 3)
        return;
    lightsEnabled[i] = on;
    applyLights();
}

void QanWin3dCSamC::setLightAzimuth(unsigned i, float degrees)
{
    // These setters do not apply the lights: a new direction takes effect at the next applyLights,
    // from a level, switch, preset or texture change.
    if (internalCheck(i <= 2, ids::viewerLightAzimuthIndex))
        lightAzimuths[i] = degrees;
}

void QanWin3dCSamC::setLightElevation(unsigned i, float degrees)
{
    if (internalCheck(i <= 2, ids::viewerLightElevationIndex))
        lightElevations[i] = degrees;
}

void QanWin3dCSamC::setLightPreset(unsigned preset)
{
    if (!internalCheck(preset <= 3, ids::viewerLightPreset))
        return;
    struct Light {
        float level, azimuth, elevation;
        bool on;
    };
    struct Preset {
        float ambient;
        Light lights[3];
    };
    // An empty light entry is level 0, direction 0 and switched off, so presets 0 and 1 light with
    // one light and preset 3 with two.
    static const Preset presets[4] = {
        {0.4f, {{0.6f, 0.0f, 0.0f, true}, {}, {}}},
        {0.4f, {{0.6f, 45.0f, 19.47f, true}, {}, {}}},
        {0.3f, {{0.3f, 55.0f, 22.27f, true}, {0.3f, -55.0f, 22.27f, true}, {0.3f, 0.0f, 26.57f, true}}},
        {0.3f, {{0.4f, 55.0f, 22.27f, true}, {0.4f, -55.0f, 22.27f, true}, {}}},
    };
    lightPreset = preset;
    ambient = presets[preset].ambient;
    for (unsigned i = 0; i < 3; ++i) {
        const Light& light = presets[preset].lights[i];
        lightLevels[i] = light.level;
        lightAzimuths[i] = light.azimuth;
        lightElevations[i] = light.elevation;
        lightsEnabled[i] = light.on;
    }
    applyLights();
}

void QanWin3dCSamC::applyLights()
{
    // Without a context the values wait for initGl, which applies them.
    if (!hglrc)
        return;
    // Light positions are given in eye coordinates.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Only light 0 carries the ambient term, so the ambient level is counted once across the three
    // lights.
    const float ambientColour[4] = {ambient, ambient, ambient, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambientColour);

    std::vector<QanLight> lights;
    for (unsigned i = 0; i < 3; ++i) {
        const QanLight light =
            qanDirectionalLight(lightLevels[i], lightsEnabled[i], lightAzimuths[i], lightElevations[i]);
        // A w of 0 makes each light directional, at an infinite distance along its direction.
        const float position[4] = {light.x, light.y, light.z, 0.0f};
        const float diffuse[4] = {light.r, light.g, light.b, 1.0f};
        glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
        glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
        lights.push_back(light);
    }
    indicatorSphere.buildSpecularMap(1.5f, 1.5f, 0.1f, lights);
    model->setLights(lights, shiny, textureOn);
    if (lightingTexture != 0)
        buildLightingMap(lights, ambient);
}

void QanWin3dCSamC::buildLightingMap(const std::vector<QanLight>& lights, float ambientLevel)
{
    QimMipMapT<QimRgba8> chain;
    qanBuildMipMap(qanBuildLightingImage(lights, ambientLevel), chain);
    // GL errors are checked before and after the upload, so a failure is reported against the step
    // that left it.
    internalCheck(glGetError() == GL_NO_ERROR, ids::viewerLightingMapGlError);
    if (!internalCheck(lightingTexture != 0, ids::viewerLightingMapNoTexture))
        return;
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    qanUploadMipLevels(lightingTexture, chain, maxTextureSize);
    internalCheck(glGetError() == GL_NO_ERROR, ids::viewerLightingMapUploadError);
}

void QanWin3dCSamC::setProjection()
{
    const float w = static_cast<float>(viewportWidth());
    const float h = static_cast<float>(viewportHeight());
    // Only the longer side is stretched: at 800 x 600, sx is 1.333 and sy is 1, so x spans 1.333
    // times the y range and pixels stay square.
    const float sx = h < w ? w / h : 1.0f;
    const float sy = w < h ? h / w : 1.0f;
    // Near and far bracket the model at 0.7 of its size around the distance; the near plane is
    // held at least 1% of the far one, so distance 10 and size 20 give near -4, replaced by 0.24
    // with far 24.
    float nearPlane = distance - 0.7f * modelSize;
    const float farPlane = distance + 0.7f * modelSize;
    if (nearPlane / farPlane < 0.01f)
        nearPlane = 0.01f * farPlane;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (perspective) {
        const float half = tanHalfFov() * distance;
        glFrustum(-half * sx, half * sx, -half * sy, half * sy, nearPlane, farPlane);
    } else {
        const float half = orthoScale * modelSize / 2.0f;
        glOrtho(-half * sx, half * sx, -half * sy, half * sy, nearPlane, farPlane);
    }

    // Eye <- pan and view rotation <- model centred on the origin; OpenGL takes columns first.
    const QanMat3& r = viewRotation;
    // r is read with r[0], r[1], r[2] as its first row, so the matrix applies r itself, with the
    // pan in the translation column.
    const float view[16] = {r[0], r[3], r[6], 0.0f, r[1], r[4], r[7], 0.0f,
                            r[2], r[5], r[8], 0.0f, panX, panY, 0.0f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Applied last to each vertex: the model's centre ends at depth -distance, the depth that the
    // near and far planes are measured from.
    glTranslatef(0.0f, 0.0f, -distance);
    glMultMatrixf(view);
    glTranslatef(-centre[0], -centre[1], -centre[2]);
}

void QanWin3dCSamC::render(bool showLightIndicator)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (underlayBehind)
        drawUnderlay(false);
    setProjection();
    model->render(wireframe, textureOn, smooth);
    drawUnderlay(true);
    if (showLightIndicator)
        drawLightIndicator();
    internalCheck(glGetError() == GL_NO_ERROR, ids::viewerGlErrorAfterRender);
}

void QanWin3dCSamC::redraw(bool showLightIndicator)
{
    render(showLightIndicator);
    presentFrame();
}

void QanWin3dCSamC::drawLightIndicator()
{
    // The sphere is built on first use and kept for later frames.
    if (indicatorSphere.vertexCount() == 0)
        indicatorSphere.makeSphere(1.0f, 4);
    const float w = static_cast<float>(viewportWidth());
    const float h = static_cast<float>(viewportHeight());
    const QanGlIdentityScope identity;
    // The y scale times w/h keeps the sphere round: at 800 x 600 the scales 0.2 and 0.267 both
    // span 80 pixels of the viewport.
    glScalef(0.2f, 0.2f * w / h, -0.2f);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(-3.0f, -3.0f, 3.0f);
    // Clearing depth puts the indicator in front of the model whatever the model's depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    glPolygonOffset(0.0f, 0.0f);

    indicatorSphere.render(false, false, true, false, false);

    // A red line from the light towards the sphere, a blue one from the opposite side.
    const QanLight light0 = qanDirectionalLight(1.0f, true, lightAzimuths[0], lightElevations[0]);
    // The line ends at twice the light's direction vector, beyond the unit sphere when that vector
    // has unit length.
    const float p[3] = {2.0f * light0.x, 2.0f * light0.y, 2.0f * light0.z};
    glDisable(GL_TEXTURE_2D);
    // Lighting and texturing are turned off so the lines take the colours set with glColor3f.
    glDisable(GL_LIGHTING);
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(p[0], p[1], p[2]);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(-p[0], -p[1], -p[2]);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
}

void QanWin3dCSamC::printKeyHelp() const
{
    static const char* const lines[] = {
        "h Help: prints this list",
        "i Image snapshot of current render",
        "k Clear marked vertices",
        "K Display control points",
        "P Perspective/Orthogonal Projection",
        "s Shading flat/smooth",
        "S Calculate and display seams",
        "t Texture mapping off/on",
        "u Undo (if vertex/surface point pick is on)",
        "v Save image to file",
        "w Winding mode CW / CCW",
        "x Toggle surface point picking",
        "z Toggle vertex picking",
        "Ctrl-R Toggle 3DOF / Azimuth-Elevation rotation",
    };
    std::cout << "\n";
    for (const char* line : lines)
        std::cout << line << "\n";
}
