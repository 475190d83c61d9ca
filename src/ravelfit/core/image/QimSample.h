#pragma once
// Bilinear samples at normalised coordinates (x right, y up, [-1, 1] over the image).
// Neighbours outside the image count with weight 0 and the weights are not renormalised,
// so a sample fades to (0, 0, 0, 0) across the outer half pixel. Both only read the image:
// texture reconstruction calls them from several threads on one shared image.

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <cstdint>

// A neighbour index of a sample: below 0 it becomes 0 and above largest it becomes largest,
// its weight set to 0 in both cases.
int64_t qimClampWithWeight(int64_t index, int64_t largest, float& weight);

QimRgbaT<float> qimSampleNormF(const QimImgT<QimRgbaT<float>>& img, float x, float y);
QimRgbaT<float> qimSampleNormB(const QimImgT<QimRgbaT<unsigned char>>& img, float x, float y);
