#pragma once
// The 3D view of the main window: the framework's face viewer as a child of the left pane, with
// free-form deformation of the face by Ctrl-drags, cursors for the drags, repaint requests to the
// pages while the view changes, and the lights kept in the settings.

#include "plastiq/face/Vec3.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <string>

// The view's right, up and backward axes in model coordinates.
struct MorvaneViewAxes {
    QanVec3f right{};
    QanVec3f up{};
    QanVec3f backward{};
};

class MorvaneDispWinC : public QanWin3dCSamC {
public:
    MorvaneDispWinC() : QanWin3dCSamC(false) {}

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Makes the cursor the window class's cursor; the arrow comes from the system, the others
    // from the program's resources.
    void setCursor(HWND window, int cursorId);
    // Grabs the vertex under (x, y) of the part nearest the viewer; true when one was grabbed.
    bool pickDeformVertex(int x, int y);
    void startSymmetricDeform(HWND window, WPARAM keys, int x, int y);
    void startAsymmetricDeform(HWND window, WPARAM keys, int x, int y);
    void dragSymmetric(int x, int y);
    void dragAsymmetric(int x, int y);
    MorvaneViewAxes viewAxes();

    bool deforming() const { return symmetricDeform_ || asymmetricDeform_; }
    int grabbedVertex() const { return grabbedVertex_; }
    int currentCursor() const { return currentCursor_; }

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;

private:
    LRESULT onButtonDown(HWND window, bool left, WPARAM keys, int x, int y);
    LRESULT onDragMove(HWND window, WPARAM keys, int x, int y);
    LRESULT onButtonUp(HWND window, bool left);
    int cursorFor(WPARAM keys) const;
    // Starts (or switches to) a deformation of one kind; `symmetric` names the kind to start.
    void startDeform(HWND window, bool symmetric, WPARAM keys, int x, int y);
    void dragStep(bool symmetric, int x, int y);
    void pushUndoSnapshot(HWND window);
    void sendToMainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void readLightSettings();
    void writeLightSettings() const;

    int currentCursor_ = 0; // 0: the system arrow
    bool leftDown_ = false;
    bool rightDown_ = false;
    // The left button turned or panned the view since it went down.
    bool leftDragMovedView_ = false;
    bool symmetricDeform_ = false;
    bool asymmetricDeform_ = false;
    std::string grabbedPart_;
    int grabbedVertex_ = -1;
    int deformX_ = 0;
    int deformY_ = 0;
};
