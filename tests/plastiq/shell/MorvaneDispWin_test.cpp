/*
 * These tests drive a MorvaneDispWinC with mouse messages sent straight to its handle, then check
 * what happens to the model's coefficients, the view state and the cursor. They also check what
 * reaches the top-level window. The suite registers a recording window class once. Each test then
 * builds a main window, a static pane inside it and the display in that pane, and takes `before_`
 * right after the display is created. Messages that reach the main window are logged in `mainLog`,
 * which each test starts empty.
 */
#include "plastiq/shell/MorvaneDispWin.h"

#include "TestModelSet.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/view/QanSurfRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// What the main window receives from the display window.
struct MainWindowLog {
    // Each entry is a copy made when the message arrives, because lParam only points at the
    // sender's coefficient set.
    std::vector<QanCoeffSet> undoSnapshots;
    int tabRepaints = 0;
};
// This is global because the window procedure is a plain callback with no fixture pointer; SetUp
// clears it.
MainWindowLog mainLog;

LRESULT CALLBACK recordingMainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A push-undo message with a null lParam is not recorded, so every logged snapshot holds data.
    if (message == morvaneMsgPushUndo && lParam)
        mainLog.undoSnapshots.push_back(*reinterpret_cast<const QanCoeffSet*>(lParam));
    else if (message == morvaneMsgRepaintTabHost)
        ++mainLog.tabRepaints;
    // Every message still reaches DefWindowProcW, so the window behaves as an ordinary top-level
    // window.
    return DefWindowProcW(window, message, wParam, lParam);
}

// These are the display's size; the main window is 40 wider and 60 taller so the pane fits inside
// its frame and caption.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

class DispWinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The model set is written relative to the current directory, once for the whole suite;
        // each test loads its head part again.
        std::filesystem::create_directories("dispset");
        testmodel::writeModelSet("dispset", testmodel::Sizes{});
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordingMainWindow;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"DispWinTestMain";
        RegisterClassW(&windowClass);
    }

    void SetUp() override
    {
        mainLog = {};
        model_.setGraphics(&graphics_);
        ASSERT_TRUE(model_.addPartFromBase("dispset/head"));
        // The main window is created before the pane, which is its child, and the display is
        // created inside that pane.
        main_ = CreateWindowW(L"DispWinTestMain", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth + 40,
                              kHeight + 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        pane_ = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, main_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        // The display is optional so TearDown can destroy it before DestroyWindow takes down the
        // main window and its pane.
        display_.emplace();
        ASSERT_TRUE(display_->create(&model_, nullptr, pane_, 0, 0, kWidth, kHeight));
        // The baseline is read after create, so anything create does to the face counts as the
        // starting state.
        model_.getCoeffs(before_);
    }

    void TearDown() override
    {
        display_.reset();
        DestroyWindow(main_);
    }

    void mouse(UINT message, WPARAM keys, int x, int y)
    {
        // SendMessageW returns only after the display has handled the message, so its effects can
        // be checked at once.
        SendMessageW(display_->handle(), message, keys, MAKELPARAM(x, y));
    }

    // A Ctrl-drag with one button from the centre, `steps` moves of (dx, dy) pixels each.
    void ctrlDrag(bool left, int dx, int dy, int steps = 4)
    {
        // The release below carries only MK_CONTROL because the button is no longer down. With the
        // defaults and dy -6, the cursor goes from (100, 80) to (100, 56).
        const WPARAM keys = (left ? MK_LBUTTON : MK_RBUTTON) | MK_CONTROL;
        int x = kWidth / 2, y = kHeight / 2;
        mouse(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, keys, x, y);
        for (int i = 0; i < steps; ++i)
            mouse(WM_MOUSEMOVE, keys, x += dx, y += dy);
        mouse(left ? WM_LBUTTONUP : WM_RBUTTONUP, MK_CONTROL, x, y);
    }

    // This returns the shape block of the model's current coefficients for one symmetry.
    const QanBlock& shape(int symmetry) const { return model_.coeffs().block(QAN_SHAPE, symmetry); }

    QanViewGraphicsC graphics_;
    QanCompSamC model_;
    HWND main_ = nullptr;
    HWND pane_ = nullptr;
    std::optional<MorvaneDispWinC> display_;
    QanCoeffSet before_;
};

