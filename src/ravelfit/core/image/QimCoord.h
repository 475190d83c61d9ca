#pragma once
// Image coordinates. Pixel (c, r) is centred on the point (c, r), row 0 at the top.
// Normalised coordinates run over [-1, 1] across the whole image area, x to the right and
// y upwards: (-1, 1) is the top-left corner of the top-left pixel.

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/image/QimImg.h"

// Pixel position of a normalised point on a width x height image; both sides non-zero.
MvVec2f qimNormToPixel(unsigned width, unsigned height, float x, float y);
// The inverse of qimNormToPixel.
MvVec2f qimPixelToNorm(unsigned width, unsigned height, float px, float py);
template <typename T>
MvVec2f qimPixelToNorm(const QimImgT<T>& img, float px, float py)
{
    return qimPixelToNorm(img.width(), img.height(), px, py);
}
// The same place in [0, 1] x [0, 1] with v upwards.
MvVec2f qimPixelToUnit(unsigned width, unsigned height, float px, float py);
