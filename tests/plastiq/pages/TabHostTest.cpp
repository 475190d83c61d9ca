/*
 * Defines the user actions the page tests share and the suite fixture that builds one page host
 * over one loaded default face per suite, then resets it before each test. Each helper sends its
 * messages synchronously and then pumps the queue, so any work they post has run before the test
 * checks anything. If the face cannot be loaded, the host stays null and every test is skipped
 * with the loader's reason.
 */
#include "TabHostTest.h"

#include "EditTyping.h"
#include "MessagePump.h"

#include <commctrl.h>

void pressKey(HWND control, WPARAM key)
{
    SetFocus(control);
    SendMessageW(control, WM_KEYDOWN, key, 0);
    SendMessageW(control, WM_KEYUP, key, 0);
    pumpMessages();
}

void typeInto(HWND edit, const char* text)
{
    SetFocus(edit);
    typeOver(edit, text);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    pumpMessages();
}

void click(HWND button)
{
    SendMessageW(button, BM_CLICK, 0, 0);
    pumpMessages();
}

int trackbarPosition(HWND trackbar)
{
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

// Only red, green and blue are compared, so a change of alpha alone counts as none; the loops stop
// at the smaller width and height, so pictures of different sizes whose overlap matches give zero.
int differingPixels(const QimRgbaImage& a, const QimRgbaImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x) {
            const QimRgba8 p = a.pixel(x, y);
            const QimRgba8 q = b.pixel(x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return count;
}

QanViewGraphicsC TabHostTest::graphics_;
QanCompSamC* TabHostTest::face_ = nullptr;
PageHost* TabHostTest::host_ = nullptr;
std::string TabHostTest::skipReason_;

void TabHostTest::SetUpTestSuite()
{
    // Trackbars and tabs are common controls and must be registered before any page creates them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    face_ = new QanCompSamC;
    std::string reason;
    if (!loadDefaultFace(*face_, graphics_, &reason)) {
        skipReason_ = reason;
        return;
    }
    host_ = new PageHost;
    ASSERT_TRUE(host_->open(*face_, 16, 1100, 760, defaultModelInfo()));
}

void TabHostTest::TearDownTestSuite()
{
    delete host_;
    delete face_;
    host_ = nullptr;
    face_ = nullptr;
}

void TabHostTest::SetUp()
{
    if (host_ == nullptr)
        GTEST_SKIP() << skipReason_;
    // A test that opened views of its own and closed them leaves no OpenGL context current on
    // this thread, and the face with textures of their contexts: the suite's view takes its
    // context and the face's textures back, whichever test ran before.
    ASSERT_TRUE(host_->viewer.takeFaceBack());
    QanCoeffSet zero = face_->coeffs();
    for (int i = 0; i < 4; ++i)
        zero.block(i).setZero();
    face_->setCoeffs(zero);
    host_->viewer.resetView();
    host_->viewer.setPerspective(true);
    host_->selectTab(tabGenerate);
    // The records are cleared last, so anything recorded by the resets and the tab change above is
    // not seen by the test.
    host_->pushes.clear();
    host_->steps.clear();
    host_->menus.clear();
}
