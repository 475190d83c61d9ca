/*
 * Lays out two or four child panes separated by draggable bars. Mode 0 stacks two panes with a
 * horizontal bar, mode 1 sets two side by side with a vertical bar, and mode 2 uses both bars for
 * four panes in a grid numbered row by row. vBarPos and hBarPos hold bar centres in client pixels,
 * and layoutPanes derives each pane rectangle from them while keeping the trailing panes' minimum
 * sizes. A drag runs from onLButtonDown through onMouseMove to onLButtonUp with the mouse
 * captured, drawing an inverted bar over the whole window and moving the real bar only on release.
 * Pane minima come from paneMinSize and also bound the drag and the window's minimum tracking
 * size.
 */
#include "plastiq/view/QanWinSpliter.h"

#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedSelection.h"

#include <windowsx.h>

#include <algorithm>

// barWidth is the dialog frame width; both bars start half a bar in from the top-left, and
// onCreate then pushes them past the first panes' minima.
QanWinSpliterC::QanWinSpliterC(int mode, const std::string& className, bool quitOnDestroy)
    : QanWinBasicC(className, quitOnDestroy), mode(mode), barWidth(GetSystemMetrics(SM_CXDLGFRAME)),
      vBarPos(barWidth / 2), hBarPos(barWidth / 2), paneCount(mode == 2 ? 4 : 2),
      cursorNS(LoadCursorA(nullptr, IDC_SIZENS)), cursorWE(LoadCursorA(nullptr, IDC_SIZEWE)),
      cursorAll(LoadCursorA(nullptr, IDC_SIZEALL))
{}

bool QanWinSpliterC::registerClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = defaultWindowClass(instance);
    // The class background shows between the panes: it is the bar colour.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_ACTIVEBORDER);
    return registerWindowClass(instance, windowClass);
}

LRESULT QanWinSpliterC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are unpacked for every message but used only in the mouse cases; GET_X_LPARAM
    // keeps the sign of points left of or above the client.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_SETCURSOR:
        return onSetCursor(window, wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_GETMINMAXINFO:
        onGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        onLButtonDown(window, false, x, y, wParam);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, x, y, wParam);
        return 0;
    case WM_LBUTTONUP:
        onLButtonUp(window, x, y, wParam);
        return 0;
    default:
        // Creation, destruction and sizes.
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool QanWinSpliterC::onCreate(HWND window, CREATESTRUCTA*)
{
    // WS_CLIPCHILDREN keeps the bar-coloured class background from being painted over the panes.
    SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_CLIPCHILDREN);
    // If any pane fails to be created, the whole window creation fails.
    for (int index = 0; index < paneCount; ++index)
        if (!createPane(window, index))
            return false;

    dragging = false;
    RECT windowRect;
    RECT clientRect;
    GetWindowRect(window, &windowRect);
    GetClientRect(window, &clientRect);
    const int windowWidth = windowRect.right - windowRect.left;
    const int windowHeight = windowRect.bottom - windowRect.top;
    const int clientWidth = clientRect.right;
    const int clientHeight = clientRect.bottom;
    // frameX is one side border and frameTop is the rest of the height difference: a 300 x 200
    // window with a 290 x 170 client gives frameX 5 and frameTop 25.
    frameX = std::max(0, (windowWidth - clientWidth) / 2);
    frameTop = std::max(0, windowHeight - clientHeight - frameX);

    // Start with the bars far enough in for the first panes' minima.
    const int half = barWidth / 2;
    int w0, h0, w1, h1, w2, h2;
    paneMinimum(0, &w0, &h0);
    paneMinimum(1, &w1, &h1);
    // In mode 2 the vertical bar must clear the left column (panes 0 and 2) and the horizontal bar
    // the top row (panes 0 and 1).
    if (mode == 1) {
        vBarPos = std::max(vBarPos, w0 + half);
    } else if (mode == 0) {
        hBarPos = std::max(hBarPos, h0 + half);
    } else {
        paneMinimum(2, &w2, &h2);
        vBarPos = std::max(vBarPos, half + std::max(w0, w2));
        hBarPos = std::max(hBarPos, half + std::max(h0, h1));
    }
    return true;
}

