#include "PlastiqProcess.h"

#include "ProgramWindows.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <vector>

namespace {

// Generous: a start loads the whole model set under Wine.
constexpr DWORD deadlineMs = 60000;
constexpr DWORD pollMs = 100;
constexpr int changeSetCommand = 40014;
constexpr int setChoiceId = 1006;

std::string fullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return full;
}

void deleteFolder(const std::string& folder)
{
    std::string from = folder;
    from.push_back('\0'); // a list of names ends with an empty one
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&operation);
}

// Starts explorer.exe as the owner of a virtual desktop "Name,WxH" and waits until it exists.
HANDLE startDesktop(const std::string& desktop, HDESK* handle)
{
    std::string commandLine = "explorer.exe /desktop=" + desktop;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    const std::string name = desktop.substr(0, desktop.find(','));
    for (DWORD waited = 0; waited < deadlineMs && *handle == nullptr; waited += pollMs) {
        *handle = OpenDesktopA(name.c_str(), 0, FALSE, GENERIC_ALL);
        if (*handle == nullptr)
            Sleep(pollMs);
    }
    // Its desktop window comes a moment after the desktop object.
    Sleep(1000);
    return info.hProcess;
}

void endDesktop(HANDLE owner, HDESK handle)
{
    if (handle != nullptr)
        CloseDesktop(handle);
    if (owner != nullptr) {
        TerminateProcess(owner, 0);
        WaitForSingleObject(owner, deadlineMs);
        CloseHandle(owner);
    }
}

// The screen as the session had it before this process started any virtual desktop.
const SIZE& realScreen()
{
    static const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}

bool screenIs(const SIZE& size)
{
    return GetSystemMetrics(SM_CXSCREEN) == size.cx && GetSystemMetrics(SM_CYSCREEN) == size.cy;
}

// A virtual desktop writes its screen into the display settings Wine keeps for the session, and
// they stay after it ends: programs started later on the real screen would get the small one.
// A change of mode asked on the real screen is refused, and one asked on the small desktop is
// refused when the real mode is not among the small desktop's; a desktop of the real screen's
// size, started and ended, writes the real screen back.
void restoreScreen()
{
    const SIZE& screen = realScreen();
    HDESK handle = nullptr;
    HANDLE owner =
        startDesktop("PlastiqRealScreen," + std::to_string(screen.cx) + "x" + std::to_string(screen.cy), &handle);
    for (DWORD waited = 0; waited < deadlineMs && !screenIs(screen); waited += pollMs)
        Sleep(pollMs);
    endDesktop(owner, handle);
}

struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    // A message box is a dialog with buttons; the splash screen is a dialog without controls.
    const bool isBox = strcmp(name, "#32770") != 0 || FindWindowExA(window, nullptr, "Button", nullptr) != nullptr;
    if (owner == search->processId && strcmp(name, search->className) == 0 && isShown(window) && isBox) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring windowText(HWND window)
{
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

// The text of a message box: its static control.
std::wstring boxText(HWND box)
{
    HWND child = nullptr;
    while ((child = FindWindowExA(box, child, "Static", nullptr)) != nullptr) {
        const std::wstring text = windowText(child);
        if (!text.empty())
            return text;
    }
    return {};
}

} // namespace

std::string PlastiqProcess::programFolder()
{
    return fullPath(PLASTIQ_PROGRAM_FOLDER) + "\\";
}

std::string PlastiqProcess::dataFolder()
{
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, folder);
    return std::string(folder) + "\\Morvane\\Plastiq3\\";
}

void PlastiqProcess::forgetEverything()
{
    deleteFolder(dataFolder().substr(0, dataFolder().size() - 1));
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Orrintal");
}

PlastiqProcess::PlastiqProcess(const std::string& arguments, const std::string& desktop)
{
    const std::string program = programFolder() + "Plastiq.exe";
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string desktopName = desktop.substr(0, desktop.find(','));
    if (!desktop.empty()) {
        const SIZE& screen = realScreen();
        SIZE size{};
        changesScreen_ = std::sscanf(desktop.c_str() + desktopName.size(), ",%ldx%ld", &size.cx, &size.cy) != 2 ||
                         size.cx != screen.cx || size.cy != screen.cy;
        desktopProcess_ = startDesktop(desktop, &desktop_);
        startup.lpDesktop = desktopName.data();
    }
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        programFolder().c_str(), &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    WaitForInputIdle(process_, deadlineMs);
}