TEST_F(DispWinTest, CtrlLeftDragDeformsSymmetricallyAndItsOneSnapshotRestoresTheFace)
{
    // Four moves of 6 pixels upward from the centre, with the left button.
    ctrlDrag(true, 0, -6);
    EXPECT_NE(shape(QAN_SYMMETRIC), before_.block(QAN_SHAPE, QAN_SYMMETRIC));
    EXPECT_EQ(shape(QAN_ASYMMETRIC), before_.block(QAN_SHAPE, QAN_ASYMMETRIC));
    ASSERT_EQ(mainLog.undoSnapshots.size(), 1u) << "one undo step per deformation";
    EXPECT_EQ(mainLog.undoSnapshots[0], before_);
    EXPECT_EQ(mainLog.tabRepaints, 1) << "the pages repaint when the deformation ends";
    EXPECT_FALSE(display_->deforming());
    EXPECT_EQ(display_->grabbedVertex(), -1);
    // Restoring the single snapshot must give back the face exactly, so the snapshot was taken
    // before the first move changed anything.
    model_.setCoeffs(mainLog.undoSnapshots[0]);
    EXPECT_EQ(model_.coeffs(), before_);
}

TEST_F(DispWinTest, CtrlRightDragDeformsAsymmetrically)
{
    // The right button moves the cursor from (100, 80) to (120, 80), touching only the asymmetric
    // block.
    ctrlDrag(false, 5, 0);
    EXPECT_EQ(shape(QAN_SYMMETRIC), before_.block(QAN_SHAPE, QAN_SYMMETRIC));
    EXPECT_NE(shape(QAN_ASYMMETRIC), before_.block(QAN_SHAPE, QAN_ASYMMETRIC));
    EXPECT_EQ(mainLog.undoSnapshots.size(), 1u);
}

TEST_F(DispWinTest, ACtrlClickBesideTheFaceGrabsNothing)
{
    const WPARAM keys = MK_LBUTTON | MK_CONTROL;
    // The point (2, 2) is in the window's corner, where no vertex is expected to be grabbed.
    mouse(WM_LBUTTONDOWN, keys, 2, 2);
    mouse(WM_MOUSEMOVE, keys, 20, 20);
    mouse(WM_LBUTTONUP, MK_CONTROL, 20, 20);
    EXPECT_EQ(model_.coeffs(), before_);
    EXPECT_TRUE(mainLog.undoSnapshots.empty());
}

TEST_F(DispWinTest, ADragFarOutsideTheWindowMovesNoFurtherThanItsEdge)
{
    const WPARAM keys = MK_LBUTTON | MK_CONTROL;
    mouse(WM_LBUTTONDOWN, keys, kWidth / 2, kHeight / 2);
    // MAKELPARAM keeps 16 bits per coordinate. The result must equal a drag that stops at y = 0,
    // so the move is held at the window's edge.
    SendMessageW(display_->handle(), WM_MOUSEMOVE, keys, MAKELPARAM(kWidth / 2, -30000));
    mouse(WM_LBUTTONUP, MK_CONTROL, kWidth / 2, 0);
    const QanCoeffSet pastTheEdge = model_.coeffs();

    model_.setCoeffs(before_);
    mouse(WM_LBUTTONDOWN, keys, kWidth / 2, kHeight / 2);
    mouse(WM_MOUSEMOVE, keys, kWidth / 2, 0);
    mouse(WM_LBUTTONUP, MK_CONTROL, kWidth / 2, 0);
    EXPECT_EQ(pastTheEdge, model_.coeffs());
    EXPECT_NE(pastTheEdge, before_);
}

TEST_F(DispWinTest, CtrlPressedDuringARotationStartsADeformation)
{
    // Without Ctrl the left button rotates; Ctrl arriving on a later move switches the same drag
    // to deforming.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, kWidth / 2, kHeight / 2);
    EXPECT_EQ(display_->currentCursor(), MORVANE_CURSOR_ROTATE);
    mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(display_->deforming());
    EXPECT_EQ(display_->currentCursor(), 0);
    mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, kWidth / 2, kHeight / 2 - 8);
    mouse(WM_LBUTTONUP, MK_CONTROL, kWidth / 2, kHeight / 2 - 8);
    EXPECT_EQ(mainLog.undoSnapshots.size(), 1u);
    EXPECT_NE(shape(QAN_SYMMETRIC), before_.block(QAN_SHAPE, QAN_SYMMETRIC));
}

