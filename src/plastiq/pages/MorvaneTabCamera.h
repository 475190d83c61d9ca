#pragma once
// The Camera page: projection mode, field of view, distance ratio, orthographic scale, yaw and
// pitch of the 3D view, each with a trackbar and an edit box, and Reset Camera. It keeps no
// camera state: every value is read from the view when the page paints and written straight
// into it.

#include "plastiq/pages/CameraRows.h"
#include "plastiq/pages/MorvaneNumberEdit.h"
#include "plastiq/pages/PlacedControlsPage.h"

#include <array>
#include <string>

class MorvaneTabCameraC : public MorvanePlacedControlsPageC {
public:
    static constexpr int perspectiveId = 1362;
    static constexpr int orthographicId = 1363;
    static constexpr int resetId = 1384;

    MorvaneTabCameraC();

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    // The view may have been turned with the mouse since the last paint.
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    void refreshRow(int row);
    void refreshAllRows();
    void setProjectionMode(bool perspective);

private:
    double shownValue(int row) const;
    void setValue(int row, double value);
    void layoutControls(HWND window) override;
    struct RowGeometry {
        int labelX;
        int labelWidth;
        int trackbarX;
        int trackbarWidth;
        int editWidth;
        int thumbHalf;
        int channelStart;
    };
    void layoutRow(int row, int top, const RowGeometry& geometry);
    void measureTrackbar(HWND window, int width, int height, int* thumbHalf, int* channelStart);
    void setUpControls();
    void attachEdit(int row);
    void commitTyped(int row, const std::string& text);

    std::array<MorvaneNumberEditC, cameraRowCount> edits_;
    std::wstring fovLabel_ = L"FOV Angle";
    std::wstring distanceLabel_ = L"Distance Ratio";
};
