/*
 * The dialog owns the list window as a member and creates it as a child when the dialog
 * initialises. The list is closed when the dialog window is destroyed, or else in the destructor.
 * Mouse-wheel messages are passed straight to the list's window procedure, and the Done button
 * ends the dialog.
 */
#include "plastiq/shell/MorvaneCustomTextureDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"

MorvaneCustomTextureModalDlgC::MorvaneCustomTextureModalDlgC(QanWinBasicC* display, QanCompSamC* model,
                                                             const std::string& setFolder)
    : QanWinModalDlgBasicC(MORVANE_DIALOG_CUSTOM_TEXTURE), list_(display, model, setFolder)
{}

MorvaneCustomTextureModalDlgC::~MorvaneCustomTextureModalDlgC()
{
    if (list_.isOpen())
        list_.close();
}

INT_PTR MorvaneCustomTextureModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) != MORVANE_TEXTURE_DONE)
            return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    case WM_MOUSEWHEEL:
        // The wheel message is reported as handled even when the list is not open.
        if (list_.isOpen())
            list_.windowProc(list_.handle(), message, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        if (list_.isOpen())
            list_.close();
        onDestroy(dialog);
        return 0;
    default:
        return QanWinModalDlgBasicC::dialogProc(dialog, message, wParam, lParam);
    }
}

// The Done button sits in the bottom left corner, the list fills the rest with margins of
// three quarters of the button's height.
INT_PTR MorvaneCustomTextureModalDlgC::onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND done = GetDlgItem(dialog, MORVANE_TEXTURE_DONE);
    RECT button, client;
    GetWindowRect(done, &button);
    GetClientRect(dialog, &client);
    const int d = button.bottom - button.top;
    // Example: a 24-pixel button gives m = 18; with a 400 by 300 client, Done goes to (18, 258)
    // and the list is placed at (18, 18), 364 wide and 300 - 54 - 24 = 222 high.
    const int m = 3 * d / 4;
    SetWindowPos(done, nullptr, m, client.bottom - m - d, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!list_.create(hinstance, dialog, m, m, client.right - 2 * m, client.bottom - 3 * m - d)) {
        // Without its list the dialog is of no use, so it ends at once; TRUE is still returned for
        // WM_INITDIALOG.
        EndDialog(dialog, 0);
        return TRUE;
    }
    return QanWinModalDlgBasicC::onInitDialog(dialog, wParam, lParam);
}
