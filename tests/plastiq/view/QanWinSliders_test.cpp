/*
 * Tests the slider panel base class through a subclass that keeps one float per row, maps values
 * to positions in tenths and records every trackbar move and typed value the panel reports. Each
 * test builds a panel over a list of floats and opens it in one visible host window shared by the
 * suite, always with a 12-pixel font. It then drives the panel with scroll, wheel, keyboard and
 * focus messages and checks child rectangles, tab stops, scroll info and the recorded calls. The
 * host window and the button that follows the panel in the tab order are created once per suite,
 * before any panel exists.
 */
#include "plastiq/view/QanWinSliders.h"

#include "EditTyping.h"
#include "MessagePump.h"
#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Base of the child control ids: the tests expect row r's trackbar and edit box both to carry
// firstControlId + r.
constexpr int firstControlId = 500;

// Sliders over a list of floats; positions are tenths. Records what the panel reports.
class FakeSliders : public QanWinSlidersC {
public:
    // withScrollBar only decides whether getCreateParams asks for WS_VSCROLL; without it the panel
    // refuses to be created.
    explicit FakeSliders(std::vector<float> start, bool withScrollBar = true)
        : QanWinSlidersC(firstControlId, false), values(std::move(start)), scrollBar(withScrollBar)
    {}

    // Keeps the row count and zeroes every value.
    void setAllToZero() override { values.assign(values.size(), 0.0f); }
    // Positions -100..100 stand for values -10.0..10.0 at ten positions per unit.
    int rangeMin() override { return -100; }
    int rangeMax() override { return 100; }
    int pageSize() override { return 10; }
    int lineSize() override { return 1; }
    int tickFrequency() override { return 10; }
    // Truncates toward zero: 1.0 gives 10, 0.123 gives 1.23 and so 1.
    int valueToPosition(float value) override { return static_cast<int>(value * 10.0f); }
    // Position 37 reads back as 3.7.
    float positionToValue(int position) override { return position / 10.0f; }
    int rowCount() override { return static_cast<int>(values.size()); }
    // Records (row, position) in the order the panel reports moves.
    void onTrackbar(HWND, int position, HWND, int row) override { moved.emplace_back(row, position); }
    void onValueTyped(HWND, float value, HWND, int row) override
    {
        typed.emplace_back(row, value);
        // Storing the value lets the next refreshRow and rowValue show what was committed.
        values[static_cast<size_t>(row)] = value;
    }
    float rowValue(HWND, int row) override { return values[static_cast<size_t>(row)]; }
    // Writes label, thumb and edit text for one row from the stored value; the tests compare edit
    // text against this two-decimal format.
    void refreshRow(HWND panel, int row) override
    {
        const std::wstring label = L"Row " + std::to_wstring(row);
        SetWindowTextW(rows[static_cast<size_t>(row)].label, label.c_str());
        SendMessageW(rows[static_cast<size_t>(row)].trackbar, TBM_SETPOS, TRUE, valueToPosition(rowValue(panel, row)));
        char text[32];
        // Two decimals: 0.123 shows as "0.12" and -2 as "-2.00", so the box text can differ from
        // the stored value.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rowValue(panel, row)));
        SetWindowTextA(rows[static_cast<size_t>(row)].edit, text);
    }
    void getCreateParams(CREATESTRUCTA& params) override
    {
        // Without WS_VSCROLL, creation fails and reports slidersNeedVerticalScroll.
        params.style = WS_CHILD | WS_VISIBLE | (scrollBar ? WS_VSCROLL : 0);
    }

    // rows and firstRow belong to the base class; these accessors expose them to the tests.
    const QanSliderRow& row(int i) const { return rows[static_cast<size_t>(i)]; }
    int scrolledTo() const { return firstRow; }

    // Row values, indexed by row; onValueTyped overwrites entries.
    std::vector<float> values;
    bool scrollBar;
    std::vector<std::pair<int, int>> moved;
    std::vector<std::pair<int, float>> typed;
};

