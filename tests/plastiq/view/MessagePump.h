#pragma once
// Helpers the window tests share: pumping the thread's queue and the module handle.

#include <windows.h>

// Dispatches every message waiting in this thread's queue.
inline void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

inline HINSTANCE testInstance()
{
    return GetModuleHandleA(nullptr);
}

inline RECT childRectInParent(HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
