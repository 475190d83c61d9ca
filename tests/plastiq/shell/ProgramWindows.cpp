#include "ProgramWindows.h"

#include "ScreenPictures.h"
#include "platform/win/ScopedKernelHandle.h"
#include "platform/win/ScopedRegKey.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD pollMs = 100;

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK matchControl(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<ControlSearch*>(parameter);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

QimRgbaImage screenPicture(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return screenPictureOf(client);
}

HWND findControl(HWND window, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, matchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findChildOfClass(HWND parent, const char* className)
{
    return FindWindowExA(parent, nullptr, className, nullptr);
}

std::optional<RECT> rectFromProgram(HWND control, UINT message, WPARAM wParam)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    const ScopedKernelHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, processId));
    if (!process)
        return std::nullopt;
    void* remote = VirtualAllocEx(process.get(), nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr)
        return std::nullopt;
    RECT rect{};
    SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(remote));
    const bool read = ReadProcessMemory(process.get(), remote, &rect, sizeof rect, nullptr);
    VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    return read ? std::optional<RECT>(rect) : std::nullopt;
}

std::vector<RECT> tabRectangles(HWND tabControl)
{
    std::vector<RECT> rects;
    const int count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (const std::optional<RECT> rect = rectFromProgram(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(i)))
            rects.push_back(*rect);
    return rects;
}

bool isShown(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::wstring titleOf(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool waitUntil(const std::function<bool()>& done, DWORD deadline)
{
    for (DWORD waited = 0; waited < deadline; waited += pollMs) {
        if (done())
            return true;
        Sleep(pollMs);
    }
    return false;
}

bool waitForTitleContaining(HWND window, const std::wstring& part)
{
    return waitUntil([&] { return titleOf(window).find(part) != std::wstring::npos; });
}

bool waitUntilGone(HWND window)
{
    return waitUntil([&] { return !IsWindow(window) || !isShown(window); });
}

bool waitForFile(const std::string& path)
{
    return waitUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

void dragWithMouse(POINT from, POINT to)
{
    const auto send = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    };
    SetCursorPos(from.x, from.y);
    send(MOUSEEVENTF_LEFTDOWN);
    constexpr int steps = 10;
    for (int k = 1; k <= steps; ++k) {
        Sleep(50);
        SetCursorPos(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps);
        send(MOUSEEVENTF_MOVE);
    }
    send(MOUSEEVENTF_LEFTUP);
}

void answerFileDialog(HWND dialog, const std::string& path)
{
    if (path.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The explorer-style dialog keeps its file name in combo cmb13; the old style in edt1.
        if (!SetDlgItemTextA(dialog, cmb13, path.c_str()))
            SetDlgItemTextA(dialog, edt1, path.c_str());
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
    waitUntilGone(dialog);
}

std::optional<std::string> readSettingText(const char* key, const char* name)
{
    char text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(text);
}

std::vector<std::string> readRecentFiles()
{
    std::vector<std::string> files;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "file" + std::to_string(i);
        if (std::optional<std::string> path = readSettingText(plastiqRecentFilesKey, name.c_str()))
            files.push_back(*path);
    }
    return files;
}

void writeRecentFiles(const std::vector<std::string>& files)
{
    HKEY created = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, plastiqRecentFilesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                    nullptr);
    const ScopedRegKey key(created);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = "file" + std::to_string(i + 1);
        RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(files[i].c_str()),
                       static_cast<DWORD>(files[i].size() + 1));
    }
}

std::string workPath(const std::string& name)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    return full;
}
