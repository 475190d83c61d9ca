#pragma once
// Pictures of the face on picture buttons: fitted to the button, shrunk and turned into a bitmap
// of the button's device.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

// The largest size of a w x h picture's shape inside a box of boxWidth x boxHeight (truncated).
SIZE morvaneFitPicture(int width, int height, int boxWidth, int boxHeight);

// The image resampled to width x height, opaque.
QimRgbaImage morvaneShrunkPicture(const QimRgbaImage& image, int width, int height);

// A bitmap compatible with the window's device context showing the image; null on failure. The
// caller deletes it.
HBITMAP morvaneDeviceBitmap(HWND window, const QimRgbaImage& image);
