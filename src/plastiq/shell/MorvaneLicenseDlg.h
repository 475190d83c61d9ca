#pragma once
// "License": the program folder's "License.txt" in a read-only rich-text box.

#include "plastiq/shell/MorvaneRichTextDlg.h"

#include <string>

class MorvaneLicenseModalDlgC : public MorvaneRichTextModalDlgC {
public:
    MorvaneLicenseModalDlgC();

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The licence file's text with every line ending as a carriage return and a line feed, or the
// missing-file text when it cannot be opened.
std::string morvaneLicenseText(const std::string& path);
