#pragma once
// An OpenGL rendering context of wglCreateContext, deleted with wglDeleteContext when the owner
// goes out of scope. A context current on this thread is made not current first, so no thread is
// left drawing into a deleted context. The user links opengl32.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

struct GlContextTraits {
    using Handle = HGLRC;
    static HGLRC none() { return nullptr; }
    static bool valid(HGLRC context) { return context != nullptr; }
    static void release(HGLRC context)
    {
        if (wglGetCurrentContext() == context)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
};

using ScopedGlContext = ScopedHandle<GlContextTraits>;
