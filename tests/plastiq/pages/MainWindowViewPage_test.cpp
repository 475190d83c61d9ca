// The View page in the program's own main window: what it asks of the shell (the background-colour
// dialog, the folder setting of photographs) and the view-options panel that follows its texture switch.

#include "DialogDriver.h"
#include "FileDialogUser.h"
#include "MessagePump.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneMainWin.h"
#include "plastiq/shell/MorvaneSettings.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <direct.h>

#include <string>

namespace {

std::string withoutSeparator(std::string folder)
{
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

void clickTab(HWND tabControl, int index)
{
    RECT tab{};
    SendMessageW(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    SendMessageW(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabControl, WM_LBUTTONUP, 0, at);
    pumpMessages();
}

class MainWindowViewPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = PLASTIQ_PROGRAM_FOLDER;
        if (GetFileAttributesA((root + "/csamDefault/main.qx3d").c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "the build has not generated the model set in " << root;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        ASSERT_TRUE(main.loadControlFile(root + "/qd.ctl"));
        ASSERT_TRUE(main.addPartFromTri(root + "/csamDefault/skin_hi"));
        main.setModelSetFile(root + "/csamDefault/main.qx3d");
        main.setLayoutUnit(16);
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(main.registerClass(instance) && main.create(instance, nullptr, 0, 0, 1100, 760));
        ShowWindow(main.handle(), SW_SHOWNORMAL);
        pumpMessages();
        clickTab(main.tabHost().tabWindow(), tabView);
        ASSERT_TRUE(page().isOpen());
    }
    void TearDown() override
    {
        if (main.handle() != nullptr)
            DestroyWindow(main.handle());
    }
    MorvaneTabViewC& page() { return main.tabHost().viewPage(); }
    HWND item(int id) { return GetDlgItem(page().handle(), id); }
    void click(int id)
    {
        SendMessageW(item(id), BM_CLICK, 0, 0);
        pumpMessages();
    }

    ScratchRegistryKey registry;
    MorvaneMainWinC main;
};

} // namespace

TEST_F(MainWindowViewPageTest, TheBackgroundColourDialogRecoloursTheView)
{
    MorvaneDispWinC& view = main.leftPane().display();
    DialogDriver driver;
    driver.onDialog(L"Change Display Background Colour", [](HWND dialog) {
        scrollTrackbar(dialog, MORVANE_BG_RED, TB_BOTTOM);
        scrollTrackbar(dialog, MORVANE_BG_GREEN, TB_THUMBTRACK, 128);
        scrollTrackbar(dialog, MORVANE_BG_BLUE, TB_TOP);
        clickButton(dialog, IDOK);
    });
    click(MorvaneTabViewC::backgroundColourId);
    EXPECT_EQ(view.background(), RGB(255, 128, 0));
    view.makeCurrent();
    view.render(false);
    QimRgbaImage frame;
    view.readFrameBuffer(frame, true, 1, 1);
    const QimRgba8 corner = frame.pixel(1, 1);
    EXPECT_EQ(RGB(corner.r, corner.g, corner.b), RGB(255, 128, 0));
    unsigned long stored = 0;
    EXPECT_TRUE(morvaneReadDisplayBg(&stored));
    EXPECT_EQ(stored, RGB(255, 128, 0));
}

TEST_F(MainWindowViewPageTest, PhotographsAreLookedForInTheStoredFolderAndItsSuccessorIsStored)
{
    char current[MAX_PATH] = {};
    ASSERT_NE(_getcwd(current, MAX_PATH), nullptr);
    const std::string stored = std::string(current) + "\\view-photos-stored";
    const std::string chosen = std::string(current) + "\\view-photos-chosen";
    _mkdir(stored.c_str());
    _mkdir(chosen.c_str());
    QimRgbaImage photo(8, 8, 128.0);
    ASSERT_TRUE(qimSaveBmp(chosen + "\\photo.bmp", photo));
    morvaneWriteOpenPath(stored + "\\");

    nextDialogTypes("");
    click(MorvaneTabViewC::photoButtonId);
    ASSERT_TRUE(dialogUser.acted);
    EXPECT_EQ(withoutSeparator(dialogUser.openedFolder), stored);
    EXPECT_FALSE(main.leftPane().display().hasUnderlay());

    nextDialogTypes(chosen + "\\photo.bmp");
    click(MorvaneTabViewC::photoButtonId);
    EXPECT_TRUE(main.leftPane().display().hasUnderlay());
    std::string folder;
    ASSERT_TRUE(morvaneReadOpenPath(folder));
    EXPECT_EQ(folder, chosen + "\\");
    _chdir(current);
}

TEST_F(MainWindowViewPageTest, TextureOffGreysTheViewOptionsPanel)
{
    HWND panel = main.leftPane().viewOptions().handle();
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1102)));
    click(MorvaneTabViewC::textureOffId);
    for (int id : {1101, 1102, 1107, 1109})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1113)));
    click(MorvaneTabViewC::textureOnId);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, 1102)));
}
