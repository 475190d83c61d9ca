#pragma once
// A packed device-independent bitmap held by the Likento pages for painting: one malloc'ed block
// (BITMAPINFOHEADER, any palette, then the pixels), freed when the holder goes.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

class MorvaneDib {
public:
    MorvaneDib() = default;
    explicit MorvaneDib(void* block) : block_(block) {}
    ~MorvaneDib() { reset(); }
    MorvaneDib(const MorvaneDib&) = delete;
    MorvaneDib& operator=(const MorvaneDib&) = delete;

    void reset(void* block = nullptr);
    bool empty() const { return block_ == nullptr; }
    int width() const;
    int height() const;
    // Drawn stretched (halftone) to the rectangle at (x, y).
    void draw(HDC dc, int x, int y, int width, int height) const;

private:
    void* block_ = nullptr;
};

// The image as a DIB, at most maxSide pixels on its longer side (0: as it is).
void* morvaneDibOf(const QimRgbaImage& image, int maxSide = 0);
// A bitmap resource of the module as an RGBA image with alpha 255; empty when it is missing.
QimRgbaImage morvaneBitmapResource(HINSTANCE instance, WORD id);
