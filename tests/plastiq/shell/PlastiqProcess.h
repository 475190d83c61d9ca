#pragma once
// Runs the real Plastiq.exe the way a person starts it, in the generated program folder, with a
// user profile of the test's own, and plays the user: waits for its windows, reads and answers
// its message boxes, closes it and collects the exit code. Every wait has a deadline, so no test
// can hang on a window that never comes.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

struct PlastiqMessageBox {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
};

class PlastiqProcess {
public:
    // The program folder: Plastiq.exe with qd.ctl, csamDefault\ and Detail\ beside it.
    static std::string programFolder();
    // The program's per-user data folder in the test prefix's profile.
    static std::string dataFolder();
    // Removes the data folder and the program's settings: the next start is a first run.
    static void forgetEverything();

    // Starts the program with `arguments`; `desktop` ("Name,640x480") gives it a virtual desktop of
    // that size as its screen.
    explicit PlastiqProcess(const std::string& arguments, const std::string& desktop = {});
    ~PlastiqProcess();
    PlastiqProcess(const PlastiqProcess&) = delete;
    PlastiqProcess& operator=(const PlastiqProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    // The main window once it is shown; null when the program ends or shows a box first.
    HWND waitForMainWindow();
    // The next message box of the program; nothing when the program ends without one.
    std::optional<PlastiqMessageBox> waitForMessageBox();
    // Presses a button of a message box (IDOK, IDYES, IDNO, IDCANCEL).
    static void press(const PlastiqMessageBox& box, int button);
    // Gives a menu command to the main window as the menu does and answers the file dialog it
    // opens with `path`; false when no dialog comes.
    bool commandWithFile(HWND window, int command, const std::string& path);
    // Gives a menu command to the main window and presses OK in the dialog it opens, after
    // `choose` has acted on the dialog; false when no dialog comes or it stays.
    bool commandWithDialog(HWND window, int command, const std::function<void(HWND dialog)>& choose);
    // Change Model Set to the other of the two model sets in the data folder.
    bool changeToOtherModelSet(HWND window);
    // A copy of the default model set beside it in the data folder, for Change Model Set to choose.
    static bool addSecondModelSet();
    // The exit code once the program has ended; nothing when it is still running at the deadline.
    std::optional<int> waitForExit();
    // Closes the main window, answers No when the program asks whether to save first, and waits
    // for the exit code.
    std::optional<int> closeWithoutSaving(HWND window);
    bool running() const;

private:
    HWND findWindow(const char* className) const;

    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HANDLE desktopProcess_ = nullptr;
    HDESK desktop_ = nullptr;
    // Whether the virtual desktop's size differs from the real screen's, which the session then
    // gets back when the desktop ends.
    bool changesScreen_ = false;
};
