#pragma once
// A modal dialog that shows a text in a rich-text control over its read-only edit box, so that
// web addresses in the text open when clicked; one button closes it.

#include "plastiq/view/QanWinCommandDlg.h"

class MorvaneRichTextModalDlgC : public QanWinCommandDlgC {
public:
    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroy(HWND dialog) override;
    bool onCommand(HWND dialog, int id, HWND control, int notification) override;

protected:
    MorvaneRichTextModalDlgC(int templateId, int closeId) : QanWinCommandDlgC(templateId), closeId_(closeId) {}

    // Puts a rich-text control of the given class over the edit `editId` (see
    // morvaneReplaceEditWithRichText); returns the control that shows the text: the rich-text
    // control, or the edit when the rich-text control cannot be created.
    HWND showTextInRichText(HWND dialog, int editId, const wchar_t* richEditClass);

private:
    int closeId_;
    HWND richText_ = nullptr;
};
