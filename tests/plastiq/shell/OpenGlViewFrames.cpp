#include "OpenGlViewFrames.h"

#include <GL/gl.h>

#include <vector>

// Wine renders an OpenGL window that is the child of another into an X window of its own, off the
// screen. It copies each swapped frame onto the screen through the child's device context, but a
// top-level window that paints into memory (Wine's default) gives its children's contexts no X
// drawable, so the copy goes nowhere: the screen, and every picture read from it, keeps the view's
// black background where Windows shows the frame. So the frames are read back and put in place.

namespace {

bool liesIn(HWND window, const RECT& onScreen)
{
    RECT place, common;
    GetWindowRect(window, &place);
    return IntersectRect(&common, &place, &onScreen) != FALSE;
}

bool drawsWithOpenGl(HWND window)
{
    HDC dc = GetDC(window);
    const bool hasPixelFormat = GetPixelFormat(dc) > 0;
    ReleaseDC(window, dc);
    return hasPixelFormat;
}

struct FoundView {
    HWND window;
    std::vector<RECT> above; // the top-level windows in front of the view's own
};

struct OpenGlWindowSearch {
    RECT onScreen;
    std::vector<RECT> above;
    std::vector<FoundView> found;
};

BOOL CALLBACK collectOpenGlWindow(HWND window, LPARAM search)
{
    auto* s = reinterpret_cast<OpenGlWindowSearch*>(search);
    if (IsWindowVisible(window) && liesIn(window, s->onScreen) && drawsWithOpenGl(window))
        s->found.push_back({window, s->above});
    return TRUE;
}

// Top-level windows come front to back. Only this process's views are read: another process's
// frames cannot be read from here. Every process's windows cover what lies behind them.
BOOL CALLBACK collectFromTopLevel(HWND window, LPARAM search)
{
    if (!IsWindowVisible(window))
        return TRUE;
    auto* s = reinterpret_cast<OpenGlWindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        collectOpenGlWindow(window, search);
        EnumChildWindows(window, collectOpenGlWindow, search);
    }
    RECT place;
    GetWindowRect(window, &place);
    s->above.push_back(place);
    return TRUE;
}

// The window's last frame, read through a context of our own so that the window's own context,
// its state and the thread's current context stay as they were. The swap copies the back buffer
// to the window and keeps it, so it holds the frame shown until the window draws again.
QimRgbaImage lastFrameOf(HDC dc, int width, int height)
{
    QimRgbaImage frame;
    if (width <= 0 || height <= 0)
        return frame;
    HGLRC reader = wglCreateContext(dc);
    if (reader == nullptr)
        return frame;
    HGLRC previous = wglGetCurrentContext();
    HDC previousDc = wglGetCurrentDC();
    if (wglMakeCurrent(dc, reader)) {
        frame = QimRgbaImage(width, height);
        glReadBuffer(GL_BACK);
        // OpenGL's rows run bottom-up; the picture's top row comes first.
        for (int y = 0; y < height; ++y)
            glReadPixels(0, height - 1 - y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, frame.writableRow(y));
        if (glGetError() != GL_NO_ERROR)
            frame = QimRgbaImage();
    }
    wglMakeCurrent(previousDc, previous);
    wglDeleteContext(reader);
    return frame;
}

// The parts of the device context's window that no other window covers, in screen coordinates.
// Wine clips a window only by the windows of its own top-level window, as each top-level window
// paints into a picture of its own; the top-level windows in front are taken off here.
std::vector<RECT> uncoveredParts(HDC dc, const std::vector<RECT>& above)
{
    std::vector<RECT> parts;
    HRGN visible = CreateRectRgn(0, 0, 0, 0);
    if (GetRandomRgn(dc, visible, SYSRGN) == 1) {
        for (const RECT& place : above) {
            HRGN covered = CreateRectRgnIndirect(&place);
            CombineRgn(visible, visible, covered, RGN_DIFF);
            DeleteObject(covered);
        }
        const DWORD size = GetRegionData(visible, 0, nullptr);
        std::vector<DWORD> data((size + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* region = reinterpret_cast<RGNDATA*>(data.data());
        if (size > 0 && GetRegionData(visible, size, region) == size) {
            const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
            parts.assign(rects, rects + region->rdh.nCount);
        }
    }
    DeleteObject(visible);
    return parts;
}

void pasteFrame(QimRgbaImage& picture, const RECT& onScreen, const QimRgbaImage& frame, POINT origin, const RECT& part)
{
    const RECT frameOnScreen{origin.x, origin.y, origin.x + frame.width(), origin.y + frame.height()};
    RECT inFrame, area;
    if (!IntersectRect(&inFrame, &part, &frameOnScreen) || !IntersectRect(&area, &inFrame, &onScreen))
        return;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x) {
            QimRgba8 pixel = frame.pixel(x - origin.x, y - origin.y);
            pixel.a = 255; // the screen has no transparency, whatever the frame's alpha holds
            picture.setPixel(x - onScreen.left, y - onScreen.top, pixel);
        }
}

} // namespace

void pasteOpenGlFrames(QimRgbaImage& picture, const RECT& onScreen)
{
    OpenGlWindowSearch search{onScreen, {}, {}};
    EnumWindows(collectFromTopLevel, reinterpret_cast<LPARAM>(&search));
    for (const FoundView& view : search.found) {
        const HWND window = view.window;
        RECT client;
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        HDC dc = GetDC(window);
        const QimRgbaImage frame = lastFrameOf(dc, client.right, client.bottom);
        if (frame.width() > 0)
            for (const RECT& part : uncoveredParts(dc, view.above))
                pasteFrame(picture, onScreen, frame, origin, part);
        ReleaseDC(window, dc);
    }
}
