/*
 * Hosts one Win32 tab control as a child that fills the window's client area less four margins,
 * and moves it again on each resize that is not a minimize. WM_NOTIFY is routed through onNotify
 * to the two selection handlers, and every other message goes to the base window procedure. The
 * child is created in onCreate, and destroyWindowHandle is called on it from both onDestroy and
 * the destructor. Tabs are added with TCM_INSERTITEMW, so labels are wide strings while the window
 * procedure itself stays ANSI.
 */
#include "plastiq/view/QanWinTabControl.h"

#include <commctrl.h>
#include <windowsx.h>

QanWinTabControlC::QanWinTabControlC(const std::string& className) : QanWinBasicC(className, false)
{}

QanWinTabControlC::~QanWinTabControlC()
{
    destroyWindowHandle(&tabHwnd);
}

LRESULT QanWinTabControlC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY)
        return onNotify(window, wParam, reinterpret_cast<NMHDR*>(lParam));
    // Creation, destruction, sizes, painting, commands and scrolls.
    return QanWinBasicC::windowProc(window, message, wParam, lParam);
}

bool QanWinTabControlC::onCreate(HWND window, CREATESTRUCTA*)
{
    RECT client;
    GetClientRect(window, &client);
    // With every margin at 10, a 300 by 200 client area gives a tab control at (10,10) sized 280
    // by 180.
    tabHwnd = CreateWindowExA(
        0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, client.left + marginLeft,
        client.top + marginTop, client.right - client.left - marginLeft - marginRight,
        client.bottom - client.top - marginTop - marginBottom, window, nullptr, hinstance, nullptr);
    // Returning false reports that creating the window failed when the child could not be made.
    return tabHwnd != nullptr;
}

void QanWinTabControlC::onDestroy(HWND)
{
    destroyWindowHandle(&tabHwnd);
    forgetWindow();
}

// By default the notification goes to DefWindowProcA, whose result is returned to the tab control.
LRESULT QanWinTabControlC::onSelChanging(HWND window, WPARAM wParam, NMHDR* header)
{
    return DefWindowProcA(window, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
}

LRESULT QanWinTabControlC::onSelChange(HWND window, WPARAM wParam, NMHDR* header)
{
    return DefWindowProcA(window, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
}

void QanWinTabControlC::onSize(HWND, UINT type, int cx, int cy)
{
    // A minimized window reports a 0 by 0 client area, which would give the child a width of -20;
    // the early return keeps its last size instead.
    if (type == SIZE_MINIMIZED)
        return;
    MoveWindow(tabHwnd, marginLeft, marginTop, cx - marginLeft - marginRight, cy - marginTop - marginBottom, TRUE);
}

LRESULT QanWinTabControlC::onNotify(HWND window, WPARAM wParam, NMHDR* header)
{
    switch (header->code) {
    case TCN_SELCHANGING:
        return onSelChanging(window, wParam, header);
    case TCN_SELCHANGE:
        // The handler's result is dropped: 0 always goes back for TCN_SELCHANGE.
        onSelChange(window, wParam, header);
        return 0;
    default:
        return DefWindowProcA(window, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
    }
}

RECT QanWinTabControlC::displayArea(HWND window) const
{
    RECT box;
    GetClientRect(window, &box);
    box.left += marginLeft;
    box.top += marginTop;
    box.right -= marginRight;
    box.bottom -= marginBottom;
    // FALSE turns the margin-inset rectangle into the area below the tab strip. The client
    // rectangle is measured here, not the child's own rectangle, so the two agree only when onSize
    // has already placed the child.
    TabCtrl_AdjustRect(tabHwnd, FALSE, &box);
    return box;
}

int QanWinTabControlC::insertTab(int index, const std::wstring& label)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(label.c_str());
    item.cchTextMax = static_cast<int>(label.size());
    item.iImage = -1;
    // TCM_INSERTITEM yields the new tab's index, or -1 when it fails.
    return static_cast<int>(
        SendMessageW(tabHwnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

int QanWinTabControlC::appendTab(const std::wstring& label)
{
    // Inserting at the current item count places the tab last: with 3 tabs it goes in at index 3.
    return insertTab(static_cast<int>(SendMessageW(tabHwnd, TCM_GETITEMCOUNT, 0, 0)), label);
}

int QanWinTabControlC::setCurSel(int index)
{
    // The ANSI send is enough here because this message carries no text.
    return static_cast<int>(SendMessageA(tabHwnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}
