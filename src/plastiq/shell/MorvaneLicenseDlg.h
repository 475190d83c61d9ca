#pragma once
// "License": the program folder's "License.txt" in a read-only rich-text box.

#include "plastiq/view/QanWinModalDlgBasic.h"

#include <string>

class MorvaneLicenseModalDlgC : public QanWinModalDlgBasicC {
public:
    MorvaneLicenseModalDlgC();

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroy(HWND dialog) override;
    virtual bool onCommand(HWND dialog, int id, HWND control, int notification);

private:
    HWND richText_ = nullptr;
};

// The licence file's text with every line ending as a carriage return and a line feed, or the
// missing-file text when it cannot be opened.
std::string morvaneLicenseText(const std::string& path);
