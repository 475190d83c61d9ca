#include "plastiq/pages/ControlUpdate.h"

#include <commctrl.h>

void morvaneSetTextIfChanged(HWND control, const std::wstring& text)
{
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    shown.resize(static_cast<size_t>(GetWindowTextW(control, shown.data(), static_cast<int>(shown.size()))));
    if (shown != text)
        SetWindowTextW(control, text.c_str());
}

void morvaneSetTrackbarPosIfChanged(HWND trackbar, int position)
{
    if (SendMessageW(trackbar, TBM_GETPOS, 0, 0) == position)
        return;
    // The trackbar's own redraw repaints only the thumb's old and new places and can leave a
    // sliver of the old thumb on the channel: the whole trackbar is painted again instead.
    SendMessageW(trackbar, TBM_SETPOS, FALSE, position);
    InvalidateRect(trackbar, nullptr, TRUE);
}