void QanWinSpliterC::onDestroy(HWND window)
{
    // Panes are destroyed before the base class handles the destroy; empty pane slots are skipped.
    for (int index = 0; index < paneCount; ++index)
        if (HWND pane = paneWindow(index))
            DestroyWindow(pane);
    QanWinBasicC::onDestroy(window);
}

// Reports no minimum for any pane; paneMinimum turns that into 0 by 0.
bool QanWinSpliterC::paneMinSize(int, int*, int*)
{
    return false;
}

void QanWinSpliterC::paneMinimum(int index, int* width, int* height)
{
    if (!paneMinSize(index, width, height))
        *width = *height = 0;
}

LRESULT QanWinSpliterC::onSetCursor(HWND window, WPARAM wParam, UINT hitTest, UINT mouseMessage)
{
    // GetMessagePos gives the screen position recorded for the message being handled, which is
    // converted to client coordinates for the bar tests.
    const DWORD position = GetMessagePos();
    POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ScreenToClient(window, &point);
    RECT client;
    GetClientRect(window, &client);
    if (!PtInRect(&client, point))
        return DefWindowProcA(window, WM_SETCURSOR, wParam, MAKELPARAM(hitTest, mouseMessage));

    if (isOnVerticalBar(point.x, point.y)) {
        // Where the two bars cross, the all-direction cursor shows, because a drag there moves
        // both bars.
        SetCursor(isOnHorizontalBar(point.x, point.y) ? cursorAll : cursorWE);
        return 1;
    }
    if (isOnHorizontalBar(point.x, point.y)) {
        SetCursor(cursorNS);
        return 1;
    }
    // Elsewhere no cursor is set and 0 is returned.
    return 0;
}

bool QanWinSpliterC::isOnVerticalBar(int x, int) const
{
    // Bar positions are centres: a bar at 100 with width 4 covers x from 98 to 101; mode 0 has no
    // vertical bar.
    const int leading = vBarPos - barWidth / 2;
    return mode != 0 && leading <= x && x < leading + barWidth;
}

bool QanWinSpliterC::isOnHorizontalBar(int, int y) const
{
    const int leading = hBarPos - barWidth / 2;
    // Mode 1 has no horizontal bar.
    return mode != 1 && leading <= y && y < leading + barWidth;
}

void QanWinSpliterC::onLButtonDown(HWND window, bool doubleClick, int x, int y, WPARAM keys)
{
    if (doubleClick) {
        // A double click goes to the default procedure and starts no drag.
        DefWindowProcA(window, WM_LBUTTONDBLCLK, keys, MAKELPARAM(x, y));
        return;
    }
    const int half = barWidth / 2;
    // -1 marks an axis that is not being dragged; a press where the bars cross drags both.
    dragX = isOnVerticalBar(x, y) ? x : -1;
    dragY = isOnHorizontalBar(x, y) ? y : -1;
    // grabX is the offset from the press point to the bar's leading edge, which keeps the bar in
    // the same place under the cursor: a bar at 100 with width 4, pressed at 99, gives grabX = 98
    // - 99 = -1.
    if (dragX != -1)
        grabX = vBarPos - half - x;
    if (dragY != -1)
        grabY = hBarPos - half - y;
    if (dragX == -1 && dragY == -1)
        return;

    dragging = true;
    // Capture keeps mouse moves and the release coming to this window even when the cursor leaves
    // it.
    SetCapture(window);
    int xy[2] = {dragX, dragY};
    clampDragPosition(window, xy);
    dragX = xy[0];
    dragY = xy[1];
    // The first inverted bar is drawn here, and the next draw at the same place erases it.
    drawDragBar(window, dragX, dragY);
}

void QanWinSpliterC::onMouseMove(HWND window, int x, int y, WPARAM keys)
{
    // A move without the left button held leaves the drag bar where it is.
    if (!dragging || (dragX == -1 && dragY == -1) || !(keys & MK_LBUTTON))
        return;
    drawDragBar(window, dragX, dragY); // erases the bar at the old place
    // Negative coordinates, which can occur while the mouse is captured outside the window, are
    // raised to 0 before clamping.
    int xy[2] = {dragX == -1 ? -1 : std::max(x, 0), dragY == -1 ? -1 : std::max(y, 0)};
    clampDragPosition(window, xy);
    dragX = xy[0];
    dragY = xy[1];
    drawDragBar(window, dragX, dragY);
}

