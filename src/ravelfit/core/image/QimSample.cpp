#include "ravelfit/core/image/QimSample.h"

#include "ravelfit/core/image/QimCoord.h"

#include <cmath>

namespace {

using PixelF = QimRgbaT<float>;

struct Tap {
    unsigned index;
    float weight;
};

// A neighbour index at `position` (already floored) with its weight; outside 0..last it is
// clamped to the nearer end and loses its weight. Compared as floats so that far-off
// positions (and NaN) never reach an integer conversion.
Tap clampTap(float position, unsigned last, float weight)
{
    if (!(position >= 0.0f))
        return {0, 0.0f};
    if (position > float(last))
        return {last, 0.0f};
    return {unsigned(position), weight};
}

PixelF toFloats(const PixelF& p) { return p; }
PixelF toFloats(const QimRgbaT<unsigned char>& p) { return qimToFloats(p); }

template <typename P>
PixelF sampleNorm(const QimImgT<P>& img, float x, float y)
{
    const MvVec2f pixel = qimNormToPixel(img.width(), img.height(), x, y);
    const float x0 = std::floor(pixel[0]);
    const float y0 = std::floor(pixel[1]);
    const float fx = pixel[0] - x0;
    const float fy = pixel[1] - y0;
    const Tap left = clampTap(x0, img.width() - 1, 1.0f - fx);
    const Tap right = clampTap(x0 + 1.0f, img.width() - 1, fx);
    const Tap top = clampTap(y0, img.height() - 1, 1.0f - fy);
    const Tap bottom = clampTap(y0 + 1.0f, img.height() - 1, fy);

    const PixelF p00 = toFloats(img.at(left.index, top.index));
    const PixelF p10 = toFloats(img.at(right.index, top.index));
    const PixelF p01 = toFloats(img.at(left.index, bottom.index));
    const PixelF p11 = toFloats(img.at(right.index, bottom.index));
    PixelF result;
    for (unsigned c = 0; c < 4; ++c)
        result[c] = p00[c] * left.weight * top.weight + p10[c] * right.weight * top.weight +
                    p01[c] * left.weight * bottom.weight + p11[c] * right.weight * bottom.weight;
    return result;
}

} // namespace

PixelF qimSampleNormF(const QimImgT<PixelF>& img, float x, float y)
{
    return sampleNorm(img, x, y);
}

PixelF qimSampleNormB(const QimImgT<QimRgbaT<unsigned char>>& img, float x, float y)
{
    return sampleNorm(img, x, y);
}
