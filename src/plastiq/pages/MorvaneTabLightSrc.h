#pragma once
// The light-source panel of the View page: one sub-tab for each of the view's three lights, with
// the light's switch, its direction (azimuth and elevation in degrees) and its brightness. It
// keeps no light state of its own: the values are read from the view and written straight into it.

#include "plastiq/pages/MorvaneNumberEdit.h"
#include "plastiq/layout/PlacedControls.h"
#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <string>
#include <vector>

class MorvaneTabLightSrcC : public QanWinViewPageT<QanWinTabControlC> {
public:
    static constexpr int enableId = 1340;
    static constexpr int azimuthEditId = 1343;
    static constexpr int elevationEditId = 1345;
    static constexpr int brightnessId = 1347;
    static constexpr int brightnessEditId = 1350;
    // Sent to the parent when Tab leaves the brightness box: the focus goes on to the presets.
    static constexpr UINT msgTabPastPanel = WM_USER + 1;

    MorvaneTabLightSrcC();

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    // Shows the selected light's values and greys its controls while it is switched off.
    void refresh();
    int selectedLight() const { return selected_; }
    // Height the panel asks of the View page for its tab control.
    static int heightFor(int layoutUnit) { return 21 * layoutUnit / 2; }

private:
    enum Typed { typedAzimuth, typedElevation, typedBrightness, typedCount };

    void layoutControls(HWND window);
    void attachEdits();
    void commitTyped(Typed which, const std::string& text);
    void refreshEdit(Typed which);
    void lightChanged();
    HWND control(int id) const { return GetDlgItem(hwnd, id); }

    ScopedFont panelFont_;
    unsigned selected_ = 0;
    std::wstring labels_[6];
    std::vector<MorvanePlacedControl> placed_;
    std::array<MorvaneNumberEditC, typedCount> edits_;
};
