// The editing pages in the program's own main window: the menus they install, and their changes
// going through the main window's undo ring and unsaved-change record.

#include "../shell/ScreenPictures.h"
#include "FileDialogUser.h"
#include "MainWindowTest.h"
#include "MessagePump.h"
#include "MouseInput.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Looks through the menu bar's top-level items by position for any text containing "Edit". Text
// beyond 63 characters is cut off. A window with no menu bar gives a count of -1, so the result is
// false.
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
    // Photographs of different sizes never match.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QimRgba8 p = a.pixel(x, y);
            const QimRgba8 q = b.pixel(x, y);
            // Alpha is left out; only the red, green and blue channels are compared.
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return false;
        }
    return true;
}

void command(HWND window, int id)
{
    // The command is handled synchronously, and the pump then runs whatever it posted.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pumpMessages();
}

class MainWindowPagesTest : public MainWindowTest {
protected:
    // Loads the skin and both eyes.
    MainWindowPagesTest() : MainWindowTest({"skin_hi", "eyeL_hi", "eyeR_hi"}) {}
};

} // namespace

TEST_F(MainWindowPagesTest, TheMorphPageAloneTakesTheEditMenuAway)
{
    ASSERT_EQ(tabs().selectedTab(), tabGenerate);
    EXPECT_TRUE(menuHasEdit(mainWindow()));
    // Morph is entered twice and the walk ends on Generate, so the Edit menu has to come back
    // after each visit to Morph.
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
    // End then Page Up on the shape row; the two undos below expect both keys together to make one
    // undo step.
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
    // The first undo reverts only the age trackbar, so the face still differs from the start.
    EXPECT_FALSE(main_.model().coeffs() == start);
    command(mainWindow(), MORVANE_CMD_UNDO);
    EXPECT_TRUE(main_.model().coeffs() == start);
    EXPECT_TRUE(main_.undoRing().cannotUndo());
    EXPECT_TRUE(samePixels(before, viewFrame(view)));
    // Two redos restore both steps, back to the face that was changed.
    command(mainWindow(), MORVANE_CMD_REDO);
    command(mainWindow(), MORVANE_CMD_REDO);
    EXPECT_TRUE(main_.model().coeffs() == changed);
}

