#pragma once
// The program's message boxes go through here, so every box of the shell is shown one way.

#include <windows.h>

#include <string>

int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags);
int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
