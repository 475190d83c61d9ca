/*
 * Runs modal dialogs through objects. doModal passes the object to DialogBoxParamW, and
 * staticDialogProc stores it in DWLP_USER at WM_INITDIALOG and forwards every later message to the
 * virtual dialogProc. The base dialogProc centres the dialog on init, ends it on the system close
 * command and calls onDestroy on destruction.
 */
#include "plastiq/view/QanWinModalDlgBasic.h"

INT_PTR QanWinModalDlgBasicC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog, wParam, lParam);
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE)
            return EndDialog(dialog, 0);
        return 0;
    case WM_DESTROY:
        onDestroy(dialog);
        return 0;
    default:
        // Returning 0 leaves the message to the dialog manager's default processing.
        return 0;
    }
}

INT_PTR QanWinModalDlgBasicC::onInitDialog(HWND dialog, WPARAM, LPARAM)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT own;
    GetWindowRect(dialog, &own);
    // A work area from 0 to 1920 and a dialog 400 wide give x = 760.
    const int x = work.left + ((work.right - work.left) - (own.right - own.left)) / 2;
    const int y = work.top + ((work.bottom - work.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // TRUE lets the system give the keyboard focus to the first control.
    return TRUE;
}

void QanWinModalDlgBasicC::onDestroy(HWND)
{}

INT_PTR QanWinModalDlgBasicC::doModal(HINSTANCE instance, HWND parent)
{
    hinstance = instance;
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), parent, staticDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK QanWinModalDlgBasicC::staticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // A dialog started without an object has nothing to run: it ends at once.
        if (lParam == 0)
            return EndDialog(dialog, 0);
        // DWLP_USER holds a pointer-sized value on 64-bit Windows, unlike DWL_USER.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    // Messages before WM_INITDIALOG find no object yet and return 0.
    auto* object = reinterpret_cast<QanWinModalDlgBasicC*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return object != nullptr ? object->dialogProc(dialog, message, wParam, lParam) : 0;
}

void QanWinModalDlgBasicC::getItemClientRect(HWND dialog, int itemId, RECT* out)
{
    GetWindowRect(GetDlgItem(dialog, itemId), out);
    // A RECT holds its top-left and bottom-right corners as two POINTs, each converted on its own.
    auto* corners = reinterpret_cast<POINT*>(out);
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
}
