#pragma once
// A modal dialog whose commands (buttons, list and combo box notifications) arrive decoded in
// onCommand; every other message goes to the base.

#include "plastiq/view/QanWinModalDlgBasic.h"

class QanWinCommandDlgC : public QanWinModalDlgBasicC {
public:
    using QanWinModalDlgBasicC::QanWinModalDlgBasicC;

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The command `id` from `control` with its notification code; true when handled.
    virtual bool onCommand(HWND dialog, int id, HWND control, int notification) = 0;
};
