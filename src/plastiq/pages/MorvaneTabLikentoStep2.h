#pragma once
// Step 2 of the Likento wizard: loading the frontal photograph and the two optional profiles,
// each shown beside its example picture with Load and Cancel.

#include "plastiq/pages/MorvaneDib.h"
#include "plastiq/pages/MorvaneLikentoStepPage.h"
#include "plastiq/pages/MorvanePhotoSet.h"

#include <array>
#include <string>

class MorvaneTabLikentoStep2C : public MorvaneLikentoStepPageC {
public:
    static constexpr int firstLoadId = 1920; // Load and Cancel alternate: 1920, 1921 frontal, ...

    MorvaneTabLikentoStep2C() : MorvaneLikentoStepPageC("MorvaneTabLikentoStep2Class") {}
    ~MorvaneTabLikentoStep2C() override;

    void setPhotoSet(MorvanePhotoSet* photos) { photos_ = photos; }
    bool createControls(HWND window) override;
    void onDestroy(HWND window) override;
    void layOut(HWND window, int width, int height) override;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

    // Loads a file into a slot as Load does after its dialog; false (with the message shown)
    // when it cannot be read.
    bool loadPhoto(HWND window, size_t slot, const std::wstring& path);
    void removePhoto(HWND window, size_t slot);

private:
    void rebuildThumbnail(size_t slot);

    MorvanePhotoSet* photos_ = nullptr;
    HWND text_ = nullptr;
    std::array<HWND, 3> groups_{};
    std::array<MorvaneDib, 3> examples_{};
    std::array<MorvaneDib, 3> thumbnails_{};
    std::array<RECT, 3> exampleBoxes_{};
    std::array<RECT, 3> photoBoxes_{};
    std::wstring notLoaded_ = L"Not\nLoaded";
};
