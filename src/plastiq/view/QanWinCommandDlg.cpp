/*
 * Sends WM_COMMAND to the pure virtual onCommand, split into id, control and notification code;
 * everything else goes to the modal base.
 */
#include "plastiq/view/QanWinCommandDlg.h"

INT_PTR QanWinCommandDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        return onCommand(dialog, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return QanWinModalDlgBasicC::dialogProc(dialog, message, wParam, lParam);
}
