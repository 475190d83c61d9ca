#pragma once
// Setting a control's text or a trackbar's position repaints it at once, even when nothing
// changes. Pages that show the face's values again after every change set only what differs.

#include <windows.h>

#include <string>

void morvaneSetTextIfChanged(HWND control, const std::wstring& text);
// Moves the thumb and repaints the trackbar, when the thumb is not there already.
void morvaneSetTrackbarPosIfChanged(HWND trackbar, int position);
