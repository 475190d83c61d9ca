/*
 * Checks the modal progress window against a real, visible owner: that it disables the owner while
 * it lives and sits centred on it, that steps sent from another thread reach the progress control
 * once messages are pumped, and that both the Cancel button and the close box call the cancel
 * callback without closing the window. All windows live on the test thread, which pumps messages
 * before each check.
 */
#include "plastiq/services/MvModalProgressBar.h"

#include "../view/MessagePump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <thread>

namespace {

// The count the callback raises; tests share it, so the cancel test resets it before clicking.
int cancelRequests = 0;
void countCancel(void* data)
{
    ++*static_cast<int*>(data);
}

// A visible owner of a known place and size.
struct OwnerWindow {
    OwnerWindow()
    {
        window = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    ~OwnerWindow() { DestroyWindow(window); }
    HWND window;
};

int position(const MvModalProgressBar& bar)
{
    // Reads the position straight from the progress control rather than from the bar object.
    return static_cast<int>(SendMessageA(bar.progressControl(), PBM_GETPOS, 0, 0));
}

} // namespace

TEST(ModalProgressBar, DisablesItsOwnerAndSitsInItsMiddle)
{
    OwnerWindow owner;
    {
        MvModalProgressBar bar("Performing Likento", 6, countCancel, &cancelRequests, owner.window);
        ASSERT_NE(bar.handle(), nullptr);
        EXPECT_FALSE(IsWindowEnabled(owner.window));
        RECT rect;
        GetWindowRect(bar.handle(), &rect);
        EXPECT_EQ(rect.right - rect.left, 350);
        EXPECT_EQ(rect.bottom - rect.top, 120);
        // Centred on the owner: left is 100 + 125 = 225 and top is 80 + 140 = 220.
        EXPECT_EQ(rect.left, 100 + (600 - 350) / 2);
        EXPECT_EQ(rect.top, 80 + (400 - 120) / 2);
        char title[64] = {};
        GetWindowTextA(bar.handle(), title, sizeof title);
        EXPECT_STREQ(title, "Performing Likento");
        EXPECT_EQ(GetDlgCtrlID(bar.cancelButton()), 1926);
        EXPECT_EQ(GetDlgCtrlID(bar.progressControl()), 1925);
    }
    // Leaving the scope destroys the bar, which enables the owner again.
    EXPECT_TRUE(IsWindowEnabled(owner.window));
}

TEST(ModalProgressBar, StepsFromAnyThreadAndStopsAtTheEndOfItsRange)
{
    OwnerWindow owner;
    MvModalProgressBar bar("Working", 6, countCancel, &cancelRequests, owner.window);
    bar.step();
    pumpMessages();
    EXPECT_EQ(position(bar), 1);
    std::thread worker([&bar] {
        for (int i = 0; i < 6; ++i)
            bar.step();
    });
    // The worker's steps are pumped only after it has finished, so the control is checked once all
    // have arrived.
    worker.join();
    pumpMessages();
    EXPECT_EQ(position(bar), 6); // seven steps on a range of six: the bar stays full
}

TEST(ModalProgressBar, CancelAndTheCloseBoxAskTheCallbackAndTheWindowStays)
{
    OwnerWindow owner;
    MvModalProgressBar bar("Working", 6, countCancel, &cancelRequests, owner.window);
    cancelRequests = 0;
    SendMessageA(bar.cancelButton(), BM_CLICK, 0, 0);
    SendMessageA(bar.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pumpMessages();
    // One request from the button and one from the close box.
    EXPECT_EQ(cancelRequests, 2);
    EXPECT_TRUE(IsWindow(bar.handle()));
}
