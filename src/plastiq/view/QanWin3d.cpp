#include "plastiq/view/QanWin3d.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/image/QimImgOps.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedWindow.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace ids = internal_error_ids;

namespace {

PIXELFORMATDESCRIPTOR requestedPixelFormat()
{
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.cDepthBits = 24;
    format.cStencilBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

std::string glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

int viewportSide(int index, const InternalErrorId& id)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    internalCheck(viewport[index] > 0, id);
    return viewport[index];
}

} // namespace

QanWin3dC::QanWin3dC(bool quitOnDestroy) : QanWinBasicC("QanWin3dClass", quitOnDestroy)
{}

QanWin3dC::~QanWin3dC()
{
    if (isOpen())
        releaseGlContext(hwnd);
    // The base's destructor closes a window that still exists.
}

bool QanWin3dC::registerClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = defaultWindowClass(instance);
    // The device context is held for the window's life, so it must be the window's own.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    return registerWindowClass(instance, windowClass);
}

bool QanWin3dC::onCreate(HWND window, CREATESTRUCTA*)
{
    return createGlContext(window);
}

void QanWin3dC::onDestroy(HWND window)
{
    releaseGlContext(window);
    forgetWindow();
}

void QanWin3dC::onSize(HWND, UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED || presenter.window() == nullptr || presenter.holds(cx, cy))
        return;
    const ScopedWindow previous = presenter.enlarge(cx, cy, pixelFormat, requestedPixelFormat());
    if (!previous)
        return;
    // A context may be made current on any device context with its pixel format: it moves to the
    // larger window with its textures and state. The old DC goes back before its window goes.
    ScopedWindowDc larger = ScopedWindowDc::client(presenter.window());
    if (wglGetCurrentContext() == hglrc.get())
        wglMakeCurrent(larger.get(), hglrc.get());
    hdc = std::move(larger);
}

bool QanWin3dC::createGlContext(HWND window)
{
    if (hglrc)
        return true;
    if (!hdc) {
        if (qanViewsPresentThroughGdi()) {
            RECT client{};
            GetClientRect(window, &client);
            const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
            HWND frameWindow = presenter.open(instance, client.right, client.bottom);
            if (frameWindow == nullptr)
                return false;
            hdc = ScopedWindowDc::client(frameWindow);
        } else {
            hdc = ScopedWindowDc::client(window);
        }
    }

    const PIXELFORMATDESCRIPTOR requested = requestedPixelFormat();
    pixelFormat = ChoosePixelFormat(hdc.get(), &requested);
    if (!SetPixelFormat(hdc.get(), pixelFormat, &requested))
        return false;
    PIXELFORMATDESCRIPTOR chosen{};
    internalCheck(DescribePixelFormat(hdc.get(), pixelFormat, sizeof chosen, &chosen) != 0,
                  ids::win3dDescribePixelFormat);

    hglrc.reset(wglCreateContext(hdc.get()));
    if (!hglrc)
        return false;
    if (!wglMakeCurrent(hdc.get(), hglrc.get())) {
        wglMakeCurrent(nullptr, nullptr);
        hglrc.reset();
        return false;
    }
    SwapBuffers(hdc.get());
    internalErrorAppendLog(glText(GL_VENDOR) + ", " + glText(GL_RENDERER) + ", " + glText(GL_VERSION) + "\n");
    return true;
}

// The context goes first, then its DC, then the hidden window the DC belongs to. The DC's owner
// knows the window it came from, so the window passed in is not needed.
void QanWin3dC::releaseGlContext(HWND)
{
    if (hglrc) {
        wglMakeCurrent(nullptr, nullptr);
        hglrc.reset();
    }
    hdc.reset();
    presenter.close();
}

void QanWin3dC::presentFrame()
{
    const QanPhaseScope phase(qanPhasePresenting);
    if (presenter.window() == nullptr) {
        SwapBuffers(hdc.get());
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    const ScopedWindowDc view = ScopedWindowDc::client(hwnd);
    presenter.present(view.get(), client.right, client.bottom);
}

int QanWin3dC::viewportWidth() const
{
    return viewportSide(2, ids::win3dViewportWidth);
}

int QanWin3dC::viewportHeight() const
{
    return viewportSide(3, ids::win3dViewportHeight);
}

QimRgbaImage& QanWin3dC::readFrameBuffer(QimRgbaImage& out, bool backBuffer, int scaleX, int scaleY) const
{
    const int width = viewportWidth();
    const int height = viewportHeight();
    // An empty viewport has nothing to read; the report above has told the user.
    if (width <= 0 || height <= 0) {
        out = QimRgbaImage();
        return out;
    }
    // The front buffer is the window's own size whatever the driver renders at.
    if (!backBuffer)
        scaleX = scaleY = 1;
    scaleX = std::max(scaleX, 1);
    scaleY = std::max(scaleY, 1);

    QimRgbaImage frame(scaleX * width, scaleY * height);
    GLint oldReadBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &oldReadBuffer);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    // OpenGL's rows run bottom-up; the image's top row comes first.
    const int rows = scaleY * height;
    for (int i = 0; i < rows; ++i)
        glReadPixels(0, rows - 1 - i, scaleX * width, 1, GL_RGBA, GL_UNSIGNED_BYTE, frame.writableRow(i));
    glReadBuffer(static_cast<GLenum>(oldReadBuffer));

    if (scaleX == 1 && scaleY == 1)
        out = frame;
    else
        qimShrinkBox(frame, out, scaleX, scaleY);
    return out;
}
