#include "OpenGlViewFrames.h"

#include "OffscreenOpenGlWindows.h"

#include <GL/gl.h>

#include <algorithm>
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

struct FoundWindow {
    HWND window;
    std::vector<RECT> above; // the top-level windows in front of the window's own
};

struct WindowSearch {
    RECT onScreen;
    std::vector<RECT> above;
    std::vector<FoundWindow> ownViews;
    std::vector<FoundWindow> othersWindows;
};

BOOL CALLBACK collectOwnView(HWND window, LPARAM search)
{
    auto* s = reinterpret_cast<WindowSearch*>(search);
    if (IsWindowVisible(window) && liesIn(window, s->onScreen) && drawsWithOpenGl(window))
        s->ownViews.push_back({window, s->above});
    return TRUE;
}

// Whether another process's window draws with OpenGL cannot be asked from here.
BOOL CALLBACK collectOthersWindow(HWND window, LPARAM search)
{
    auto* s = reinterpret_cast<WindowSearch*>(search);
    if (IsWindowVisible(window) && liesIn(window, s->onScreen))
        s->othersWindows.push_back({window, s->above});
    return TRUE;
}

// Top-level windows come front to back; every process's windows cover what lies behind them.
BOOL CALLBACK collectFromTopLevel(HWND window, LPARAM search)
{
    if (!IsWindowVisible(window))
        return TRUE;
    auto* s = reinterpret_cast<WindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const WNDENUMPROC collect = process == GetCurrentProcessId() ? collectOwnView : collectOthersWindow;
    collect(window, search);
    EnumChildWindows(window, collect, search);
    RECT place;
    GetWindowRect(window, &place);
    s->above.push_back(place);
    return TRUE;
}

// The window's last frame, read through a context of our own so that the window's own context,
// its state and the thread's current context stay as they were. The swap copies the back buffer
// to the window and keeps it, so it holds the frame shown until the window draws again.
QimRgbaImage lastFrameOf(HWND window)
{
    QimRgbaImage frame;
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return frame;
    HDC dc = GetDC(window);
    HGLRC reader = wglCreateContext(dc);
    if (reader == nullptr) {
        ReleaseDC(window, dc);
        return frame;
    }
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
    ReleaseDC(window, dc);
    return frame;
}

// The parts of the window that no other window covers, in screen coordinates. Wine clips a window
// only by the windows of its own top-level window, as each top-level window paints into a picture
// of its own; the top-level windows in front are taken off here.
std::vector<RECT> uncoveredParts(const FoundWindow& found)
{
    std::vector<RECT> parts;
    HDC dc = GetDC(found.window);
    HRGN visible = CreateRectRgn(0, 0, 0, 0);
    if (GetRandomRgn(dc, visible, SYSRGN) == 1) {
        for (const RECT& place : found.above) {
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
    ReleaseDC(found.window, dc);
    return parts;
}

// Puts the frame where the window's client area shows.
void pasteFrame(QimRgbaImage& picture, const RECT& onScreen, const FoundWindow& found, const QimRgbaImage& frame)
{
    POINT origin{0, 0};
    ClientToScreen(found.window, &origin);
    const RECT frameOnScreen{origin.x, origin.y, origin.x + frame.width(), origin.y + frame.height()};
    for (const RECT& part : uncoveredParts(found)) {
        RECT inFrame, area;
        if (!IntersectRect(&inFrame, &part, &frameOnScreen) || !IntersectRect(&area, &inFrame, &onScreen))
            continue;
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x) {
                QimRgba8 pixel = frame.pixel(x - origin.x, y - origin.y);
                pixel.a = 255; // the screen has no transparency, whatever the frame's alpha holds
                picture.setPixel(x - onScreen.left, y - onScreen.top, pixel);
            }
    }
}

SIZE clientSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

bool sameSize(const SIZE& a, const SIZE& b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

bool hasSize(const OffscreenOpenGlWindow& w, const SIZE& size)
{
    return sameSize({w.width, w.height}, size);
}

// Another process's view is told from its other windows by its size alone: a window whose size
// only it and exactly one off-screen OpenGL window have shows that window's frame. A size that one
// of this process's views has is left alone, as that off-screen window may be the view's.
void pasteOthersViews(QimRgbaImage& picture, const RECT& onScreen, const WindowSearch& search)
{
    const std::vector<FoundWindow>& windows = search.othersWindows;
    std::vector<OffscreenOpenGlWindow> offscreen = offscreenOpenGlWindows();
    for (const FoundWindow& own : search.ownViews) {
        const SIZE size = clientSize(own.window);
        offscreen.erase(std::remove_if(offscreen.begin(), offscreen.end(),
                                       [size](const OffscreenOpenGlWindow& w) { return hasSize(w, size); }),
                        offscreen.end());
    }
    struct Candidate {
        const FoundWindow* found;
        SIZE size;
        const OffscreenOpenGlWindow* frame;
    };
    std::vector<Candidate> candidates;
    for (const FoundWindow& found : windows) {
        const SIZE size = clientSize(found.window);
        const auto isFrame = [size](const OffscreenOpenGlWindow& w) { return hasSize(w, size); };
        if (size.cx > 1 && size.cy > 1 && std::count_if(offscreen.begin(), offscreen.end(), isFrame) == 1)
            candidates.push_back({&found, size, &*std::find_if(offscreen.begin(), offscreen.end(), isFrame)});
    }
    for (const Candidate& candidate : candidates) {
        const auto alike = [&candidate](const Candidate& other) { return sameSize(other.size, candidate.size); };
        if (std::count_if(candidates.begin(), candidates.end(), alike) != 1)
            continue;
        const QimRgbaImage shown = offscreenWindowPicture(*candidate.frame);
        if (shown.width() == candidate.size.cx && shown.height() == candidate.size.cy)
            pasteFrame(picture, onScreen, *candidate.found, shown);
    }
}

} // namespace

void pasteOpenGlFrames(QimRgbaImage& picture, const RECT& onScreen)
{
    WindowSearch search{onScreen, {}, {}, {}};
    EnumWindows(collectFromTopLevel, reinterpret_cast<LPARAM>(&search));
    for (const FoundWindow& view : search.ownViews) {
        const QimRgbaImage frame = lastFrameOf(view.window);
        if (frame.width() > 0)
            pasteFrame(picture, onScreen, view, frame);
    }
    if (!search.othersWindows.empty())
        pasteOthersViews(picture, onScreen, search);
}
