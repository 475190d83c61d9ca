#pragma once
// What a test sees of the running program's windows from outside: their pictures on screen, the
// controls inside them, its file dialogs, and the settings it stores.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The client area of a window as the screen shows it.
QimRgbaImage screenPicture(HWND window);

// The first descendant of `window` with this control id; null when there is none.
HWND findControl(HWND window, int id);
// The first child of `parent` with this window class; null when there is none.
HWND findChildOfClass(HWND parent, const char* className);

// A rectangle that a control of the program writes into memory of its own process in answer to
// `message` (TCM_GETITEMRECT, TBM_GETCHANNELRECT, TBM_GETTHUMBRECT), read back from there;
// nothing when that memory cannot be reached.
std::optional<RECT> rectFromProgram(HWND control, UINT message, WPARAM wParam = 0);
// The rectangles of a tab control's tabs.
std::vector<RECT> tabRectangles(HWND tabControl);

// Whether a top-level window is shown, on whichever desktop: IsWindowVisible counts only windows of
// the calling thread's desktop.
bool isShown(HWND window);

// Waits until `done` holds, asking every 100 ms; false at the deadline.
bool waitUntil(const std::function<bool()>& done, DWORD deadlineMs = 30000);

std::wstring titleOf(HWND window);
// Waits until the window's title contains `part`; false at the deadline.
bool waitForTitleContaining(HWND window, const std::wstring& part);
// Waits until the window is gone; false at the deadline.
bool waitUntilGone(HWND window);
// Waits until a file exists; false at the deadline.
bool waitForFile(const std::string& path);

// Presses the left button at `from`, moves to `to` in steps and lets go, as a hand on the mouse does.
void dragWithMouse(POINT from, POINT to);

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
