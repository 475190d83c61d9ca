// The View page in the program's own main window: what it asks of the shell (the background-colour
// dialog, the folder setting of photographs) and the view-options panel that follows its texture switch.

#include "DialogDriver.h"
#include "FileDialogUser.h"
#include "MainWindowTest.h"
#include "MessagePump.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <direct.h>

#include <string>

namespace {

std::string withoutSeparator(std::string folder)
{
    // Strips every trailing backslash, so "C:\a\\" becomes "C:\a"; an empty string stays empty.
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

class MainWindowViewPageTest : public MainWindowTest {
protected:
    MainWindowViewPageTest() : MainWindowTest({"skin_hi"}) {}
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // GTEST_SKIP and failed assertions in the base SetUp only return from that function, so
        // this one has to check before using the window.
        if (IsSkipped() || HasFatalFailure())
            return;
        selectTab(tabView);
        ASSERT_TRUE(page().isOpen());
    }
    MorvaneTabViewC& page() { return tabs().viewPage(); }
    HWND item(int id) { return GetDlgItem(page().handle(), id); }
    void click(int id)
    {
        SendMessageW(item(id), BM_CLICK, 0, 0);
        pumpMessages();
    }

    ScratchRegistryKey registry_;
};

} // namespace

TEST_F(MainWindowViewPageTest, TheBackgroundColourDialogRecoloursTheView)
{
    MorvaneDispWinC& view = main_.leftPane().display();
    DialogDriver driver;
    driver.onDialog(L"Change Display Background Colour", [](HWND dialog) {
        // The bottom end takes red to 255, a thumb drag sets green to 128 and the top end takes
        // blue to 0, which gives RGB(255, 128, 0).
        scrollTrackbar(dialog, MORVANE_BG_RED, TB_BOTTOM);
        scrollTrackbar(dialog, MORVANE_BG_GREEN, TB_THUMBTRACK, 128);
        scrollTrackbar(dialog, MORVANE_BG_BLUE, TB_TOP);
        clickButton(dialog, IDOK);
    });
    click(MorvaneTabViewC::backgroundColourId);
    EXPECT_EQ(view.background(), RGB(255, 128, 0));
    // Pixel (1, 1) lies in the view's corner, where only the background shows.
    const QimRgba8 corner = viewFrame(view).pixel(1, 1);
    EXPECT_EQ(RGB(corner.r, corner.g, corner.b), RGB(255, 128, 0));
    unsigned long stored = 0;
    // The colour is also kept in the settings, not only in the view.
    EXPECT_TRUE(morvaneReadDisplayBg(&stored));
    EXPECT_EQ(stored, RGB(255, 128, 0));
}

TEST_F(MainWindowViewPageTest, PhotographsAreLookedForInTheStoredFolderAndItsSuccessorIsStored)
{
    char current[MAX_PATH] = {};
    ASSERT_NE(_getcwd(current, MAX_PATH), nullptr);
    const std::string stored = std::string(current) + "\\view-photos-stored";
    const std::string chosen = std::string(current) + "\\view-photos-chosen";
    // If a folder already exists the call fails, and the failure is ignored.
    _mkdir(stored.c_str());
    _mkdir(chosen.c_str());
    QimRgbaImage photo(8, 8, 128.0);
    ASSERT_TRUE(qimSaveBmp(chosen + "\\photo.bmp", photo));
    // The folder is stored with a trailing separator, which withoutSeparator removes before the
    // comparison.
    morvaneWriteOpenPath(stored + "\\");

    // With nothing entered the dialog opens no photograph, so only the folder it started in is
    // checked, and no underlay appears.
    nextDialogTypes("");
    click(MorvaneTabViewC::photoButtonId);
    ASSERT_TRUE(dialogUser.acted);
    EXPECT_EQ(withoutSeparator(dialogUser.openedFolder), stored);
    EXPECT_FALSE(main_.leftPane().display().hasUnderlay());

    nextDialogTypes(chosen + "\\photo.bmp");
    click(MorvaneTabViewC::photoButtonId);
    EXPECT_TRUE(main_.leftPane().display().hasUnderlay());
    std::string folder;
    ASSERT_TRUE(morvaneReadOpenPath(folder));
    // The folder of the chosen photograph becomes the stored one, again with a trailing separator.
    EXPECT_EQ(folder, chosen + "\\");
}

TEST_F(MainWindowViewPageTest, TextureOffGreysTheViewOptionsPanel)
{
    HWND panel = main_.leftPane().viewOptions().handle();
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1102)));
    click(MorvaneTabViewC::textureOffId);
    // Texture off disables these four controls while 1113 stays enabled; texture on enables 1102
    // again.
    for (int id : {1101, 1102, 1107, 1109})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1113)));
    click(MorvaneTabViewC::textureOnId);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1102)));
}
