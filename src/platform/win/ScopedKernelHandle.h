#pragma once
// A kernel object (event, thread, file) closed with CloseHandle when the owner goes out of
// scope. The system returns either null or INVALID_HANDLE_VALUE for "no object", depending on the
// function; the owner takes both as empty, so a failed call is never closed.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE none() { return nullptr; }
    static bool valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void release(HANDLE handle) { CloseHandle(handle); }
};

using ScopedKernelHandle = ScopedHandle<KernelHandleTraits>;