void QanWinSpliterC::onLButtonUp(HWND window, int x, int y, WPARAM)
{
    if (!dragging || (dragX == -1 && dragY == -1))
        return;
    // Erases the last inverted bar before the layout changes.
    drawDragBar(window, dragX, dragY);
    dragging = false;
    int xy[2] = {dragX == -1 ? -1 : std::max(x, 0), dragY == -1 ? -1 : std::max(y, 0)};
    clampDragPosition(window, xy);
    dragX = xy[0];
    dragY = xy[1];

    const int half = barWidth / 2;
    // The new centre is the leading edge (drag position plus grab) plus half a bar.
    if (dragX != -1)
        vBarPos = half + grabX + dragX;
    if (dragY != -1)
        hBarPos = half + grabY + dragY;
    RECT client;
    GetClientRect(window, &client);
    // layoutPanes still applies splitAxis, which may move the bar again to keep the trailing
    // minimum.
    layoutPanes(client.right, client.bottom);
    ReleaseCapture();
}

// Keeps the bar's leading edge (grab + position) at or past minLeading and its trailing edge short
// of clientExtent - minTrailing; the trailing rule runs last and wins when both cannot hold.
// Example: client 300, bar 4, grab -1, minTrailing 50 and position 260 give 263 >= 250, so
// position becomes 300 - 4 + 1 - 50 = 247 and the trailing pane keeps 50.
void QanWinSpliterC::clampAxis(int* position, int grab, int minLeading, int minTrailing, int clientExtent) const
{
    if (grab + *position < minLeading)
        *position = minLeading - grab;
    if (barWidth + grab + *position >= clientExtent - minTrailing)
        *position = clientExtent - barWidth - grab - minTrailing;
}

void QanWinSpliterC::clampDragPosition(HWND window, int* xy)
{
    RECT client;
    GetClientRect(window, &client);
    int w[4] = {};
    int h[4] = {};
    // Panes the mode does not use keep minima of 0 from the zeroed arrays.
    for (int index = 0; index < paneCount; ++index)
        paneMinimum(index, &w[index], &h[index]);

    // In mode 2 the left side is panes 0 and 2, the right 1 and 3, the top 0 and 1 and the bottom
    // 2 and 3; each side needs the larger of its two minima.
    if (xy[0] >= 0 && mode != 0) {
        const int minLeft = mode == 1 ? w[0] : std::max(w[0], w[2]);
        const int minRight = mode == 1 ? w[1] : std::max(w[1], w[3]);
        clampAxis(&xy[0], grabX, minLeft, minRight, client.right);
    }
    if (xy[1] >= 0 && mode != 1) {
        const int minTop = mode == 0 ? h[0] : std::max(h[0], h[1]);
        const int minBottom = mode == 0 ? h[1] : std::max(h[2], h[3]);
        clampAxis(&xy[1], grabY, minTop, minBottom, client.bottom);
    }
}

