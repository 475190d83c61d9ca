#pragma once
// The right pane of the main window: a tab control with the nine editing pages. It owns the page
// objects for the whole run and creates only the selected page's window, so a page keeps its
// settings while its window is closed. Showing a page tells the main window which menu to install.

#include "plastiq/pages/MorvaneEmptyPage.h"
#include "plastiq/pages/MorvaneTabAnimate.h"
#include "plastiq/pages/MorvaneTabCamera.h"
#include "plastiq/pages/MorvaneTabGenerate.h"
#include "plastiq/pages/MorvaneTabPhoto.h"
#include "plastiq/pages/MorvaneTabShapeText.h"
#include "plastiq/pages/MorvaneTabView.h"
#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"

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
    QanWinBasicC& page(int tab) { return *pages[static_cast<size_t>(tab)].object; }
    MorvaneTabGenerateC& generatePage() { return generate; }
    MorvaneTabViewC& viewPage() { return viewing; }
    MorvaneTabCameraC& cameraPage() { return camera; }
    MorvaneTabShapeTextC& shapePage() { return shape; }
    MorvaneTabShapeTextC& colourPage() { return colour; }
    MorvaneTabAnimateC& morphPage() { return morph; }
    MorvaneTabPhotoC& likentoPage() { return likento; }
    // The text shown in place of a page whose window could not be created; null when none is.
    HWND failureNote() const { return failureText; }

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

    HFONT tabFont = nullptr;
    MorvaneTabGenerateC generate;
    MorvaneTabViewC viewing;
    MorvaneTabCameraC camera;
    MorvaneTabShapeTextC shape{0};
    MorvaneTabShapeTextC colour{1};
    MorvaneEmptyPageC genetic;
    MorvaneEmptyPageC tween;
    MorvaneTabAnimateC morph;
    MorvaneTabPhotoC likento;
    std::array<PageSlot, morvaneTabCount> pages;
    std::array<std::wstring, morvaneTabCount> labels = {L"Generate", L"View",  L"Camera", L"Shape",  L"Colour",
                                                        L"Genetic",  L"Tween", L"Morph",  L"Likento"};
    std::array<int, morvaneTabCount> tabIndexes{};
    HWND failureText = nullptr;
};
