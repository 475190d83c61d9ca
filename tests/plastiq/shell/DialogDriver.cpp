/*
 * Drives dialogs that the program under test opens on the test thread. While a driver exists, a 30
 * ms thread timer polls the thread's visible dialogs: system message boxes have their text
 * recorded and are dismissed with their first button, and other dialogs are matched by caption
 * against queued scripts, each script running at most once. The free functions let a script work
 * controls as a user would, sending the notifications the dialog expects. Only one driver can be
 * active at a time, since the timer reaches it through a single global.
 */
#include "DialogDriver.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor; the timer callback has no other way to
// find the driver.
DialogDriver* activeDriver = nullptr;

struct Found {
    std::vector<HWND> dialogs;
};

BOOL CALLBACK collectDialog(HWND window, LPARAM found)
{
    // Sixteen wide characters hold "#32770", the dialog class, with room; longer names are cut and
    // then do not match.
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0)
        reinterpret_cast<Found*>(found)->dialogs.push_back(window);
    return TRUE;
}

// A system message box carries its text in a static with id 0xFFFF.
bool isMessageBox(HWND dialog)
{
    HWND text = GetDlgItem(dialog, 0xFFFF);
    wchar_t className[16] = {};
    return text && GetClassNameW(text, className, 16) && _wcsicmp(className, L"Static") == 0;
}

} // namespace

DialogDriver::DialogDriver()
{
    activeDriver = this;
    // A thread timer with no window: its ticks come through whatever message loop runs on this
    // thread, a modal dialog's included, which is how poll runs while the program waits in one.
    timer_ = SetTimer(nullptr, 0, 30, tick);
}

DialogDriver::~DialogDriver()
{
    KillTimer(nullptr, timer_);
    activeDriver = nullptr;
}

std::vector<std::wstring> DialogDriver::messageBoxes() const
{
    std::vector<std::wstring> texts = boxes_;
    // Boxes recorded by seamBoxes_ are added after the ones seen on screen.
    for (const QutMessageBoxRequest& box : seamBoxes_.boxes())
        texts.push_back(box.text);
    return texts;
}

void DialogDriver::onDialog(const std::wstring& caption, Script script)
{
    // Scripts match by exact caption, first queued first; a second script with the same caption
    // waits for the next such dialog.
    scripts_.emplace_back(caption, std::move(script));
}

void CALLBACK DialogDriver::tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (activeDriver)
        activeDriver->poll();
}

void DialogDriver::poll()
{
    Found found;
    EnumThreadWindows(GetCurrentThreadId(), collectDialog, reinterpret_cast<LPARAM>(&found));
    for (HWND dialog : found.dialogs) {
        // Boxes are handled before the running_ check, so they are dismissed even when a script's
        // own action opened them.
        if (isMessageBox(dialog)) {
            boxes_.push_back(windowText(GetDlgItem(dialog, 0xFFFF)));
            // The first button: OK, Yes or Abort, whichever the box has.
            for (int id : {IDOK, IDYES, IDABORT, IDCANCEL})
                if (HWND button = GetDlgItem(dialog, id)) {
                    // Posted, not sent, so the box closes from its own loop after poll returns.
                    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
                    break;
                }
            continue;
        }
        // A script may open boxes of its own: only the boxes are handled while it runs.
        if (running_)
            continue;
        const std::wstring caption = windowText(dialog);
        const auto script = std::find_if(scripts_.begin(), scripts_.end(),
                                         [&caption](const auto& entry) { return entry.first == caption; });
        if (script == scripts_.end())
            continue;
        // The script is moved out and erased before it runs, so a tick during it cannot start it
        // again.
        const Script run = std::move(script->second);
        scripts_.erase(script);
        running_ = true;
        run(dialog);
        running_ = false;
    }
}

void clickButton(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void chooseComboEntry(HWND dialog, int id, int index)
{
    HWND combo = GetDlgItem(dialog, id);
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL sends no notification itself, so the dialog is told of the change by hand.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
}

void selectListEntries(HWND dialog, int id, const std::vector<int>& indices)
{
    HWND list = GetDlgItem(dialog, id);
    const bool multiple = GetWindowLongW(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL);
    // A multi-selection list first has every entry deselected through index -1, then each given
    // index selected; a single-selection list ends on the last index given.
    if (multiple)
        SendMessageW(list, LB_SETSEL, FALSE, -1);
    for (int index : indices) {
        if (multiple)
            SendMessageW(list, LB_SETSEL, TRUE, index);
        else
            SendMessageW(list, LB_SETCURSEL, WPARAM(index), 0);
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(list));
}

std::vector<std::wstring> listEntries(HWND dialog, int id)
{
    HWND list = GetDlgItem(dialog, id);
    std::vector<std::wstring> entries;
    const int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // One more character than the reported length leaves room for the terminator; the string
        // is then cut to the text actually copied.
        std::wstring text(size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
        text.resize(wcslen(text.c_str()));
        entries.push_back(text);
    }
    return entries;
}

std::wstring windowText(HWND window)
{
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), int(text.size()));
    text.resize(wcslen(text.c_str()));
    return text;
}

void scrollTrackbar(HWND dialog, int id, int code, int position)
{
    HWND trackbar = GetDlgItem(dialog, id);
    // Only the thumb codes move the trackbar; other codes only notify the parent, with the
    // position as given.
    if (code == TB_THUMBTRACK || code == TB_THUMBPOSITION)
        SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    SendMessageW(GetParent(trackbar), WM_HSCROLL, MAKEWPARAM(code, position), LPARAM(trackbar));
}
