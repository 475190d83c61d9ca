#pragma once
// Setting a control's text repaints it at once, even when nothing changes. Pages that show the
// face's values again after every change set only what differs (trackbars: qanSetTrackbarPos).

#include <windows.h>

#include <string>

void morvaneSetTextIfChanged(HWND control, const std::wstring& text);
