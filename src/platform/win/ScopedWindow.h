#pragma once
// A window this code created and no parent owns, destroyed with DestroyWindow when the owner goes
// out of scope. A child window left to its parent needs no owner here; a temporary child that must go
// before its parent may have one.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct WindowTraits {
    using Handle = HWND;
    static HWND none() { return nullptr; }
    static bool valid(HWND window) { return window != nullptr; }
    static void release(HWND window) { DestroyWindow(window); }
};

using ScopedWindow = ScopedHandle<WindowTraits>;
