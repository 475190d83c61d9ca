// The real program, started and used as a person would: what it shows, what it stores, and its
// exit codes.

#include "PlastiqProcess.h"
#include "ProgramWindows.h"
#include "ScratchRegistry.h"
#include "ScreenPictures.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const settingsKey = "SOFTWARE\\Orrintal\\Morvane\\3.1";

bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool readDword(const char* name, DWORD* value)
{
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_CURRENT_USER, settingsKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) == ERROR_SUCCESS;
}

// A key of Wine's own configuration for Plastiq.exe, removed again at the end of the test.
class WineAppSetting {
public:
    WineAppSetting(const std::string& subKey, const char* name, const std::string& value) : key_(subKey)
    {
        ScratchRegistry::putText(key_, name, value);
    }
    ~WineAppSetting() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
    WineAppSetting(const WineAppSetting&) = delete;
    WineAppSetting& operator=(const WineAppSetting&) = delete;

private:
    std::string key_;
};

// The number of rows from the top of a picture to the first one with dark (text) pixels; the
// picture's height when there is none.
int rowsAboveText(const QimRgbaImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QimRgba8& p = picture.pixel(x, y);
            if (p.r + p.g + p.b < 300)
                return y;
        }
    return picture.height();
}

class PlastiqTest : public testing::Test {
protected:
    void SetUp() override { PlastiqProcess::forgetEverything(); }

    // Closes the main window as the user does and returns the exit code.
    static std::optional<int> closeWithoutPrompt(PlastiqProcess& plastiq, HWND window)
    {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return plastiq.waitForExit();
    }

    // Starts the program, expects one message box with `text`, answers it, and returns the code.
    static std::optional<int> exitAfterBox(PlastiqProcess& plastiq, const std::wstring& caption,
                                           const std::wstring& text)
    {
        const auto box = plastiq.waitForMessageBox();
        EXPECT_TRUE(box.has_value());
        if (!box)
            return std::nullopt;
        EXPECT_EQ(box->caption, caption);
        EXPECT_EQ(box->text, text);
        PlastiqProcess::press(*box, IDOK);
        return plastiq.waitForExit();
    }
};

} // namespace

TEST_F(PlastiqTest, AFirstRunInstallsTheDefaultSetAndOpensAtTheMinimumSize)
{
    PlastiqProcess plastiq("");
    ASSERT_TRUE(plastiq.started());
    HWND window = plastiq.waitForMainWindow();
    ASSERT_NE(window, nullptr);

    // The title names the model set by its description; the menu is there (its items are tested
    // with the window in the test's own process).
    EXPECT_EQ(titleOf(window), L"Morvane Plastiq 3.5  ( Model: Default Face Model )");
    EXPECT_NE(GetMenu(window), nullptr);
    // The default set and the detail textures were copied into the profile, with the
    // lower-resolution textures made from the high-resolution ones.
    const std::string set = PlastiqProcess::dataFolder() + "ModelSets\\csamDefault\\";
    for (const char* file : {"main.qx3d", "skin_hi.tri", "skin_lo.bmp", "skin_med.egt", "eyeL_lo.qim", "eyeR_lo.bmp"})
        EXPECT_TRUE(fileExists(set + file)) << file;
    EXPECT_TRUE(fileExists(PlastiqProcess::dataFolder() + "Detail"));

    // Nothing stored yet: the window opens at its minimum tracking size in the work area's corner.
    RECT rect;
    GetWindowRect(window, &rect);
    MINMAXINFO limits{};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(rect.right - rect.left, limits.ptMinTrackSize.x);
    EXPECT_EQ(rect.bottom - rect.top, limits.ptMinTrackSize.y);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.top, work.top);
    EXPECT_FALSE(ScratchRegistry::keyExists(settingsKey)) << "a setting was written before the loop ended";

    EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
    // At exit the model set and its parts are remembered.
    char lastSet[64] = {};
    DWORD size = sizeof lastSet;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, settingsKey, "LastCSAM", RRF_RT_REG_SZ, nullptr, lastSet, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(lastSet, "csamDefault");
}

