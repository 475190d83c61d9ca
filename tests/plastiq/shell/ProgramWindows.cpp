#include "ProgramWindows.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD deadlineMs = 30000;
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

QimRgbaImage grab(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right, height = client.bottom;
    QimRgbaImage picture(width, height);
    if (width <= 0 || height <= 0)
        return picture;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            picture.setPixel(x, y, {p[2], p[1], p[0], 255});
        }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

} // namespace

QimRgbaImage screenPicture(HWND window, HDESK desktop)
{
    // The screen of another desktop is read from a thread that is on it for the moment.
    HDESK own = GetThreadDesktop(GetCurrentThreadId());
    if (desktop != nullptr)
        SetThreadDesktop(desktop);
    QimRgbaImage picture = grab(window);
    if (desktop != nullptr)
        SetThreadDesktop(own);
    return picture;
}

QimRgbaImage settledPicture(HWND window, HDESK desktop)
{
    QimRgbaImage last = screenPicture(window, desktop);
    for (DWORD waited = 0; waited < deadlineMs; waited += 300) {
        Sleep(300);
        QimRgbaImage next = screenPicture(window, desktop);
        const std::optional<double> change = meanDifference(last, next);
        last = next;
        if (change && *change == 0.0)
            break;
    }
    return last;
}

std::optional<double> meanDifference(const QimRgbaImage& a, const QimRgbaImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return std::nullopt;
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QimRgba8& p = a.pixel(x, y);
            const QimRgba8& q = b.pixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    const double count = 3.0 * a.width() * a.height();
    return count > 0 ? sum / count : 0.0;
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

std::wstring titleOf(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool waitForTitleContaining(HWND window, const std::wstring& part)
{
    for (DWORD waited = 0; waited < deadlineMs; waited += pollMs) {
        if (titleOf(window).find(part) != std::wstring::npos)
            return true;
        Sleep(pollMs);
    }
    return false;
}

bool waitUntilGone(HWND window)
{
    for (DWORD waited = 0; waited < deadlineMs; waited += pollMs) {
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
        Sleep(pollMs);
    }
    return false;
}

bool waitForFile(const std::string& path)
{
    for (DWORD waited = 0; waited < deadlineMs; waited += pollMs) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(pollMs);
    }
    return false;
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
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, plastiqRecentFilesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = "file" + std::to_string(i + 1);
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(files[i].c_str()),
                       static_cast<DWORD>(files[i].size() + 1));
    }
    RegCloseKey(key);
}

std::string workPath(const std::string& name)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    return full;
}
