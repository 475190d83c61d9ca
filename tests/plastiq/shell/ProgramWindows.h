#pragma once
// What a test sees of the running program's windows from outside: their pictures on screen, the
// controls inside them, its file dialogs, and the settings it stores; and the mouse and keyboard
// input it gives them as a person does.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The client area of a window as the screen shows it.
QimRgbaImage screenPicture(HWND window);

// The first descendant of `window` with this control id; null when there is none.
HWND findControl(HWND window, int id);
// The first child of `parent` with this window class; null when there is none.
HWND findChildOfClass(HWND parent, const char* className);

// A rectangle that a control of the program gives in answer to `message`: written into memory of
// its own process (TCM_GETITEMRECT, TBM_GETCHANNELRECT, TBM_GETTHUMBRECT) and read back from
// there, or carried back by the system for its own messages (EM_GETRECT); nothing when the
// program's memory cannot be reached.
std::optional<RECT> rectFromProgram(HWND control, UINT message, WPARAM wParam = 0);
// The rectangles of a tab control's tabs.
std::vector<RECT> tabRectangles(HWND tabControl);

// Whether a top-level window is shown, on whichever desktop: IsWindowVisible counts only windows of
// the calling thread's desktop.
bool isShown(HWND window);

// Waits until `done` holds, asking every 100 ms; false at the deadline.
bool waitUntil(const std::function<bool()>& done, DWORD deadlineMs = 30000);

// The window of the program that holds the keyboard focus in the thread of `window`; null when
// none does.
HWND focusOf(HWND window);

std::wstring titleOf(HWND window);
// A control's text as the control holds it (the window title of an edit box in another process
// is not its text).
std::wstring textOf(HWND window);
// Waits until the window's title contains `part`; false at the deadline.
bool waitForTitleContaining(HWND window, const std::wstring& part);
// Waits until the window is gone; false at the deadline.
bool waitUntilGone(HWND window);
// Waits until a file exists; false at the deadline.
bool waitForFile(const std::string& path);

// The main window's tab host ("MorvaneTabMainWinClass"). The page window of its selected tab,
// its child beside the tab control; null while there is none.
HWND shownPage(HWND tabHost);
// The slider list of the shown page, the parent of its first row's controls; null while none.
HWND shownSliderList(HWND tabHost);
// Shows a page with a click on its tab and waits until it is there.
void selectTab(HWND tabHost, int tab);
// On the Shape and Colour pages: shows a sub-tab with a click and waits until its slider list is
// there.
void selectSubTab(HWND tabHost, int subTab);

// One slider row of a list: its three controls.
struct SliderRow {
    HWND label = nullptr;
    HWND trackbar = nullptr;
    HWND edit = nullptr;
};
// The rows of a slider list whose three controls lie whole inside its client area, by row index.
std::map<int, SliderRow> rowsInView(HWND list);
// A window's rectangle on the screen.
RECT screenRect(HWND window);

// Input through SendInput, which goes where the pointer is and where the keyboard focus is, as a
// person's does; each call returns when the input is queued, not when the program has acted on it.
// A click of the left button at a point of the screen, of a window's client area, or in the
// middle of a control.
void clickOnScreen(POINT at);
void clickIn(HWND window, POINT at);
void clickControl(HWND control);
// A click in the middle of a tab of a tab control; false when it has no such tab.
bool clickTab(HWND tabControl, int index);
// Presses the left button at `from`, moves to `to` in steps and lets go, as a hand on the mouse does.
void dragWithMouse(POINT from, POINT to);
// Presses the keys together, in their order, and lets them go in the reverse order: {VK_CONTROL, 'Z'}.
void pressKeys(std::initializer_list<WORD> keys);
// Types the text key by key, with Shift where a character needs it.
void typeText(const std::string& text);
// Types `text` over what an edit box holds and commits it with Enter.
void typeIntoBox(HWND edit, const std::string& text);

// Types a path into a file dialog and presses OK; an empty path presses Cancel.
void answerFileDialog(HWND dialog, const std::string& path);

// The program's settings key and its recent files.
inline constexpr const char* plastiqSettingsKey = "SOFTWARE\\Orrintal\\Morvane\\3.1";
inline constexpr const char* plastiqRecentFilesKey = "SOFTWARE\\Orrintal\\Morvane\\3.1\\Recent Files";
std::optional<std::string> readSettingText(const char* key, const char* name);
std::vector<std::string> readRecentFiles();
void writeRecentFiles(const std::vector<std::string>& files);

// A full Windows path for a file of the test's working folder.
std::string workPath(const std::string& name);
