#pragma once
// The shell's message boxes, with the texts as the shell keeps them. They go through the
// program's message-box seam, where a test answers them without a modal loop.

#include <windows.h>

#include <string>

int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags);
int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
