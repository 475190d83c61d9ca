#pragma once
// Pictures of the face on the pages: device bitmaps for picture buttons and packed DIBs that a
// page stretches into a box when it paints.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <cstdlib>
#include <memory>

struct MorvaneFreeBlock {
    void operator()(void* block) const { std::free(block); }
};
// A BITMAPINFOHEADER followed by the pixels, as QimImgT::toDib makes it.
using MorvanePackedDib = std::unique_ptr<void, MorvaneFreeBlock>;

// The largest size of a w x h picture's shape inside a box of boxWidth x boxHeight (truncated).
SIZE morvaneFitPicture(int width, int height, int boxWidth, int boxHeight);

// The image resampled to width x height, opaque.
QimRgbaImage morvaneShrunkPicture(const QimRgbaImage& image, int width, int height);

// A bitmap compatible with the window's device context showing the image; null on failure. The
// caller deletes it.
HBITMAP morvaneDeviceBitmap(HWND window, const QimRgbaImage& image);

// Null on failure.
MorvanePackedDib morvanePackedDib(const QimRgbaImage& image);
// Stretches the picture into the box with halftone filtering.
void morvaneStretchDib(HDC dc, const RECT& box, const MorvanePackedDib& dib);
