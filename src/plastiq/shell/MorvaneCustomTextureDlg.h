#pragma once
// "Custom Texture": hosts the list of model parts whose textures can be replaced by image files.

#include "plastiq/shell/MorvaneCustTextListWin.h"
#include "plastiq/view/QanWinModalDlgBasic.h"

class MorvaneCustomTextureModalDlgC : public QanWinModalDlgBasicC {
public:
    MorvaneCustomTextureModalDlgC(QanWinBasicC* display, QanCompSamC* model, const std::string& setFolder);
    ~MorvaneCustomTextureModalDlgC() override;

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;

    MorvaneCustTextListWinC& list() { return list_; }

private:
    MorvaneCustTextListWinC list_;
};