TEST_F(MainWindowPagesTest, SetAllToZeroIsAnUnsavedChangeThatUndoAndRedoStepOver)
{
    selectTab(tabShape);
    // A value set straight on the model bypasses the undo ring and the unsaved-change record, as
    // the assertions confirm.
    main_.model().setSliderValue(0, 0, 0, 3.0f);
    ASSERT_TRUE(main_.undoRing().cannotUndo());
    ASSERT_FALSE(main_.hasUnsavedChanges());
    SendMessageW(GetDlgItem(tabs().shapePage().handle(), MorvaneTabShapeTextC::setAllToZeroId), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_FLOAT_EQ(main_.model().sliderValue(0, 0, 0), 0.0f);
    EXPECT_FALSE(main_.undoRing().cannotUndo());
    EXPECT_TRUE(main_.hasUnsavedChanges());

    command(mainWindow(), MORVANE_CMD_UNDO);
    EXPECT_FLOAT_EQ(main_.model().sliderValue(0, 0, 0), 3.0f);
    EXPECT_TRUE(main_.undoRing().cannotUndo());
    // Undoing back to the face the window opened with clears the unsaved-change mark.
    EXPECT_FALSE(main_.hasUnsavedChanges()) << "back at the face the program started with";
    command(mainWindow(), MORVANE_CMD_REDO);
    EXPECT_FLOAT_EQ(main_.model().sliderValue(0, 0, 0), 0.0f);
}

TEST_F(MainWindowPagesTest, TheGeneticPagesPicturesFillTheirButtons)
{
    selectTab(tabGenetic);
    HWND page = tabs().geneticPage().handle();
    // Generate fills the cells with pictures before the screen is read.
    SendMessageW(GetDlgItem(page, MorvaneTabGeneticC::generateId), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_TRUE(saveWindowPicture(mainWindow(), "genetic-main-window.bmp"));

    // The view is wider than a cell, so each picture spans its button from side to side: the
    // view's background shows at both inner edges, and the picture keeps the view's shape.
    const COLORREF background = main_.leftPane().display().background();
    RECT display;
    GetClientRect(main_.leftPane().display().handle(), &display);
    // Checks the first cell, the centre cell and the last cell.
    for (int cell : {0, MorvaneTabGeneticC::centreCell, MorvaneTabGeneticC::cellCount - 1}) {
        SCOPED_TRACE(cell);
        HWND button = GetDlgItem(page, MorvaneTabGeneticC::firstCellId + cell);
        RECT box;
        GetWindowRect(button, &box);
        const QimRgbaImage shown = screenPictureOf(box);
        ASSERT_GT(shown.width(), 6);
        // Samples two pixels in from each inner edge at mid-height; they must show the view's
        // background within 2 per channel.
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
        // The height follows the display's aspect with integer division: a button 200 wide on an
        // 800 x 600 display expects 200 * 600 / 800 = 150.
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
    // End takes the first tween trackbar to its top position, 150.
    ASSERT_EQ(tween.position(0), 150);

    char example[MAX_PATH] = {};
    // A full path, so the file dialog opens the example whatever the current folder is.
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
    // Opening a face puts the tween positions and both first trackbars back at 0.
    EXPECT_EQ(tween.position(0), 0);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(tween.handle(), MorvaneTabTweenC::firstTrackbarId + 1), TBM_GETPOS, 0, 0), 0);
}

namespace {

// A slider row's label as the list shows it: its text, and whether the screen shows ink in it.
struct ShownLabel {
    int row;
    std::wstring text;
    bool inked;
};

// The labels that lie whole inside the list's client area, by row, read from the windows and the
// screen as they stand after the list's own painting.
std::vector<ShownLabel> shownLabels(HWND list, int firstId)
{
    // The screen catches up with the painting already done.
    Sleep(300);
    pumpMessages();
    RECT client;
    GetClientRect(list, &client);
    // Converts the client rectangle's two corners to screen coordinates, to match the children's
    // window rectangles.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::vector<ShownLabel> labels;
    for (HWND child = GetWindow(list, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        RECT box;
        GetWindowRect(child, &box);
        // Only static children that lie wholly inside the client area count; a label clipped at
        // the top or bottom is left out.
        if (_stricmp(className, "static") != 0 || box.top < client.top || box.bottom > client.bottom)
            continue;
        // The row's trackbar lies right under its label.
        int row = -1;
        // Runs until no control has the next ID. A label whose trackbar top does not meet its
        // bottom keeps row -1, which expectNamed rejects.
        for (int r = 0; HWND trackbar = GetDlgItem(list, firstId + r); ++r) {
            RECT track;
            GetWindowRect(trackbar, &track);
            if (track.top == box.bottom) {
                row = r;
                break;
            }
        }
        wchar_t text[128] = {};
        GetWindowTextW(child, text, 128);
        const QimRgbaImage picture = screenPictureOf(box);
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QimRgba8 p = picture.pixel(x, y);
                // A pixel whose channels sum to under 200 counts as ink; at least 10 such pixels
                // mean the label shows text.
                ink += p.r + p.g + p.b < 200 ? 1 : 0;
            }
        labels.push_back({row, text, ink >= 10});
    }
    return labels;
}

// Turns the mouse wheel over a window, one notch toward the user per turn.
void wheelDown(HWND window, int turns)
{
    RECT box;
    GetClientRect(window, &box);
    for (int i = 0; i < turns; ++i) {
        // The mouse moves to the centre first, so the wheel goes to the window under the cursor.
        mouseInput(window, box.right / 2, box.bottom / 2, 0);
        INPUT input{};
        input.type = INPUT_MOUSE;
        // A negative WHEEL_DELTA is one notch toward the user, which scrolls the list down.
        input.mi.mouseData = DWORD(-WHEEL_DELTA);
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        SendInput(1, &input, sizeof input);
        pumpMessages();
    }
}

} // namespace

TEST_F(MainWindowPagesTest, ScrolledSliderListsKeepTheirNamesOnScreen)
{
    struct Case {
        int tab;
        int channel;
    };
    // The Shape page works on channel 0 and the Colour page on channel 1.
    for (const Case c : {Case{tabShape, 0}, Case{tabColour, 1}}) {
        SCOPED_TRACE(c.tab);
        selectTab(c.tab);
        MorvaneTabShapeTextC& page = c.tab == tabShape ? tabs().shapePage() : tabs().colourPage();
        HWND list = page.shownList().handle();
        const int symmetry = 0; // a page opens first on its Symmetric sub-tab
        // More than 8 sliders, so the list is long enough to scroll.
        ASSERT_GT(main_.model().sliderCount(c.channel, symmetry), 8) << "a list long enough to scroll";
        const auto expectNamed = [&](const char* when) {
            const std::vector<ShownLabel> labels = shownLabels(list, 1450);
            ASSERT_GE(labels.size(), 3u) << when;
            for (const ShownLabel& label : labels) {
                ASSERT_GE(label.row, 0) << when;
                std::wstring name;
                main_.model().sliderName(c.channel, symmetry, label.row, name);
                EXPECT_EQ(label.text, name) << when << ", row " << label.row;
                EXPECT_TRUE(label.inked) << when << ", row " << label.row << " shows no text";
            }
        };
        expectNamed("before scrolling");
        // Remembers the first whole row shown, to prove the wheel moved the list.
        const int firstBefore = shownLabels(list, 1450).front().row;
        wheelDown(list, 3);
        EXPECT_NE(shownLabels(list, 1450).front().row, firstBefore) << "the wheel scrolled the list";
        expectNamed("after the wheel");
        // A page down through the scroll message itself, without the mouse.
        SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
        pumpMessages();
        expectNamed("a page further");
        // The list as the screen shows it now, without painting it again.
        RECT onScreen;
        GetWindowRect(list, &onScreen);
        // The picture is taken from the screen as it stands, without asking the list to repaint.
        qimSaveBmp(c.tab == tabShape ? "shape-scrolled.bmp" : "colour-scrolled.bmp", screenPictureOf(onScreen));
    }
}

TEST_F(MainWindowPagesTest, TheCameraPagesRotationBoxesShowTheirWholeValues)
{
    selectTab(tabCamera);
    HWND page = tabs().cameraPage().handle();
    struct Case {
        int trackbarId, editId;
        const wchar_t* text;
    };
    // Home puts the yaw to -180 degrees and the pitch to its lowest value.
    for (const Case c : {Case{1387, 1391, L"-180.00"}, Case{1393, 1397, nullptr}}) {
        HWND trackbar = GetDlgItem(page, c.trackbarId);
        SetFocus(trackbar);
        SendMessageW(trackbar, WM_KEYDOWN, VK_HOME, 0);
        pumpMessages();
        HWND edit = GetDlgItem(page, c.editId);
        wchar_t text[32] = {};
        GetWindowTextW(edit, text, 32);
        if (c.text != nullptr) {
            EXPECT_STREQ(text, c.text);
        }
        // The whole text fits in the edit box's formatting rectangle.
        SIZE extent{};
        {
            // Measures with the font the edit box draws in. The device context and the font
            // selection are released at the end of this block.
            const ScopedWindowDc dc = ScopedWindowDc::client(edit);
            const ScopedSelection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
            GetTextExtentPoint32W(dc.get(), text, int(wcslen(text)), &extent);
        }
        RECT format{};
        // The formatting rectangle is the part of the box the text can use.
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        EXPECT_LE(extent.cx, format.right - format.left)
            << "\"" << std::string(text, text + wcslen(text)) << "\" is cut";
    }
    saveWindowPicture(mainWindow(), "camera-rotation-lowest.bmp");
}
