#pragma once

#include <windows.h>

// The thumb and channel rectangles of a trackbar, for labels placed at its tick positions.
struct MorvaneTrackbarParts {
    RECT thumb;
    RECT channel;
};
// Measures `trackbar`, or when it is null a hidden one made for the purpose on `parent` with the
// given style, size and thumb length.
MorvaneTrackbarParts morvaneMeasureTrackbar(HWND trackbar, HWND parent, HINSTANCE instance, DWORD style, int width,
                                            int height, int thumbLength);
