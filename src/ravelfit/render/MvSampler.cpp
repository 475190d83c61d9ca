/*
 * Runs the adaptive sampler through mvsampling and turns its float output into bytes:
 * mvSampleImageBytes samples into a float image of the same sides, then copies it pixel by pixel,
 * each channel clamped and truncated.
 */
#include "ravelfit/render/MvSampler.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/render/detail/AdaptiveSampling.h"

#include <cmath>

namespace mvsampling {

float topThreshold(int precision)
{
    // Precision 1 gives a threshold of 2^8 = 256, precision 8 gives 2^1 = 2.
    return std::ldexp(1.0f, 9 - precision);
}

void checkSampling(unsigned width, unsigned height, int precision)
{
    mvCheckInternal(width > 1 && height > 1, mvid::samplerImageSides);
    // One unsigned comparison bounds both ends: precision 0 wraps to a huge value and 9 gives 8,
    // so only 1..8 pass.
    mvCheckInternal(unsigned(precision - 1) < 8u, mvid::samplerPrecision);
}

} // namespace mvsampling

namespace {

// Clamped to 0..255 and truncated; NaN gives 0.
unsigned char toClampedByte(float v)
{
    return static_cast<unsigned char>(v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f);
}

} // namespace

void mvSampleImage(QimImgT<QimRgbaT<float>>& image, const MvSample& sampler, int precision)
{
    mvsampling::sampleImage(image, sampler, precision);
}

void mvSampleImageBytes(QimImgT<QimRgbaT<unsigned char>>& image, const MvSample& sampler, int precision)
{
    // An empty image fails here, through the float image's own side check.
    QimImgT<QimRgbaT<float>> values(image.width(), image.height());
    mvSampleImage(values, sampler, precision);
    // The float image has the byte image's sides, so stepping `from` once per pixel keeps the two
    // in step.
    const QimRgbaT<float>* from = values.begin();
    for (QimRgbaT<unsigned char>& pixel : image) {
        for (unsigned c = 0; c < 4; ++c)
            pixel[c] = toClampedByte((*from)[c]);
        ++from;
    }
}