TEST_F(PlastiqTest, ThePlacementAndTheSplitterComeBackAtTheNextStart)
{
    RECT moved{};
    DWORD splitter = 0;
    {
        PlastiqProcess plastiq("");
        HWND window = plastiq.waitForMainWindow();
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 60, 40, 1100, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(window, &moved);
        EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
        DWORD x = 0, width = 0;
        ASSERT_TRUE(readDword("WinPosX", &x) && readDword("WinWidth", &width));
        EXPECT_EQ(static_cast<LONG>(x), moved.left);
        EXPECT_EQ(static_cast<LONG>(width), moved.right - moved.left);
        ASSERT_TRUE(readDword("SpliterPosV", &splitter));
        ASSERT_TRUE(readDword("SpliterPosH", &splitter));
        ScratchRegistry::putDword(settingsKey, "SpliterPosV", 520);
    }
    PlastiqProcess plastiq("");
    HWND window = plastiq.waitForMainWindow();
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, moved.left);
    EXPECT_EQ(rect.top, moved.top);
    EXPECT_EQ(rect.right, moved.right);
    EXPECT_EQ(rect.bottom, moved.bottom);
    // The left pane ends where the stored bar is.
    HWND leftPane = FindWindowExA(window, nullptr, "MorvaneLeftWinClass", nullptr);
    ASSERT_NE(leftPane, nullptr);
    RECT pane;
    GetWindowRect(leftPane, &pane);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&pane), 2);
    const int bar = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(pane.right, 520 - bar / 2);
    EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
    ASSERT_TRUE(readDword("SpliterPosV", &splitter));
    EXPECT_EQ(splitter, 520u);
}

TEST_F(PlastiqTest, AStoredPositionOutsideTheWorkAreaIsMovedBackOntoIt)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        LONG x, y;
        LONG expectedX, expectedY;
    } cases[] = {{-300, -50, work.left, work.top}, {work.right + 500, work.bottom + 10, -1, -1}};
    for (const auto& c : cases) {
        ScratchRegistry::putDword(settingsKey, "WinPosX", static_cast<DWORD>(c.x));
        ScratchRegistry::putDword(settingsKey, "WinPosY", static_cast<DWORD>(c.y));
        ScratchRegistry::putDword(settingsKey, "WinWidth", 1000);
        ScratchRegistry::putDword(settingsKey, "WinHeight", 800);
        PlastiqProcess plastiq("");
        HWND window = plastiq.waitForMainWindow();
        ASSERT_NE(window, nullptr);
        RECT rect;
        GetWindowRect(window, &rect);
        RECT visible;
        EXPECT_TRUE(IntersectRect(&visible, &rect, &work)) << c.x << "," << c.y;
        EXPECT_GE(rect.left, work.left);
        EXPECT_GE(rect.top, work.top);
        if (c.expectedX != -1) {
            EXPECT_EQ(rect.left, c.expectedX);
            EXPECT_EQ(rect.top, c.expectedY);
        }
        EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
    }
}

TEST_F(PlastiqTest, AnOlderWindowsIsRefusedWithExitCodeMinusOne)
{
    WineAppSetting version("Software\\Wine\\AppDefaults\\Plastiq.exe", "Version", "win98");
    PlastiqProcess plastiq("");
    EXPECT_EQ(exitAfterBox(plastiq, L"Morvane Plastiq", L"Morvane Plastiq requires Windows NT/2000/XP or later."), -1);
}

TEST_F(PlastiqTest, AScreenOf640PixelsIsRefusedAndOneOf800Accepted)
{
    const struct {
        const char* desktop;
        bool refused;
    } cases[] = {{"PlastiqTest640,640x480", true}, {"PlastiqTest800,800x600", false}};
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        PlastiqProcess plastiq("", c.desktop);
        if (c.refused) {
            EXPECT_EQ(exitAfterBox(plastiq, L"Error", L"Screen resolution needs to be at least 800x600"), 1);
            continue;
        }
        HWND window = plastiq.waitForMainWindow();
        ASSERT_NE(window, nullptr);
        // The smaller layout: the tab host (the pane beside the left one) is at its minimum, 408 wide.
        HWND tabHost = GetWindow(window, GW_CHILD);
        while (tabHost != nullptr && FindWindowExA(window, nullptr, "MorvaneLeftWinClass", nullptr) == tabHost)
            tabHost = GetWindow(tabHost, GW_HWNDNEXT);
        ASSERT_NE(tabHost, nullptr);
        RECT rect;
        GetWindowRect(tabHost, &rect);
        EXPECT_EQ(rect.right - rect.left, 408);
        EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
    }
    // The small screens end with their desktops: programs started next get the whole screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.cy);
}

TEST_F(PlastiqTest, AtTheFirstRunsSizeEveryTabShowsWithoutScrollArrows)
{
    // A first run opens the window at its minimum size; a screen of its own keeps the larger layout
    // whatever screen an earlier test left.
    PlastiqProcess plastiq("", "PlastiqTestTabs,1280x1024");
    HWND window = plastiq.waitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND tabHost = findChildOfClass(window, "MorvaneTabMainWinClass");
    HWND tabs = findChildOfClass(tabHost, WC_TABCONTROLA);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(findChildOfClass(tabs, UPDOWN_CLASSA), nullptr) << "the tab strip scrolls";
    RECT client;
    GetClientRect(tabs, &client);
    const std::vector<RECT> rects = tabRectangles(tabs);
    EXPECT_EQ(rects.size(), 9u);
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].left, client.left) << "tab " << i;
        EXPECT_LE(rects[i].right, client.right) << "tab " << i;
    }
    EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
}

