#pragma once
// How an OpenGL view's frames reach the screen. Wine shows nothing that an OpenGL context draws in
// a window lying inside another (it renders such a window into a hidden X window of its own, and
// sends even GDI drawing there once the window has a pixel format). So under Wine the context lives
// on a hidden top-level window at least the view's size, and every frame is read back from its back
// buffer and drawn into the view, which has no pixel format, with GDI. Elsewhere the view keeps the
// context on its own device context and swaps its buffers, as a hidden window's pixels are not kept
// there.

#include "platform/win/ScopedWindow.h"

#include <windows.h>

#include <cstdint>
#include <vector>

// Whether this process's views present through GDI; decided once, under Wine.
bool qanViewsPresentThroughGdi();

class QanWin3dPresenterC {
public:
    QanWin3dPresenterC() = default;
    ~QanWin3dPresenterC();
    QanWin3dPresenterC(const QanWin3dPresenterC&) = delete;
    QanWin3dPresenterC& operator=(const QanWin3dPresenterC&) = delete;

    // Creates the hidden window the context is made on, never shown; null when that fails.
    HWND open(HINSTANCE instance, int width, int height);
    void close();
    HWND window() const { return window_.get(); }
    // Whether frames of this size fit the hidden window's drawing buffers.
    bool holds(int width, int height) const;
    // Wine keeps a hidden window's drawing buffers at the size they were made with, so a larger
    // frame needs a new window: it takes the old one's place, as large as both sizes together and
    // with the context's pixel format, and the old one is handed to the caller, to go once the
    // context has moved over. Empty, and the old window kept, when that fails.
    ScopedWindow enlarge(int width, int height, int pixelFormat, const PIXELFORMATDESCRIPTOR& format);
    // Reads the current context's back buffer, width by height from its lower left corner, and
    // draws it into the view's device context at the top left.
    void present(HDC view, int width, int height);

private:
    ScopedWindow createWindow(HINSTANCE instance, int width, int height) const;

    ScopedWindow window_;
    int width_ = 0;
    int height_ = 0;
    // The last frame as OpenGL reads it, bottom row first, blue, green, red and alpha in each
    // pixel; kept so that frames of one size reuse its memory.
    std::vector<std::uint32_t> pixels_;
};
