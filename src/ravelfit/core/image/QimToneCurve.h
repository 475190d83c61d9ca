#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// The image response: each colour channel of a premultiplied image goes through
// clamp((c / 255)^gamma x gain - black / 255, 0, 1) applied to the un-premultiplied colour,
// and is premultiplied again (capped at 255). Pixels with alpha <= 0 and all alphas stay.
// dst may be src.
void qimApplyToneCurve(const QimImgT<QimRgbaT<float>>& src, float gamma, float black, float gain,
                       QimImgT<QimRgbaT<float>>& dst);
