#pragma once
// A tab of a tab control clicked with the mouse, as a user changes pages.

#include "MessagePump.h"

#include <commctrl.h>

inline void clickTab(HWND tabControl, int index)
{
    RECT item{};
    SendMessageW(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabControl, WM_LBUTTONUP, 0, at);
    pumpMessages();
}
