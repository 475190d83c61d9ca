#pragma once
// Device contexts, released the way they were obtained: a window's DC (GetDC or GetWindowDC)
// goes back with ReleaseDC, a memory DC (CreateCompatibleDC) is deleted with DeleteDC.

#include <windows.h>

class ScopedWindowDc {
public:
    // The client area's DC.
    static ScopedWindowDc client(HWND window) { return ScopedWindowDc(window, GetDC(window)); }
    // The whole window's DC, frame included.
    static ScopedWindowDc whole(HWND window) { return ScopedWindowDc(window, GetWindowDC(window)); }
    ~ScopedWindowDc()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    ScopedWindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}

    HWND window_;
    HDC dc_;
};

class ScopedMemoryDc {
public:
    // Compatible with `dc`; with nullptr, with the screen.
    explicit ScopedMemoryDc(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
    ~ScopedMemoryDc()
    {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    ScopedMemoryDc(const ScopedMemoryDc&) = delete;
    ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};
