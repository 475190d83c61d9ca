#pragma once
// The left pane of the main window: the 3D view above a bar, the view-options panel below it.

#include "plastiq/shell/MorvaneDispWin.h"
#include "plastiq/shell/MorvaneViewOpWin.h"
#include "plastiq/view/QanWinSpliter.h"

class QanCompSamC;

class MorvaneLeftWinC : public QanWinSpliterC {
public:
    explicit MorvaneLeftWinC(QanCompSamC* model);
    ~MorvaneLeftWinC() override;

    bool registerClass(HINSTANCE instance) override;
    void getCreateParams(CREATESTRUCTA& params) override;
    void onDestroy(HWND window) override;
    bool createPane(HWND parent, int index) override;
    HWND paneWindow(int index) override;
    bool paneMinSize(int index, int* width, int* height) override;

    // Puts the bar where it was at the last exit, then creates the window.
    bool createAtSavedSplit(HINSTANCE instance, HWND parent, int x, int y, int width, int height);
    void closePanes();
    // The dialog navigation of the pane and of the panel.
    bool isDialogMessage(MSG* message);

    MorvaneDispWinC& display() { return display_; }
    MorvaneViewOpWinC& viewOptions() { return viewOptions_; }

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE;

private:
    QanCompSamC* model_;
    MorvaneDispWinC display_;
    MorvaneViewOpWinC viewOptions_;
};