TEST_F(DispWinTest, RightDragScalesWithItsCursorAndAsksTheTabHostOncePerChange)
{
    mouse(WM_RBUTTONDOWN, MK_RBUTTON, 100, 80);
    EXPECT_EQ(display_->currentCursor(), MORVANE_CURSOR_SCALE);
    const float fov = display_->fieldOfView();
    mouse(WM_MOUSEMOVE, MK_RBUTTON, 100, 70);
    // The second move repeats the first position, so only two of the three moves change the field
    // of view: tabRepaints becomes 2.
    mouse(WM_MOUSEMOVE, MK_RBUTTON, 100, 70); // no change: no repaint request
    mouse(WM_MOUSEMOVE, MK_RBUTTON, 100, 60);
    EXPECT_EQ(mainLog.tabRepaints, 2);
    EXPECT_NE(display_->fieldOfView(), fov);
    // Releasing asks for nothing more, and scaling leaves the coefficients as they were.
    mouse(WM_RBUTTONUP, 0, 100, 60);
    EXPECT_EQ(display_->currentCursor(), 0);
    EXPECT_EQ(mainLog.tabRepaints, 2);
    EXPECT_EQ(model_.coeffs(), before_);

    mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 100, 80);
    EXPECT_EQ(display_->currentCursor(), MORVANE_CURSOR_TRANSLATE);
    // Pressing the right button while the left is held replaces the translate cursor with none.
    mouse(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, 100, 80);
    EXPECT_EQ(display_->currentCursor(), 0) << "both buttons drag the light";
}

TEST_F(DispWinTest, ALeftDragThatTurnsOrPansTheViewAsksTheTabHostOnceAtItsEnd)
{
    // A turn: no request while it goes on, one when the button is released.
    const float azimuth = display_->azimuthAngle();
    // Moves of (10, 0) and then (10, 4) turn the view; the request waits for the button's release.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 80);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 110, 80);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 120, 84);
    EXPECT_NE(display_->azimuthAngle(), azimuth);
    EXPECT_EQ(mainLog.tabRepaints, 0);
    mouse(WM_LBUTTONUP, 0, 120, 84);
    EXPECT_EQ(mainLog.tabRepaints, 1);

    // A pan with Shift held: the same.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 100, 80);
    mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 90, 70);
    mouse(WM_LBUTTONUP, MK_SHIFT, 90, 70);
    EXPECT_EQ(mainLog.tabRepaints, 2);

    // A click that moves nothing asks nothing.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 80);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 100, 80);
    mouse(WM_LBUTTONUP, 0, 100, 80);
    EXPECT_EQ(mainLog.tabRepaints, 2);
    EXPECT_EQ(model_.coeffs(), before_);
}

TEST_F(DispWinTest, LightsAreStoredWhenTheWindowCloses)
{
    // The lights are stored by close, before the display is destroyed, and morvaneRead* reads the
    // stored values back.
    display_->setLightAzimuth(1, 42.5f);
    display_->setLightLevel(2, 0.75f);
    display_->setLightEnabled(2, true);
    display_->ambient = 0.25f;
    display_->close(); // as the left pane closes its panes
    float value = 0;
    bool on = false;
    ASSERT_TRUE(morvaneReadLightAzimuth(1, &value));
    EXPECT_FLOAT_EQ(value, 42.5f);
    ASSERT_TRUE(morvaneReadLightDiffuse(2, &value));
    EXPECT_FLOAT_EQ(value, 0.75f);
    ASSERT_TRUE(morvaneReadLightEnable(2, &on));
    EXPECT_TRUE(on);

    // A new display on the same model and pane must start from the stored lights and ambient
    // level.
    MorvaneDispWinC next;
    ASSERT_TRUE(next.create(&model_, nullptr, pane_, 0, 0, kWidth, kHeight));
    EXPECT_FLOAT_EQ(next.lightAzimuth(1), 42.5f);
    EXPECT_FLOAT_EQ(next.lightLevel(2), 0.75f);
    EXPECT_TRUE(next.lightsEnabled[2]);
    EXPECT_FLOAT_EQ(next.ambient, 0.25f);
}

} // namespace
