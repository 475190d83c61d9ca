#pragma once
// A small window with a title, a smooth progress bar and a Cancel button, shown over a parent
// while a long operation runs elsewhere. It disables the parent for as long as the object lives;
// step() only posts a message, so a worker thread may advance it.

#include "plastiq/view/QanWinBasic.h"

#include <atomic>

class MvModalProgressBar : public QanWinBasicC {
public:
    // Called on the user-interface thread when the user asks to cancel; it only records the
    // request: the owner of the operation destroys the window once the operation has ended.
    using CancelCallback = void (*)(void* userData);

    MvModalProgressBar(const char* title, int range, CancelCallback cancel, void* userData, HWND parent);
    ~MvModalProgressBar() override;

    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

    // One more step done; may be called from any thread.
    void step();

    HWND progressControl() const { return progress_; }
    HWND cancelButton() const { return cancelButton_; }

    static constexpr int width = 350;
    static constexpr int height = 120;
    static constexpr int progressId = 1925;
    static constexpr int cancelId = 1926;

private:
    HWND parent_;
    std::atomic<int> count_{0};
    CancelCallback cancel_;
    void* userData_;
    HWND progress_ = nullptr;
    HWND cancelButton_ = nullptr;
};
