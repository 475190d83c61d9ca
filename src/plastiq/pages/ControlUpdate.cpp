/*
 * Sets a control's text only when it differs from what the control shows.
 */
#include "plastiq/pages/ControlUpdate.h"

void morvaneSetTextIfChanged(HWND control, const std::wstring& text)
{
    // The extra character holds the terminator; the resize keeps only what was copied.
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    shown.resize(static_cast<size_t>(GetWindowTextW(control, shown.data(), static_cast<int>(shown.size()))));
    if (shown != text)
        SetWindowTextW(control, text.c_str());
}
