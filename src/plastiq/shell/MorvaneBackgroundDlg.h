#pragma once
// "Change Display Background Colour": red, green and blue trackbars that change the 3D view's
// background while they move; OK and the close box keep and store the colour, Cancel restores
// the colour the dialog opened with.

#include "plastiq/view/QanWinCommandDlg.h"

class QanWin3dCSamC;

class MorvaneDisplayBackgroundModalDlgC : public QanWinCommandDlgC {
public:
    explicit MorvaneDisplayBackgroundModalDlgC(QanWin3dCSamC* view);

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(HWND dialog, int id, HWND control, int notification) override;
    virtual bool onHScroll(HWND dialog, HWND trackbar, int code, int position);

private:
    void showComponent(HWND dialog, int channel);
    void applyColour();

    QanWin3dCSamC* view_;
    COLORREF start_ = 0;
    int components_[3] = {0, 0, 0}; // red, green, blue
};
