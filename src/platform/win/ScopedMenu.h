#pragma once
// A menu that no window owns yet, destroyed with DestroyMenu unless released to a window (a
// window's menu is destroyed with the window).

#include <windows.h>

#include <utility>

class ScopedMenu {
public:
    ScopedMenu() = default;
    explicit ScopedMenu(HMENU menu) : menu_(menu) {}
    ~ScopedMenu()
    {
        if (menu_ != nullptr)
            DestroyMenu(menu_);
    }
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    ScopedMenu(ScopedMenu&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
    ScopedMenu& operator=(ScopedMenu&& other) noexcept
    {
        if (this != &other) {
            if (menu_ != nullptr)
                DestroyMenu(menu_);
            menu_ = std::exchange(other.menu_, nullptr);
        }
        return *this;
    }

    HMENU get() const { return menu_; }
    explicit operator bool() const { return menu_ != nullptr; }
    // Hands the menu over (to SetMenu or as a popup of another menu): no longer destroyed here.
    HMENU release() { return std::exchange(menu_, nullptr); }

private:
    HMENU menu_ = nullptr;
};
