#pragma once
// The Morph page: the animation morph targets of the loaded model parts in one slider list, with
// a Set All To Zero button. Nothing it changes goes into the undo ring.

#include "plastiq/pages/MorvaneAnimateSliders.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <string>

class MorvaneTabAnimateC : public QanWinViewPageT<QanWinBasicC> {
public:
    static constexpr int setAllToZeroId = 1700;

    MorvaneTabAnimateC();

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

    MorvaneAnimateSlidersC& list() { return sliders_; }

private:
    void computeLayout(HWND window);

    ScopedFont pageFont_;
    HWND zeroButton_ = nullptr;
    MorvaneAnimateSlidersC sliders_;
    std::wstring zeroLabel_ = L"Set All To Zero";
    RECT listBox_{};
    RECT zeroBox_{};
};
