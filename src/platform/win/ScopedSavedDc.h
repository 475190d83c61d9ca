#pragma once
// Saves a device context's state (selected objects, modes, colours) and restores it at the end of
// the scope, so a drawing routine leaves nothing of its own selected in a DC it was lent.

#include <windows.h>

class ScopedSavedDc {
public:
    explicit ScopedSavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~ScopedSavedDc()
    {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
    }
    ScopedSavedDc(const ScopedSavedDc&) = delete;
    ScopedSavedDc& operator=(const ScopedSavedDc&) = delete;

    // False when the state could not be saved (nothing is restored then).
    explicit operator bool() const { return saved_ != 0; }

private:
    HDC dc_;
    int saved_;
};
