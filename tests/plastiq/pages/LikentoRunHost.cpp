/*
 * Drives the program's real main window for the Likento run tests. SetUp builds the window on the
 * generated default model set and clicks the Likento tab. The helpers then fill the wizard's
 * photograph slots directly, press Next up to the confirm step, press Start Now and pump messages
 * until the progress window is gone. Every helper reaches the page through main_, so each needs
 * SetUp to have completed. Pictures are written to the folder recorded at SetUp, not to whatever
 * folder is current when they are saved.
 */
#include "LikentoRunHost.h"

#include "../shell/ScreenPictures.h"
#include "MessagePump.h"
#include "ViewFrame.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/services/MorvaneResourceIds.h"

#include <commctrl.h>

void LikentoRunTest::SetUp()
{
    const std::string root = PLASTIQ_PROGRAM_FOLDER;
    // main.qx3d serves as the sign that the model set was generated; without it the test is
    // skipped instead of failing.
    if (GetFileAttributesA((root + "/csamDefault/main.qx3d").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the build has not generated the model set in " << root;
    // The common controls, progress bars included, must be registered before the window and its
    // pages create them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // Loading this library registers the rich edit window classes, so the program's rich edit
    // controls can be created.
    LoadLibraryA("Riched20.dll");
    // Recorded before the window exists, so nothing the program does later can change it.
    startFolder_ = currentFolder();
    main_ = std::make_unique<MorvaneMainWinC>();
    ASSERT_TRUE(main_->loadControlFile(root + "/qd.ctl"));
    // Each of the three parts must load; a failure aborts the test and names the part.
    for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
        ASSERT_TRUE(main_->addPartFromTri(root + "/csamDefault/" + part)) << part;
    main_->setModelSetFile(root + "/csamDefault/main.qx3d");
    // The layout is chosen for a 1280-pixel work area whatever the real screen is, so the tests
    // see the same layout everywhere.
    morvaneSetLayout(*morvaneLayoutForWorkAreaWidth(1280));
    main_->setLayoutUnit(16);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(main_->registerClass(instance) && main_->create(instance, nullptr, 0, 0, 1100, 760));
    ShowWindow(main_->handle(), SW_SHOWNORMAL);
    pumpMessages();
    // The user clicks the Likento tab.
    RECT tab{};
    // The tab's rectangle comes in the tab control's client coordinates, which is what the mouse
    // messages below expect. The click goes to its centre.
    SendMessageW(main_->tabHost().tabWindow(), TCM_GETITEMRECT, tabLikento, reinterpret_cast<LPARAM>(&tab));
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    SendMessageW(main_->tabHost().tabWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(main_->tabHost().tabWindow(), WM_LBUTTONUP, 0, at);
    // The pump lets the tab change create the Likento page before its window is checked.
    pumpMessages();
    ASSERT_NE(likento().handle(), nullptr);
}

void LikentoRunTest::TearDown()
{
    // The window is destroyed only if it was created, because SetUp may have been skipped or
    // failed first.
    if (main_ && main_->handle() != nullptr)
        DestroyWindow(main_->handle());
    main_.reset();
    // Pumps after the reset so that messages left over from the destruction are handled before the
    // next test.
    pumpMessages();
}

void LikentoRunTest::placePhotograph(size_t slot, const QimRgbaImage& photo, const LikentoPoints& points)
{
    // Writes into the page's photograph set without any dialog, so the wizard sees the photograph
    // and its points as if they had been loaded.
    likento().photoSet().photos[slot] = photo;
    likento().photoSet().points[slot] = points;
}

bool LikentoRunTest::walkToStartNow()
{
    // At most 12 presses, stopping as soon as the confirm step shows, so a wizard that stops
    // advancing cannot loop forever.
    for (int press = 0; press < 12 && likento().step() != MorvaneTabPhotoC::stepConfirm; ++press) {
        SendMessageW(GetDlgItem(likento().handle(), MorvaneTabPhotoC::nextId), BM_CLICK, 0, 0);
        pumpMessages();
    }
    // Succeeds only if the confirm step was reached and its Start Now button exists.
    return likento().step() == MorvaneTabPhotoC::stepConfirm &&
           GetDlgItem(likento().handle(), MorvaneTabPhotoC::startId) != nullptr;
}

void LikentoRunTest::pressStartNow()
{
    // The click is sent without pumping; the caller follows it with waitForRunEnd, which pumps
    // while the run goes on.
    SendMessageW(GetDlgItem(likento().handle(), MorvaneTabPhotoC::startId), BM_CLICK, 0, 0);
}

HWND LikentoRunTest::progressWindow()
{
    // The window is found by its class name and title together, anywhere on the desktop.
    return FindWindowA("MvModalProgressBarClass", "Performing Likento");
}

bool LikentoRunTest::waitForRunEnd(int seconds)
{
    const DWORD start = GetTickCount();
    while (progressWindow() != nullptr) {
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps around.
        if (GetTickCount() - start > DWORD(seconds) * 1000)
            return false;
        // Sleeps up to 50 ms or until input arrives, instead of spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pumpMessages();
    }
    // One more pump handles what was posted as the progress window closed.
    pumpMessages();
    return true;
}

void LikentoRunTest::undo()
{
    // Sends the same command the Edit menu's Undo sends.
    SendMessageW(mainWindow(), WM_COMMAND, MAKEWPARAM(MORVANE_CMD_UNDO, 0), 0);
    pumpMessages();
}

namespace {

std::string narrow(const std::wstring& text)
{
    // Each wide character is cast to char, so ASCII paths come through unchanged.
    return std::string(text.begin(), text.end());
}

} // namespace

bool LikentoRunTest::screenshot(const std::string& name)
{
    // Pending painting is done before the capture.
    pumpMessages();
    return saveWindowPicture(mainWindow(), narrow(startFolder_) + "\\" + name);
}

bool LikentoRunTest::viewPicture(const std::string& name)
{
    return qimSaveBmp(narrow(startFolder_) + "\\" + name, viewFrame(main_->leftPane().display()));
}

// The zeroed buffer gives an empty string if the call fails.
std::wstring currentFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}
