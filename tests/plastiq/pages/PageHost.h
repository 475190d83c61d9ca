#pragma once
// A stand-in for the main window in which the tests drive the tab host as a user would: the 3D
// view on the left, the tab host on the right. It keeps the undo steps the pages send, the menus
// they ask for and the changes made outside the undo ring.

#include "ClickTab.h"
#include "plastiq/pages/MorvaneTabMainWin.h"
#include "plastiq/view/QanSurfRender.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <string>
#include <vector>

class TestViewer : public QanWin3dCSamC {
public:
    TestViewer() : QanWin3dCSamC(false) {}
    // The face as the view draws it now.
    QimRgbaImage frame();
    // Makes this view's context current, with the face's textures in it again: another view of the
    // same face gives it textures of that view's context, which die when that view closes.
    bool takeFaceBack() { return makeCurrent() && initGl(); }
};

class PageHost : public QanWinBasicC {
public:
    struct Push {
        int tag;
        bool stored;
    };

    PageHost();
    ~PageHost() override;

    // Creates the window with the view and the tab host; the face must outlive the host.
    bool open(QanCompSamC& face, int layoutUnit, int width, int height, const std::string& modelInfo = {});
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Restores the newest stored step, as Edit > Undo does.
    bool undo();
    void selectTab(int tab) { clickTab(tabs.tabWindow(), tab); }

    TestViewer viewer;
    MorvaneTabMainWinC tabs;
    QanCompSamC* face = nullptr;
    std::vector<Push> pushes;
    std::vector<QanCoeffSet> steps;
    std::vector<UINT> menus;
    int viewOptionsRepaints = 0;

private:
    int lastTag_ = -1;
    bool tagForgotten_ = true;
};

// The model set the build generates, loaded into a face; false (with a reason) when missing.
bool loadDefaultFace(QanCompSamC& face, QanViewGraphicsC& graphics, std::string* reason);
// The description and orientation of the default model set.
std::string defaultModelInfo();
std::string windowText(HWND window);
