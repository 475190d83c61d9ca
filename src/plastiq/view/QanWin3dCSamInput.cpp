// The face viewer's mouse drags, picking and key commands.

#include "plastiq/view/QanWin3dCSam.h"

#include "plastiq/util/QutVec3f.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Turns mouse and keyboard input into camera, light, underlay and picking changes. onMouseMove
// picks one action from the buttons and modifier keys, runs it, redraws, and records the position
// the next drag is measured from. A left click picks only while a picking mode is on and the model
// has exactly one part; it uses matrices read back after setting the current projection and prints
// results to standard output. In onChar, cases that break share one redraw at the end, and the
// others return without it.
QutVec3f printable(const QanVec3f& v)
{
    return {v[0], v[1], v[2]};
}

} // namespace

void QanWin3dCSamC::onMouseMove(HWND, int x, int y, WPARAM keys)
{
    const bool left = keys & MK_LBUTTON;
    const bool right = keys & MK_RBUTTON;
    const bool control = keys & MK_CONTROL;
    const bool shift = keys & MK_SHIFT;
    // Moving up makes the step above 1: 20 pixels up gives e^0.1, about 1.105, so a 17 degree
    // field becomes about 18.8.
    const float zoomStep = std::exp(static_cast<float>(lastMouseY - y) / 200.0f);

    // Branch order matters: both buttons come first, Control with Shift is tested before Shift
    // alone, and plain left or right drags come last.
    if (left && right) {
        // Both buttons swing the first light, and the indicator shows where it points.
        lightAzimuths[0] += static_cast<float>(x - lastMouseX) * 0.2f;
        lightElevations[0] += static_cast<float>(lastMouseY - y) * 0.2f;
        // The first light turns 0.2 degrees per pixel; applyLights runs before redraw(true) so the
        // shading and the indicator show the new direction.
        applyLights();
        redraw(true);
    } else if (left && control && shift) {
        dragUnderlay(x - lastMouseX, y - lastMouseY);
        redraw(false);
    } else if (left && shift && !control) {
        dragTranslate(x, y);
        redraw(false);
    } else if (left && !control) {
        dragRotate(x, y);
        redraw(false);
    } else if (right && control && shift) {
        zoomUnderlay(y - lastMouseY);
        redraw(false);
    } else if (right && shift && !control) {
        // Dividing by modelSize turns the distance back into a ratio, so setDistanceRatio's limits
        // still hold.
        if (perspective)
            setDistanceRatio(zoomStep * distance / modelSize);
        else
            setOrthoScale(zoomStep * orthoScale);
        redraw(false);
    } else if (right && !control) {
        if (perspective)
            setFovAngle(zoomStep * fovDegrees);
        else
            setOrthoScale(zoomStep * orthoScale);
        redraw(false);
    }
    // Stored on every move, buttons or not, so a drag starts from the real pointer position.
    lastMouseX = x;
    lastMouseY = y;
}

QanSurfMixC* QanWin3dCSamC::singlePart() const
{
    if (model == nullptr)
        return nullptr;
    std::vector<std::string> names;
    model->listPartNames(names);
    // Any other part count, including none, disables picking and the part-based keys.
    return names.size() == 1 ? model->part(names.front()) : nullptr;
}

bool QanWin3dCSamC::modelWinding() const
{
    // Every part follows the model's winding flag, so the first part tells it.
    std::vector<std::string> names;
    // model must be set here: it is dereferenced without a check.
    model->listPartNames(names);
    return !names.empty() && model->part(names.front())->windingFlipped();
}

void QanWin3dCSamC::onLButtonDown(HWND window, bool doubleClick, int x, int y, WPARAM keys)
{
    if (!vertexPicking && !surfacePointPicking) {
        // Without a picking mode, the click goes to default handling, rebuilt from the click flag
        // and coordinates.
        DefWindowProcA(window, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
        return;
    }
    pickAt(x, y);
}

QanPickView QanWin3dCSamC::pickView()
{
    // setProjection runs first so the matrices read back below describe the current camera.
    setProjection();
    QanPickView view;
    view.viewportWidth = viewportWidth();
    view.viewportHeight = viewportHeight();
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView);
    return view;
}

