#include "FileDialogUser.h"

#include <commdlg.h>
#include <dlgs.h>

DialogUser dialogUser;

namespace {

BOOL CALLBACK findFileDialog(HWND window, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK actOnFileDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr || dialogUser.acted)
        return;
    KillTimer(nullptr, timer);
    dialogUser.acted = true;

    // Wine answers in the dialog's own character width, whatever the message's width:
    // a second byte of 0 means UTF-16 came back.
    char folder[2 * MAX_PATH] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    const bool wide = folder[0] != 0 && folder[1] == 0;
    for (int i = 0; folder[i] != 0; i += wide ? 2 : 1)
        dialogUser.openedFolder += folder[i];
    // The explorer-style dialog keeps its file name in combo cmb13; the old style in edt1.
    wchar_t name[MAX_PATH] = {};
    if (GetDlgItemTextW(dialog, cmb13, name, MAX_PATH) == 0)
        GetDlgItemTextW(dialog, edt1, name, MAX_PATH);
    for (const wchar_t* c = name; *c != 0; ++c)
        dialogUser.shownName += char(*c);
    if (dialogUser.typedPath.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (!SetDlgItemTextA(dialog, cmb13, dialogUser.typedPath.c_str()))
        SetDlgItemTextA(dialog, edt1, dialogUser.typedPath.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

} // namespace

void nextDialogTypes(const std::string& path)
{
    dialogUser = DialogUser{path, {}, false, {}};
    SetTimer(nullptr, 0, 50, actOnFileDialog);
}
