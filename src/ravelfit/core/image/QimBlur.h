#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// 1-2-1 filter of a row of n >= 2 pixels, the edge pixels repeated beyond each end. Not
// normalised: the weights sum to 4.
void qimFilterRow121(QimRgbaT<float>* out, const QimRgbaT<float>* in, unsigned n);

// 3 x 3 binomial blur (1-2-1 by 1-2-1, / 16) of all four channels, edge rows and columns
// repeated. Both sides must exceed 1. dst may be src: the fitter blurs in place.
void qimBlurBinomial(const QimImgT<QimRgbaT<float>>& src, QimImgT<QimRgbaT<float>>& dst);