void QanWin3dCSamC::pickAt(int x, int y)
{
    QanSurfMixC* part = singlePart();
    if (part == nullptr)
        return;
    const QanPickView view = pickView();
    // The two kinds are independent: a caller that turns both on gets both.
    if (vertexPicking)
        pickVertexAt(*part, x, y, view);
    if (surfacePointPicking)
        pickSurfacePointAt(*part, x, y, view);
}

void QanWin3dCSamC::pickVertexAt(QanSurfMixC& part, int x, int y, const QanPickView& view)
{
    const int v = part.pickVertex(x, y, view);
    if (v == -1)
        return;
    part.markVertex(v);
    std::cout << "vtxId = " << v << "\n";
    redraw(false);
}

void QanWin3dCSamC::pickSurfacePointAt(QanSurfMixC& part, int x, int y, const QanPickView& view)
{
    QanSurfacePick pick;
    if (!part.pickSurfacePoint(x, y, view, pick))
        return;
    // The point is stored as a facet and three weights under pointLabel; the printed position
    // comes from the same weights.
    part.addSurfacePoint({pick.facet, pick.weights[0], pick.weights[1], pick.weights[2], pointLabel});
    const QanVec3f position = part.facetPoint(pick.facet, pick.weights[0], pick.weights[1], pick.weights[2]);
    std::cout << "Index: " << pick.facet
              << " trilinear: " << printable({pick.weights[0], pick.weights[1], pick.weights[2]})
              << " position: " << printable(position) << "\n";
    redraw(false);
}

void QanWin3dCSamC::setPickCursor(HWND window, bool picking)
{
    HCURSOR cursor = LoadCursorA(nullptr, picking ? IDC_CROSS : IDC_ARROW);
    // Setting the class cursor keeps the choice through later cursor updates; SetCursor shows it
    // at once.
    SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
}

void QanWin3dCSamC::onChar(HWND window, int character, int repeat)
{
    // Control+R arrives in WM_CHAR as character 18.
    constexpr int controlR = 18;
    QanSurfMixC* part = singlePart();
    switch (character) {
    case controlR:
        setRotation3Dof(!threeDof);
        break;
    case 'K':
        break;
    case '+':
    case '-':
        // Changes the slider chosen by the digit keys by 0.5, only if that index exists in slider
        // group (1, 0).
        if (model->sliderCount(1, 0) > selectedControl) {
            const float step = character == '+' ? 0.5f : -0.5f;
            model->setSliderValue(1, 0, selectedControl, model->sliderValue(1, 0, selectedControl) + step);
        }
        break;
    case 'P':
        togglePerspective();
        break;
    case 'S':
        // With no seams found, nothing is marked and no redraw happens; otherwise seam 0 is
        // marked.
        if (part == nullptr || part->findSeams() <= 0)
            return;
        part->markSeam(0);
        break;
    case 'h':
        printKeyHelp();
        return;
    case 'i':
        showSnapshot();
        return;
    case 'k':
        while (part != nullptr && !part->markedVertices().empty())
            part->popMarkedVertex();
        break;
    case 'l':
        wireframe = !wireframe;
        break;
    case 's':
        smooth = !smooth;
        break;
    case 't':
        textureOn = !textureOn;
        break;
    // Undoes the last pick of the active mode; with no mode on, it returns without a redraw.
    case 'u':
        if (part != nullptr && vertexPicking)
            part->popMarkedVertex();
        else if (part != nullptr && surfacePointPicking)
            part->popSurfacePoint();
        else if (!vertexPicking && !surfacePointPicking)
            return;
        break;
    case 'v':
        saveSnapshot(window);
        return;
    case 'w':
        model->setWinding(!modelWinding());
        break;
    case 'x':
        // The two picking modes exclude each other; the cross cursor shows while either is on.
        surfacePointPicking = !surfacePointPicking;
        vertexPicking = false;
        setPickCursor(window, surfacePointPicking);
        return;
    case 'z':
        vertexPicking = !vertexPicking;
        surfacePointPicking = false;
        setPickCursor(window, vertexPicking);
        return;
    default:
        if (character >= '0' && character <= '9') {
            // Digits clamp to the slider count: '7' with four sliders selects 3, and with no
            // sliders the result is 0.
            selectedControl = std::max(0, std::min(character - '0', model->sliderCount(1, 0) - 1));
            return;
        }
        DefWindowProcA(window, WM_CHAR, static_cast<WPARAM>(character), repeat);
        return;
    }
    redraw(false);
}
