// The face viewer's camera: turntable or free rotation, pan, field of view and distance.

#include "plastiq/view/QanWin3dCSam.h"

#include "plastiq/face/KeywordFile.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace {

// Holds the viewer's camera. In turntable mode azimuth and elevation, in radians, are combined
// with a fixed model rotation into viewRotation. Free rotation multiplies each mouse step straight
// into viewRotation and leaves the angles alone. resetView frames the model from its bounding box.
// Pan steps scale with distance and field of view in perspective, or with model size in
// orthographic. Drag deltas are measured from lastMouseX and lastMouseY, which the input handler
// updates after each move.
constexpr float pi = 3.14159265f;
// Mouse pixels per radian of turn and per unit of pan.
constexpr float dragPixels = 200.0f;

// Asks for the byte count with a null buffer first, then converts into a string of that size using
// the ANSI code page; an empty input yields an empty string.
std::string toAnsi(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

} // namespace

void QanWin3dCSamC::rebuildViewRotation()
{
    viewRotation =
        qanMat3Multiply(qanMat3Multiply(qanMat3RotationY(azimuth), qanMat3RotationX(elevation)), modelRotation);
}

// Without a model the previous centre and size stay. A box from (-1,-2,0) to (1,2,1) gives centre
// (0,0,0.5), modelSize 4 and distance 12.
void QanWin3dCSamC::resetView()
{
    if (model != nullptr) {
        QanVec3f low{};
        QanVec3f high{};
        model->boundingBox(low, high);
        centre = {(low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, (low[2] + high[2]) / 2.0f};
        modelSize = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    }
    azimuth = 0.35f;
    elevation = 0.2f;
    panX = panY = 0.0f;
    fovDegrees = 17.0f;
    distance = 3.0f * modelSize;
    orthoScale = 1.0f;
    rebuildViewRotation();
}

void QanWin3dCSamC::setAzimuthElevation(float newAzimuth, float newElevation)
{
    azimuth = newAzimuth;
    elevation = newElevation;
    rebuildViewRotation();
}

void QanWin3dCSamC::setPanDegrees(float degrees)
{
    azimuth = degrees * 3.14159f / 180.0f;
    rebuildViewRotation();
}

void QanWin3dCSamC::setTiltDegrees(float degrees)
{
    // A tilt of 0 gives the default elevation of 0.2 radians.
    elevation = (degrees - 11.46f) * -3.14159f / 180.0f;
    rebuildViewRotation();
}

void QanWin3dCSamC::setRotation3Dof(bool on)
{
    // Leaving free rotation snaps the view back to the stored angles, since free drags changed
    // only viewRotation.
    if (threeDof && !on)
        rebuildViewRotation();
    threeDof = on;
}

void QanWin3dCSamC::setFovAngle(float degrees)
{
    if (degrees == fovDegrees)
        return;
    fovDegrees = std::clamp(degrees, 0.0f, 90.0f);
}

void QanWin3dCSamC::setDistanceRatio(float ratio)
{
    // The ratio is in model sizes: 2 with modelSize 4 places the camera at 8, and it is never
    // nearer than one model size.
    distance = std::clamp(ratio, 1.0f, 10000.0f) * modelSize;
}

void QanWin3dCSamC::setOrthoScale(float scale)
{
    orthoScale = std::clamp(scale, 0.0001f, 10000.0f);
}

void QanWin3dCSamC::setPerspective(bool on)
{
    perspective = on;
    redraw(false);
}

void QanWin3dCSamC::togglePerspective()
{
    setPerspective(!perspective);
}

float QanWin3dCSamC::tanHalfFov() const
{
    // A 25 degree field gives tan(12.5°), about 0.22; the floor keeps pan steps nonzero at a zero
    // field.
    return std::max(std::tan(fovDegrees * 0.017453292f / 2.0f), 0.0001f);
}

bool QanWin3dCSamC::loadModelInfo(const std::string& keywordFile)
{
    QutKeywordFileC keywords;
    if (!keywords.load(keywordFile))
        return false;
    std::wstring description;
    if (keywords.getDescription(description))
        modelName = toAnsi(description);

    QanMat3 turn = qanMat3Identity();
    double angle = 0.0;
    float axis[3] = {};
    if (keywords.getXfmRotAngle(angle) && keywords.getXfmRotAxis(axis))
        turn = qanMat3AxisAngle(static_cast<float>(angle), axis[0], axis[1], axis[2]);
    // viewRotation is not rebuilt here, so the new model rotation shows at the next rebuild.
    modelRotation = qanMat3Multiply(qanMat3RotationZ(-90.0f * 0.017453292f), turn);
    return true;
}

void QanWin3dCSamC::dragRotate(int x, int y)
{
    const float dx = static_cast<float>(x - lastMouseX);
    const float dy = static_cast<float>(y - lastMouseY);
    if (threeDof) {
        viewRotation = qanMat3Multiply(
            qanMat3Multiply(qanMat3RotationX(dy / dragPixels), qanMat3RotationY(dx / dragPixels)), viewRotation);
        return;
    }
    // 200 pixels turn one radian; azimuth wraps into -pi..pi, so 3.1 plus a 100-pixel drag reaches
    // 3.6 and wraps to about -2.68.
    azimuth += dx / dragPixels;
    elevation += dy / dragPixels;
    if (azimuth > pi)
        azimuth -= 2.0f * pi;
    if (azimuth < -pi)
        azimuth += 2.0f * pi;
    elevation = std::clamp(elevation, -pi / 2.0f, pi / 2.0f);
    rebuildViewRotation();
}

void QanWin3dCSamC::dragTranslate(int x, int y)
{
    const float dx = static_cast<float>(x - lastMouseX);
    const float dy = static_cast<float>(y - lastMouseY);
    if (perspective) {
        // A pixel pans by tanHalfFov * distance / 200: with 17 degrees and distance 12 that is
        // about 0.009. Screen y grows downward, hence the minus below.
        panX += tanHalfFov() * dx * distance / dragPixels;
        panY -= tanHalfFov() * dy * distance / dragPixels;
    } else {
        panX += dx * modelSize / 400.0f;
        panY -= dy * modelSize / 400.0f;
    }
}