void QanWinSpliterC::drawDragBar(HWND window, int x, int y)
{
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int windowWidth = windowRect.right - windowRect.left;
    const int windowHeight = windowRect.bottom - windowRect.top;
    // The bar is drawn on the whole-window DC, so client coordinates are shifted by the client
    // origin's offset inside the window rectangle.
    const int originX = origin.x - windowRect.left;
    const int originY = origin.y - windowRect.top;

    // A 50 % checkerboard drawn with PATINVERT: drawing twice at one place erases.
    static const WORD checkerRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // Each 8-pixel row sits in its own WORD because CreateBitmap expects monochrome rows padded to
    // 16 bits.
    const ScopedBitmap pattern(CreateBitmap(8, 8, 1, 1, checkerRows));
    const ScopedBrush brush(CreatePatternBrush(pattern.get()));
    const ScopedWindowDc windowDc = ScopedWindowDc::whole(window);
    const HDC dc = windowDc.get();
    const ScopedSelection selected(dc, brush.get());

    if (y >= 0) {
        // The horizontal bar is clamped inside the frame and spans the width between the side
        // borders.
        const int top = std::clamp(y + originY + grabY, frameTop, std::max(frameTop, windowHeight - frameX - barWidth));
        // The brush origin is set at the bar's corner, so a second draw at the same place inverts
        // exactly the same pixels back.
        SetBrushOrgEx(dc, frameX, top, nullptr);
        PatBlt(dc, frameX, top, windowWidth - 2 * frameX, barWidth, PATINVERT);
    }
    if (x >= 0) {
        const int left = std::clamp(x + originX + grabX, frameX, std::max(frameX, windowWidth - frameX - barWidth));
        SetBrushOrgEx(dc, left, frameTop, nullptr);
        // The vertical bar runs from below the caption to just above the bottom border.
        PatBlt(dc, left, frameTop, barWidth, windowHeight - frameX - frameTop, PATINVERT);
    }
}

void QanWinSpliterC::onSize(HWND, UINT type, int cx, int cy)
{
    if (type != SIZE_MINIMIZED)
        layoutPanes(cx, cy);
}

void QanWinSpliterC::onGetMinMaxInfo(HWND window, MINMAXINFO* info)
{
    int width = 0;
    int height = 0;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    // The minimum tracking size is replaced only when both axes get a positive minimum.
    if (computeMinTrackSize(&width, &height, style, exStyle, GetMenu(window) != nullptr)) {
        info->ptMinTrackSize.x = width;
        info->ptMinTrackSize.y = height;
    }
    DefWindowProcA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
}

void QanWinSpliterC::setSplitPosition(int position)
{
    // Mode 2 has two bars and takes no single position.
    if (mode == 2)
        return;
    RECT client{};
    const bool open = isOpen();
    if (open) {
        GetClientRect(hwnd, &client);
        const int extent = mode == 1 ? client.right : client.bottom;
        // While the window is open, the position is capped at the far side less half a bar and one
        // pixel; while closed it is stored as given and clamped by splitAxis at the next layout.
        position = std::min(position, extent - barWidth / 2 - 1);
    }
    (mode == 1 ? vBarPos : hBarPos) = position;
    if (open)
        layoutPanes(client.right, client.bottom);
}

void QanWinSpliterC::layoutPanes(int cx, int cy)
{
    if (mode == 2)
        layoutFourPanes(cx, cy);
    else
        layoutOneAxis(cx, cy);
}

namespace {

// Places the bar between a leading and a trailing extent: the bar stays inside the client and the
// trailing pane's minimum wins over the leading pane's. Returns the leading extent.
int splitAxis(int* barPos, int barWidth, int size, int trailingMin)
{
    // Example: size 300, bar 4, barPos 290 and trailingMin 50. The first clamp keeps 290 (the
    // limit is 298), and leading 288 leaves only 8 for the trailing pane, so leading becomes 246
    // and barPos 248.
    const int half = barWidth / 2;
    *barPos = std::min(std::max(*barPos, half), half - barWidth + size);
    int leading = *barPos - half;
    if (trailingMin > 0 && size - barWidth - leading < trailingMin) {
        leading = size - barWidth - trailingMin;
        *barPos = leading + half;
    }
    return leading;
}

struct PanePlacement {
    HWND window;
    int x, y, width, height;
};

void placePanes(const PanePlacement* panes, int count)
{
    // The deferred batch is sized to the panes that exist, and empty entries are skipped.
    int present = 0;
    for (int index = 0; index < count; ++index)
        present += panes[index].window != nullptr;
    ScopedDeferredMoves moves(present);
    for (int index = 0; index < count; ++index) {
        const PanePlacement& pane = panes[index];
        if (pane.window != nullptr)
            moves.move(pane.window, pane.x, pane.y, pane.width, pane.height, SWP_NOZORDER);
    }
}

} // namespace

