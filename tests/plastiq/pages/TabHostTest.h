#pragma once
// The tab host with the generated model set in a stand-in main window, shared by the tests of
// the pages, and the user's ways of working a control.

#include "PageHost.h"

#include "plastiq/face/CompSam.h"

#include <gtest/gtest.h>

#include <string>

void pressKey(HWND control, WPARAM key);
// Types the text into the edit box and presses Enter.
void typeInto(HWND edit, const char* text);
void click(HWND button);
int trackbarPosition(HWND trackbar);
// How many pixels of the two pictures differ in colour, over the area both cover.
int differingPixels(const QimRgbaImage& a, const QimRgbaImage& b);

class TabHostTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // An average face, the default camera, the Generate tab and no recorded pushes.
    void SetUp() override;
    static HWND item(QanWinBasicC& page, int id) { return GetDlgItem(page.handle(), id); }

    static QanViewGraphicsC graphics_;
    static QanCompSamC* face_;
    static PageHost* host_;
    static std::string skipReason_;
};
