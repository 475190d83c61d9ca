#include "plastiq/services/MvModalProgressBar.h"

#include <commctrl.h>

MvModalProgressBar::MvModalProgressBar(const char* title, int range, CancelCallback cancel, void* userData, HWND parent)
    : QanWinBasicC("MvModalProgressBarClass", false), parent_(parent), cancel_(cancel), userData_(userData)
{
    EnableWindow(parent_, FALSE);
    RECT owner{};
    GetWindowRect(parent_, &owner);
    const int left = owner.left + (owner.right - owner.left - width) / 2;
    const int top = owner.top + (owner.bottom - owner.top - height) / 2;
    // The class belongs to this module: registered under a null instance it would not be found
    // again, and the second progress window of a run would never be made.
    if (!registerAndCreate(GetModuleHandleA(nullptr), parent_, left, top, width, height))
        return;
    SetWindowTextA(hwnd, title);

    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    progress_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH, 50, 24, 250, 22,
                                hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(progressId)), nullptr, nullptr);
    SendMessageA(progress_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(progress_, PBM_SETRANGE32, 0, range);
    cancelButton_ = CreateWindowExA(0, "button", "Cancel", WS_CHILD | WS_VISIBLE, 135, 52, 80, 28, hwnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(cancelId)), nullptr, nullptr);
    SendMessageA(cancelButton_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

MvModalProgressBar::~MvModalProgressBar()
{
    // The parent comes back before the window goes, so the focus returns to it.
    EnableWindow(parent_, TRUE);
    if (isOpen())
        DestroyWindow(hwnd);
}

void MvModalProgressBar::getCreateParams(CREATESTRUCTA& params)
{
    params.style = WS_VISIBLE | WS_SYSMENU | WS_CAPTION;
    params.dwExStyle = WS_EX_DLGMODALFRAME;
}

LRESULT MvModalProgressBar::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box asks for the cancel as the button does; the window stays until its owner
    // has ended the operation.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        cancel_(userData_);
        return 0;
    }
    return QanWinBasicC::windowProc(window, message, wParam, lParam);
}

void MvModalProgressBar::onCommand(HWND window, int id, HWND control, int code)
{
    if (id == cancelId)
        cancel_(userData_);
    else
        QanWinBasicC::onCommand(window, id, control, code);
}

void MvModalProgressBar::step()
{
    const int done = count_.fetch_add(1, std::memory_order_relaxed) + 1;
    PostMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}
