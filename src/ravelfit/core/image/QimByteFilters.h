#pragma once
// Filters of RGBA-byte images: the byte forms of the row filter, blur and halving, and the
// box shrink.

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// Alpha-weighted means of two and of three pixels with integer weights: s = sum(A w), colour =
// sum(c A w) / s, alpha = s / 3 for two pixels and s / 4 for three (the taps of the blur below
// sum to those), each rounded half up; (0, 0, 0, 0) when s is 0.
QimRgbaT<unsigned char> qimMeanByAlpha(const QimRgbaT<unsigned char>& p1, int w1, const QimRgbaT<unsigned char>& p2,
                                       int w2);
QimRgbaT<unsigned char> qimMeanByAlpha(const QimRgbaT<unsigned char>& p1, int w1, const QimRgbaT<unsigned char>& p2,
                                       int w2, const QimRgbaT<unsigned char>& p3, int w3);

// The 1-2-1 row filter of bytes into 16-bit sums (weights sum to 4); n >= 2.
void qimFilterRow121(QimRgbaT<unsigned short>* out, const QimRgbaT<unsigned char>* in, unsigned n);

// Separable alpha-weighted 3-tap blur, rows first: colour = sum(c A w) / sum(A w), alpha =
// sum(A w) / 4, at a row's or column's end (two taps) sum(A w) / 3, each rounded half up.
// The taps are meant to sum to 4 (two taps to 3). Both sides must exceed 1.
void qimBlurBytes(const QimImgT<QimRgbaT<unsigned char>>& src, QimImgT<QimRgbaT<unsigned char>>& dst, int leftTap,
                  int centreTap, int rightTap);

// dst = (width / 2) x (height / 2), each channel the sum of a 2 x 2 block shifted right by 2.
void qimHalveBytes(const QimImgT<QimRgbaT<unsigned char>>& src, QimImgT<QimRgbaT<unsigned char>>& dst);

// dst = (width / f) x (height / f), each pixel the mean of an f x f block, (sum + f f / 2 - 1)
// / (f f) in 16-bit integers; f = 1 copies, f below 1 is refused.
void qimShrinkBox(const QimImgT<QimRgbaT<unsigned char>>& src, QimImgT<QimRgbaT<unsigned char>>& dst, int f);
