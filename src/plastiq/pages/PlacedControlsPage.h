#pragma once
// Base of the view pages whose controls are one placed-control list laid out from the layout
// unit: it keeps the page font and the list, moves the controls to a new layout on every resize
// and removes them, then the font they use, when the page closes. A page lays its list out and
// sets its controls up; everything else it states only where it differs.

#include "plastiq/layout/PlacedControls.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <vector>

class MorvanePlacedControlsPageC : public QanWinViewPageT<QanWinBasicC> {
public:
    using QanWinViewPageT::QanWinViewPageT;

    void onDestroy(HWND window) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;

protected:
    // Makes the page font, lays the controls out for the window's size and creates them; a page
    // loads what its layout reads before. False when the font or a control cannot be made.
    bool createPlacedControls(HWND window);
    // Removes the controls; the list is empty afterwards, so the page's own close finds nothing.
    void destroyPlacedControls(HWND window) { morvaneDestroyPlacedControls(window, placed_); }
    // Fills placed_ with the controls' boxes for the window's present client area.
    virtual void layoutControls(HWND window) = 0;
    // Moves the controls to the boxes of the last layout; a page that holds windows of its own
    // beside the list moves them too.
    virtual void moveControls(HWND window) { morvaneMovePlacedControls(window, placed_); }

    HFONT pageFont() const { return pageFont_.get(); }
    HWND control(int id) const { return hwnd != nullptr ? GetDlgItem(hwnd, id) : nullptr; }

    std::vector<MorvanePlacedControl> placed_;

private:
    ScopedFont pageFont_;
};
