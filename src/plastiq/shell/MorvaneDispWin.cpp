/*
 * Mouse handling for the 3D view. Plain left and right drags go to the framework viewer; both
 * buttons together go to the viewer's move handling. Ctrl with the left button grabs the nearest
 * surface vertex and drags it symmetrically, and Ctrl with the right button drags it
 * asymmetrically. The button flags, deformation flags and grabbed part and vertex are set in
 * onButtonDown and startDeform, used in onDragMove and dragStep, and cleared in onButtonUp. Each
 * deformation start sends an undo snapshot to the main window, view changes and ends of drags ask
 * it to repaint the tab host, and lights are read from the settings at creation and written back
 * at destruction.
 */
#include "plastiq/shell/MorvaneDispWin.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/services/MorvaneSettings.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Cursor id 0 means the system arrow; any other id is a cursor resource of the program.
constexpr int kArrow = 0;

bool controlHeld(WPARAM keys)
{
    return keys & MK_CONTROL;
}
bool shiftHeld(WPARAM keys)
{
    return keys & MK_SHIFT;
}

} // namespace

void MorvaneDispWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.style = style;
    params.dwExStyle = exStyle;
    QanWin3dCSamC::getCreateParams(params);
    currentCursor_ = kArrow;
}

LRESULT MorvaneDispWinC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Picking owns the mouse while it is on.
    if (vertexPicking || surfacePointPicking)
        return QanWin3dCSamC::windowProc(window, message, wParam, lParam);
    // The coordinates are unpacked for every message but are only meaningful for the mouse
    // messages below.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_CREATE:
        // Returning -1 from WM_CREATE makes the window creation fail.
        if (!onCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam)))
            return -1;
        readLightSettings();
        return 0;
    case WM_DESTROY:
        writeLightSettings();
        return QanWin3dCSamC::windowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return onButtonDown(window, message == WM_LBUTTONDOWN, wParam, x, y);
    case WM_MOUSEMOVE:
        // Moves with no button held go to the default procedure, so they never reach the drag
        // handling.
        if (!leftDown_ && !rightDown_)
            return DefWindowProcA(window, message, wParam, lParam);
        return onDragMove(window, wParam, x, y);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return onButtonUp(window, message == WM_LBUTTONUP);
    default:
        return QanWin3dCSamC::windowProc(window, message, wParam, lParam);
    }
}

LRESULT MorvaneDispWinC::onButtonDown(HWND window, bool left, WPARAM keys, int x, int y)
{
    (left ? leftDown_ : rightDown_) = true;
    if (left)
        leftDragMovedView_ = false;
    lastMouseX = x;
    lastMouseY = y;
    // With both buttons down no deformation starts and the arrow is shown; the drag then goes to
    // the viewer's move handling.
    if (leftDown_ && rightDown_) {
        setCursor(window, kArrow);
    } else {
        if (left)
            startSymmetricDeform(window, keys, x, y);
        else
            startAsymmetricDeform(window, keys, x, y);
        // With Ctrl held the cursor is left alone, since cursorFor would only give the arrow.
        if (!controlHeld(keys))
            setCursor(window, cursorFor(keys));
    }
    // The press is also passed to the default window procedure, rebuilt from the keys and
    // coordinates.
    return DefWindowProcA(window, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, keys, MAKELPARAM(x, y));
}

int MorvaneDispWinC::cursorFor(WPARAM keys) const
{
    // Example: left alone gives the rotate cursor, left with Shift the translate cursor, right
    // alone the scale cursor; any Ctrl gives the arrow.
    if (leftDown_ && !controlHeld(keys))
        return shiftHeld(keys) ? MORVANE_CURSOR_TRANSLATE : MORVANE_CURSOR_ROTATE;
    if (rightDown_ && !controlHeld(keys))
        return MORVANE_CURSOR_SCALE;
    return kArrow;
}