// A positive 12-pixel height; the layout numbers checked below (pitch 40, top gap 2, trackbar 12
// pixels below its label) are derived from it, and a negative height is reported as an error.
LOGFONTA twelvePixelFont()
{
    LOGFONTA font{};
    font.lfHeight = 12;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

std::string windowText(HWND window)
{
    // Zero-filled so a failed read yields an empty string; longer text is cut to 63 characters.
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool hasTabStop(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0;
}

SCROLLINFO scrollInfo(HWND panel)
{
    // cbSize must be set before GetScrollInfo, and SIF_ALL fetches range, page and position
    // together.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(panel, SB_VERT, &info);
    return info;
}

// A visible top-level window for the whole suite: focus and keyboard need one.
class QanWinSlidersTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A visible top-level window, because SetFocus and keyboard routing need one;
        // WS_CLIPCHILDREN keeps it from painting over the panels.
        host_ = CreateWindowExA(0, "static", "sliders", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400,
                                300, nullptr, nullptr, testInstance(), nullptr);
        // The focus leaves the panel's last edit box for this sibling.
        after_ = CreateWindowExA(0, "button", "after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 330, 0, 60, 20, host_,
                                 nullptr, testInstance(), nullptr);
        // Registers the trackbar class before any panel creates its trackbars.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
    }
    static void TearDownTestSuite() { DestroyWindow(host_); }

    // 300 x 140 client: 3 rows fully and 4 partly visible with a 40-pixel pitch.
    static bool open(FakeSliders& panel)
    {
        // The font goes in before creation; while the window exists setFont returns false.
        panel.setFont(twelvePixelFont());
        const bool created = panel.registerAndCreate(testInstance(), host_, 0, 0, 300, 140);
        if (created)
            SetWindowPos(panel.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return created;
    }
    // The scroll code goes in wParam with lParam 0, as from the panel's own scroll bar.
    static void scroll(FakeSliders& panel, int code) { SendMessageA(panel.handle(), WM_VSCROLL, code, 0); }

    static HWND host_;
    static HWND after_;
};
HWND QanWinSlidersTest::host_ = nullptr;
HWND QanWinSlidersTest::after_ = nullptr;

std::vector<float> tenRows()
{
    return {0.f, 0.5f, 1.f, 0.123f, -2.f, 3.f, 4.f, 5.f, 6.f, 7.f};
}

} // namespace

TEST_F(QanWinSlidersTest, CreatesOneRowPerSliderLaidOutByTextHeight)
{
    FakeSliders panel(tenRows());
    ASSERT_TRUE(open(panel));
    // Ten values give ten rows; row 3 holds 0.123 and shows it rounded, and row 2's 1.0 puts its
    // thumb at 10.
    ASSERT_EQ(panel.createdRowCount(), 10);
    EXPECT_EQ(windowText(panel.row(2).label), "Row 2");
    EXPECT_EQ(windowText(panel.row(3).edit), "0.12");
    EXPECT_EQ(GetDlgCtrlID(panel.row(2).trackbar), firstControlId + 2);
    EXPECT_EQ(GetDlgCtrlID(panel.row(2).edit), firstControlId + 2);
    EXPECT_EQ(SendMessageW(panel.row(2).trackbar, TBM_GETRANGEMIN, 0, 0), -100);
    EXPECT_EQ(SendMessageW(panel.row(2).trackbar, TBM_GETPOS, 0, 0), 10);

    // h = 12: pitch 40, top gap 2; the trackbar sits one text line below the label.
    const RECT label = childRectInParent(panel.row(1).label);
    const RECT trackbar = childRectInParent(panel.row(1).trackbar);
    const RECT edit = childRectInParent(panel.row(1).edit);
    // Row r's label starts at the top gap plus r pitches: 2 + 1 * 40.
    EXPECT_EQ(label.top, 2 + 40);
    EXPECT_EQ(label.left, 6);
    EXPECT_EQ(trackbar.top, 2 + 40 + 12);
    EXPECT_EQ(trackbar.bottom - trackbar.top, 24);
    EXPECT_EQ(edit.left - trackbar.right, 5);
    EXPECT_EQ(edit.right - edit.left, 36);
    EXPECT_EQ(edit.bottom - edit.top, 16);

    // Only rows whose trackbar is in the client area take part in the tab order.
    EXPECT_TRUE(hasTabStop(panel.row(3).trackbar));
    EXPECT_TRUE(hasTabStop(panel.row(3).edit));
    EXPECT_FALSE(hasTabStop(panel.row(4).trackbar));

    const SCROLLINFO info = scrollInfo(panel.handle());
    // nMax is the last row index and nPage the count of fully visible rows: 2 + 3 * 40 = 122 fits
    // in 140, four rows do not.
    EXPECT_EQ(info.nMax, 9);
    EXPECT_EQ(info.nPage, 3u);
    EXPECT_EQ(info.nPos, 0);
}

