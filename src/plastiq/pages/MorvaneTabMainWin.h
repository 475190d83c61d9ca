#pragma once
// The right pane of the main window: a tab control with the nine editing pages. It owns the page
// objects for the whole run and creates only the selected page's window, so a page keeps its
// settings while its window is closed. Showing a page tells the main window which menu to install.

#include "plastiq/pages/MorvaneEmptyPage.h"
#include "plastiq/pages/MorvaneTabAnimate.h"
#include "plastiq/pages/MorvaneTabCamera.h"
#include "plastiq/pages/MorvaneTabGenerate.h"
#include "plastiq/pages/MorvaneTabGenetic.h"
#include "plastiq/pages/MorvaneTabPhoto.h"
#include "plastiq/pages/MorvaneTabShapeText.h"
#include "plastiq/pages/MorvaneTabTween.h"
#include "plastiq/pages/MorvaneTabView.h"
#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <functional>
#include <string>

enum MorvaneTab {
    tabGenerate = 0,
    tabView,
    tabCamera,
    tabShape,
    tabColour,
    tabGenetic,
    tabTween,
    tabMorph,
    tabLikento,
    morvaneTabCount
};

class MorvaneTabMainWinC : public QanWinViewPageT<QanWinTabControlC> {
public:
    MorvaneTabMainWinC();
    ~MorvaneTabMainWinC() override;

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    LRESULT onSelChanging(HWND window, WPARAM wParam, NMHDR* header) override;
    LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;

    RECT pageRect(HWND window) const;
    bool showSelectedPage(HWND window);
    void closeCurrentPage();
    void releaseResources(HWND window);

    // The selected tab (as MorvaneTab), or -1.
    int selectedTab() const;
    QanWinBasicC& page(int tab) { return *pages_[static_cast<size_t>(tab)].object; }
    MorvaneTabGenerateC& generatePage() { return generate_; }
    MorvaneTabViewC& viewPage() { return viewing_; }
    MorvaneTabCameraC& cameraPage() { return camera_; }
    MorvaneTabShapeTextC& shapePage() { return shape_; }
    MorvaneTabShapeTextC& colourPage() { return colour_; }
    MorvaneTabGeneticC& geneticPage() { return genetic_; }
    MorvaneTabTweenC& tweenPage() { return tween_; }
    MorvaneTabAnimateC& morphPage() { return morph_; }
    MorvaneTabPhotoC& likentoPage() { return likento_; }
    // The text shown in place of a page whose window could not be created; null when none is.
    HWND failureNote() const { return failureText_; }

private:
    struct PageSlot {
        QanWinBasicC* object;
        std::function<void(int unit)> setUnit;
        std::function<bool(QanWin3dCSamC* view, HINSTANCE instance, HWND parent, const RECT& box)> create;
        UINT menuMessage;
        // Tween and Likento keep a border of one layout unit inside the page rectangle.
        bool inset;
    };

    RECT pageBox(HWND window, int tab) const;
    void showFailureNote(HWND window, const RECT& box);

    ScopedFont tabFont_;
    MorvaneTabGenerateC generate_;
    MorvaneTabViewC viewing_;
    MorvaneTabCameraC camera_;
    MorvaneTabShapeTextC shape_{0};
    MorvaneTabShapeTextC colour_{1};
    MorvaneTabGeneticC genetic_;
    MorvaneTabTweenC tween_;
    MorvaneTabAnimateC morph_;
    MorvaneTabPhotoC likento_;
    std::array<PageSlot, morvaneTabCount> pages_;
    std::array<std::wstring, morvaneTabCount> labels_ = {L"Generate", L"View",  L"Camera", L"Shape",  L"Colour",
                                                         L"Genetic",  L"Tween", L"Morph",  L"Likento"};
    std::array<int, morvaneTabCount> tabIndexes_{};
    HWND failureText_ = nullptr;
};
