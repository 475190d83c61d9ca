/*
 * Shows an OpenGL context's frames under Wine, which is detected once by ntdll exporting
 * wine_get_version. The context lives on a hidden top-level popup, and each frame is copied from
 * it into the view with GDI. open makes that window once, and width_ and height_ record its size.
 * holds compares a frame against that size, and enlarge replaces the window with one covering both
 * sizes and the context's pixel format. present reads the back buffer into pixels_ and draws it
 * with SetDIBitsToDevice. close drops the window and the pixel memory.
 */
#include "plastiq/view/QanWin3dPresenter.h"

#include "platform/win/ScopedDc.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

#ifndef GL_BGRA_EXT
// Defined here when the OpenGL header in use does not provide this constant.
#define GL_BGRA_EXT 0x80E1
#endif

namespace {

constexpr const char* frameClassName = "QanWin3dFrameClass";

bool registerFrameClass(HINSTANCE instance)
{
    WNDCLASSA existing{};
    // A class already registered for this instance is reused, so repeated open and enlarge calls
    // register it only once.
    if (GetClassInfoA(instance, frameClassName, &existing))
        return true;
    WNDCLASSA frameClass{};
    // The device context carries the pixel format and is held for the window's life.
    frameClass.style = CS_OWNDC;
    // The window is never shown and handles nothing of its own, so the default procedure serves.
    frameClass.lpfnWndProc = DefWindowProcA;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = frameClassName;
    return RegisterClassA(&frameClass) != 0;
}

} // namespace

bool qanViewsPresentThroughGdi()
{
    // The lambda runs once, on the first call, and every later call returns the stored result.
    static const bool underWine = [] {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return underWine;
}

QanWin3dPresenterC::~QanWin3dPresenterC()
{
    close();
}

ScopedWindow QanWin3dPresenterC::createWindow(HINSTANCE instance, int width, int height) const
{
    if (!registerFrameClass(instance))
        return ScopedWindow();
    // No parent and no WS_VISIBLE keep it a hidden top-level window; WS_EX_TOOLWINDOW keeps it off
    // the taskbar.
    return ScopedWindow(CreateWindowExA(WS_EX_TOOLWINDOW, frameClassName, "", WS_POPUP, 0, 0, width, height, nullptr,
                                        nullptr, instance, nullptr));
}

HWND QanWin3dPresenterC::open(HINSTANCE instance, int width, int height)
{
    // An open presenter keeps its window, and the new sizes are ignored.
    if (window_)
        return window_.get();
    // Sizes clamp to at least 1, so open(instance, 0, 300) makes a 1 by 300 window.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    window_ = createWindow(instance, width_, height_);
    return window_.get();
}

void QanWin3dPresenterC::close()
{
    window_.reset();
    pixels_.clear();
}

bool QanWin3dPresenterC::holds(int width, int height) const
{
    // With a 800 by 600 window, a 1024 by 600 frame does not fit and needs enlarge.
    return width <= width_ && height <= height_;
}

ScopedWindow QanWin3dPresenterC::enlarge(int width, int height, int pixelFormat, const PIXELFORMATDESCRIPTOR& format)
{
    // The instance comes from the current window, so enlarge works on a presenter that was opened.
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_.get(), GWLP_HINSTANCE));
    // A 800 by 600 window and a 640 by 900 frame give a 800 by 900 window.
    const int largerWidth = std::max(width, width_);
    const int largerHeight = std::max(height, height_);
    ScopedWindow larger = createWindow(instance, largerWidth, largerHeight);
    if (!larger)
        return ScopedWindow();
    // The window's own device context keeps the format for the window's life.
    if (!SetPixelFormat(ScopedWindowDc::client(larger.get()).get(), pixelFormat, &format))
        return ScopedWindow();
    // The sizes change only after both steps succeed, so after a failure holds still describes the
    // old window.
    width_ = largerWidth;
    height_ = largerHeight;
    // window_ now owns the new window; the previous one is handed back, not destroyed here.
    return std::exchange(window_, std::move(larger));
}

void QanWin3dPresenterC::present(HDC view, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // One 32-bit value per pixel, so 640 by 480 needs 307200 elements.
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    GLint oldReadBuffer = GL_BACK;
    // The caller's read buffer is saved and restored, so its GL state is left as it was.
    glGetIntegerv(GL_READ_BUFFER, &oldReadBuffer);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels_.data());
    glReadBuffer(static_cast<GLenum>(oldReadBuffer));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom row first, as OpenGL reads
    info.bmiHeader.biPlanes = 1;
    // A 32-bit BI_RGB pixel is laid out as blue, green, red and an unused byte, which matches the
    // BGRA bytes read above.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(view, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels_.data(), &info, DIB_RGB_COLORS);
}
