#pragma once
// Text typed into an edit box as a person types it: what the box held is selected and each
// character arrives as WM_CHAR, so the box marks its text edited as it does for a person.

#include <windows.h>

inline void typeOver(HWND edit, const char* text)
{
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const char* c = text; *c != '\0'; ++c)
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*c)), 1);
}
