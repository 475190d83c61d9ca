/*
 * Drives and inspects another process's windows from a test. It finds controls by id or class,
 * reads their rectangles, text and focus, and sends mouse and keyboard input through SendInput.
 * selectTab and selectSubTab click a tab through its rectangle, then poll with waitUntil until the
 * page or slider list appears. rowsInView groups a slider list's children into rows by control id.
 * Input calls pause only briefly after queuing, so a caller that needs the program's reaction
 * polls for it. The recent-files helpers read and write values named file1, file2 and so on under
 * the program's recent-files key in HKEY_CURRENT_USER.
 */
#include "ProgramWindows.h"

#include "ScreenPictures.h"
#include "platform/win/ScopedKernelHandle.h"
#include "platform/win/ScopedRegKey.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

namespace {

// Pause between checks in waitUntil. The deadline is counted as polls times this value, so checks
// that take long stretch the real wait beyond the deadline.
constexpr DWORD pollMs = 100;
// The control id of a slider list's first row.
constexpr int firstSliderRowId = 1450;

// Class names longer than 63 characters come back cut; the callers compare only against short
// names such as "static", "edit" and the trackbar class.
std::string classOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// TCM_GETCURSEL gives -1 when no tab is selected, which matches no index, so clickTabUntil then
// clicks.
int selectedTab(HWND tabControl)
{
    return static_cast<int>(SendMessageW(tabControl, TCM_GETCURSEL, 0, 0));
}

// Clicks a tab unless it is the selected one; then waits until it is and `shown` holds.
void clickTabUntil(HWND tabControl, int tab, const std::function<bool()>& shown)
{
    // A failed ASSERT returns only from this void function, not from the calling test.
    ASSERT_NE(tabControl, nullptr);
    if (selectedTab(tabControl) != tab) {
        ASSERT_TRUE(clickTab(tabControl, tab));
    }
    // The selection and `shown` are polled together, since the page or list that `shown` looks for
    // may appear later than the selection changes.
    ASSERT_TRUE(waitUntil([&] { return selectedTab(tabControl) == tab && shown(); }));
}

// Carries the wanted id into matchControl and the match back out; `found` stays null when nothing
// matches.
struct ControlSearch {
    int id;
    HWND found;
};

// EnumChildWindows also visits grandchildren, so the match may lie deeper than one level;
// returning FALSE stops it at the first match.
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

// The client rectangle starts at (0,0). Mapping its two corners gives the screen area: a 300x200
// client at screen (50,80) becomes {50,80,350,280}.
QimRgbaImage screenPicture(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // A count of 2 treats the RECT as its top-left and bottom-right POINTs.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return screenPictureOf(client);
}

HWND findControl(HWND window, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, matchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Searches direct children only, unlike findControl.
HWND findChildOfClass(HWND parent, const char* className)
{
    return FindWindowExA(parent, nullptr, className, nullptr);
}

std::optional<RECT> rectFromProgram(HWND control, UINT message, WPARAM wParam)
{
    // The system's own messages (below WM_USER: EM_GETRECT) carry the rectangle across processes
    // themselves and write it back into the sender's memory; the common controls' do not.
    if (message < WM_USER) {
        RECT rect{};
        SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    // The control writes through the pointer inside its own address space, so the rectangle must
    // be allocated there; VM_OPERATION covers the allocation and freeing, and VM_READ covers
    // reading it back.
    const ScopedKernelHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, processId));
    if (!process)
        return std::nullopt;
    void* remote = VirtualAllocEx(process.get(), nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr)
        return std::nullopt;
    RECT rect{};
    // SendMessageW returns only after the control has handled the message, so the rectangle can be
    // read right away.
    SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(remote));
    const bool read = ReadProcessMemory(process.get(), remote, &rect, sizeof rect, nullptr);
    // Freed whether or not the read succeeded.
    VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    return read ? std::optional<RECT>(rect) : std::nullopt;
}

