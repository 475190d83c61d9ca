#pragma once
// A window with an OpenGL rendering context on its own device context: the context is created
// and made current with the window and released with it, and the frame buffer can be read
// back into an RGBA image.

#include "plastiq/image/QimImgT.h"
#include "plastiq/view/QanWinBasic.h"

class QanWin3dC : public QanWinBasicC {
public:
    explicit QanWin3dC(bool quitOnDestroy);
    ~QanWin3dC() override;

    bool registerClass(HINSTANCE instance) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    bool createGlContext(HWND window);
    void releaseGlContext(HWND window);

    int viewportWidth() const;
    int viewportHeight() const;
    // Reads the viewport, top row first. A scale above 1 means the driver renders at that
    // multiple of the window size: the back buffer is then read larger and box-averaged down.
    QimRgbaImage& readFrameBuffer(QimRgbaImage& out, bool backBuffer, int scaleX, int scaleY) const;

    HDC deviceContext() const { return hdc; }
    HGLRC renderingContext() const { return hglrc; }

protected:
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    int pixelFormat = 0;
};
