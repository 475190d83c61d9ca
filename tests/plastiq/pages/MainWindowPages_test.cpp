// The editing pages in the program's own main window: the menus they install, and their changes
// going through the main window's undo ring and unsaved-change record.

#include "../shell/ScreenPictures.h"
#include "FileDialogUser.h"
#include "MainWindowTest.h"
#include "MessagePump.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/services/MorvaneResourceIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

bool menuHasEdit(HWND window)
{
    HMENU menu = GetMenu(window);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text).find("Edit") != std::string::npos)
            return true;
    }
    return false;
}

bool samePixels(const QimRgbaImage& a, const QimRgbaImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QimRgba8 p = a.pixel(x, y);
            const QimRgba8 q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return false;
        }
    return true;
}

void command(HWND window, int id)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pumpMessages();
}

class MainWindowPagesTest : public MainWindowTest {
protected:
    MainWindowPagesTest() : MainWindowTest({"skin_hi", "eyeL_hi", "eyeR_hi"}) {}
};

} // namespace

TEST_F(MainWindowPagesTest, TheMorphPageAloneTakesTheEditMenuAway)
{
    ASSERT_EQ(tabs().selectedTab(), tabGenerate);
    EXPECT_TRUE(menuHasEdit(mainWindow()));
    for (int tab : {tabMorph, tabShape, tabMorph, tabCamera, tabGenerate}) {
        selectTab(tab);
        EXPECT_EQ(menuHasEdit(mainWindow()), tab != tabMorph) << "tab " << tab;
    }
}

TEST_F(MainWindowPagesTest, SliderAndTrackbarChangesAreUndoneByTheEditMenu)
{
    MorvaneDispWinC& view = main_.leftPane().display();
    const QanCoeffSet start = main_.model().coeffs();
    const QimRgbaImage before = viewFrame(view);

    selectTab(tabShape);
    HWND row = GetDlgItem(tabs().shapePage().shownList().handle(), 1450);
    SetFocus(row);
    SendMessageW(row, WM_KEYDOWN, VK_END, 0);
    SendMessageW(row, WM_KEYDOWN, VK_PRIOR, 0);
    pumpMessages();
    selectTab(tabGenerate);
    HWND age = GetDlgItem(tabs().generatePage().handle(), 1204);
    SetFocus(age);
    SendMessageW(age, WM_KEYDOWN, VK_END, 0);
    pumpMessages();
    const QanCoeffSet changed = main_.model().coeffs();
    EXPECT_FALSE(samePixels(before, viewFrame(view)));

    // Two steps: the shape row's run, then the age trackbar.
    command(mainWindow(), MORVANE_CMD_UNDO);
    EXPECT_FALSE(main_.model().coeffs() == start);
    command(mainWindow(), MORVANE_CMD_UNDO);
    EXPECT_TRUE(main_.model().coeffs() == start);
    EXPECT_TRUE(main_.undoRing().cannotUndo());
    EXPECT_TRUE(samePixels(before, viewFrame(view)));
    command(mainWindow(), MORVANE_CMD_REDO);
    command(mainWindow(), MORVANE_CMD_REDO);
    EXPECT_TRUE(main_.model().coeffs() == changed);
}

TEST_F(MainWindowPagesTest, SetAllToZeroIsAnUnsavedChangeThatCannotBeUndone)
{
    selectTab(tabShape);
    main_.model().setSliderValue(0, 0, 0, 3.0f);
    ASSERT_TRUE(main_.undoRing().cannotUndo());
    ASSERT_FALSE(main_.hasUnsavedChanges());
    SendMessageW(GetDlgItem(tabs().shapePage().handle(), MorvaneTabShapeTextC::setAllToZeroId), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_FLOAT_EQ(main_.model().sliderValue(0, 0, 0), 0.0f);
    EXPECT_TRUE(main_.undoRing().cannotUndo());
    EXPECT_TRUE(main_.hasUnsavedChanges());
}

TEST_F(MainWindowPagesTest, TheGeneticPagesPicturesFillTheirButtons)
{
    selectTab(tabGenetic);
    HWND page = tabs().geneticPage().handle();
    SendMessageW(GetDlgItem(page, MorvaneTabGeneticC::generateId), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_TRUE(saveWindowPicture(mainWindow(), "genetic-main-window.bmp"));

    // The view is wider than a cell, so each picture spans its button from side to side: the
    // view's background shows at both inner edges, and the picture keeps the view's shape.
    const COLORREF background = main_.leftPane().display().background();
    RECT display;
    GetClientRect(main_.leftPane().display().handle(), &display);
    for (int cell : {0, MorvaneTabGeneticC::centreCell, MorvaneTabGeneticC::cellCount - 1}) {
        SCOPED_TRACE(cell);
        HWND button = GetDlgItem(page, MorvaneTabGeneticC::firstCellId + cell);
        RECT box;
        GetWindowRect(button, &box);
        const QimRgbaImage shown = screenPictureOf(box);
        ASSERT_GT(shown.width(), 6);
        for (int x : {2, shown.width() - 3}) {
            const QimRgba8 p = shown.pixel(x, shown.height() / 2);
            EXPECT_NEAR(p.r, GetRValue(background), 2) << x;
            EXPECT_NEAR(p.g, GetGValue(background), 2) << x;
            EXPECT_NEAR(p.b, GetBValue(background), 2) << x;
        }
        BITMAP picture{};
        auto* bitmap = reinterpret_cast<HBITMAP>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(GetObjectW(bitmap, sizeof picture, &picture), 0);
        EXPECT_EQ(picture.bmWidth, box.right - box.left);
        EXPECT_EQ(picture.bmHeight, picture.bmWidth * display.bottom / display.right);
    }
}

TEST_F(MainWindowPagesTest, OpeningAFaceMakesItTheTweenPagesAnchor)
{
    selectTab(tabTween);
    MorvaneTabTweenC& tween = tabs().tweenPage();
    HWND trackbar = GetDlgItem(tween.handle(), MorvaneTabTweenC::firstTrackbarId);
    SetFocus(trackbar);
    SendMessageW(trackbar, WM_KEYDOWN, VK_END, 0);
    pumpMessages();
    ASSERT_EQ(tween.position(0), 150);

    char example[MAX_PATH] = {};
    GetFullPathNameA((std::string(PLASTIQ_PROGRAM_FOLDER) + "/Examples/Example 1.mv").c_str(), MAX_PATH, example,
                     nullptr);
    nextDialogTypes(example);
    command(mainWindow(), MORVANE_CMD_OPEN);
    ASSERT_TRUE(dialogUser.acted);
    QanSavedFace saved;
    ASSERT_TRUE(qanLoadMvFile(example, saved));
    // The face stays as opened and is the anchor.
    for (int b = 0; b < 4; ++b)
        if (saved.coeffs.block(b).rows() > 0) {
            EXPECT_EQ(main_.model().coeffs().block(b), saved.coeffs.block(b)) << b;
        }
    EXPECT_TRUE(tween.anchorFace() == main_.model().coeffs());
    EXPECT_EQ(tween.position(0), 0);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(tween.handle(), MorvaneTabTweenC::firstTrackbarId + 1), TBM_GETPOS, 0, 0), 0);
}
