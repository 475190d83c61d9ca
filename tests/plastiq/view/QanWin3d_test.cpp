#include "plastiq/view/QanWin3d.h"

#include "MessagePump.h"
#include "platform/win/ScopedDc.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

constexpr int viewWidth = 64;
constexpr int viewHeight = 48;

// A hidden borderless view twice as wide as its viewport, so a doubled read stays inside the window.
class TestView : public QanWin3dC {
public:
    TestView() : QanWin3dC(false) {}
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }
    bool open() { return registerAndCreate(testInstance(), nullptr, 0, 0, 2 * viewWidth, viewHeight); }
};

// Pixel-sized quads in window coordinates, drawn with an orthographic projection over the viewport.
void fillRect(int x, int y, int w, int h, float r, float g, float b)
{
    glColor3f(r, g, b);
    glRectf(float(x), float(y), float(x + w), float(y + h));
}

void useWindowCoordinates(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

TEST(QanWin3d, CreatesAContextOnceAndReleasesItWithTheWindow)
{
    TestView view;
    ASSERT_TRUE(view.open());
    EXPECT_NE(view.deviceContext(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), view.renderingContext());
    WNDCLASSA registered{};
    ASSERT_TRUE(GetClassInfoA(testInstance(), "QanWin3dClass", &registered));
    EXPECT_TRUE(registered.style & CS_OWNDC);

    view.close();
    EXPECT_EQ(view.renderingContext(), nullptr);
    EXPECT_EQ(view.deviceContext(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    // A second window of the class needs no second registration and gets a context of its own.
    ASSERT_TRUE(view.open());
    EXPECT_NE(wglGetCurrentContext(), nullptr);
}

TEST(QanWin3d, ReadsTheViewportTopRowFirst)
{
    TestView view;
    ASSERT_TRUE(view.open());
    useWindowCoordinates(viewWidth, viewHeight);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fillRect(0, viewHeight - 4, 8, 4, 1, 0, 0); // top left in OpenGL's bottom-up rows

    GLint readBuffer = 0;
    glReadBuffer(GL_FRONT);
    QimRgbaImage frame;
    view.readFrameBuffer(frame, true, 1, 1);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    EXPECT_EQ(readBuffer, GL_FRONT) << "the read buffer is restored";

    ASSERT_EQ(frame.width(), viewWidth);
    ASSERT_EQ(frame.height(), viewHeight);
    EXPECT_EQ(frame.pixel(0, 0), (QimRgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(7, 3), (QimRgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(8, 0).b, 255);
    EXPECT_EQ(frame.pixel(0, 4).b, 255);
    EXPECT_EQ(frame.pixel(0, viewHeight - 1).b, 255);
}

TEST(QanWin3d, ScaledBackBufferReadsAreAveragedAndFrontReadsAreNot)
{
    TestView view;
    ASSERT_TRUE(view.open());
    // Columns alternate white and black over twice the viewport's width.
    useWindowCoordinates(2 * viewWidth, viewHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int x = 0; x < 2 * viewWidth; x += 2)
        fillRect(x, 0, 1, viewHeight, 1, 1, 1);
    glViewport(0, 0, viewWidth, viewHeight);

    QimRgbaImage frame;
    view.readFrameBuffer(frame, true, 2, 1);
    ASSERT_EQ(frame.width(), viewWidth);
    ASSERT_EQ(frame.height(), viewHeight);
    EXPECT_EQ(frame.pixel(0, 0).r, 127);
    EXPECT_EQ(frame.pixel(viewWidth - 1, viewHeight - 1).g, 127);
    // A scale below 1 counts as 1 on its own axis only.
    view.readFrameBuffer(frame, true, 2, 0);
    ASSERT_EQ(frame.width(), viewWidth);
    ASSERT_EQ(frame.height(), viewHeight);
    EXPECT_EQ(frame.pixel(0, 0).r, 127);

    // The same stripes straight into the front buffer.
    glDrawBuffer(GL_FRONT);
    useWindowCoordinates(2 * viewWidth, viewHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int x = 0; x < 2 * viewWidth; x += 2)
        fillRect(x, 0, 1, viewHeight, 1, 1, 1);
    glFinish();
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, viewWidth, viewHeight);
    view.readFrameBuffer(frame, false, 2, 2);
    ASSERT_EQ(frame.width(), viewWidth);
    ASSERT_EQ(frame.height(), viewHeight);
    EXPECT_EQ(frame.pixel(0, 0).r, 255);
    EXPECT_EQ(frame.pixel(1, 0).r, 0);
}

namespace {

// The window's own pixels, read back through GDI from its device context.
COLORREF shownPixel(HWND window, int x, int y)
{
    return GetPixel(ScopedWindowDc::client(window).get(), x, y);
}

// A red block in the frame's top left corner on blue, presented in the window.
void presentMarkedFrame(TestView& view, int width, int height)
{
    useWindowCoordinates(width, height);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fillRect(0, height - 4, 8, 4, 1, 0, 0);
    view.presentFrame();
}

} // namespace

TEST(QanWin3d, APresentedFrameIsWhatTheWindowShowsAtEverySize)
{
    TestView view;
    ASSERT_TRUE(view.open());
    ShowWindow(view.handle(), SW_SHOWNOACTIVATE);
    pumpMessages();
    if (qanViewsPresentThroughGdi()) {
        // Drawn into through GDI, the shown window must not carry the context's pixel format.
        EXPECT_EQ(GetPixelFormat(ScopedWindowDc::client(view.handle()).get()), 0);
    }
    // Larger, smaller, then larger than ever.
    const struct {
        int width;
        int height;
    } sizes[] = {{3 * viewWidth, 2 * viewHeight}, {viewWidth / 2, viewHeight / 2}, {4 * viewWidth, 3 * viewHeight}};
    for (const auto& size : sizes) {
        SetWindowPos(view.handle(), nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
        presentMarkedFrame(view, size.width, size.height);
        GdiFlush();
        EXPECT_EQ(shownPixel(view.handle(), 0, 0), RGB(255, 0, 0)) << size.width;
        EXPECT_EQ(shownPixel(view.handle(), 7, 3), RGB(255, 0, 0)) << size.width;
        EXPECT_EQ(shownPixel(view.handle(), 8, 0), RGB(0, 0, 255)) << size.width;
        EXPECT_EQ(shownPixel(view.handle(), 0, 4), RGB(0, 0, 255)) << size.width;
        EXPECT_EQ(shownPixel(view.handle(), size.width - 1, size.height - 1), RGB(0, 0, 255)) << size.width;
    }
}
