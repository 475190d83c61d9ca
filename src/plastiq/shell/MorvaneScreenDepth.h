#pragma once
// The colour depth of the screen the main window opens on. Tests put another reading in place of
// the screen's, as a virtual display offers only the depth it was started with.

#include <windows.h>

using MorvaneScreenDepthReader = int (*)(HWND window);

// Bits per pixel of the window's device context.
int morvaneScreenColourDepth(HWND window);
// Replaces the reading; null restores the screen's own. Returns the reader it replaced.
MorvaneScreenDepthReader morvaneSetScreenDepthReader(MorvaneScreenDepthReader reader);
