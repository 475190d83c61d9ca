#pragma once
// A test of the real program from its main window: each test starts Plastiq on a first run and
// closes it at the end, answering No when it asks whether to save the face.

#include "PlastiqProcess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

class PlastiqWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page window of the selected tab; null while there is none.
    HWND page() const;
    // The Shape or Colour page on one of its sub-tabs.
    void selectPage(int tab, int subTab);

    std::unique_ptr<PlastiqProcess> plastiq_;
    HWND window_ = nullptr;
    HWND tabHost_ = nullptr;
};
