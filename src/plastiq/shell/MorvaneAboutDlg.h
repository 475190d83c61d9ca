#pragma once
// The rich-text message box: a caption and a text, sized to the text, with clickable web
// addresses. Used by About, the viewport help and the manual's error.

#include "plastiq/shell/MorvaneRichTextDlg.h"

#include <string>

class MorvaneAboutModalDlgC : public MorvaneRichTextModalDlgC {
public:
    // Narrow texts are in the system's code page.
    MorvaneAboutModalDlgC(const std::string& caption, const std::string& text);
    MorvaneAboutModalDlgC(std::wstring caption, std::wstring text);

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fitToText(HWND dialog, HWND shown);

    std::wstring caption_;
    std::wstring text_;
};
