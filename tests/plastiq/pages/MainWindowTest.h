#pragma once
// The program's own main window with parts of the generated model set, shared by the tests of the
// pages inside it.

#include "ViewFrame.h"
#include "plastiq/shell/MorvaneMainWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MainWindowTest : public testing::Test {
protected:
    // The parts of the default model set the window loads, by file name.
    explicit MainWindowTest(std::vector<std::string> parts) : parts_(std::move(parts)) {}
    // A shown 1100 x 760 window; skipped where the build has not generated the model set.
    void SetUp() override;
    // Without the close prompt: the window goes at once.
    void TearDown() override;

    MorvaneTabMainWinC& tabs() { return main.tabHost(); }
    HWND mainWindow() { return main.handle(); }
    // Clicks the tab host's tab with the mouse.
    void selectTab(int tab);

    MorvaneMainWinC main;

private:
    std::vector<std::string> parts_;
};
