#pragma once
// The mouse as the system delivers it to the window tests: absolute moves and button changes
// through SendInput, so a click reaches whatever window lies under the pointer, as a person's does.

#include "MessagePump.h"

#include <windows.h>

inline void mouseInput(HWND window, int x, int y, DWORD flags)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG((p.x * 65536 + screenWidth / 2) / screenWidth);
    input.mi.dy = LONG((p.y * 65536 + screenHeight / 2) / screenHeight);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof input);
    pumpMessages();
}

inline void clickAt(HWND window, int x, int y)
{
    mouseInput(window, x, y, 0);
    mouseInput(window, x, y, MOUSEEVENTF_LEFTDOWN);
    mouseInput(window, x, y, MOUSEEVENTF_LEFTUP);
}

// A left click in the middle of a control.
inline void clickButton(HWND button)
{
    RECT box;
    GetClientRect(button, &box);
    clickAt(button, box.right / 2, box.bottom / 2);
}
