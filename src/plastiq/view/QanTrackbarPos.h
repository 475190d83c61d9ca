#pragma once
// The one way the program moves a trackbar's thumb, so that every trackbar shows its knob where
// its value is.

#include <windows.h>

// Puts the thumb at `position` and repaints the whole trackbar, when the thumb is not there
// already (setting it again would repaint it for nothing).
void qanSetTrackbarPos(HWND trackbar, int position);
