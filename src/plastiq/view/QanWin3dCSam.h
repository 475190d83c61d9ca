#pragma once
// The OpenGL window that shows the composite face model: camera (perspective or orthographic,
// turntable or free rotation), three directional lights with presets and the lighting sphere map
// built from them, a photograph behind or over the face, a sphere showing the first light's
// direction, vertex and surface-point picking, key commands and snapshots.

#include "plastiq/face/CompSam.h"
#include "plastiq/image/QimMipMapT.h"
#include "plastiq/view/QanMat3.h"
#include "plastiq/view/QanSurfRender.h"
#include "plastiq/view/QanWin3d.h"

#include <array>
#include <string>

class QanWin3dCSamC : public QanWin3dC {
public:
    explicit QanWin3dCSamC(bool quitOnDestroy);
    ~QanWin3dCSamC() override;

    // Attaches the model (required) and creates the window; a null instance means this module.
    bool create(QanCompSamC* model, HINSTANCE instance, HWND parent, int x, int y, int width, int height);

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    void onSize(HWND window, UINT type, int cx, int cy) override;
    virtual void onMouseMove(HWND window, int x, int y, WPARAM keys);
    virtual void onLButtonDown(HWND window, bool doubleClick, int x, int y, WPARAM keys);
    virtual void onChar(HWND window, int character, int repeat);
    void onPaint(HWND window) override;

    bool makeCurrent();

    // Camera.
    void resetView();
    void setAzimuthElevation(float azimuth, float elevation);
    void setPanDegrees(float degrees);
    void setTiltDegrees(float degrees);
    void setRotation3Dof(bool on);
    void setFovAngle(float degrees);
    void setDistanceRatio(float ratio);
    void setOrthoScale(float scale);
    void setPerspective(bool on);
    void togglePerspective();
    bool loadModelInfo(const std::string& keywordFile);
    void dragRotate(int x, int y);
    void dragTranslate(int x, int y);

    // Lights (angles in degrees).
    float lightLevel(unsigned i) const;
    float lightAzimuth(unsigned i) const;
    float lightElevation(unsigned i) const;
    void setLightLevel(unsigned i, float level);
    void setLightEnabled(unsigned i, bool on);
    void setLightAzimuth(unsigned i, float degrees);
    void setLightElevation(unsigned i, float degrees);
    void setLightPreset(unsigned preset);
    void setTextureOn(bool on);
    // Smooth (true) or flat shading; takes effect at the next render.
    void setSmoothShading(bool on) { smooth = on; }
    void applyLights();
    void setBackgroundColour(COLORREF colour);

    // The photograph shown behind or over the face.
    void setUnderlayImage(const QimRgbaImage& image);
    void setUnderlayOpacity(float opacity);
    void clearUnderlay();
    void dragUnderlay(int dx, int dy);
    void zoomUnderlay(int dy);

    // Drawing and read-back.
    void render(bool showLightIndicator);
    void redraw(bool showLightIndicator);
    bool measurePixelScale(int* scaleX, int* scaleY);
    void saveSnapshot(HWND owner);
    void showSnapshot();
    void printKeyHelp() const;

    // Display flags the pages set directly, then re-apply the lights or repaint.
    bool wireframe = false;
    bool shiny = false;
    bool threeDof = false;
    bool underlayBehind = false;
    // Read by the display window while it leaves the mouse to this window.
    bool vertexPicking = false;
    bool surfacePointPicking = false;
    float ambient = 0.4f;
    std::array<float, 3> lightLevels{0.6f, 0.2f, 0.2f};
    std::array<float, 3> lightAzimuths{0.0f, 20.0f, -20.0f};
    std::array<float, 3> lightElevations{0.0f, 20.0f, 20.0f};
    std::array<bool, 3> lightsEnabled{true, false, false};

    // Read-only views for the shell and for tests.
    QanCompSamC* faceModel() const { return model; }
    bool isPerspective() const { return perspective; }
    bool isTextureOn() const { return textureOn; }
    bool isSmooth() const { return smooth; }
    float azimuthAngle() const { return azimuth; }
    float elevationAngle() const { return elevation; }
    float cameraDistance() const { return distance; }
    float fieldOfView() const { return fovDegrees; }
    float orthographicScale() const { return orthoScale; }
    float sizeOfModel() const { return modelSize; }
    const QanMat3& rotation() const { return viewRotation; }
    int selectedTextureControl() const { return selectedControl; }
    unsigned chosenLightPreset() const { return lightPreset; }
    float underlayAlpha() const { return underlayOpacity; }
    bool hasUnderlay() const { return !underlayMipMap.levels.empty(); }
    COLORREF background() const { return backgroundColour; }
    float underlayAspectRatio() const { return underlayAspect; }
    const QimMipMapT<QimRgba8>& underlayChain() const { return underlayMipMap; }

protected:
    bool initGl();
    void forgetPartTextureNames();
    void setProjection();
    void drawUnderlay(bool blended);
    void drawLightIndicator();
    void buildLightingMap(const std::vector<QanLight>& lights, float ambientLevel);
    void uploadUnderlayTexture();
    void rebuildViewRotation();
    float tanHalfFov() const;
    // The part picking works on: the model's only part, or null.
    QanSurfMixC* singlePart() const;
    // The winding flag of the model's parts (false without parts).
    bool modelWinding() const;
    // The current camera as the parts' picking sees it; the display window picks with it too.
    QanPickView pickView();
    void pickAt(int x, int y);
    void pickVertexAt(QanSurfMixC& part, int x, int y, const QanPickView& view);
    void pickSurfacePointAt(QanSurfMixC& part, int x, int y, const QanPickView& view);
    void setPickCursor(HWND window, bool picking);

    int clientWidth = 450;
    int clientHeight = 450;
    QanCompSamC* model = nullptr;
    int lastMouseX = 0;
    int lastMouseY = 0;
    QanVec3f centre{};
    float modelSize = 1.0f;
    bool textureOn = true;
    bool smooth = true;
    unsigned lightPreset = 0;
    bool perspective = true;
    std::string modelName = "Unnamed Model";
    int selectedControl = 0;
    COLORREF backgroundColour = 0;
    std::string pointLabel = "Fiducial";
    unsigned int lightingTexture = 0;
    float fovDegrees = 25.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    float distance = 3.0f;
    float azimuth = 0.35f;
    float elevation = 0.2f;
    QanMat3 viewRotation = qanMat3Identity();
    QanMat3 modelRotation = qanMat3Identity();
    float orthoScale = 1.0f;
    QimMipMapT<QimRgba8> underlayMipMap;
    unsigned int underlayTexture = 0;
    float underlayOpacity = 0.4f;
    float underlayAspect = 1.0f;
    float underlayZoom = 1.0f;
    float underlayPanX = 0.0f;
    float underlayPanY = 0.0f;
    QanSurfGlMixC indicatorSphere;
};
