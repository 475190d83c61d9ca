/*
 * Tests the splitter base class through a subclass whose panes are plain static controls and whose
 * per-pane minimum sizes come from a table in which a negative width means no minimum. The mode is
 * passed as a number: these tests treat 1 as side-by-side panes around a vertical bar, 0 as
 * stacked panes around a horizontal bar and 2 as four panes with both bars. Each test opens a
 * hidden 300 x 200 popup, then sets a split position or sends mouse messages straight to the
 * window and reads pane rectangles and bar positions back.
 */
#include "plastiq/view/QanWinSpliter.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Size {
    int width = 0;
    int height = 0;
};
// A negative width makes paneMinSize report that the pane has no minimum.
constexpr Size noMinimum{-1, -1};

// A borderless splitter (window = client) whose panes are static controls with chosen minima.
class TestSpliter : public QanWinSpliterC {
public:
    TestSpliter(int mode, std::array<Size, 4> minima = {noMinimum, noMinimum, noMinimum, noMinimum})
        : QanWinSpliterC(mode, "QanTestSpliter", false), minima(minima)
    {}

    // Panes start at 1 x 1; the splitter's layout places and sizes them.
    bool createPane(HWND parent, int index) override
    {
        panes[index] = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent, nullptr,
                                       testInstance(), nullptr);
        return panes[index] != nullptr;
    }
    HWND paneWindow(int index) override { return panes[index]; }
    // Only the width is checked for "no minimum"; on false the outputs are left untouched.
    bool paneMinSize(int index, int* width, int* height) override
    {
        if (minima[index].width < 0)
            return false;
        *width = minima[index].width;
        *height = minima[index].height;
        return true;
    }
    // Hidden windows: Wine creates and destroys them without waiting on the display.
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }

    // No parent: the splitter is a top-level window.
    bool open(int width = 300, int height = 200)
    {
        return registerAndCreate(testInstance(), nullptr, 0, 0, width, height);
    }
    // Pane rectangle in the splitter's client coordinates.
    RECT pane(int index) const { return childRectInParent(panes[index]); }
    // Integer division: an odd bar width rounds half down.
    int half() const { return barWidth / 2; }
    HCURSOR fourWayCursor() const { return cursorAll; }
    // Mouse input is sent directly with packed client coordinates, so no real pointer is involved.
    void press(int x, int y) { SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // Passing keys 0 sends a move with the button up.
    void move(int x, int y, WPARAM keys = MK_LBUTTON) { SendMessageA(hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(x, y)); }
    void release(int x, int y) { SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    std::array<Size, 4> minima;
    std::array<HWND, 4> panes{};
};

int width(const RECT& rect)
{
    return rect.right - rect.left;
}
int height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

} // namespace

TEST(QanWinSpliter, LaysOutTwoPanesAroundTheBar)
{
    struct Case {
        int mode;
        int position;
        Size secondMinimum;
        // Side-by-side: position 100 gives a first pane 100 - half wide and the second pane
        // starting one bar later.
        int expectedFirstExtent; // in units of: position - half, or an absolute value below
    };
    // Opened never: it only supplies the bar thickness for the table.
    TestSpliter probe(1);
    const int bar = probe.barThickness();
    const int half = bar / 2;
    // A second-pane minimum fixes the first extent at 300 - bar - minimum; a large enough minimum
    // makes it negative.
    const Case cases[] = {
        {1, 100, noMinimum, 100 - half},
        {0, 60, noMinimum, 60 - half},
        {1, 0, noMinimum, 0},                // raised to half a bar
        {1, 100, {250, 0}, 300 - bar - 250}, // the second pane's minimum wins
        {1, 100, {400, 0}, 300 - bar - 400}, // ... even past the first pane's extent
        {0, 150, {0, 120}, 200 - bar - 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " position " << c.position);
        TestSpliter spliter(c.mode, {noMinimum, c.secondMinimum, noMinimum, noMinimum});
        ASSERT_TRUE(spliter.open());
        spliter.setSplitPosition(c.position);
        const RECT first = spliter.pane(0);
        const RECT second = spliter.pane(1);
        // The window's extent along the split: 300 wide or 200 high.
        const int size = c.mode == 1 ? 300 : 200;
        if (c.mode == 1) {
            // A negative first extent leaves the first pane at zero size.
            EXPECT_EQ(width(first), std::max(c.expectedFirstExtent, 0));
            EXPECT_EQ(second.left, c.expectedFirstExtent + bar);
            EXPECT_EQ(width(second), size - bar - c.expectedFirstExtent);
            EXPECT_EQ(height(second), 200);
            // The bar position is the first extent plus half a bar: position 100 gives back 100.
            EXPECT_EQ(spliter.verticalBarPosition(), c.expectedFirstExtent + half);
        } else {
            EXPECT_EQ(height(first), std::max(c.expectedFirstExtent, 0));
            EXPECT_EQ(second.top, c.expectedFirstExtent + bar);
            EXPECT_EQ(height(second), size - bar - c.expectedFirstExtent);
            EXPECT_EQ(width(second), 300);
            EXPECT_EQ(spliter.horizontalBarPosition(), c.expectedFirstExtent + half);
        }
    }
}

TEST(QanWinSpliter, FourPanesIgnoreSetSplitPosition)
{
    TestSpliter spliter(2);
    ASSERT_TRUE(spliter.open());
    const int before = spliter.verticalBarPosition();
    spliter.setSplitPosition(120);
    // In four-pane mode, the test expects both bars to stay at the vertical bar's earlier
    // position.
    EXPECT_EQ(spliter.verticalBarPosition(), before);
    EXPECT_EQ(spliter.horizontalBarPosition(), before);
}

