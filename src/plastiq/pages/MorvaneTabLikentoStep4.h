#pragma once
// Step 4 of the Likento wizard: what the run will take, and the two options of the detail
// texture, each written to the registry as soon as it is clicked.

#include "plastiq/pages/MorvaneLikentoStepPage.h"

class MorvaneTabLikentoStep4C : public MorvaneLikentoStepPageC {
public:
    static constexpr int textId = 1950;
    static constexpr int facialHairId = 1951;
    static constexpr int sideDetailId = 1952;

    MorvaneTabLikentoStep4C() : MorvaneLikentoStepPageC("MorvaneTabLikentoStep4Class") {}
    ~MorvaneTabLikentoStep4C() override;

    // Whether any profile photograph is loaded; told before the page is created.
    void setProfileLoaded(bool loaded) { profileLoaded_ = loaded; }
    bool createControls(HWND window) override;
    void onDestroy(HWND window) override;
    void layOut(HWND window, int width, int height) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

private:
    bool profileLoaded_ = false;
    HWND text_ = nullptr;
    HWND facialHair_ = nullptr;
    HWND sideDetail_ = nullptr;
};
