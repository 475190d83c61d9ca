#pragma once
// The Shape and Colour pages: one class on the shape or the texture channel, with a Symmetric and
// an Asymmetric sub-tab, each showing the slider list of that coefficient block, and the buttons
// Set All To Zero and Mirror.

#include "plastiq/pages/MorvaneSliders.h"
#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"
#include "platform/win/ScopedGdiObject.h"

#include <string>

class MorvaneTabShapeTextC : public QanWinViewPageT<QanWinTabControlC> {
public:
    static constexpr int setAllToZeroId = 1400;
    static constexpr int mirrorId = 1401;

    explicit MorvaneTabShapeTextC(int channel);

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    LRESULT onSelChanging(HWND window, WPARAM wParam, NMHDR* header) override;
    LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

    int channel() const { return channel_; }
    int currentSubTab() const { return currentTab_; }
    MorvaneSlidersC& shownList() { return currentTab_ == symmetricTab_ ? symmetricList_ : asymmetricList_; }

private:
    void computeLayout(HWND window);
    bool createShownList(HWND window);
    void mirror(HWND window);
    // Before Set All To Zero or Mirror: the face as it is becomes an undo step.
    void pushUndoStep(HWND window);

    int channel_;
    int currentTab_ = 0;
    int symmetricTab_ = 0;
    int asymmetricTab_ = 1;
    ScopedFont pageFont_;
    HWND zeroButton_ = nullptr;
    HWND mirrorButton_ = nullptr;
    MorvaneSlidersC symmetricList_;
    MorvaneSlidersC asymmetricList_;
    std::wstring labels_[4] = {L"Symmetric", L"Asymmetric", L"Set All To Zero", L"Mirror"};
    RECT listBox_{};
    RECT zeroBox_{};
    RECT mirrorBox_{};
};
