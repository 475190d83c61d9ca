/*
 * Forwards narrow and wide message boxes to the qut message-box functions with the strings' C
 * pointers, returning their results.
 */
#include "plastiq/services/MorvaneMessageBox.h"

#include "plastiq/util/QutMessageBox.h"

int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags)
{
    return qutMessageBoxA(owner, text.c_str(), caption, flags);
}

int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)
{
    return qutMessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}
