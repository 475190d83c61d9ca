#pragma once
// A window split into two panes by one bar (mode 0: top/bottom, mode 1: left/right) or into four
// panes by two crossing bars (mode 2). The panes are windows that derived classes create; the user
// drags a bar as an XOR outline, and the panes move when the button is released.

#include "plastiq/view/QanWinBasic.h"

class QanWinSpliterC : public QanWinBasicC {
public:
    QanWinSpliterC(int mode, const std::string& className, bool quitOnDestroy);

    bool registerClass(HINSTANCE instance) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    virtual bool createPane(HWND parent, int index) = 0;
    virtual HWND paneWindow(int index) = 0;
    // The pane's smallest size; false when it has none.
    virtual bool paneMinSize(int index, int* width, int* height);
    virtual LRESULT onSetCursor(HWND window, WPARAM wParam, UINT hitTest, UINT mouseMessage);
    virtual void onLButtonDown(HWND window, bool doubleClick, int x, int y, WPARAM keys);
    virtual void onMouseMove(HWND window, int x, int y, WPARAM keys);
    virtual void onLButtonUp(HWND window, int x, int y, WPARAM keys);
    void onSize(HWND window, UINT type, int cx, int cy) override;
    virtual void onGetMinMaxInfo(HWND window, MINMAXINFO* info);

    // Modes 0 and 1: the bar's centre along its axis; mode 2 ignores it.
    void setSplitPosition(int position);
    // The smallest outer window size that shows every pane at its minimum.
    bool computeMinTrackSize(int* width, int* height, DWORD style, DWORD exStyle, bool hasMenu);

    int verticalBarPosition() const { return vBarPos; }
    int horizontalBarPosition() const { return hBarPos; }
    int barThickness() const { return barWidth; }

protected:
    void layoutPanes(int cx, int cy);
    void drawDragBar(HWND window, int x, int y);
    void clampDragPosition(HWND window, int* xy);
    bool isOnVerticalBar(int x, int y) const;
    bool isOnHorizontalBar(int x, int y) const;

    int mode;
    int barWidth;
    int frameX = 0;
    int frameTop = 0;
    bool dragging = false;
    int vBarPos;
    int hBarPos;
    int dragX = -1;
    int dragY = -1;
    int grabX = -1;
    int grabY = -1;
    int paneCount;
    HCURSOR cursorNS;
    HCURSOR cursorWE;
    HCURSOR cursorAll;

private:
    // A pane's minimum with "no minimum" as 0 by 0.
    void paneMinimum(int index, int* width, int* height);
    void layoutOneAxis(int cx, int cy);
    void layoutFourPanes(int cx, int cy);
    void clampAxis(int* position, int grab, int minLeading, int minTrailing, int clientExtent) const;
};
