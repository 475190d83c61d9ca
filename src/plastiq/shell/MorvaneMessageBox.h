#pragma once
// The program's message boxes go through here, so every box of the shell is shown one way and a
// test can answer the boxes of its own process without a modal loop.

#include <windows.h>

#include <functional>
#include <string>

int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags);
int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);

// Answers every box in place of the user: gets the text, caption and flags, returns the button.
// Null shows the boxes again.
using MorvaneMessageBoxAnswer = std::function<int(const std::wstring& text, const std::wstring& caption, UINT flags)>;
void morvaneSetMessageBoxAnswer(MorvaneMessageBoxAnswer answer);
