#pragma once
// Small whole-image filters of the fit: halving, the left-right mirror sum and the
// weighted accumulation of texture-morph planes.

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <vector>

// dst = (width / 2) x (height / 2), each pixel the mean of a 2 x 2 block; a last odd row or
// column is not used. dst may be src.
void qimHalve(const QimImgT<QimRgbaT<float>>& src, QimImgT<QimRgbaT<float>>& dst);

// Every pixel and its mirror pixel in the same row both become their sum; with an odd width
// the middle column stays. The result is left-right symmetric.
void qimAddMirrored(QimImgT<QimRgbaT<float>>& img);

// dst(32 + x, 39 + y) += src(x, y) x weight, saturated to 32-bit integers: the placement of a
// cropped texture-morph plane in the 256 x 256 accumulator. src must fit with a column and a
// row to spare.
void qimAccumulateInt8At(const QimImgT<signed char>& src, QimImgT<int>& dst, int weight);

// A plane of qimAccumulateInt8AtAll with its weight; the plane is borrowed.
struct QimWeightedPlane {
    const QimImgT<signed char>* plane;
    int weight;
};

// qimAccumulateInt8At of every term in turn, with the same result; sums that cannot leave the
// 32-bit range are formed two planes at a time, far faster.
void qimAccumulateInt8AtAll(const std::vector<QimWeightedPlane>& terms, QimImgT<int>& dst);
