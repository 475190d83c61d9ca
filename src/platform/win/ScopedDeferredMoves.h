#pragma once
// Moves several windows as one change: BeginDeferWindowPos here, EndDeferWindowPos at the end of
// the scope, so the windows repaint once in their new places. A failed step has already freed the
// batch: the moves after it are skipped and none of the batch takes place.

#include <windows.h>

class ScopedDeferredMoves {
public:
    // `count` is a hint: the batch grows when more windows are moved.
    explicit ScopedDeferredMoves(int count) : batch_(BeginDeferWindowPos(count)) {}
    ~ScopedDeferredMoves()
    {
        if (batch_ != nullptr)
            EndDeferWindowPos(batch_);
    }
    ScopedDeferredMoves(const ScopedDeferredMoves&) = delete;
    ScopedDeferredMoves& operator=(const ScopedDeferredMoves&) = delete;

    void move(HWND window, int x, int y, int width, int height, UINT flags)
    {
        if (batch_ != nullptr)
            batch_ = DeferWindowPos(batch_, window, nullptr, x, y, width, height, flags);
    }
    // To `box`, in the parent's client coordinates.
    void move(HWND window, const RECT& box, UINT flags)
    {
        move(window, box.left, box.top, box.right - box.left, box.bottom - box.top, flags);
    }

    // False once a step has failed.
    explicit operator bool() const { return batch_ != nullptr; }

private:
    HDWP batch_;
};
