#include "plastiq/view/QanWin3dPresenter.h"

#include <GL/gl.h>

#include <algorithm>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace {

constexpr const char* frameClassName = "QanWin3dFrameClass";

bool registerFrameClass(HINSTANCE instance)
{
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, frameClassName, &existing))
        return true;
    WNDCLASSA frameClass{};
    // The device context carries the pixel format and is held for the window's life.
    frameClass.style = CS_OWNDC;
    frameClass.lpfnWndProc = DefWindowProcA;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = frameClassName;
    return RegisterClassA(&frameClass) != 0;
}

} // namespace

bool qanViewsPresentThroughGdi()
{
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

HWND QanWin3dPresenterC::open(HINSTANCE instance, int width, int height)
{
    if (window_ == nullptr && registerFrameClass(instance))
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW, frameClassName, "", WS_POPUP, 0, 0, std::max(width, 1),
                                  std::max(height, 1), nullptr, nullptr, instance, nullptr);
    return window_;
}

void QanWin3dPresenterC::close()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
    window_ = nullptr;
    pixels_.clear();
}

void QanWin3dPresenterC::resize(int width, int height)
{
    if (window_ != nullptr && width > 0 && height > 0)
        SetWindowPos(window_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOSENDCHANGING);
}

void QanWin3dPresenterC::present(HDC view, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    GLint oldReadBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &oldReadBuffer);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels_.data());
    glReadBuffer(static_cast<GLenum>(oldReadBuffer));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom row first, as OpenGL reads
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(view, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels_.data(), &info, DIB_RGB_COLORS);
}
