#pragma once
// A kernel object (event, thread, file) closed with CloseHandle when the owner goes out of
// scope. The system returns either null or INVALID_HANDLE_VALUE for "no object", depending on the
// function; the owner takes both as empty, so a failed call is never closed.

#include <windows.h>

#include <utility>

class ScopedKernelHandle {
public:
    ScopedKernelHandle() = default;
    explicit ScopedKernelHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedKernelHandle() { reset(); }
    ScopedKernelHandle(const ScopedKernelHandle&) = delete;
    ScopedKernelHandle& operator=(const ScopedKernelHandle&) = delete;
    ScopedKernelHandle(ScopedKernelHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedKernelHandle& operator=(ScopedKernelHandle&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle = nullptr)
    {
        if (*this)
            CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};
