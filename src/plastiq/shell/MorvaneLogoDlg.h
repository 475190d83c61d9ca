#pragma once
// The splash screen: a modeless popup showing bitmap 152 in the middle of the work area while
// the model loads.

#include "platform/win/ScopedGdiObject.h"

#include <windows.h>

class MorvaneLogoDlgC {
public:
    MorvaneLogoDlgC() = default;
    virtual ~MorvaneLogoDlgC();

    MorvaneLogoDlgC(const MorvaneLogoDlgC&) = delete;
    MorvaneLogoDlgC& operator=(const MorvaneLogoDlgC&) = delete;

    virtual INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR onInitDialog(HWND dialog);
    virtual void onDestroy(HWND dialog);
    virtual void onPaint(HWND dialog);

    // True when the splash exists afterwards; a null instance means this module.
    bool show(HINSTANCE instance, HWND owner);
    void close();
    HWND handle() const { return window_; }

    static INT_PTR CALLBACK staticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND window_ = nullptr;
    HINSTANCE instance_ = nullptr;
    ScopedBitmap bitmap_;
};

// The one splash screen of the process.
MorvaneLogoDlgC& morvaneSplash();
