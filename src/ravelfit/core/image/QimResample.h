#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// dst = W x H resampling of the source rectangle [x0, x1] x [y0, y1] (source pixel
// coordinates). Each destination pixel covers a footprint of max(step, 1) source pixels
// centred on it; its colour is the alpha-weighted mean of the covered source colours and its
// alpha the coverage-weighted mean, footprint parts outside the source counting as
// transparent, so a region reaching past the photograph fades out instead of smearing its edge.
void qimResampleRegion(QimImgT<QimRgbaT<unsigned char>>& dst, unsigned W, unsigned H,
                       const QimImgT<QimRgbaT<unsigned char>>& src, float x0, float y0, float x1, float y1);
