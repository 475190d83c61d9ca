#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// What the adaptive sampler asks for: the colour at a point of the unit image square, x from
// 0 (left edge) to 1 (right edge), y from 0 (top edge) to 1 (bottom edge). An implementation
// only reads shared data, so several images may be sampled at once on different threads.
class MvSample {
public:
    virtual ~MvSample() = default;
    virtual QimRgbaT<float> sample(float x, float y) const = 0;
};

// Fills every pixel of a W x H image (W, H > 1, set by the caller) from the sampler: every
// pixel corner is sampled once, every pixel centre once, and a pixel whose corners differ
// from its centre by more than 2^(9 - precision) in a channel is split into quarters, with
// the threshold doubled at every level. precision is 1..8. Sides or a precision outside these
// ranges are internal errors.
void mvSampleImage(QimImgT<QimRgbaT<float>>& image, const MvSample& sampler, int precision);

// The same into a byte image: each channel clamped to 0..255 and truncated toward zero.
void mvSampleImageBytes(QimImgT<QimRgbaT<unsigned char>>& image, const MvSample& sampler, int precision);
