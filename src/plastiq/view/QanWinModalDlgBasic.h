#pragma once
// Base of every modal dialog: the object lives on the caller's stack, is attached to the dialog
// at WM_INITDIALOG and receives its messages until the dialog ends.

#include <windows.h>

class QanWinModalDlgBasicC {
public:
    explicit QanWinModalDlgBasicC(int templateId = 0) : templateId(templateId) {}
    virtual ~QanWinModalDlgBasicC() = default;

    QanWinModalDlgBasicC(const QanWinModalDlgBasicC&) = delete;
    QanWinModalDlgBasicC& operator=(const QanWinModalDlgBasicC&) = delete;

    virtual INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // Centres the dialog in the work area.
    virtual INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam);
    virtual void onDestroy(HWND dialog);

    // Shows the dialog of resource templateId; returns the value given to EndDialog,
    // or -1 when the dialog cannot be created.
    INT_PTR doModal(HINSTANCE instance, HWND parent);

    static INT_PTR CALLBACK staticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // An item's window rectangle in the dialog's client coordinates.
    static void getItemClientRect(HWND dialog, int itemId, RECT* out);

protected:
    int templateId;
    HINSTANCE hinstance = nullptr;
};
