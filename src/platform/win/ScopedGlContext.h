#pragma once
// An OpenGL rendering context of wglCreateContext, deleted with wglDeleteContext when the owner
// goes out of scope. A context current on this thread is made not current first, so no thread is
// left drawing into a deleted context. The user links opengl32.

#include <windows.h>

#include <utility>

class ScopedGlContext {
public:
    ScopedGlContext() = default;
    explicit ScopedGlContext(HGLRC context) : context_(context) {}
    ~ScopedGlContext() { reset(); }
    ScopedGlContext(const ScopedGlContext&) = delete;
    ScopedGlContext& operator=(const ScopedGlContext&) = delete;
    ScopedGlContext(ScopedGlContext&& other) noexcept : context_(std::exchange(other.context_, nullptr)) {}
    ScopedGlContext& operator=(ScopedGlContext&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.context_, nullptr));
        return *this;
    }

    HGLRC get() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }
    void reset(HGLRC context = nullptr)
    {
        if (context_ != nullptr) {
            if (wglGetCurrentContext() == context_)
                wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context_);
        }
        context_ = context;
    }

private:
    HGLRC context_ = nullptr;
};
