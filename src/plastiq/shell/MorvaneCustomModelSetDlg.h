#pragma once
// "Custom Model Set Information": shown in place of "Change Model Set" when there is no other
// model set to choose; says where to learn about making one.

#include "plastiq/view/QanWinModalDlgBasic.h"

class MorvaneCustomModelSetModalDlgC : public QanWinModalDlgBasicC {
public:
    MorvaneCustomModelSetModalDlgC();

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroy(HWND dialog) override;

private:
    HWND richText_ = nullptr;
};
