#pragma once
// The program's main window in the test, on the generated default model set, with the Likento
// page selected: the Likento run tests place photographs and points into the wizard, walk it to
// its last step with Next, press Start Now and wait for the run to end as the user would.

#include "plastiq/pages/MorvaneTabPhoto.h"
#include "plastiq/shell/MorvaneMainWin.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class LikentoRunTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MorvaneTabPhotoC& likento() { return main_->tabHost().likentoPage(); }
    HWND mainWindow() { return main_->handle(); }
    QanCompSamC& face() { return main_->model(); }
    // Puts a photograph with its points into a slot (0 frontal, 1 left, 2 right).
    void placePhotograph(size_t slot, const QimRgbaImage& photo, const LikentoPoints& points);
    // Presses Next until the wizard shows its last step; false when it stops before.
    bool walkToStartNow();
    void pressStartNow();
    // The progress window of the run; null when none is shown.
    static HWND progressWindow();
    // Pumps this thread's messages until the progress window has gone (at most `seconds`).
    bool waitForRunEnd(int seconds);
    void undo();
    // What the main window shows on screen, and the face as the 3D view renders it, saved as BMP
    // files in the test's working folder (the current folder is elsewhere during a run).
    bool screenshot(const std::string& name);
    bool viewPicture(const std::string& name);

    ScratchRegistryKey registry_;
    std::unique_ptr<MorvaneMainWinC> main_;
    std::wstring startFolder_;
};

std::wstring currentFolder();