TEST(QanWinSpliter, DragsTheBarWithTheMouseAndMovesPanesOnRelease)
{
    // The first pane has a minimum width of 120.
    TestSpliter spliter(1, {Size{120, 0}, noMinimum, noMinimum, noMinimum});
    ASSERT_TRUE(spliter.open());
    spliter.setSplitPosition(150);
    const int half = spliter.half();
    ASSERT_EQ(spliter.verticalBarPosition(), 150);

    // Pressing beside the bar starts nothing.
    spliter.press(40, 50);
    spliter.release(200, 50);
    EXPECT_EQ(spliter.verticalBarPosition(), 150);

    spliter.press(150, 50);
    spliter.move(200, 50);
    // During the drag only the bar tracks the mouse; panes keep their old size.
    EXPECT_EQ(width(spliter.pane(0)), 150 - half) << "panes move only at the release";
    spliter.move(260, 50, 0); // the button is up: ignored
    spliter.release(200, 50);
    EXPECT_EQ(spliter.verticalBarPosition(), 200);
    EXPECT_EQ(width(spliter.pane(0)), 200 - half);

    // Dragging left of the first pane's minimum stops at the minimum.
    spliter.press(200, 50);
    spliter.move(20, 50);
    spliter.release(-30, 50);
    EXPECT_EQ(width(spliter.pane(0)), 120);
}

TEST(QanWinSpliter, CrossingOfTheBarsDragsBothWithTheFourWayCursor)
{
    TestSpliter spliter(2);
    ASSERT_TRUE(spliter.open());
    // Pressing where the two bars cross starts a drag of both.
    spliter.press(spliter.verticalBarPosition(), spliter.horizontalBarPosition());
    spliter.release(140, 90);
    EXPECT_EQ(spliter.verticalBarPosition(), 140);
    EXPECT_EQ(spliter.horizontalBarPosition(), 90);
    const int bar = spliter.barThickness();
    const RECT bottomRight = spliter.pane(3);
    // The bottom-right pane starts one bar after the moved bar's near edge: 140 - half + bar.
    EXPECT_EQ(bottomRight.left, 140 - bar / 2 + bar);
    EXPECT_EQ(bottomRight.top, 90 - bar / 2 + bar);
    EXPECT_EQ(width(bottomRight), 300 - bar - (140 - bar / 2));

    // The cursor test reads the position of the last queued message.
    POINT crossing{140, 90};
    ClientToScreen(spliter.handle(), &crossing);
    SetCursorPos(crossing.x, crossing.y);
    PostMessageA(spliter.handle(), WM_NULL, 0, 0);
    pumpMessages();
    // A return of 1 means the splitter set the cursor itself.
    EXPECT_EQ(SendMessageA(spliter.handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(spliter.handle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(GetCursor(), spliter.fourWayCursor());
}

TEST(QanWinSpliter, MinimumTrackSizeAddsTheMinimaBarAndFrame)
{
    struct Case {
        int mode;
        std::array<Size, 4> minima;
        bool found;
        int width, height; // without the frame
    };
    // The tests expect the bar counted in the minimum to be SM_CXDLGFRAME thick.
    const int bar = GetSystemMetrics(SM_CXDLGFRAME);
    // Side by side, widths add and the taller minimum wins; stacked, heights add and the wider
    // wins; four panes add the larger of panes 0 and 2 to the larger of 1 and 3 across, and of 0
    // and 1 to 2 and 3 down.
    const Case cases[] = {
        {1, {Size{50, 40}, Size{70, 60}, noMinimum, noMinimum}, true, 50 + bar + 70, 60},
        {1, {noMinimum, Size{70, 60}, noMinimum, noMinimum}, true, bar + 70, 60},
        {0, {Size{50, 40}, Size{70, 60}, noMinimum, noMinimum}, true, 70, 40 + bar + 60},
        {2, {Size{10, 20}, Size{30, 5}, Size{15, 7}, noMinimum}, true, 15 + 30 + bar, 20 + 7 + bar},
        {2, {noMinimum, noMinimum, noMinimum, noMinimum}, false, 0, 0},
    };
    const DWORD style = WS_OVERLAPPEDWINDOW;
    // Frame size of WS_OVERLAPPEDWINDOW without a menu, found by growing a 100 x 100 client.
    RECT frame{0, 0, 100, 100};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int frameWidth = width(frame) - 100;
    const int frameHeight = height(frame) - 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " width " << c.width);
        TestSpliter spliter(c.mode, c.minima);
        int w = -1, h = -1;
        EXPECT_EQ(spliter.computeMinTrackSize(&w, &h, style, 0, false), c.found);
        if (c.found) {
            EXPECT_EQ(w, c.width + frameWidth);
            EXPECT_EQ(h, c.height + frameHeight);
        } else {
            // With no minimum at all, the outputs are left as they were.
            EXPECT_EQ(w, -1);
        }
    }

    // The window answers WM_GETMINMAXINFO with the same size for its own style.
    TestSpliter spliter(1, {Size{50, 40}, Size{70, 60}, noMinimum, noMinimum});
    ASSERT_TRUE(spliter.open());
    MINMAXINFO info{};
    SendMessageA(spliter.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 50 + bar + 70);
    EXPECT_EQ(info.ptMinTrackSize.y, 60);
}
