#pragma once
// The Camera page: projection mode, field of view, distance ratio, orthographic scale, yaw and
// pitch of the 3D view, each with a trackbar and an edit box, and Reset Camera. It keeps no
// camera state: every value is read from the view when the page paints and written straight
// into it.

#include "plastiq/pages/CameraRows.h"
#include "plastiq/pages/PlacedControls.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <string>
#include <vector>

class MorvaneTabCameraC : public QanWinViewPageT<QanWinBasicC> {
public:
    static constexpr int perspectiveId = 1362;
    static constexpr int orthographicId = 1363;
    static constexpr int resetId = 1384;

    MorvaneTabCameraC();

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    // The view may have been turned with the mouse since the last paint.
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    void refreshRow(int row);
    void refreshAllRows();
    void setProjectionMode(bool perspective);

    static LRESULT CALLBACK staticEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

private:
    double shownValue(int row) const;
    void setValue(int row, double value);
    void layoutControls(HWND window);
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
    bool createControls(HWND window);
    void subclassEdit(int row, HWND edit);
    LRESULT editProc(int row, HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    void commitTyped(int row, HWND edit);
    int rowOfEdit(HWND edit) const;
    HWND control(int id) const { return GetDlgItem(hwnd, id); }

    ScopedFont pageFont_;
    std::array<WNDPROC, cameraRowCount> oldEditProcs_{};
    std::wstring fovLabel_ = L"FOV Angle";
    std::wstring distanceLabel_ = L"Distance Ratio";
    std::vector<MorvanePlacedControl> placed_;
};