LRESULT MorvaneDispWinC::onDragMove(HWND window, WPARAM keys, int x, int y)
{
    if (leftDown_ && rightDown_) {
        onMouseMove(window, x, y, keys); // the light follows both buttons
        return 0;
    }
    // A Ctrl pressed during a drag starts a deformation where the mouse is.
    startSymmetricDeform(window, keys, x, y);
    startAsymmetricDeform(window, keys, x, y);
    const int cursor = cursorFor(keys);
    if (cursor != currentCursor_)
        setCursor(window, cursor);
    // Measured against lastMouseX and lastMouseY, which onButtonDown sets, and taken before the
    // drag step runs.
    const bool moved = x != lastMouseX || y != lastMouseY;
    if (symmetricDeform_)
        dragSymmetric(x, y);
    else if (asymmetricDeform_)
        dragAsymmetric(x, y);
    else
        onMouseMove(window, x, y, keys);
    // The Camera page follows the field of view, once per actual change.
    if (rightDown_ && !controlHeld(keys) && moved)
        sendToMainWindow(window, morvaneMsgRepaintTabHost, 0, 0);
    // A turn or a pan; the Camera page follows it when the button is released, since a repaint of
    // the tab host takes several times as long as a step of the view.
    if (leftDown_ && !controlHeld(keys) && moved)
        leftDragMovedView_ = true;
    return 0;
}

LRESULT MorvaneDispWinC::onButtonUp(HWND window, bool left)
{
    (left ? leftDown_ : rightDown_) = false;
    // Ending a deformation repaints the pages and drops the grab, so the next Ctrl-drag picks a
    // vertex again.
    if (deforming()) {
        sendToMainWindow(window, morvaneMsgRepaintTabHost, 0, 0);
        symmetricDeform_ = asymmetricDeform_ = false;
        grabbedPart_.clear();
        grabbedVertex_ = -1;
    } else if (leftDown_ || rightDown_ || (left && leftDragMovedView_)) {
        sendToMainWindow(window, morvaneMsgRepaintTabHost, 0, 0);
    }
    if (left)
        leftDragMovedView_ = false;
    setCursor(window, kArrow);
    return 0;
}

void MorvaneDispWinC::setCursor(HWND window, int cursorId)
{
    HCURSOR cursor = cursorId == kArrow ? LoadCursorA(nullptr, IDC_ARROW)
                                        : LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(cursorId));
    // The class cursor is pointer-sized on 64-bit Windows: GCLP_HCURSOR, not GCL_HCURSOR.
    SetClassLongPtrW(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
    currentCursor_ = cursorId;
}

void MorvaneDispWinC::startSymmetricDeform(HWND window, WPARAM keys, int x, int y)
{
    startDeform(window, true, keys, x, y);
}

void MorvaneDispWinC::startAsymmetricDeform(HWND window, WPARAM keys, int x, int y)
{
    startDeform(window, false, keys, x, y);
}

void MorvaneDispWinC::startDeform(HWND window, bool symmetric, WPARAM keys, int x, int y)
{
    const WPARAM button = symmetric ? MK_LBUTTON : MK_RBUTTON;
    // Example: MK_LBUTTON | MK_CONTROL starts a symmetric deformation; without Ctrl, or with
    // MK_SHIFT added, nothing starts.
    if (!(keys & button) || !controlHeld(keys) || shiftHeld(keys))
        return;
    bool& starting = symmetric ? symmetricDeform_ : asymmetricDeform_;
    bool& other = symmetric ? asymmetricDeform_ : symmetricDeform_;
    // Switching kinds keeps grabbedPart_ and grabbedVertex_, so no new pick is made, but a new
    // undo snapshot is pushed.
    if (other) {
        // The other kind hands over its grabbed vertex.
        other = false;
        starting = true;
        pushUndoSnapshot(window);
    } else if (!starting && pickDeformVertex(x, y)) {
        starting = true;
        pushUndoSnapshot(window);
    }
}

bool MorvaneDispWinC::pickDeformVertex(int x, int y)
{
    // The start point is stored before any check can fail, so the first drag step measures from
    // the press.
    deformX_ = x;
    deformY_ = y;
    if (!model || !makeCurrent())
        return false;
    const QanPickView view = pickView();
    std::vector<std::string> parts;
    std::vector<QanVec3f> points;
    model->pickSurfacePoints(x, y, view, parts, points);
    if (parts.empty())
        return false;
    // The hit nearest the viewer: furthest along the backward axis.
    const QanVec3f backward = viewAxes().backward;
    // Example: for two hits, the second replaces the first only when it lies further along the
    // backward axis, that is, nearer the viewer; equal depths keep the earlier hit.
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (qanDot3(points[i] - points[best], backward) > 0)
            best = i;
    grabbedPart_ = parts[best];
    // The vertex is searched only within the chosen part; -1 means none was found, and the grab is
    // then dropped.
    grabbedVertex_ = model->pickPartVertex(x, y, view, grabbedPart_);
    if (grabbedVertex_ == -1) {
        grabbedPart_.clear();
        return false;
    }
    return true;
}

