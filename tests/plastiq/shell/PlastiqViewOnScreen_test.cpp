// The real program's 3D view as the screen shows it to a person: the face is there once the main
// window is up, and stays there, new or the same as it should be, through Generate, another window
// passing over the view, a drag that turns the face, resizes, and minimise and restore; a part
// hidden and shown again with Change Model Parts looks as it did.

#include "PlastiqWindowTest.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"
#include "ShownFace.h"

#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneDialogIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int generateButtonId = 1200;
constexpr int changePartsCommand = 40015;
// A colour channel this far apart is more than the trace a repaint may leave.
constexpr int traceApart = 8;
constexpr DWORD settleMs = 15000;
constexpr DWORD pollMs = 100;

// A plain window of this process laid over the view, shown, then closed.
void coverAndUncover(HWND display)
{
    RECT place;
    GetWindowRect(display, &place);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT,
                                 place.left - 10, place.top - 10, place.right - place.left + 20,
                                 place.bottom - place.top + 20, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(cover, nullptr);
    UpdateWindow(cover);
    // Long enough for the screen to show the cover, checked by the view's middle turning white.
    for (DWORD waited = 0; waited < settleMs; waited += pollMs) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        const QimRgbaImage covered = screenPicture(display);
        if (skinShare(covered, middleOf(covered)) == 0.0)
            break;
        Sleep(pollMs);
    }
    const QimRgbaImage covered = screenPicture(display);
    EXPECT_EQ(skinShare(covered, middleOf(covered)), 0.0) << "the cover showed";
    DestroyWindow(cover);
}

class PlastiqViewOnScreenTest : public PlastiqWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlastiqWindowTest::SetUp());
        display_ = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
        ASSERT_NE(display_, nullptr);
    }

    // Saves the picture for a person to look at, and checks that it shows the face.
    void expectFace(const QimRgbaImage& picture, const std::string& name)
    {
        EXPECT_TRUE(qimSaveBmp(name, picture));
        EXPECT_TRUE(showsFace(picture)) << name;
    }

    // Model > Change Model Parts, used with the mouse: `use` clicks in the dialog, then OK.
    void changeModelParts(const std::function<void(HWND dialog)>& use)
    {
        PostMessageA(window_, WM_COMMAND, changePartsCommand, 0);
        const auto dialog = plastiq_->waitForMessageBox();
        ASSERT_TRUE(dialog.has_value());
        ASSERT_EQ(dialog->caption, L"Change Model Parts");
        use(dialog->window);
        clickControl(GetDlgItem(dialog->window, IDOK));
        ASSERT_TRUE(waitUntilGone(dialog->window));
    }

    // The index of the entry of a list box of the dialog that shows `text`; -1 when none does.
    static int listEntry(HWND dialog, int listId, const std::wstring& text)
    {
        return int(SendMessageW(GetDlgItem(dialog, listId), LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str())));
    }

    // Clicks the entry of a list box of the dialog that shows `text`.
    static void clickListEntry(HWND dialog, int listId, const std::wstring& text)
    {
        const int entry = listEntry(dialog, listId, text);
        ASSERT_GE(entry, 0) << "no entry " << std::string(text.begin(), text.end());
        HWND list = GetDlgItem(dialog, listId);
        const std::optional<RECT> place = rectFromProgram(list, LB_GETITEMRECT, WPARAM(entry));
        ASSERT_TRUE(place.has_value());
        clickIn(list, {(place->left + place->right) / 2, (place->top + place->bottom) / 2});
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(list, LB_GETSEL, WPARAM(entry), 0) > 0; }));
    }

    // How many pixels of the face the view settles on lie more than a trace apart from
    // `expected`; the view is saved under `name`.
    int pixelsApartFrom(const QimRgbaImage& expected, const std::string& name)
    {
        const QimRgbaImage shown = waitForFace(display_);
        expectFace(shown, name);
        return pixelsApart(shown, expected, traceApart).value_or(-1);
    }

    HWND display_ = nullptr;
};

} // namespace

