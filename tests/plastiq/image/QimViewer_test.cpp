/*
 * Opens real viewer windows and checks them through Win32. Each test builds an image, hands its
 * DIB to qimViewDib or show, finds the window by its caption, reads its client size and painted
 * pixels, and closes it with WM_CLOSE. Counts from qimViewerOpenCount are compared with a starting
 * value, so windows other tests leave open do not upset them. The viewer paints and closes on its
 * own thread without signalling, so pixels are polled and the waiting show is ended from a helper
 * thread.
 */
#include "plastiq/image/QimViewer.h"

#include "support/InternalErrorRecorder.h"
#include "plastiq/image/QimImgT.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedKernelHandle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Records the viewer's notices instead of showing message boxes.
class NoticeRecorder {
public:
    // The handler captures this, so the destructor has to clear it before notices is destroyed.
    NoticeRecorder()
    {
        qimViewerSetNotice([this](const char* text, const char* caption, unsigned) {
            notices.push_back(std::string(caption) + ": " + text);
        });
    }
    ~NoticeRecorder() { qimViewerSetNotice(nullptr); }
    std::vector<std::string> notices;
};

// Every pixel is rest except (0, 0), so a window that shows the image upside down fails the
// top-left check.
void* rgbaDib(int width, int height, QimRgba8 topLeft, QimRgba8 rest)
{
    QimRgbaImage image(width, height, 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, rest);
    image.setPixel(0, 0, topLeft);
    return image.toDib(nullptr, nullptr);
}

// The pixel at (x, y) once it shows `expected`, or what it shows after 5 s. The viewer paints
// on its own thread and signals nothing once it has; under load Wine may not have the first
// paint on the window's surface yet, so this asks for a repaint and looks again.
COLORREF settledPixel(HWND window, int x, int y, COLORREF expected)
{
    COLORREF c = CLR_INVALID;
    // CLR_INVALID matches no RGB value, so the loop always reads at least once; 500 tries 10 ms
    // apart give the 5 s.
    for (int attempt = 0; attempt < 500 && c != expected; ++attempt) {
        if (attempt > 0)
            Sleep(10);
        // RDW_UPDATENOW makes the paint happen before the pixel is read, not at some later
        // message.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        c = GetPixel(ScopedWindowDc::client(window).get(), x, y);
    }
    return c;
}

TEST(QimViewer, ShowsTheImageInAWindowOfItsSizeUntilClosed)
{
    const int before = qimViewerOpenCount();
    qimViewDib(rgbaDib(40, 30, {255, 0, 0, 255}, {0, 0, 255, 255}), "viewer one", kQimViewFlagShown, 20, 30);
    HWND window = FindWindowA(nullptr, "viewer one");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qimViewerOpenCount(), before + 1);
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle starts at 0, so its right and bottom are the width and height: 40 by
    // 30, like the image.
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 30);
    EXPECT_EQ(settledPixel(window, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0))
        << "the top row of the image is painted at the top";
    EXPECT_EQ(settledPixel(window, 39, 29, RGB(0, 0, 255)), RGB(0, 0, 255));

    // SendMessageA waits until the viewer's thread has handled WM_CLOSE, which is why the count
    // can be checked straight after.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(qimViewerOpenCount(), before);
}

TEST(QimViewer, GreyImagesAreShownThroughTheirPalette)
{
    // An 8 by 4 grey image of level 200 with 10 at its corner; a level g is expected on screen as
    // RGB(g, g, g).
    QimGreyImage grey(8, 4, 200.0);
    grey.setPixel(0, 0, 10);
    qimViewDib(grey.toDib(nullptr, nullptr), "viewer grey", kQimViewFlagShown, 0, 0);
    HWND window = FindWindowA(nullptr, "viewer grey");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(settledPixel(window, 0, 0, RGB(10, 10, 10)), RGB(10, 10, 10));
    EXPECT_EQ(settledPixel(window, 7, 3, RGB(200, 200, 200)), RGB(200, 200, 200));
    SendMessageA(window, WM_CLOSE, 0, 0);
}

TEST(QimViewer, RefusesATwentyFirstViewerAndNullImages)
{
    NoticeRecorder recorder;
    std::vector<HWND> windows;
    const int before = qimViewerOpenCount();
    for (int i = before; i < 20; ++i) {
        const std::string caption = "many " + std::to_string(i);
        qimViewDib(rgbaDib(4, 4, {}, {}), caption.c_str(), kQimViewFlagShown, 0, 0);
        windows.push_back(FindWindowA(nullptr, caption.c_str()));
        ASSERT_NE(windows.back(), nullptr) << caption;
    }
    EXPECT_EQ(qimViewerOpenCount(), 20);
    qimViewDib(rgbaDib(4, 4, {}, {}), "one too many", kQimViewFlagShown, 0, 0);
    EXPECT_EQ(FindWindowA(nullptr, "one too many"), nullptr);
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"qimIplViewer: Too many threads!"});
    for (HWND w : windows)
        SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(qimViewerOpenCount(), before);

    InternalErrorRecorder errors;
    qimViewDib(nullptr, "null", kQimViewFlagShown, 0, 0);
    EXPECT_TRUE(errors.saw(internal_error_ids::viewDibNull));

    errors.clear();
    QimRgbaImage unconvertible(2, 2, 0.0);
    // An RGBA image whose header claims 3 channels is expected not to convert, so show reaches the
    // viewer with no DIB and the same error is recorded.
    unconvertible.writableHeader().nChannels = 3;
    ::testing::internal::CaptureStdout();
    unconvertible.show(0, 0, false);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(errors.saw(internal_error_ids::viewDibNull)) << "an image that does not convert opens nothing";
    EXPECT_EQ(qimViewerOpenCount(), before);
}

// Closes the window captioned "DIB Image" once it is up. The viewer offers nothing to
// wait on and Wine sends no window-show events, so this looks for it, for 10 s at most.
DWORD WINAPI closeViewerWhenShown(void*)
{
    // 1000 tries 10 ms apart; 0 means the window was found and closed, 1 that it never appeared.
    for (int tries = 0; tries < 1000; ++tries) {
        if (HWND window = FindWindowA(nullptr, "DIB Image")) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}

TEST(QimViewer, WaitingShowReturnsOnlyAfterTheWindowCloses)
{
    const QimRgbaImage image(6, 5, 128.0);
    // The closer starts first because a waiting show blocks this thread until the window is
    // closed.
    const ScopedKernelHandle closer(CreateThread(nullptr, 0, closeViewerWhenShown, nullptr, 0, nullptr));
    ::testing::internal::CaptureStdout();
    image.show(0, 0, true);
    // show prints the image's width, height, bit depth and channels.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Width: 6 Height: 5 Bit Depth: 8 Channels: 4\n");
    EXPECT_EQ(FindWindowA(nullptr, "DIB Image"), nullptr);
    WaitForSingleObject(closer.get(), INFINITE);
    DWORD code = 1;
    GetExitCodeThread(closer.get(), &code);
    EXPECT_EQ(code, 0u);
}

} // namespace
