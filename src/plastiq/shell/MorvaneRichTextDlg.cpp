/*
 * Base for modal dialogs that show text in a rich-text control. Subclasses call showTextInRichText
 * while they set up, WM_NOTIFY goes to the link-click handler, the closeId_ button ends the dialog
 * with 0, and destroy releases the rich-text window.
 */
#include "plastiq/shell/MorvaneRichTextDlg.h"

#include "plastiq/services/MorvaneRichText.h"
#include "plastiq/view/QanWinBasic.h"

INT_PTR MorvaneRichTextModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return morvaneHandleLinkClick(dialog, lParam);
    default:
        return QanWinCommandDlgC::dialogProc(dialog, message, wParam, lParam);
    }
}

void MorvaneRichTextModalDlgC::onDestroy(HWND)
{
    destroyWindowHandle(&richText_);
}

bool MorvaneRichTextModalDlgC::onCommand(HWND dialog, int id, HWND, int)
{
    if (id != closeId_)
        return false;
    EndDialog(dialog, 0);
    return true;
}

HWND MorvaneRichTextModalDlgC::showTextInRichText(HWND dialog, int editId, const wchar_t* richEditClass)
{
    richText_ = morvaneReplaceEditWithRichText(dialog, editId, richEditClass);
    // A null rich-text handle falls back to the original edit control, so callers always get a
    // window to fill.
    return richText_ ? richText_ : GetDlgItem(dialog, editId);
}
