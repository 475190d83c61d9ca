#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// Enlarges an image by a power-of-two factor f with bilinear weights: destination pixel
// (c, r) samples the source at ((c + 0.5) / f - 0.5, (r + 0.5) / f - 0.5), positions
// clamped to the image. f = 1 copies. Returns false, dst untouched, for f below 1 or not a
// power of two.
bool qimMagnifyPow2(const QimImgT<unsigned char>& src, QimImgT<unsigned char>& dst, int f);
bool qimMagnifyPow2(const QimImgT<QimRgbaT<unsigned char>>& src, QimImgT<QimRgbaT<unsigned char>>& dst, int f);