TEST_F(PlastiqTest, TheAboutBoxShowsItsTextTenPixelsInside)
{
    constexpr int aboutCommand = 40010;
    // A screen of its own, whatever screen an earlier test left.
    PlastiqProcess plastiq("", "PlastiqTestAbout,1280x1024");
    HWND window = plastiq.waitForMainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_COMMAND, aboutCommand, 0);
    const auto box = plastiq.waitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, L"About Morvane Plastiq 3.5");
    // The box's client area as the screen shows it, once it is painted (its corner in the colour
    // of its face): the text's first dark row lies at least the 10 pixels of its margin below the top.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    QimRgbaImage picture;
    for (int attempt = 0; attempt < 50; ++attempt, Sleep(100)) {
        picture = screenPicture(box->window);
        if (picture.height() > 20 && RGB(picture.pixel(0, 0).r, picture.pixel(0, 0).g, picture.pixel(0, 0).b) == face)
            break;
    }
    ASSERT_GT(picture.height(), 20);
    const int rows = rowsAboveText(picture);
    EXPECT_GE(rows, 10);
    EXPECT_LT(rows, picture.height() / 2) << "no text shows";
    PlastiqProcess::press(*box, IDOK);
    EXPECT_TRUE(waitUntilGone(box->window));
    EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
}

TEST_F(PlastiqTest, CommandLinesNameTheModelFilesByContent)
{
    const std::string set = PlastiqProcess::programFolder() + "csamDefault\\";
    const std::string quoted = "\"" + set;
    // A folder with a space in its name holds one part.
    CreateDirectoryA("my faces", nullptr);
    for (const char* extension : {".tri", ".egm", ".egt", ".bmp"})
        CopyFileA((set + "skin_hi" + extension).c_str(), (std::string("my faces\\skin_hi") + extension).c_str(), FALSE);
    char spaced[MAX_PATH] = {};
    GetFullPathNameA("my faces\\skin_hi.tri", MAX_PATH, spaced, nullptr);

    const struct {
        std::string arguments;
        const wchar_t* title;   // the main window opens with this title
        const wchar_t* caption; // or a box with this caption ...
        std::wstring text;      // ... and this text (empty: any) ends the program
    } cases[] = {
        {quoted + "skin_hi.tri\" " + quoted + "eyeL_hi.egm\" " + quoted + "skin_hi.egm\" " + quoted + "skin_hi.bmp\"",
         L"Morvane Plastiq 3.5  ( Model: csamDefault )", nullptr, L""},
        // Of two geometry-morph files the later is used: the eye's does not fit the skin's mesh,
        // which the face model reports (as an error or an internal error).
        {quoted + "skin_hi.tri\" " + quoted + "skin_hi.egm\" " + quoted + "eyeL_hi.egm\"", nullptr, L"", L""},
        {std::string("\"") + spaced + "\"", L"Morvane Plastiq 3.5", nullptr, L""},
        {quoted + "skin_hi.tri\" qd.ctl", nullptr, L"Error", L"qd.ctl Not a TRI, EGM, BMP or EGT."},
        {"nothere.tri", nullptr, L"Error", L"nothere.tri Not an QX3D, CTL, TRI."},
        {quoted + "main.qx3d\" qd.ctl", nullptr, L"Error", L"No TRI file specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        PlastiqProcess plastiq(c.arguments);
        if (c.title != nullptr) {
            HWND window = plastiq.waitForMainWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(titleOf(window), c.title);
            EXPECT_EQ(closeWithoutPrompt(plastiq, window), 0);
            continue;
        }
        const auto box = plastiq.waitForMessageBox();
        ASSERT_TRUE(box.has_value());
        if (*c.caption == L'\0' && box->caption.find(L"Internal Error") != std::wstring::npos) {
            PlastiqProcess::press(*box, IDCANCEL); // ends the program with -1
            EXPECT_EQ(plastiq.waitForExit(), -1);
            continue;
        }
        if (*c.caption != L'\0') {
            EXPECT_EQ(box->caption, c.caption);
        }
        if (!c.text.empty()) {
            EXPECT_EQ(box->text, c.text);
        }
        PlastiqProcess::press(*box, IDOK);
        EXPECT_EQ(plastiq.waitForExit(), 1) << "every start-up failure ends with a non-zero code";
    }
}