PlastiqProcess::~PlastiqProcess()
{
    if (process_ != nullptr) {
        // A test that failed half-way leaves no program behind.
        if (running())
            TerminateProcess(process_, 99);
        WaitForSingleObject(process_, deadlineMs);
        CloseHandle(process_);
    }
    endDesktop(desktopProcess_, desktop_);
    if (changesScreen_)
        restoreScreen();
}

bool PlastiqProcess::running() const
{
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

HWND PlastiqProcess::findWindow(const char* className) const
{
    WindowSearch search{processId_, className, nullptr};
    // Listed by handle, never from a thread moved onto the program's desktop: Wine then takes that
    // desktop's window as the whole test process's screen, and once the desktop ends every later
    // picture of the screen comes out blank.
    const HDESK desktop = desktop_ != nullptr ? desktop_ : GetThreadDesktop(GetCurrentThreadId());
    EnumDesktopWindows(desktop, matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND PlastiqProcess::waitForMainWindow()
{
    for (DWORD waited = 0; waited < deadlineMs && running(); waited += pollMs) {
        if (HWND window = findWindow("MorvaneMainWinClass"))
            return window;
        if (findWindow("#32770") != nullptr)
            return nullptr;
        Sleep(pollMs);
    }
    return nullptr;
}

std::optional<PlastiqMessageBox> PlastiqProcess::waitForMessageBox()
{
    for (DWORD waited = 0; waited < deadlineMs && running(); waited += pollMs) {
        if (HWND box = findWindow("#32770")) {
            // The box's text arrives with its creation; give it its first paint.
            Sleep(pollMs);
            return PlastiqMessageBox{box, windowText(box), boxText(box)};
        }
        Sleep(pollMs);
    }
    return std::nullopt;
}

void PlastiqProcess::press(const PlastiqMessageBox& box, int button)
{
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, button)));
}

bool PlastiqProcess::commandWithFile(HWND window, int command, const std::string& path)
{
    PostMessageA(window, WM_COMMAND, command, 0);
    const std::optional<PlastiqMessageBox> dialog = waitForMessageBox();
    if (!dialog)
        return false;
    answerFileDialog(dialog->window, path);
    return true;
}

bool PlastiqProcess::commandWithDialog(HWND window, int command, const std::function<void(HWND dialog)>& choose)
{
    PostMessageA(window, WM_COMMAND, command, 0);
    const std::optional<PlastiqMessageBox> dialog = waitForMessageBox();
    if (!dialog)
        return false;
    choose(dialog->window);
    press(*dialog, IDOK);
    return waitUntilGone(dialog->window);
}

bool PlastiqProcess::changeToOtherModelSet(HWND window)
{
    return commandWithDialog(window, changeSetCommand, [](HWND dialog) {
        HWND choice = GetDlgItem(dialog, setChoiceId);
        const LRESULT current = SendMessageW(choice, CB_GETCURSEL, 0, 0);
        SendMessageW(choice, CB_SETCURSEL, current == 0 ? 1 : 0, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(setChoiceId, CBN_SELCHANGE), LPARAM(choice));
    });
}

bool PlastiqProcess::addSecondModelSet()
{
    const std::string sets = dataFolder() + "ModelSets\\";
    std::string from = sets + "csamDefault\\*";
    from.push_back('\0');
    std::string to = sets + "csamSecond";
    to.push_back('\0');
    SHFILEOPSTRUCTA copy{};
    copy.wFunc = FO_COPY;
    copy.pFrom = from.c_str();
    copy.pTo = to.c_str();
    copy.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
    return SHFileOperationA(&copy) == 0;
}

std::optional<int> PlastiqProcess::waitForExit()
{
    if (process_ == nullptr || WaitForSingleObject(process_, deadlineMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

std::optional<int> PlastiqProcess::closeWithoutSaving(HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (const std::optional<PlastiqMessageBox> question = waitForMessageBox())
        press(*question, IDNO);
    return waitForExit();
}
