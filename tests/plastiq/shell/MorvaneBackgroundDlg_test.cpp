/*
 * Tests the display-background dialog against a real 3-D view and the stored setting. SetUp gives
 * the view RGB(10,20,30) and the store a different RGB(1,2,3), so every result tells which of the
 * two it came from. runDialog runs a script inside the dialog and then reads back what is stored.
 * The trackbars are moved by sending the scroll codes a trackbar itself sends.
 */
#include "plastiq/shell/MorvaneBackgroundDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/view/QanSurfRender.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

class BackgroundDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_.setGraphics(&graphics_);
        // The view needs its window before the dialog can change its background.
        ASSERT_TRUE(view_.create(&model_, nullptr, nullptr, 0, 0, 120, 90));
        view_.setBackgroundColour(RGB(10, 20, 30));
        morvaneWriteDisplayBg(RGB(1, 2, 3));
    }

    // Runs the dialog with `script` and returns the colour stored afterwards.
    unsigned long runDialog(DialogDriver::Script script)
    {
        DialogDriver driver;
        driver.onDialog(L"Change Display Background Colour", std::move(script));
        MorvaneDisplayBackgroundModalDlgC dialog(&view_);
        EXPECT_EQ(dialog.doModal(GetModuleHandleW(nullptr), nullptr), 0);
        unsigned long stored = 0;
        // SetUp stored a colour, so a failed read here means the store could not be read back.
        EXPECT_TRUE(morvaneReadDisplayBg(&stored));
        return stored;
    }

    QanViewGraphicsC graphics_;
    QanCompSamC model_;
    QanWin3dCSamC view_{false};
};

TEST_F(BackgroundDialogTest, ThumbsChangeTheViewAtOnceAndOkStoresTheColour)
{
    std::wstring green, red;
    COLORREF whileOpen = 0;
    const unsigned long stored = runDialog([&](HWND dialog) {
        // Blue starts at 30, the view's blue, so the trackbars start from the view and not from
        // the store.
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, MORVANE_BG_BLUE), TBM_GETPOS, 0, 0), 30);
        // TB_TOP takes red to 0 and TB_BOTTOM takes blue to 255, the trackbar ends; green is
        // dragged to 128, and TB_ENDTRACK finishes the drag.
        scrollTrackbar(dialog, MORVANE_BG_RED, TB_TOP);
        scrollTrackbar(dialog, MORVANE_BG_BLUE, TB_BOTTOM);
        scrollTrackbar(dialog, MORVANE_BG_GREEN, TB_THUMBTRACK, 128);
        scrollTrackbar(dialog, MORVANE_BG_GREEN, TB_ENDTRACK);
        green = windowText(GetDlgItem(dialog, MORVANE_BG_GREEN_TEXT));
        red = windowText(GetDlgItem(dialog, MORVANE_BG_RED_TEXT));
        whileOpen = view_.background();
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, MORVANE_BG_BLUE), TBM_GETPOS, 0, 0), 255);
        saveWindowPicture(dialog, "background_dialog.bmp");
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(green, L"128");
    EXPECT_EQ(red, L"0");
    // The view shows the new colour before OK, so every scroll applies at once.
    EXPECT_EQ(whileOpen, RGB(0, 128, 255));
    EXPECT_EQ(stored, RGB(0, 128, 255));
}

TEST_F(BackgroundDialogTest, CancelRestoresTheStartingColourEvenAfterReset)
{
    // Starts at 1 so a reset to black can be told from an untouched value.
    COLORREF afterReset = 1;
    const unsigned long stored = runDialog([&](HWND dialog) {
        scrollTrackbar(dialog, MORVANE_BG_RED, TB_THUMBTRACK, 200);
        clickButton(dialog, MORVANE_BG_RESET);
        afterReset = view_.background();
        EXPECT_EQ(windowText(GetDlgItem(dialog, MORVANE_BG_GREEN_TEXT)), L"0");
        clickButton(dialog, IDCANCEL);
    });
    // Reset paints the view black, yet Cancel restores the view's starting colour and leaves the
    // store at RGB(1,2,3).
    EXPECT_EQ(afterReset, RGB(0, 0, 0));
    EXPECT_EQ(view_.background(), RGB(10, 20, 30));
    EXPECT_EQ(stored, RGB(1, 2, 3)) << "Cancel stores nothing";
}

TEST_F(BackgroundDialogTest, TheCloseBoxKeepsAndStoresTheColour)
{
    const unsigned long stored = runDialog([&](HWND dialog) {
        scrollTrackbar(dialog, MORVANE_BG_GREEN, TB_THUMBPOSITION, 99);
        // Posted rather than sent, so the close arrives through the dialog's own message loop, as
        // a click on the close box does.
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    // Only green changed; 10 and 30 are the red and blue set in SetUp.
    EXPECT_EQ(view_.background(), RGB(10, 99, 30));
    EXPECT_EQ(stored, RGB(10, 99, 30));
}

} // namespace
