#pragma once
// Device contexts, released the way they were obtained: a window's DC (GetDC or GetWindowDC)
// goes back with ReleaseDC, a paint DC (BeginPaint) with EndPaint, a memory DC
// (CreateCompatibleDC) is deleted with DeleteDC.

#include <windows.h>

#include <utility>

// Moves, so that a DC held for a window's life (CS_OWNDC) can be a member and pass to a new window.
class ScopedWindowDc {
public:
    ScopedWindowDc() = default;
    // The client area's DC.
    static ScopedWindowDc client(HWND window) { return ScopedWindowDc(window, GetDC(window)); }
    // The whole window's DC, frame included.
    static ScopedWindowDc whole(HWND window) { return ScopedWindowDc(window, GetWindowDC(window)); }
    ~ScopedWindowDc() { reset(); }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
    ScopedWindowDc(ScopedWindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr))
    {}
    ScopedWindowDc& operator=(ScopedWindowDc&& other) noexcept
    {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    // Gives the DC back to its window now; the window must still exist.
    void reset()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
        window_ = nullptr;
        dc_ = nullptr;
    }

private:
    ScopedWindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// For WM_PAINT only: BeginPaint validates the update region, so the window asks for no more
// paints even when nothing is drawn.
class ScopedPaintDc {
public:
    explicit ScopedPaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~ScopedPaintDc() { EndPaint(window_, &paint_); }
    ScopedPaintDc(const ScopedPaintDc&) = delete;
    ScopedPaintDc& operator=(const ScopedPaintDc&) = delete;

    HDC get() const { return dc_; }
    // The part of the client area to paint.
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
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
