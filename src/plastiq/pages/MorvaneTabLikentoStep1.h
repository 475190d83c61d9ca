#pragma once
// Step 1 of the Likento wizard: what photographs to take, with a link to the photo guidelines,
// and the three example pictures.

#include "plastiq/pages/MorvaneDib.h"
#include "plastiq/pages/MorvaneLikentoStepPage.h"

#include <array>

class MorvaneTabLikentoStep1C : public MorvaneLikentoStepPageC {
public:
    MorvaneTabLikentoStep1C() : MorvaneLikentoStepPageC("MorvaneTabLikentoStep1Class") {}
    ~MorvaneTabLikentoStep1C() override;

    bool createControls(HWND window) override;
    void onDestroy(HWND window) override;
    void layOut(HWND window, int width, int height) override;
    void onPaint(HWND window) override;

private:
    HWND text_ = nullptr;
    std::array<MorvaneDib, 3> examples_{};
    std::array<RECT, 3> boxes_{};
    RECT frontLabel_{};
    RECT profileLabel_{};
};
