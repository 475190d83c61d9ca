/*
 * Shows the information text of the custom model set dialog in a rich-text box that replaces the
 * dialog's edit control. When no rich-text box comes back, the text goes into the edit control
 * itself. Link clicks go to the shared link handler, and OK ends the dialog. The rich-text window
 * made at initialisation is destroyed in onDestroy.
 */
#include "plastiq/shell/MorvaneCustomModelSetDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneRichText.h"
#include "plastiq/view/QanWinBasic.h"

namespace {

constexpr const char* kInformation =
    "The Morvane Retailor lets you use your own head mesh, UV layout and accessory models (such as hairstyles) "
    "with Morvane. For more information, visit :  \r\n\r\nhttps://www.morvane.example/retailor";

} // namespace

MorvaneCustomModelSetModalDlgC::MorvaneCustomModelSetModalDlgC() : QanWinModalDlgBasicC(MORVANE_DIALOG_CUSTOM_MODEL_SET)
{}

INT_PTR MorvaneCustomModelSetModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        richText_ = morvaneReplaceEditWithRichText(dialog, MORVANE_CUSTOM_SET_TEXT, L"RichEdit20A");
        // When the replacement fails, richText_ stays null and the text is written into the
        // original edit control instead.
        SetWindowTextA(richText_ ? richText_ : GetDlgItem(dialog, MORVANE_CUSTOM_SET_TEXT), kInformation);
        return onInitDialog(dialog, wParam, lParam);
    case WM_NOTIFY:
        return morvaneHandleLinkClick(dialog, lParam);
    case WM_COMMAND:
        // Commands other than OK are reported as unhandled, so the dialog manager deals with them.
        if (LOWORD(wParam) != IDOK)
            return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return QanWinModalDlgBasicC::dialogProc(dialog, message, wParam, lParam);
    }
}

void MorvaneCustomModelSetModalDlgC::onDestroy(HWND)
{
    destroyWindowHandle(&richText_);
}