// A tab whose rectangle can't be read is left out of the vector.
std::vector<RECT> tabRectangles(HWND tabControl)
{
    std::vector<RECT> rects;
    const int count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (const std::optional<RECT> rect = rectFromProgram(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(i)))
            rects.push_back(*rect);
    return rects;
}

// Button events without MOUSEEVENTF_ABSOLUTE act where the cursor is, so the cursor is placed
// first; the 200 ms pause follows each click before the caller goes on.
void clickOnScreen(POINT at)
{
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(200);
}

// `at` is in the window's client coordinates and becomes screen coordinates here.
void clickIn(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    clickOnScreen(at);
}

// Client rectangles start at 0, so half of right and bottom is the centre: an 80x20 box is clicked
// at (40,10).
void clickControl(HWND control)
{
    RECT box;
    GetClientRect(control, &box);
    clickIn(control, {box.right / 2, box.bottom / 2});
}

// TCM_GETITEMRECT gives tab-control client coordinates, so the tab {10,2,70,22} is clicked at
// (40,12).
bool clickTab(HWND tabControl, int index)
{
    const std::vector<RECT> tabs = tabRectangles(tabControl);
    if (index < 0 || size_t(index) >= tabs.size())
        return false;
    const RECT& tab = tabs[size_t(index)];
    clickIn(tabControl, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    return true;
}

bool isShown(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Asks the thread that owns `window`, so another process's focus can be read; GetFocus reports
// only the calling thread's.
HWND focusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Titles longer than 1023 characters are cut.
std::wstring titleOf(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The first child other than the tab control is taken as the page, so the host is expected to hold
// the tab control and one page.
HWND shownPage(HWND tabHost)
{
    HWND tabs = findChildOfClass(tabHost, WC_TABCONTROLA);
    for (HWND child = GetWindow(tabHost, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (child != tabs)
            return child;
    return nullptr;
}

// The control with id firstSliderRowId is searched at any depth below the page, and its parent is
// taken as the list.
HWND shownSliderList(HWND tabHost)
{
    HWND page = shownPage(tabHost);
    HWND row = page != nullptr ? findControl(page, firstSliderRowId) : nullptr;
    return row != nullptr ? GetParent(row) : nullptr;
}

void selectTab(HWND tabHost, int tab)
{
    clickTabUntil(findChildOfClass(tabHost, WC_TABCONTROLA), tab, [&] { return shownPage(tabHost) != nullptr; });
}

void selectSubTab(HWND tabHost, int subTab)
{
    HWND page = shownPage(tabHost);
    ASSERT_NE(page, nullptr);
    clickTabUntil(findChildOfClass(page, WC_TABCONTROLA), subTab, [&] { return shownSliderList(tabHost) != nullptr; });
}

RECT screenRect(HWND window)
{
    RECT box;
    GetWindowRect(window, &box);
    return box;
}

// Trackbars and edit boxes are put into rows by id. A trackbar and an edit box with id 1452 both
// land in row 2. Labels are matched by position instead.
std::map<int, SliderRow> rowsInView(HWND list)
{
    std::map<int, SliderRow> rows;
    std::vector<HWND> labels;
    for (HWND child = GetWindow(list, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = classOf(child);
        const int row = GetDlgCtrlID(child) - firstSliderRowId;
        if (_stricmp(name.c_str(), "static") == 0)
            labels.push_back(child);
        else if (_stricmp(name.c_str(), TRACKBAR_CLASSA) == 0)
            rows[row].trackbar = child;
        else if (_stricmp(name.c_str(), "edit") == 0)
            rows[row].edit = child;
    }
    // A row's label lies right above its trackbar.
    for (HWND label : labels)
        for (auto& [row, controls] : rows)
            if (controls.trackbar != nullptr && screenRect(label).bottom == screenRect(controls.trackbar).top)
                controls.label = label;

    // Client area in screen coordinates, to compare with the controls' screen rectangles.
    RECT client;
    GetClientRect(list, &client);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::map<int, SliderRow> inView;
    for (const auto& [row, controls] : rows) {
        // Rows lacking any of the three controls are left out.
        if (controls.label == nullptr || controls.trackbar == nullptr || controls.edit == nullptr)
            continue;
        const RECT top = screenRect(controls.label), bottom = screenRect(controls.trackbar);
        // The span from the label's top to the trackbar's bottom must fit between the client's top
        // and bottom: with a client from 100 to 400, a label starting at 390 excludes its row.
        if (top.top >= client.top && bottom.bottom <= client.bottom)
            inView[row] = controls;
    }
    return inView;
}

// The click moves the focus into the box, where the keys go. Home and then Shift+End select the
// line, so the typed text replaces it.
void typeIntoBox(HWND edit, const std::string& text)
{
    clickControl(edit);
    pressKeys({VK_HOME});
    pressKeys({VK_SHIFT, VK_END});
    typeText(text);
    pressKeys({VK_RETURN});
}

// The system carries WM_GETTEXT's text across processes, so the control's own contents arrive;
// more than 255 characters are cut.
std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// Ten moves 50 ms apart: from (100,50) to (200,50) the cursor passes (110,50), (120,50) …
// (200,50). Each move event has no offset and reports the position SetCursorPos already set.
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

// {VK_CONTROL,'Z'} becomes Ctrl down, Z down, Z up, Ctrl up. All of them go in one SendInput call,
// so no other input falls between them.
void pressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(50);
}

void typeText(const std::string& text)
{
    for (char c : text) {
        // The low byte is the key, the high byte the shift state it needs (1: Shift).
        const SHORT scan = VkKeyScanA(c);
        const WORD key = LOBYTE(scan);
        // Only the Shift bit is used: for 'A', VkKeyScanA gives key 'A' with high byte 1, so
        // Shift+A is sent.
        if (HIBYTE(scan) & 1)
            pressKeys({VK_SHIFT, key});
        else
            pressKeys({key});
    }
}

// `done` is checked before each pause, so a condition that already holds returns at once. The
// 30000 ms default allows at most 300 checks.
bool waitUntil(const std::function<bool()>& done, DWORD deadline)
{
    for (DWORD waited = 0; waited < deadline; waited += pollMs) {
        if (done())
            return true;
        Sleep(pollMs);
    }
    return false;
}

// A case-sensitive search anywhere in the title.
bool waitForTitleContaining(HWND window, const std::wstring& part)
{
    return waitUntil([&] { return titleOf(window).find(part) != std::wstring::npos; });
}

// A destroyed window and a hidden one both count as gone.
bool waitUntilGone(HWND window)
{
    return waitUntil([&] { return !IsWindow(window) || !isShown(window); });
}

// Any existing path counts, a file or a folder.
bool waitForFile(const std::string& path)
{
    return waitUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

void answerFileDialog(HWND dialog, const std::string& path)
{
    if (path.empty()) {
        // Posted rather than sent, so the call does not wait inside the dialog's handling;
        // waitUntilGone then waits for it to close.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The explorer-style dialog keeps its file name in combo cmb13; the old style in edt1.
        if (!SetDlgItemTextA(dialog, cmb13, path.c_str()))
            SetDlgItemTextA(dialog, edt1, path.c_str());
        // IDOK with BN_CLICKED and the button's handle, the form a press of OK takes.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
    waitUntilGone(dialog);
}

// RRF_RT_REG_SZ accepts only strings. A missing value, another type, or a value over 1024 bytes
// gives nothing.
std::optional<std::string> readSettingText(const char* key, const char* name)
{
    char text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(text);
}

// Names file1 to file20 are tried. Missing ones are skipped, so file1 and file3 give a two-entry
// vector.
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

// Writes file1 to fileN from the vector, each with its terminating NUL. Values past fileN are left
// as they are.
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

// A relative name is resolved against the current directory.
std::string workPath(const std::string& name)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    return full;
}
