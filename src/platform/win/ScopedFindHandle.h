#pragma once
// A file search of FindFirstFile, ended with FindClose (not CloseHandle) when the owner goes out
// of scope. A search that found nothing is INVALID_HANDLE_VALUE and is never closed.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE none() { return INVALID_HANDLE_VALUE; }
    static bool valid(HANDLE search) { return search != INVALID_HANDLE_VALUE; }
    static void release(HANDLE search) { FindClose(search); }
};

using ScopedFindHandle = ScopedHandle<FindHandleTraits>;
