#pragma once
// The program's user-facing message boxes go through here, as internal-error reports go
// through their presenter: tests install a presenter that records the box and answers it,
// so no test ever waits on a box.

#include <windows.h>

#include <functional>
#include <string>

// What a box would show. Narrow texts are widened with the ANSI code page.
struct QutMessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};

// Returns the button the user chose (IDOK, IDCANCEL, IDYES, ...).
using QutMessageBoxPresenter = std::function<int(const QutMessageBoxRequest&)>;

// MessageBoxA and MessageBoxW, or the installed presenter.
int qutMessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
int qutMessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Installs a presenter for every later box; nullptr brings back the system's boxes.
void qutSetMessageBoxPresenter(QutMessageBoxPresenter presenter);
