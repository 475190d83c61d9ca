#pragma once
// An open registry key, closed when the owner goes out of scope. Predefined keys such as
// HKEY_CURRENT_USER are never held: only keys that RegOpenKeyEx or RegCreateKeyEx opened.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct RegKeyTraits {
    using Handle = HKEY;
    static HKEY none() { return nullptr; }
    static bool valid(HKEY key) { return key != nullptr; }
    static void release(HKEY key) { RegCloseKey(key); }
};

using ScopedRegKey = ScopedHandle<RegKeyTraits>;