TEST_F(QanWinSlidersTest, ScrollsByLinesPagesWheelAndEnds)
{
    FakeSliders panel(tenRows());
    ASSERT_TRUE(open(panel));
    struct Step {
        int code;
        int expectedFirstRow;
    };
    // Pages move by nPage (3) and the bottom is 10 - 3 = 7; a line down at 7 and a line up at 0
    // are both clamped.
    const Step steps[] = {
        {SB_LINEUP, 0},   {SB_PAGEDOWN, 3}, {SB_LINEDOWN, 4}, {SB_BOTTOM, 7},
        {SB_LINEDOWN, 7}, {SB_PAGEUP, 4},   {SB_TOP, 0},
    };
    for (const Step& step : steps) {
        scroll(panel, step.code);
        EXPECT_EQ(panel.scrolledTo(), step.expectedFirstRow) << "code " << step.code;
        // The scroll bar position follows the first shown row.
        EXPECT_EQ(scrollInfo(panel.handle()).nPos, step.expectedFirstRow);
    }

    // The bottom page shows the last row fully at the bottom.
    scroll(panel, SB_BOTTOM);
    EXPECT_EQ(childRectInParent(panel.row(7).label).top, 2);
    // With row 7 at the top, row 9 sits two pitches lower: its trackbar ends at 2 + 80 + 12 + 24 =
    // 118, inside the client.
    EXPECT_EQ(childRectInParent(panel.row(9).trackbar).bottom, 2 + 80 + 12 + 24);
    EXPECT_TRUE(hasTabStop(panel.row(9).trackbar));
    // Rows scrolled above the view leave the tab order.
    EXPECT_FALSE(hasTabStop(panel.row(2).trackbar));

    // Three notches in one message scroll one row.
    scroll(panel, SB_TOP);
    // The signed wheel delta goes in the high word; the WORD cast keeps the bits of -360, and a
    // negative delta scrolls down.
    const WPARAM threeNotchesTowardsUser = static_cast<WPARAM>(static_cast<WORD>(-3 * WHEEL_DELTA)) << 16;
    SendMessageA(panel.handle(), WM_MOUSEWHEEL, threeNotchesTowardsUser, 0);
    EXPECT_EQ(panel.scrolledTo(), 1);
    // A single notch back up returns the panel to row 0.
    SendMessageA(panel.handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(panel.scrolledTo(), 0);
}

TEST_F(QanWinSlidersTest, APanelTallerThanItsRowsNeverScrolls)
{
    // Two rows need 2 + 80 pixels of the 140, so every scroll code keeps the first row at 0.
    FakeSliders panel({1.f, 2.f});
    ASSERT_TRUE(open(panel));
    for (int code : {SB_BOTTOM, SB_PAGEDOWN, SB_LINEDOWN}) {
        scroll(panel, code);
        EXPECT_EQ(panel.scrolledTo(), 0) << "code " << code;
    }
    EXPECT_EQ(childRectInParent(panel.row(0).label).top, 2);
}

TEST_F(QanWinSlidersTest, AnEmptyListShowsNothing)
{
    FakeSliders panel({});
    ASSERT_TRUE(open(panel));
    EXPECT_EQ(panel.createdRowCount(), 0);
    // With no rows the page is 0; a resize and a page down must still leave the first row at 0.
    EXPECT_EQ(scrollInfo(panel.handle()).nPage, 0u);
    SetWindowPos(panel.handle(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    scroll(panel, SB_PAGEDOWN);
    EXPECT_EQ(panel.scrolledTo(), 0);
}

TEST_F(QanWinSlidersTest, TrackbarMovesAreReportedWithTheirRow)
{
    FakeSliders panel(tenRows());
    ASSERT_TRUE(open(panel));
    // The thumb position rides in the high word and lParam names the row's trackbar, so this is
    // reported as (2, 37).
    SendMessageA(panel.handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 37),
                 reinterpret_cast<LPARAM>(panel.row(2).trackbar));
    // TB_ENDTRACK adds no entry: the expected list holds only three moves.
    SendMessageA(panel.handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 reinterpret_cast<LPARAM>(panel.row(2).trackbar));
    // A scroll message of a control that is no row is not reported.
    SendMessageA(panel.handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 5), reinterpret_cast<LPARAM>(after_));

    // Home and End on a focused trackbar report the range ends and leave the thumb there.
    SetFocus(panel.row(1).trackbar);
    // Trackbars turn Home and End into scroll notifications to their parent, which the panel
    // reports with the range ends -100 and 100.
    SendMessageW(panel.row(1).trackbar, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(panel.row(1).trackbar, WM_KEYDOWN, VK_END, 0);
    const std::vector<std::pair<int, int>> expected = {{2, 37}, {1, -100}, {1, 100}};
    EXPECT_EQ(panel.moved, expected);
    EXPECT_EQ(SendMessageW(panel.row(1).trackbar, TBM_GETPOS, 0, 0), 100);
}

TEST_F(QanWinSlidersTest, TypedValuesCommitOnceOnTabEnterOrFocusLoss)
{
    FakeSliders panel(tenRows());
    ASSERT_TRUE(open(panel));
    // Focuses a row's edit box, replaces its text unless text is null, then sends the key straight
    // to the box.
    const auto typeAndPress = [&](int row, const char* text, WPARAM key) {
        SetFocus(panel.row(row).edit);
        if (text != nullptr)
            typeOver(panel.row(row).edit, text);
        SendMessageW(panel.row(row).edit, WM_KEYDOWN, key, 0);
    };

    // Tab moves on to the next row's trackbar, and the lost focus commits the value once.
    typeAndPress(0, "0.5", VK_TAB);
    EXPECT_EQ(GetFocus(), panel.row(1).trackbar);
    ASSERT_EQ(panel.typed.size(), 1u);
    EXPECT_EQ(panel.typed[0], std::make_pair(0, 0.5f));

    // A box confirmed with Enter or left without typing commits nothing, also where its text shows
    // the value rounded (row 3 holds 0.123 and shows "0.12").
    typeAndPress(1, nullptr, VK_RETURN);
    typeAndPress(3, nullptr, VK_RETURN);
    SetFocus(panel.row(3).trackbar);
    EXPECT_EQ(panel.typed.size(), 1u);
    EXPECT_EQ(panel.values[3], 0.123f);
    // Typed text that reads as the row's value commits nothing either, and the box shows the value
    // as the row shows every value.
    typeAndPress(1, "0.5", VK_RETURN);
    EXPECT_EQ(panel.typed.size(), 1u);
    EXPECT_EQ(windowText(panel.row(1).edit), "0.50");
    // The rounded text typed commits the rounded number, once though the focus then leaves.
    typeAndPress(3, "0.12", VK_RETURN);
    SetFocus(panel.row(3).trackbar);
    ASSERT_EQ(panel.typed.size(), 2u);
    EXPECT_EQ(panel.typed[1], std::make_pair(3, 0.12f));

    // Text that is no number commits nothing, and the row shows its value again.
    typeAndPress(2, "abc", VK_RETURN);
    EXPECT_EQ(panel.typed.size(), 2u);
    EXPECT_EQ(windowText(panel.row(2).edit), "1.00");
    // Leaves no focus behind for the next test.
    SetFocus(nullptr);
}

TEST_F(QanWinSlidersTest, TextThatIsNotAFiniteNumberIsRefused)
{
    FakeSliders panel(tenRows());
    // Row 4 holds -2.0 throughout.
    ASSERT_TRUE(open(panel));
    const auto typeAndEnter = [&](const char* text) {
        SetFocus(panel.row(4).edit);
        typeOver(panel.row(4).edit, text);
        SendMessageW(panel.row(4).edit, WM_KEYDOWN, VK_RETURN, 0);
    };
    // Numbers beyond the float range read as infinities: refused, and the row shows its value again.
    for (const char* text : {"1e39", "-1e300", "1e400"}) {
        SCOPED_TRACE(text);
        typeAndEnter(text);
        EXPECT_TRUE(panel.typed.empty());
        EXPECT_EQ(panel.values[4], -2.0f);
        EXPECT_EQ(windowText(panel.row(4).edit), "-2.00");
    }
    // Whether the runtime reads these words as numbers or not, nothing non-finite gets through.
    for (const char* text : {"nan", "inf", "-inf", "infinity"}) {
        SCOPED_TRACE(text);
        typeAndEnter(text);
        // Checks every commit made so far, whichever words the runtime accepted.
        for (const auto& typed : panel.typed)
            EXPECT_TRUE(std::isfinite(typed.second));
    }
    SetFocus(nullptr);
}

TEST_F(QanWinSlidersTest, TabAndShiftTabMoveThroughRowsAndLeaveThePanel)
{
    FakeSliders panel({1.f, 2.f, 3.f, 4.f});
    ASSERT_TRUE(open(panel));
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks Shift as down in the thread's key state, which the panel reads to choose
    // Shift+Tab.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    // Row 3 is the last of four rows; Shift+Tab from its box goes back to the same row's trackbar.
    SetFocus(panel.row(3).edit);
    SendMessageW(panel.row(3).edit, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), panel.row(3).trackbar);
    // Releases Shift so the next Tab moves forward.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);

    SetFocus(panel.row(3).edit);
    SendMessageW(panel.row(3).edit, WM_KEYDOWN, VK_TAB, 0);
    // Tab from the last row's box leaves the panel for its next sibling.
    EXPECT_EQ(GetFocus(), GetWindow(panel.handle(), GW_HWNDNEXT));
    EXPECT_NE(GetFocus(), nullptr);
    // The edit boxes ask for all keys, which lets Tab and Enter reach the panel's handling rather
    // than dialog navigation.
    EXPECT_EQ(SendMessageW(panel.row(0).edit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    SetFocus(nullptr);
}

TEST_F(QanWinSlidersTest, ReportsAMissingScrollBarAndANegativeTextHeight)
{
    // Collects the internal errors raised while it is in scope.
    InternalErrorRecorder errors;
    FakeSliders noScrollBar(tenRows(), false);
    // Creation fails, leaves no handle and raises exactly the scroll-bar error.
    EXPECT_FALSE(open(noScrollBar));
    EXPECT_EQ(noScrollBar.handle(), nullptr);
    EXPECT_TRUE(errors.sawExactly({internal_error_ids::slidersNeedVerticalScroll}));

    errors.clear();
    FakeSliders upsideDown(tenRows());
    LOGFONTA font = twelvePixelFont();
    font.lfHeight = -12;
    upsideDown.setFont(font);
    // Creation's result is not checked here; only the negative-top-gap error is.
    upsideDown.registerAndCreate(testInstance(), host_, 0, 0, 300, 140);
    EXPECT_TRUE(errors.saw(internal_error_ids::slidersNegativeTopGap));
}

TEST_F(QanWinSlidersTest, ARecreatedPanelKeepsItsFontAndScrollPosition)
{
    FakeSliders panel(tenRows());
    ASSERT_TRUE(open(panel));
    // setFont refuses while the window exists and leaves the current font in place.
    EXPECT_FALSE(panel.setFont(twelvePixelFont())) << "the font is fixed while the window exists";
    scroll(panel, SB_PAGEDOWN);
    panel.close();
    EXPECT_EQ(panel.createdRowCount(), 0);

    // Recreating reuses the stored font and the first row reached before close: one page down
    // gives row 3, drawn at the top gap.
    ASSERT_TRUE(panel.registerAndCreate(testInstance(), host_, 0, 0, 300, 140));
    EXPECT_EQ(panel.createdRowCount(), 10);
    EXPECT_NE(SendMessageW(panel.row(0).edit, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(panel.scrolledTo(), 3);
    EXPECT_EQ(childRectInParent(panel.row(3).label).top, 2);
}
