#pragma once
// A file search of FindFirstFile, ended with FindClose (not CloseHandle) when the owner goes out
// of scope. A search that found nothing is INVALID_HANDLE_VALUE and is never closed.

#include <windows.h>

#include <utility>

class ScopedFindHandle {
public:
    ScopedFindHandle() = default;
    explicit ScopedFindHandle(HANDLE search) : search_(search) {}
    ~ScopedFindHandle() { reset(); }
    ScopedFindHandle(const ScopedFindHandle&) = delete;
    ScopedFindHandle& operator=(const ScopedFindHandle&) = delete;
    ScopedFindHandle(ScopedFindHandle&& other) noexcept : search_(std::exchange(other.search_, INVALID_HANDLE_VALUE)) {}
    ScopedFindHandle& operator=(ScopedFindHandle&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.search_, INVALID_HANDLE_VALUE));
        return *this;
    }

    HANDLE get() const { return search_; }
    explicit operator bool() const { return search_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE search = INVALID_HANDLE_VALUE)
    {
        if (*this)
            FindClose(search_);
        search_ = search;
    }

private:
    HANDLE search_ = INVALID_HANDLE_VALUE;
};
