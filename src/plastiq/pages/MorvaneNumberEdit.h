#pragma once
// An edit box for a number beside a trackbar: typed text is committed on Enter and when the box
// loses the focus (a text the program set and nobody edited is not), the box asks for every key,
// and Tab and Shift+Tab move the focus along a fixed chain instead of the dialog manager's order.

#include <windows.h>

#include <functional>
#include <string>

class MorvaneNumberEditC {
public:
    using Commit = std::function<void(const std::string& text)>;
    // The window that gets the focus on Tab (backwards: on Shift+Tab); null leaves it.
    using TabTarget = std::function<HWND(bool backwards)>;

    MorvaneNumberEditC() = default;
    MorvaneNumberEditC(const MorvaneNumberEditC&) = delete;
    MorvaneNumberEditC& operator=(const MorvaneNumberEditC&) = delete;

    // Installs the box's procedure; at most `textLimit` characters are read. Enter commits
    // through `enter` where one is given (it may do more than the commit). The object must stay
    // where it is while the box exists.
    void attach(HWND edit, int textLimit, Commit commit, TabTarget tabTarget, Commit enter = nullptr);
    HWND handle() const { return edit_; }
    void detach() { edit_ = nullptr; }

private:
    static LRESULT CALLBACK staticProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    void commit(const Commit& through);

    HWND edit_ = nullptr;
    WNDPROC original_ = nullptr;
    int textLimit_ = 24;
    Commit commit_;
    Commit enter_;
    TabTarget tabTarget_;
};
