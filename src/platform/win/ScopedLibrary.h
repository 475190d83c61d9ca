#pragma once
// A module of LoadLibrary, freed with FreeLibrary when the owner goes out of scope; a module the
// system already had loaded stays loaded while its other users hold it.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct LibraryTraits {
    using Handle = HMODULE;
    static HMODULE none() { return nullptr; }
    static bool valid(HMODULE module) { return module != nullptr; }
    static void release(HMODULE module) { FreeLibrary(module); }
};

using ScopedLibrary = ScopedHandle<LibraryTraits>;