void QanWinSpliterC::layoutOneAxis(int cx, int cy)
{
    int w1, h1;
    // Only the trailing pane's minimum is applied; the leading pane takes what remains.
    paneMinimum(1, &w1, &h1);
    if (mode == 0) {
        const int a = splitAxis(&hBarPos, barWidth, cy, h1);
        const PanePlacement panes[2] = {{paneWindow(0), 0, 0, cx, a},
                                        {paneWindow(1), 0, a + barWidth, cx, cy - barWidth - a}};
        placePanes(panes, 2);
    } else {
        const int a = splitAxis(&vBarPos, barWidth, cx, w1);
        const PanePlacement panes[2] = {{paneWindow(0), 0, 0, a, cy},
                                        {paneWindow(1), a + barWidth, 0, cx - barWidth - a, cy}};
        placePanes(panes, 2);
    }
}

void QanWinSpliterC::layoutFourPanes(int cx, int cy)
{
    int w[4], h[4];
    for (int index = 0; index < 4; ++index)
        paneMinimum(index, &w[index], &h[index]);
    // The trailing sides are the right column (panes 1 and 3) and the bottom row (panes 2 and 3);
    // the left column and top row take the rest.
    const int l = splitAxis(&vBarPos, barWidth, cx, std::max(w[1], w[3]));
    const int t = splitAxis(&hBarPos, barWidth, cy, std::max(h[2], h[3]));
    const int r = cx - barWidth - l;
    const int b = cy - barWidth - t;
    const PanePlacement panes[4] = {{paneWindow(0), 0, 0, l, t},
                                    {paneWindow(1), l + barWidth, 0, r, t},
                                    {paneWindow(2), 0, t + barWidth, l, b},
                                    {paneWindow(3), l + barWidth, t + barWidth, r, b}};
    placePanes(panes, 4);
}

bool QanWinSpliterC::computeMinTrackSize(int* width, int* height, DWORD style, DWORD exStyle, bool hasMenu)
{
    // Growing a 100 x 100 client with AdjustWindowRectEx gives the frame sizes and refreshes
    // frameX and frameTop: a 110 x 135 result gives frameX 5 and frameTop 30.
    RECT adjusted{0, 0, 100, 100};
    if (AdjustWindowRectEx(&adjusted, style, hasMenu, exStyle)) {
        frameX = (adjusted.right - adjusted.left - 100) / 2;
        frameTop = adjusted.bottom - adjusted.top - frameX - 100;
    }
    // ex covers both side borders, and ey covers the top frame plus the bottom border.
    const int ex = 2 * frameX;
    const int ey = frameTop + frameX;

    int w = 0;
    int h = 0;
    int w0, h0, w1, h1;
    const bool has0 = paneMinSize(0, &w0, &h0);
    const bool has1 = paneMinSize(1, &w1, &h1);
    // A pane with no minimum adds nothing: mode 1 with only pane 0 at 100 x 50, ex 10, ey 35 and
    // bar 4 gives 114 x 85.
    if (mode == 1) {
        if (has0) {
            w = w0 + ex + barWidth;
            h = h0 + ey;
        }
        if (has1) {
            w = (has0 ? w : ex + barWidth) + w1;
            h = std::max(h, h1 + ey);
        }
    } else if (mode == 0) {
        if (has0) {
            w = w0 + ex;
            h = h0 + ey + barWidth;
        }
        if (has1) {
            w = std::max(w, w1 + ex);
            h = (has0 ? h : ey + barWidth) + h1;
        }
    } else if (mode == 2) {
        // Mode 2 sums the larger minimum of each column and of each row, and adds frames and a bar
        // only when that sum is positive.
        int mw[4], mh[4];
        for (int index = 0; index < 4; ++index)
            paneMinimum(index, &mw[index], &mh[index]);
        const int widths = std::max(mw[0], mw[2]) + std::max(mw[1], mw[3]);
        const int heights = std::max(mh[0], mh[1]) + std::max(mh[2], mh[3]);
        w = widths > 0 ? widths + ex + barWidth : 0;
        h = heights > 0 ? heights + ey + barWidth : 0;
    }
    // A zero or negative size on either axis leaves the min/max info unchanged.
    if (w <= 0 || h <= 0)
        return false;
    *width = w;
    *height = h;
    return true;
}