TEST_F(PlastiqViewOnScreenTest, TheFaceShowsAndFollowsGenerateCoveringTurningResizingAndMinimising)
{
    // As the main window comes up.
    const QimRgbaImage first = waitForFace(display_);
    expectFace(first, "view-at-start.bmp");

    // Generate makes another face, and the screen shows it.
    HWND generate = findControl(window_, generateButtonId);
    ASSERT_NE(generate, nullptr);
    PostMessageA(generate, BM_CLICK, 0, 0);
    const QimRgbaImage generated = waitForFace(display_, &first);
    expectFace(generated, "view-after-generate.bmp");
    EXPECT_GT(meanDifference(generated, first).value_or(0.0), 1.0) << "Generate changed the face on the screen";

    // Another window passes over the view: the same face shows again once it has gone.
    coverAndUncover(display_);
    const QimRgbaImage uncovered = waitForFace(display_);
    expectFace(uncovered, "view-after-cover.bmp");
    EXPECT_LT(meanDifference(uncovered, generated).value_or(255.0), 1.0) << "the face before the cover came back";

    // Dragged across with the mouse, the face turns on the screen.
    RECT view;
    GetWindowRect(display_, &view);
    const POINT middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    dragWithMouse(middle, {middle.x + 60, middle.y});
    const QimRgbaImage turned = waitForFace(display_, &uncovered);
    expectFace(turned, "view-after-turning.bmp");
    EXPECT_GT(meanDifference(turned, uncovered).value_or(0.0), 1.0) << "the drag turned the face on the screen";

    // A smaller main window keeps the view's size; the face stays.
    RECT place;
    GetWindowRect(window_, &place);
    SetWindowPos(window_, nullptr, 0, 0, (place.right - place.left) * 7 / 8, (place.bottom - place.top) * 7 / 8,
                 SWP_NOMOVE | SWP_NOZORDER);
    const QimRgbaImage smallerWindow = waitForFace(display_);
    expectFace(smallerWindow, "view-in-smaller-window.bmp");

    // The bar under the view dragged down with the mouse: a taller view, the face in it.
    GetWindowRect(display_, &view);
    const POINT onBar{(view.left + view.right) / 2, view.bottom + 2};
    dragWithMouse(onBar, {onBar.x, onBar.y + 80});
    const QimRgbaImage resized = waitForFace(display_, &smallerWindow);
    expectFace(resized, "view-after-resize.bmp");
    EXPECT_GT(resized.height(), smallerWindow.height()) << "the view grew";

    // Minimised and restored.
    ShowWindow(window_, SW_MINIMIZE);
    ShowWindow(window_, SW_RESTORE);
    const QimRgbaImage restored = waitForFace(display_);
    expectFace(restored, "view-after-restore.bmp");
    EXPECT_LT(meanDifference(restored, resized).value_or(255.0), 1.0) << "the face before minimising came back";
}

TEST_F(PlastiqViewOnScreenTest, TheSkinHiddenAndShownAgainLooksAsBeforeAlsoAfterGenerateAndUndo)
{
    const QimRgbaImage first = waitForFace(display_);
    expectFace(first, "view-before-hiding.bmp");

    ASSERT_NO_FATAL_FAILURE(changeModelParts([](HWND dialog) {
        ASSERT_NO_FATAL_FAILURE(clickListEntry(dialog, MORVANE_PARTS_SHOWN, L"skin_hi"));
        clickControl(GetDlgItem(dialog, MORVANE_PARTS_HIDE));
        EXPECT_TRUE(waitUntil([&] { return listEntry(dialog, MORVANE_PARTS_HIDDEN, L"skin_hi") >= 0; }));
    }));
    EXPECT_TRUE(waitUntil([&] { return !showsFace(screenPicture(display_)); })) << "the skin was hidden";
    EXPECT_TRUE(qimSaveBmp("view-skin-hidden.bmp", screenPicture(display_)));

    ASSERT_NO_FATAL_FAILURE(changeModelParts([](HWND dialog) {
        clickControl(GetDlgItem(dialog, MORVANE_PARTS_SHOW_ALL));
        EXPECT_TRUE(
            waitUntil([&] { return SendMessageW(GetDlgItem(dialog, MORVANE_PARTS_HIDDEN), LB_GETCOUNT, 0, 0) == 0; }));
    }));
    EXPECT_LE(pixelsApartFrom(first, "view-skin-shown-again.bmp"), 5) << "the skin shown again looks as before";

    // Generate synthesises the skin anew; Undo brings back the face of the start.
    clickControl(findControl(window_, generateButtonId));
    const QimRgbaImage generated = waitForFace(display_, &first);
    expectFace(generated, "view-skin-shown-generated.bmp");
    pressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(waitUntil([&] { return meanDifference(screenPicture(display_), generated).value_or(0.0) > 1.0; }));
    EXPECT_LE(pixelsApartFrom(first, "view-skin-shown-undone.bmp"), 5) << "after Generate and Undo";
}
