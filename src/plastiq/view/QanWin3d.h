#pragma once
// A window with an OpenGL rendering context: the context is created and made current with the
// window and released with it, each frame drawn is shown with presentFrame, and the frame buffer
// can be read back into an RGBA image. Where the system shows no OpenGL drawing inside another
// window, the context and its device context belong to a hidden window at least the view's size,
// and frames are copied into the view (QanWin3dPresenter.h).

#include "plastiq/image/QimImgT.h"
#include "plastiq/view/QanWin3dPresenter.h"
#include "plastiq/view/QanWinBasic.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGlContext.h"

class QanWin3dC : public QanWinBasicC {
public:
    explicit QanWin3dC(bool quitOnDestroy);
    ~QanWin3dC() override;

    bool registerClass(HINSTANCE instance) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    // Keeps the hidden window large enough for the frame; derived views call it first from theirs.
    void onSize(HWND window, UINT type, int cx, int cy) override;

    bool createGlContext(HWND window);
    void releaseGlContext(HWND window);

    // Shows the frame rendered into the back buffer in the window.
    void presentFrame();

    int viewportWidth() const;
    int viewportHeight() const;
    // Reads the viewport, top row first. A scale above 1 means the driver renders at that
    // multiple of the window size: the back buffer is then read larger and box-averaged down.
    QimRgbaImage& readFrameBuffer(QimRgbaImage& out, bool backBuffer, int scaleX, int scaleY) const;

    HDC deviceContext() const { return hdc.get(); }
    HGLRC renderingContext() const { return hglrc.get(); }

protected:
    ScopedWindowDc hdc;
    ScopedGlContext hglrc;
    int pixelFormat = 0;

private:
    QanWin3dPresenterC presenter;
};