MorvaneViewAxes MorvaneDispWinC::viewAxes()
{
    const QanPickView view = pickView();
    // Column-major: row r of the model-view matrix is (m[r], m[4 + r], m[8 + r]).
    const float* m = view.modelView;
    // The three rows of the rotation part are taken as right, up and backward, in that order.
    return {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
}

void MorvaneDispWinC::dragSymmetric(int x, int y)
{
    dragStep(true, x, y);
}

void MorvaneDispWinC::dragAsymmetric(int x, int y)
{
    dragStep(false, x, y);
}

// One pixel moves the vertex by 1/256 of the model's size along the screen. The mouse is held
// to the window, so a drag that leaves it (or a wild position) cannot fling the face away.
void MorvaneDispWinC::dragStep(bool symmetric, int x, int y)
{
    // Example: with a client width of 0, std::max gives 0, so x is held at 0 rather than clamping
    // to an upper bound of -1.
    x = std::clamp(x, 0, std::max(0, clientWidth - 1));
    y = std::clamp(y, 0, std::max(0, clientHeight - 1));
    if (!model || (x == deformX_ && y == deformY_))
        return;
    const float dx = float(x - deformX_);
    const float dy = float(deformY_ - y); // screen y grows downward
    const MorvaneViewAxes axes = viewAxes();
    // Example: a modelSize of 2.56 gives 0.01 per pixel, so moving 10 right and 5 up moves the
    // vertex 0.1 along right and 0.05 along up.
    const QanVec3f d = (modelSize / 256.0f) * (dy * axes.up + dx * axes.right);
    if (symmetric)
        model->dragVertex(grabbedPart_, grabbedVertex_, d[0], d[1], d[2]);
    else
        model->dragVertexAsym(grabbedPart_, grabbedVertex_, d[0], d[1], d[2]);
    redraw(false);
    // The position is stored after each step, so the next step moves only by the new difference.
    deformX_ = x;
    deformY_ = y;
}

void MorvaneDispWinC::pushUndoSnapshot(HWND window)
{
    if (!model)
        return;
    QanCoeffSet snapshot;
    model->getCoeffs(snapshot);
    // SendMessageA returns only after the main window has handled the message, so the pointer to
    // the local snapshot is valid just for that handling.
    sendToMainWindow(window, morvaneMsgPushUndo, WPARAM(-1), reinterpret_cast<LPARAM>(&snapshot));
}

// The main window is the parent of the left pane, this window's parent.
void MorvaneDispWinC::sendToMainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a grandparent window the message is dropped.
    if (HWND main = GetParent(GetParent(window)))
        SendMessageA(main, message, wParam, lParam);
}

void MorvaneDispWinC::readLightSettings()
{
    float value = 0;
    // Each setting is applied only when it was read, so missing values keep what the viewer
    // already has.
    if (morvaneReadLightAmbient(&value)) {
        ambient = value;
        applyLights();
    }
    for (unsigned i = 0; i < 3; ++i) {
        bool on = false;
        if (morvaneReadLightDiffuse(int(i), &value))
            setLightLevel(i, value);
        if (morvaneReadLightAzimuth(int(i), &value))
            setLightAzimuth(i, value);
        if (morvaneReadLightElevation(int(i), &value))
            setLightElevation(i, value);
        // A light is switched on or off only when its enable setting was read; the false start
        // value is never applied on its own.
        if (morvaneReadLightEnable(int(i), &on))
            setLightEnabled(i, on);
    }
}

void MorvaneDispWinC::writeLightSettings() const
{
    morvaneWriteLightAmbient(ambient);
    for (unsigned i = 0; i < 3; ++i) {
        morvaneWriteLightDiffuse(int(i), lightLevel(i));
        morvaneWriteLightAzimuth(int(i), lightAzimuth(i));
        morvaneWriteLightElevation(int(i), lightElevation(i));
        morvaneWriteLightEnable(int(i), lightsEnabled[i]);
    }
}
