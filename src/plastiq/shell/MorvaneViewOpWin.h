#pragma once
// The view-options panel below the 3D view.

#include "plastiq/view/QanWinBasic.h"

class MorvaneDispWinC;

class MorvaneViewOpWinC : public QanWinBasicC {
public:
    MorvaneViewOpWinC() : QanWinBasicC(false) {}

    // False without a display window.
    bool create(MorvaneDispWinC* display, HINSTANCE instance, HWND parent, int x, int y, int width, int height);
    void getCreateParams(CREATESTRUCTA& params) override;

    // The layout unit and the height of the small font, handed on by the main window.
    void setUnits(int unit, int smallHeight)
    {
        unit_ = unit;
        smallHeight_ = smallHeight;
    }

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;

private:
    MorvaneDispWinC* display_ = nullptr;
    int unit_ = 16;
    int smallHeight_ = 15;
};
